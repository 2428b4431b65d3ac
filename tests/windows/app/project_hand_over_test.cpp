// What is typed and not yet taken belongs to the project it was typed for.
// Before the open project changes (Open, Create, Clear, Paste), every window
// hands it over: a value whose box saves it when the box is left is saved
// into that project, the rest is dropped, and nothing reaches another
// project. After the change each window shows the project now open.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "support/app_fixture.h"

namespace brevan::testing {
namespace {

using forms::user::click;
using forms::user::clickItem;
using forms::user::clickMenu;
using forms::user::focus;
using forms::user::pressEnter;
using forms::user::type;

const std::string kInchLabel = "\" =             '";
const char* const kFirst = "07-2503001";
const char* const kSecond = "07-2503002";
const char* const kNew = "07-2503003";  // the next number

std::string systemHead(const std::string& name, const std::string& price) {
    return name + "\r\nSF\r\n" + price + "\r\n\r\n\r\n\x01\r\n\r\n\r\n";
}
// A system of one material, Board, at this cost per order unit.
std::string boardSystem(const std::string& cost) {
    return systemHead("Wall", "0.00") + "Board\r\nBD\r\n" + cost +
           "\r\n32\r\nupo\r\n400\r\nupm\r\n5\r\n28.00\r\n\r\n\r\n\r\n";
}
std::string rates(const std::string& rate) {
    std::string out;
    for (int i = 0; i < 12; ++i) out += rate + "\r\n";
    return out;
}

// Every file under a folder, read whole (none when there is no folder).
std::vector<std::string> filesUnder(const std::string& folder) {
    std::vector<std::string> out;
    if (!std::filesystem::exists(folder)) return out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return out;
}

class HandOverFixture : public AppTest {
protected:
    HandOverFixture() { useViewerOf(12); }

    // Two projects, each with its plan, scale, architect, copies of the
    // systems Paint and Wall, and markups of its own; the library has its
    // own copies and the data folder's markups.
    void writeData(const std::string& mode) {
        writeSettingsFor(data, mode);
        tmp.write("Program/Blank.pdf", "%PDF-1.4");
        tmp.write("Data/Brevan/Jobs.lst", std::string(kFirst) + "   First\r\n" + kSecond + "   Second\r\n");
        tmp.write("Data/Brevan/Project.num", std::string(kSecond) + "\r\n");
        tmp.write("Data/Brevan/Descriptions.brevan", "Paint\r\nWall\r\n");
        tmp.write("Data/Brevan/Systems/Paint.sys", systemHead("Paint", "1.00"));
        tmp.write("Data/Brevan/Systems/Wall.sys", boardSystem("5.00"));
        tmp.write("Data/Brevan/Markups.brevan", rates(".05"));
        writeProject(kFirst, "First", "First Arch", "1", "20", "2.00", "12.50", ".11");
        writeProject(kSecond, "Second", "Second Arch", "1/4", "1", "3.00", "20.00", ".22");
    }
    void writeProject(const std::string& id, const std::string& name, const std::string& architect,
                      const std::string& paper, const std::string& feet, const std::string& price,
                      const std::string& cost, const std::string& rate) {
        const std::string folder = "Data/Brevan/Projects/" + id + "/";
        for (const char* sub : {"Systems", "Rooms", "ATOs", "Plans", "PM"})
            std::filesystem::create_directories(tmp.path() + folder + sub);
        const std::string plan = data + "Projects/" + id + "/Plans/A101-Marked.pdf";
        tmp.write(folder + "Plans/A101-Marked.pdf", "%PDF-1.4");
        tmp.write(folder + "JobNFO.brevan", id + "\r\n" + name + "\r\n\r\n\r\n\r\n\r\n\r\n\r\n" + architect + "\r\n" +
                                                plan + "\r\n1/12\r\n4\r\n 0 \r\n 0 \r\n 0 \r\n" + paper + "\r\n" +
                                                feet + "\r\n" + kInchLabel + "\r\n\r\n");
        tmp.write(folder + "Systems/Paint.sys", systemHead("Paint", price));
        tmp.write(folder + "Systems/Wall.sys", boardSystem(cost));
        tmp.write(folder + "Markups.brevan", rates(rate));
    }
    std::string project(const std::string& id) const { return data + "Projects/" + id; }
    std::string projectFile(const std::string& id, const std::string& rel) {
        return read("Projects/" + id + "/" + rel);
    }

