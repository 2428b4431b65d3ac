// The window seam on Qt: widgets become windows of the window table, their
// events become messages that run through the windows' subclass chains, and
// timers, the clock, the screen and the system colours come from Qt.
#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <vector>

#include "plotik/window.h"

class QWidget;
class QTimer;
class QScrollBar;

namespace plotik::qt {

class PLOTIK_API QtBackend : public QObject, public win::Backend {
public:
    // Sets itself as the process's backend; the QApplication must exist.
    QtBackend();
    ~QtBackend() override;
    // The Qt backend in use: the one the program made, or else the one a Qt
    // program gets by default once its QApplication exists; null when another
    // backend is in use.
    static QtBackend* Current();

    // The handle of a widget, registering it on first use. Its class name is the
    // widget's class ("MDIClient" for an MDI area), its parent the nearest
    // registered ancestor.
    win::HWND Handle(QWidget* widget);
    QWidget* Widget(win::HWND hwnd) const;

    win::LRESULT WindowProc(win::HWND hwnd, win::UINT msg, win::WPARAM w, win::LPARAM l) override;
    void WindowDestroyed(win::HWND hwnd) override;
    win::HWND ActiveWindow() override;
    uintptr_t StartTimer(uint32_t milliseconds, std::function<void()> tick) override;
    void StopTimer(uintptr_t id) override;
    double Clock() override;
    int32_t ScreenDpiY() override;
    int32_t SysColor(int index) override;
    int32_t WheelScrollLines() override;
    void ScrollBarsChanged(win::HWND hwnd) override;
    bool FlatScrollBarsAvailable(win::HWND hwnd) override;
    win::HWND Focus() override;
    void SetFocus(win::HWND hwnd) override;
    bool IsDialogMessage(win::HWND dialog, const win::MSG& msg) override;
    int32_t MeasurementSystem() override;
    bool GetOpenFileName(win::OPENFILENAMEW* ofn) override;
    bool GetSaveFileName(win::OPENFILENAMEW* ofn) override;
    bool WinHelp(const std::u16string& file, win::UINT command, int32_t data, const std::u16string* keyword) override;
    bool ChooseColor(win::CHOOSECOLORW* cc) override;
    bool ChooseFont(win::CHOOSEFONTW* cf) override;
    win::HWND FindReplace(win::FINDREPLACEW* fr, bool replace) override;
    int32_t BrowseForFolder(win::BROWSEINFOW* bi) override;
    std::vector<win::Printer> Printers() override;
    std::u16string DefaultPrinter() override;
    bool SetDefaultPrinter(const std::u16string& name) override;
    void PrinterSettingsChanged(const win::Printer& printer) override;
    bool PrintDialog(win::PrintDialogSession& session) override;

    // The Qt scroll bar that shows a window's bar (SB_HORZ or SB_VERT), made on
    // first need: a scroll area's own bars, or bars laid along the edges of any
    // other widget. Null for a window without a widget.
    QScrollBar* ScrollBar(win::HWND hwnd, int bar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<QWidget*, win::HWND> handles_;
    QHash<win::HWND, QPointer<QWidget>> widgets_;
    QHash<uintptr_t, QTimer*> timers_;
    uintptr_t nextTimer_ = 1;
    QElapsedTimer clock_;
    // Events being sent as messages, and whether each reached the widget's own
    // procedure: Qt then handles the event as usual.
    std::vector<std::pair<win::HWND, bool>> pending_;

    // Windows whose bars the program drives: the bars show the window's scroll
    // model, and their user actions become WM_HSCROLL and WM_VSCROLL messages.
    struct Managed {
        QPointer<QScrollBar> bars[2];
        bool ownBars = false;                // laid along a plain widget's edges
        QPointer<QWidget> viewport;          // a scroll area's viewport, whose wheel turns are the window's
        bool acted[2] = {false, false};      // an arrow or page action since the button went down
        bool rightDown[2] = {false, false};  // the right button went down on the bar and is not up yet
        // The bar's own menu, asked for by a right press and held back until the release.
        bool menuHeld[2] = {false, false};
        QPoint menuAt[2], menuAtGlobal[2];
    };
    QHash<win::HWND, Managed> managed_;
    QHash<QObject*, win::HWND> barOwners_;  // scroll bars and viewports of managed windows
    bool adjusting_ = false;
    void SyncBars(win::HWND hwnd);
    void LayOutOwnBars(win::HWND hwnd);
    void BarAction(win::HWND hwnd, int bar, int action);
    void BarReleased(win::HWND hwnd, int bar);
    void BarMoved(win::HWND hwnd, int bar, int value);
    void BarRanged(win::HWND hwnd);
    bool BarEvent(win::HWND hwnd, QObject* watched, QEvent* event);
    bool RunFileDialog(win::OPENFILENAMEW* ofn, bool save);
    // Settings the program merged into a printer's device mode, by printer.
    QHash<QString, QByteArray> printerSettings_;
};

}  // namespace plotik::qt
