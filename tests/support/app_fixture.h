#pragma once
// A fresh program folder, home folder, service doubles and forms runtime for
// each test of the program's windows.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "windows/app/main_window.h"
#include "windows/support/shell.h"
#include "windows/app/settings_window.h"
#include "windows/plan/plan_window.h"
#include "platform/files/error_codes.h"
#include "platform/files/paths.h"
#include "platform/files/text_file.h"
#include "platform/forms/runtime.h"
#include "platform/forms/user.h"
#include "platform/services/scripted.h"
#include "platform/viewer/headless_plan_view.h"
#include "windows/pricing/pricing_window.h"
#include "model/project/project_document.h"
#include "windows/reports/report_window.h"
#include "support/temp_folder.h"

namespace brevan::testing {

class AppTest : public ::testing::Test {
protected:
    AppTest() {
        ::mkdir(program.c_str(), 0777);
        ::mkdir(home.c_str(), 0777);
        const char* old = std::getenv("HOME");
        oldHome_ = old ? old : "";
        ::setenv("HOME", home.c_str(), 1);
        OST::setViewerFactory(
            [](forms::PictureBox&, forms::PictureBox&) { return std::make_unique<viewer::HeadlessPlanView>(); });
    }
    // The plan window's viewer from now on: a headless one whose plans have
    // `pages` pages.
    static void useViewerOf(int pages) {
        OST::setViewerFactory([pages](forms::PictureBox&, forms::PictureBox&) {
            auto view = std::make_unique<viewer::HeadlessPlanView>();
            view->setPageCountForTests(pages);
            return view;
        });
    }
    ~AppTest() override {
        runtime.reset();
        ::setenv("HOME", oldHome_.c_str(), 1);
    }

    // The program's start: the main window is the start-up object.
    void start() {
        runtime->input([] { forms::form<Brevan>(); });
    }

    // Writes the settings file in the program folder, one line each, CR LF.
    void writeSettings(const std::vector<std::string>& lines) {
        std::string bytes;
        for (const auto& l : lines) bytes += l + "\r\n";
        tmp.write("Program/Settings.brevan", bytes);
    }
    std::string settingsFile() const { return tmp.read("Program/Settings.brevan"); }

    // A complete settings file with the given data path and mode.
    void writeSettingsFor(const std::string& dataPath, const std::string& mode) {
        std::vector<std::string> lines = {
            "07", "Pat Estimator", "Acme Drywall", "555-0100", dataPath, "000000255", "3", mode, " 1 ", "3"};
        lines.resize(21);
        writeSettings(lines);
    }

    // Runs code as the program would, inside the event loop.
    template <class F>
    void run(F f) {
        runtime->input(f);
    }
    // A file of the data folder "Data/Brevan/" that most tests use.
    std::string read(const std::string& rel) { return tmp.read("Data/Brevan/" + rel); }
    bool exists(const std::string& rel) { return tmp.exists("Data/Brevan/" + rel); }

    // A project "07-2503001   First" with its folders, listed and opened
    // from the list as the user does.
    void openFirstProject() {
        for (const char* sub : {"", "/Systems", "/Rooms", "/ATOs", "/Plans", "/PM"})
            std::filesystem::create_directories(data + "Projects/07-2503001" + sub);
        tmp.write("Data/Brevan/Jobs.lst", "07-2503001   First\r\n");
        forms::user::clickMenu(main().OpenProject);
        forms::user::clickItem(main().JobsList, 0);
        ASSERT_EQ(main().JobID.text(), "07-2503001");
    }

    Brevan& main() { return forms::form<Brevan>(); }
    Settings& settings() { return forms::form<Settings>(); }

    // The ways a path typed into the Settings window's "Data Path" box is
    // taken: Enter, leaving the box, Exit Settings, and a command of the
    // main window (its menu `command`) that reads the settings.
    struct PathTaking {
        const char* name;
        std::function<void()> take;
    };
    std::vector<PathTaking> typedPathTakings(const char* commandName, forms::Menu Brevan::*command) {
        return {
            {"Enter", [] { forms::user::type("\r"); }},
            {"leaving the box", [] { forms::user::type("\t"); }},
            {"Exit Settings", [this] { forms::user::click(settings().Command1); }},
            {commandName,
             [this, command] {
                 forms::user::activate(main());  // a click on the main window leaves no box
                 forms::user::clickMenu(main().*command);
             }},
        };
    }
    OST& ost() { return forms::form<OST>(); }
    AppState& state() { return appState(); }
    // The typed state as the codes the program's files and help use.
    std::string lockedText() { return project::openProject().locked() ? "True" : "False"; }
    std::string modeText() {
        switch (state().mode) {
            case WindowMode::OnSiteTakeoff:
                return "1";
            case WindowMode::OnlinePlans:
                return "2";
            default:
                return "";
        }
    }
    std::string operationText() {
        switch (state().lastOperation) {
            case ProjectOperation::Create:
                return "1";
            case ProjectOperation::Open:
                return "2";
            case ProjectOperation::Delete:
                return "3";
            case ProjectOperation::OpenFromPlan:
                return "7";
            default:
                return "";
        }
    }

    TempFolder tmp;
    std::string program = tmp.path() + "Program";  // the program folder, no trailing "/"
    std::string home = tmp.path() + "home";
    std::string defaultData = home + "/Brevan/";
    std::string data = tmp.path() + "Data/Brevan/";

    services::ScriptedMessageBoxes messages;
    services::ScriptedPrinter printer;
    services::ScriptedClipboard clipboard;
    services::FixedScreen screen{15360, 11520};
    services::ScriptedProgram programService;
    FixedClock clock{Date{2025, 3, 14}};
    services::Install install{
        services::Set{&messages, &printer, &clipboard, &screen, &programService, &clock, program}};
    std::unique_ptr<forms::Runtime> runtime = std::make_unique<forms::Runtime>();

private:
    std::string oldHome_;
};

}  // namespace brevan::testing