    // Opens a project of the list from the main window's menu.
    void openFromList(int entry) {
        clickMenu(main().OpenProject);
        clickItem(main().JobsList, entry);
    }
    // Opens a project of the list from the plan window's menu ("Online Plans").
    void openFromPlanWindow(int entry) {
        clickMenu(ost().OpenProject);
        clickItem(main().JobsList, entry);
    }

    Pricing& pricing() { return forms::form<Pricing>(); }
    void typeOver(forms::TextBox& box, const std::string& text) {
        focus(box);
        run([&] { box.selectAll(); });
        type(text);
    }
    // The pricing window with a system loaded from its list.
    void loadSystem(const std::string& name) {
        clickMenu(main().Pricing2);
        focus(pricing().Description);
        type(name + "\r");
        ASSERT_EQ(pricing().Description.text(), name);
    }
};

// ---- the table: what is typed, and the change of project ----

enum class Typed { UnitPrice, Scale, MaterialCost, MarkupRate, InformationField };
enum class ProjectChange { Open, Create, Clear };

struct Row {
    Typed typed;
    const char* what;
    const char* value;  // typed, not taken
    bool saved;         // saved into its own project (else dropped)
    // What the window shows after each change: Open (the second project),
    // Create (a new project), Clear (none).
    const char* shownAfter[3];
};

const Row kRows[] = {
    {Typed::UnitPrice, "a unit price", "9.99", true, {"3.00", "9.99", "9.99"}},
    {Typed::Scale, "a scale", "47", true, {"1", "", ""}},
    {Typed::MaterialCost, "a material's cost", "66.6", false, {"20.00", "5.00", "5.00"}},
    {Typed::MarkupRate, "a markup rate", ".37", false, {".22", ".05", ".05"}},
    {Typed::InformationField, "an information field", "Typed Arch", false, {"Second Arch", "", ""}},
};

const char* changeName(ProjectChange c) {
    switch (c) {
        case ProjectChange::Open:
            return "Open";
        case ProjectChange::Create:
            return "Create";
        case ProjectChange::Clear:
            break;
    }
    return "Clear";
}

class HandOverBeforeAChangeOfProject : public HandOverFixture,
                                       public ::testing::WithParamInterface<std::tuple<int, ProjectChange>> {
protected:
    void SetUp() override {
        writeData("1");
        start();
        openFromList(0);
        ASSERT_EQ(main().JobID.text(), kFirst);
    }
    const Row& row() const { return kRows[std::get<0>(GetParam())]; }
    ProjectChange change() const { return std::get<1>(GetParam()); }

    // Types the row's value into its box for the first project, as the user
    // does, and leaves the focus in the box (no Enter, no Tab).
    void typeValue() {
        switch (row().typed) {
            case Typed::UnitPrice:
                loadSystem("Paint");
                ASSERT_EQ(pricing().UnitPrice.text(), "2.00") << "the first project's copy";
                typeOver(pricing().UnitPrice, row().value);
                return;
            case Typed::Scale:
                run([&] { ost().show(); });
                ASSERT_EQ(ost().Scale2.text(), "20");
                typeOver(ost().Scale2, row().value);
                return;
            case Typed::MaterialCost:
                loadSystem("Wall");
                ASSERT_EQ(pricing().Price.text(), "12.50") << "the first project's copy";
                typeOver(pricing().Price, row().value);
                return;
            case Typed::MarkupRate:
                clickMenu(main().Pricing2);
                clickMenu(pricing().Markups);
                ASSERT_EQ(pricing().MarkupBox[pricing::MOH].text(), ".11");
                typeOver(pricing().MarkupBox[pricing::MOH], row().value);
                return;
            case Typed::InformationField:
                clickMenu(main().ProjectInformation);
                ASSERT_EQ(main().Architect.text(), "First Arch");
                typeOver(main().Architect, row().value);
                return;
        }
    }

    // The change, by the main window's menus; a project created is made
    // (named, and its information left) before anything else is done.
    void makeChange() {
        switch (change()) {
            case ProjectChange::Open:
                openFromList(1);
                ASSERT_EQ(main().JobID.text(), kSecond);
                return;
            case ProjectChange::Create:
                clickMenu(main().NewProject);
                // Create while the information shows only puts it away.
                if (!main().JobNFOFrame.visible()) clickMenu(main().NewProject);
                ASSERT_EQ(main().JobID.text(), kNew);
                return;
            case ProjectChange::Clear:
                clickMenu(main().ClearProject);
                ASSERT_EQ(main().JobID.text(), "");
                return;
        }
    }
    void completeCreation() {
        if (change() != ProjectChange::Create) return;
        focus(main().JobName);
        type("Third");
        click(main().Command1);
        ASSERT_TRUE(std::filesystem::exists(project(kNew) + "/JobNFO.brevan"));
    }

    std::string shown() {
        switch (row().typed) {
            case Typed::UnitPrice:
                return pricing().UnitPrice.text();
            case Typed::Scale:
                return ost().Scale2.text();
            case Typed::MaterialCost:
                return pricing().Price.text();
            case Typed::MarkupRate:
                return pricing().MarkupBox[pricing::MOH].text();
            case Typed::InformationField:
                return main().Architect.text();
        }
        return {};
    }

    // Then the user goes on where the value was typed: leaves the box, or
    // gives the box's own key or command (which saves what it shows into
    // the project open now).
    void goOn() {
        switch (row().typed) {
            case Typed::UnitPrice:
            case Typed::MaterialCost:
                click(pricing().Description);
                return;
            case Typed::Scale:
                run([&] { ost().show(); });
                focus(ost().picPlotik);
                return;
            case Typed::MarkupRate:
                focus(pricing().MarkupBox[pricing::MOH]);
                pressEnter();
                return;
            case Typed::InformationField:
                if (main().JobID.text().empty() || change() == ProjectChange::Create) return;
                clickMenu(main().ProjectInformation);
                click(main().Command1);
                return;
        }
    }

    // Whether a file of the folder holds the value as a line of its own
    // (or, for a material's cost, anywhere).
    bool holds(const std::string& folder) const {
        const std::string value = row().value;
        for (const std::string& file : filesUnder(folder)) {
            if (row().typed == Typed::MaterialCost ? file.find(value) != std::string::npos
                                                   : ("\r\n" + file).find("\r\n" + value + "\r\n") != std::string::npos)
                return true;
        }
        return false;
    }
};

TEST_P(HandOverBeforeAChangeOfProject, WhatIsTypedReachesOnlyItsOwnProject) {
    const std::string secondFolder = project(kSecond);
    const std::vector<std::string> secondBefore = filesUnder(secondFolder + "/Systems");
    const std::string secondMarkups = projectFile(kSecond, "Markups.brevan");
    const std::string firstWall = projectFile(kFirst, "Systems/Wall.sys");
    const std::string firstMarkups = projectFile(kFirst, "Markups.brevan");

    typeValue();
    makeChange();
    completeCreation();
    EXPECT_EQ(shown(), row().shownAfter[static_cast<int>(change())]) << "the window shows the project now open";
    goOn();

    // Its own project.
    switch (row().typed) {
        case Typed::UnitPrice:
            EXPECT_EQ(projectFile(kFirst, "Systems/Paint.sys"), systemHead("Paint", "9.99"))
                << "saved as leaving the box saves it";
            break;
        case Typed::Scale: {
            const std::string info = projectFile(kFirst, "JobNFO.brevan");
            EXPECT_NE(info.find("\r\n1\r\n47\r\n" + kInchLabel + "\r\n"), std::string::npos) << info;
            break;
        }
        case Typed::MaterialCost:
            EXPECT_EQ(projectFile(kFirst, "Systems/Wall.sys"), firstWall);
            break;
        case Typed::MarkupRate:
            EXPECT_EQ(projectFile(kFirst, "Markups.brevan"), firstMarkups);
            break;
        case Typed::InformationField:
            break;
    }
    EXPECT_EQ(holds(project(kFirst)), row().saved) << (row().saved ? "saved into its own project" : "dropped");

    // No other project.
    EXPECT_FALSE(holds(secondFolder)) << "nothing reaches the second project";
    EXPECT_EQ(filesUnder(secondFolder + "/Systems"), secondBefore);
    EXPECT_EQ(projectFile(kSecond, "Markups.brevan"), secondMarkups);
    EXPECT_FALSE(holds(project(kNew))) << "nothing reaches a new project";
    if (!row().saved) {
        EXPECT_FALSE(holds(data + "Systems")) << "nor the library";
    }
    EXPECT_EQ(read("Markups.brevan"), rates(".05"));
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().front();
}

INSTANTIATE_TEST_SUITE_P(Table, HandOverBeforeAChangeOfProject,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kRows))),
                                            ::testing::Values(ProjectChange::Open, ProjectChange::Create,
                                                              ProjectChange::Clear)),
                         [](const ::testing::TestParamInfo<std::tuple<int, ProjectChange>>& info) {
                             std::string name = kRows[std::get<0>(info.param)].what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name + "_" + changeName(std::get<1>(info.param));
                         });

