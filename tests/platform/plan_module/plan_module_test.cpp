// The plan module as the program loads it: this test program is linked as
// the program is (its symbols exported, no plan view of its own), so the
// module finds the program's runtime and backend in it.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/forms/runtime.h"
#include "platform/qt/backend.h"
#include "platform/qt/plan_module.h"
#include "platform/services/scripted.h"
#include "platform/services/services.h"

namespace brevan {
namespace {

class PlanBoxes final : public forms::Window {
public:
    PlanBoxes() : Window("PlanBoxes") { move(0, 0, 9000, 7000); }
    forms::PictureBox thumbnails{*this, "thumbnails"};
    forms::PictureBox drawing{*this, "drawing"};
};

QApplication& app() {
    static int argc = 1;
    static char name[] = "test_plan_module";
    static char* argv[] = {name, nullptr};
    static QApplication* made = new QApplication(argc, argv);
    return *made;
}

class PlanModule : public ::testing::Test {
protected:
    PlanModule() { app(); }
    services::ScriptedMessageBoxes messages;
    forms::Runtime rt;
    qt::QtBackend backend{rt};
};

TEST_F(PlanModule, TheProgramFoldersModuleLoadsAndItsViewOpensAPlanInAWindowKeptHidden) {
    services::Install install{
        services::Set{&messages, nullptr, nullptr, nullptr, nullptr, nullptr, BREVAN_PROGRAM_DIR}};
    EXPECT_EQ(qt::loadPlanModule(std::string(BREVAN_PROGRAM_DIR) + "/" + qt::kPlanModule), "");
    PlanBoxes& w = forms::form<PlanBoxes>();
    backend.input([&] { w.drawing.move(0, 0, 6000, 6000); });  // loaded, never shown
    ASSERT_FALSE(backend.isReal(w));
    std::unique_ptr<viewer::PlanView> view = qt::planViewFromModule(w.drawing, w.thumbnails);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(backend.isReal(w)) << "the view is drawn into the window's widgets";
    EXPECT_TRUE(view->openFile(std::string(BREVAN_PROGRAM_DIR) + "/Blank.pdf", "")) << view->openError();
    EXPECT_EQ(view->pageCount(), 1);
    EXPECT_TRUE(messages.shown().empty());
    view.reset();
    backend.input([&] { w.unload(); });
}

TEST_F(PlanModule, AModuleThatCannotBeLoadedSaysWhyAndGivesNoView) {
    EXPECT_NE(qt::loadPlanModule("/nonexistent/brevan-plans.so"), "");
    // a program folder without the module: the user is told once
    services::Install install{services::Set{&messages, nullptr, nullptr, nullptr, nullptr, nullptr, "/nonexistent"}};
    PlanBoxes& w = forms::form<PlanBoxes>();
    backend.input([&] { w.drawing.move(0, 0, 6000, 6000); });
    EXPECT_EQ(qt::planViewFromModule(w.drawing, w.thumbnails), nullptr);
    EXPECT_EQ(qt::planViewFromModule(w.drawing, w.thumbnails), nullptr);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text.rfind("Plans cannot be shown: the plan viewer could not be loaded.", 0), 0u)
        << messages.shown()[0].text;
    backend.input([&] { w.unload(); });
}

}  // namespace
}  // namespace brevan
