#pragma once
// A loaded window as a real top-level window: its menu bar, the inside that
// holds the controls' widgets, and the window's properties kept in step.
#include <QObject>
#include <map>
#include <memory>
#include <vector>

#include "platform/forms/runtime.h"
#include "platform/qt/backend.h"
#include "platform/qt/control_binding.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace brevan::qt {

struct QtBackend::WindowBinding : public QObject {
    WindowBinding(QtBackend& be, forms::Window& w);
    ~WindowBinding() override;

    // The window unloads: its real window hides at once and is deleted once
    // the event being handled (perhaps one of its own) is over.
    void detach();

    // The widget of one of the window's controls (null when it has none).
    QWidget* widgetOf(const forms::Control& c) const;
    // Stays above the owner's real window (when it has one). Answers
    // whether the real window was shown again on the way.
    bool owner();
    // Shown, it tells the window system again which window owns it: the
    // owner was hidden and is shown again, and a window manager forgets
    // the windows that stay above a window while it is hidden.
    void announceOwner();

    QtBackend& be_;
    forms::Window& w_;
    QWidget* form;  // the real window
    QMenuBar* bar;
    QWidget* client;  // its inside, below the menu bar
    std::vector<std::unique_ptr<ControlBinding>> controls;
    std::map<forms::Menu*, QAction*> actions;
    // Commands of the bar whose caption is blanks alone: room between the
    // commands, narrowed so that every command of the bar stays in view.
    std::vector<std::pair<QAction*, int>> spacers;

private:
    // While the window's widgets are made, the bar's blanks wait to be fitted once.
    bool building_ = true;
    void build(forms::Control& c);
    void buildMenu(forms::Menu& m, QMenu* into);
    void updateMenu(forms::Menu& m, forms::Prop p);
    void update(forms::Prop p);
    void fitSpacers();
    void showAsKept();
    bool eventFilter(QObject* o, QEvent* e) override;
};

}  // namespace brevan::qt