// ---- the two cases as the user met them ----

// Project J1 open, the pricing window shows its copy of Paint; 9.99 typed
// in "Unit Price", Open Project J2, a click on the system name: J2's copy
// and the library's stay as they were, J1 has the price.
TEST_F(HandOverFixture, AUnitPriceTypedForOneProjectIsNotSavedIntoTheNext) {
    writeData("1");
    start();
    openFromList(0);
    loadSystem("Paint");
    typeOver(pricing().UnitPrice, "9.99");
    openFromList(1);
    ASSERT_EQ(main().JobID.text(), kSecond);
    EXPECT_EQ(pricing().UnitPrice.text(), "3.00") << "the second project's copy, not the price typed for the first";
    click(pricing().Description);
    EXPECT_EQ(projectFile(kSecond, "Systems/Paint.sys"), systemHead("Paint", "3.00"));
    EXPECT_EQ(projectFile(kFirst, "Systems/Paint.sys"), systemHead("Paint", "9.99"));
    EXPECT_EQ(read("Systems/Paint.sys"), systemHead("Paint", "9.99")) << "the save writes the library's copy too";

    // A system the next project has no copy of shows the library's; one
    // the library lacks too leaves the window empty.
    tmp.write("Data/Brevan/Systems/Paint.sys", systemHead("Paint", "4.00"));
    std::filesystem::remove(project(kFirst) + "/Systems/Paint.sys");
    openFromList(0);
    EXPECT_EQ(pricing().UnitPrice.text(), "4.00");
    std::filesystem::remove(data + "Systems/Paint.sys");
    clickMenu(main().ClearProject);
    EXPECT_EQ(pricing().Description.text(), "");
    EXPECT_EQ(pricing().UnitPrice.text(), "");
    EXPECT_EQ(pricing().MaterialList.listCount(), 0);
    EXPECT_FALSE(pricing().CopySystem.enabled());
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().front();
}

// "Online Plans": project A at 1" = 20'; 40 typed into the second scale box
// (no Enter); Projects > Clear Project, or Open Project B; A opened again
// has the scale 40, and measures with it.
TEST_F(HandOverFixture, AScaleTypedAndNotEnteredIsTheProjectsWhenAnotherIsOpenedOrNone) {
    writeData("2");
    start();
    for (const bool clear : {true, false}) {
        SCOPED_TRACE(clear ? "Clear Project" : "Open Project B");
        openFromPlanWindow(0);
        ASSERT_EQ(main().JobID.text(), kFirst);
        ASSERT_TRUE(ost().visible());
        const std::string feet = clear ? "40" : "30";
        typeOver(ost().Scale2, feet);
        if (clear) {
            clickMenu(ost().ClearProject);
            ASSERT_EQ(main().JobID.text(), "");
            EXPECT_EQ(ost().Scale2.text(), "");
        } else {
            openFromPlanWindow(1);
            ASSERT_EQ(main().JobID.text(), kSecond);
            EXPECT_EQ(ost().Scale2.text(), "1");
        }
        openFromPlanWindow(0);
        ASSERT_EQ(main().JobID.text(), kFirst);
        EXPECT_EQ(ost().Scale2.text(), feet);
        EXPECT_EQ(project::openProject().plan().scale, (project::Scale{"1", feet, kInchLabel}));
        std::pair<double, std::string> line;
        run([&] { line = static_cast<viewer::HeadlessPlanView*>(ost().Plotik())->drawLine(2, false); });
        EXPECT_DOUBLE_EQ(line.first, clear ? 80 : 60) << "two inches at 1\" = " << feet << "'";
    }
    const std::string second = projectFile(kSecond, "JobNFO.brevan");
    EXPECT_NE(second.find("\r\n1/4\r\n1\r\n"), std::string::npos) << second;
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().front();
}

// The plan window asks for the save only for a scale typed and not taken:
// a change of project with the boxes as the project has them writes nothing.
TEST_F(HandOverFixture, AChangeOfProjectWithNothingTypedWritesNothing) {
    writeData("2");
    start();
    openFromPlanWindow(0);
    ASSERT_EQ(main().JobID.text(), kFirst);
    const std::string first = projectFile(kFirst, "JobNFO.brevan");
    const auto written = std::filesystem::last_write_time(project(kFirst) + "/JobNFO.brevan");
    focus(ost().Scale2);  // the box in hand, as the project has it
    clickMenu(ost().ClearProject);
    EXPECT_EQ(projectFile(kFirst, "JobNFO.brevan"), first);
    EXPECT_EQ(std::filesystem::last_write_time(project(kFirst) + "/JobNFO.brevan"), written) << "not written again";
}

// Paste Project: what is typed for the project pasted into is handed over
// first, and the pricing window then shows the system as pasted.
TEST_F(HandOverFixture, APasteShowsThePastedSystem) {
    writeData("1");
    start();
    openFromList(1);
    clickMenu(main().CopyProject);
    messages.clear();
    openFromList(0);
    loadSystem("Paint");
    typeOver(pricing().UnitPrice, "9.99");
    ASSERT_EQ(pricing().MarkupBox[pricing::MOH].text(), ".11");
    clickMenu(main().PasteProject);
    ASSERT_EQ(messages.texts(),
              (std::vector<std::string>{std::string(kSecond) + " has been copied into " + kFirst + "."}));
    EXPECT_EQ(read("Systems/Paint.sys"), systemHead("Paint", "9.99")) << "saved before the paste, as leaving the box";
    EXPECT_EQ(projectFile(kFirst, "Systems/Paint.sys"), systemHead("Paint", "3.00")) << "then pasted over";
    EXPECT_EQ(pricing().UnitPrice.text(), "3.00") << "the system as the project now has it";
    EXPECT_EQ(pricing().MarkupBox[pricing::MOH].text(), ".22") << "and its markups";
    click(pricing().Description);
    EXPECT_EQ(projectFile(kFirst, "Systems/Paint.sys"), systemHead("Paint", "3.00"));
}

}  // namespace
}  // namespace brevan::testing
