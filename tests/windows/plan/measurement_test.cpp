// The plan window's drawing scale, its measurements and counts, and their
// hand-off into the takeoff entry box that last had the focus, with the
// headless plan view playing the user's part on the plan.
#include "support/app_fixture.h"
#include "windows/takeoff/estimate_window.h"
#include "windows/takeoff/rfs_window.h"

namespace brevan::testing {
namespace {

using forms::user::clickMenu;
using forms::user::focus;

// The unit label that the inch-based scale menus write into Text5. Its run of spaces is part of
// the compared text.
const std::string kInchLabel = "\" =             '";

// Each test starts with a project open and named "First", because the takeoff windows need one.
// The start is mode 1 unless a subclass overrides SetUp.
class PlanMeasurement : public AppTest {
protected:
    // A project open (the takeoff windows need one), in a window mode.
    void startIn(const std::string& mode) {
        // The mode is written into the data folder's settings before start(), which reads it.
        writeSettingsFor(data, mode);
        start();
        if (mode == "1") {
            // In mode 1 the fixture's own project opening is used.
            openFirstProject();
        } else {
            // In mode 2 the project's Plans folder is made directly and the project set through
            // the main window. MarkedPlan's marked() names files in this folder.
            std::filesystem::create_directories(data + "Projects/07-2503001/Plans");
            run([&] { main().SetProject("07-2503001"); });
        }
        run([&] { main().JobName.setText("First"); });
    }
    void SetUp() override { startIn("1"); }
    // The static_cast assumes Plotik() returns the headless view the test setup installs. Every
    // measurement and mark check goes through it.
    viewer::HeadlessPlanView& view() { return *static_cast<viewer::HeadlessPlanView*>(ost().Plotik()); }
    void setScale(const std::string& a, const std::string& b, const std::string& label) {
        // The scale is set through the open project, so the plan window's scale boxes and unit
        // label follow from the project's scale.
        run([&] { project::openProject().setScale({a, b, label}); });
    }
    // The unit label alone, as a project's file may give it.
    void setUnitLabel(const std::string& label) {
        // Copies the project's current scale and changes only its unit, so the two scale numbers
        // stay as they were.
        run([&] {
            project::Scale scale = project::openProject().plan().scale;
            scale.unit = label;
            project::openProject().setScale(scale);
        });
    }
    // Returns the feet and the units text the view reports for a line of the given paper length.
    // isVirtual is passed through to drawLine.
    std::pair<double, std::string> draw(double paper, bool isVirtual = false) {
        std::pair<double, std::string> answer;
        run([&] { answer = view().drawLine(paper, isVirtual); });
        return answer;
    }
    void count(int n) {
        // Stands for the user placing count marks: the view reports n circles.
        run([&] { view().setCircleCount(n); });
    }
    EstimateForm& estimate() { return forms::form<EstimateForm>(); }
    RFSForm& rfs() { return forms::form<RFSForm>(); }
};

// Each scale menu entry must fill Scale1, Scale2 and the inch unit label together.
TEST_F(PlanMeasurement, TheScaleMenuWritesTheThreeBoxes) {
    struct Case {
        forms::Menu OST::*entry;
        const char *paper, *feet;
    } cases[] = {
        {&OST::Sixteenth, "1/16", "1"},
        {&OST::ThirtySecond, "3/32", "1"},
        {&OST::Eighth, "1/8", "1"},
        {&OST::ThreeSixteenth, "3/16", "1"},
        {&OST::Quarter, "1/4", "1"},
        {&OST::ThreeEighth, "3/8", "1"},
        {&OST::Half, "1/2", "1"},
        {&OST::ThreeQuarters, "3/4", "1"},
        {&OST::Inch, "1", "1"},
        {&OST::OneOneHalf, "1 1/2", "1"},
        {&OST::OneThreeQuarters, "1 3/4", "1"},
        {&OST::ThreeInch, "3", "1"},
        {&OST::Twenty, "1", "20"},
        {&OST::TwoHundred, "1", "200"},
    };
    run([&] { ost().show(); });
    for (const Case& c : cases) {
        // The unit label is cleared before each click, so the Text5 check proves that this menu
        // entry wrote it.
        setUnitLabel("");
        clickMenu(ost().*c.entry);
        EXPECT_EQ(ost().Scale1.text(), c.paper) << (ost().*c.entry).name();
        EXPECT_EQ(ost().Scale2.text(), c.feet);
        EXPECT_EQ(ost().Text5.text(), kInchLabel);
    }
    // Menu captions differ from the box texts: they add the inch mark and, for engineering scales,
    // the feet.
    EXPECT_EQ(ost().OneOneHalf.captionText(), "1 1/2\"");
    EXPECT_EQ(ost().Twenty.captionText(), "1\"=20'");
}

// OneHundred sets Scale2 to "100" and writes no unit label. A fresh window's Text5 stays empty,
// and one set by Quarter keeps the inch label.
TEST_F(PlanMeasurement, OneHundredLeavesTheUnitLabelAsItIs) {
    run([&] { ost().show(); });
    clickMenu(ost().OneHundred);
    EXPECT_EQ(ost().Text5.text(), "") << "a fresh window";
    clickMenu(ost().Quarter);
    clickMenu(ost().OneHundred);
    EXPECT_EQ(ost().Scale2.text(), "100");
    EXPECT_EQ(ost().Text5.text(), kInchLabel);
}

// The cases run in order and depend on each other. The inch label and "Mm" each leave the
// centimetres of the row before, because neither chooses a system. "Mm" does not match "mm" since
// the comparison is case-sensitive.
TEST_F(PlanMeasurement, TheUnitLabelChoosesTheViewersUnits) {
    struct Case {
        std::string label;
        int system;
        std::string name;
    } cases[] = {
        {"mm =          ft", viewer::kMillimetres, "mm"},
        {"cm =          ft", viewer::kCentimetres, "cm"},
        {kInchLabel, viewer::kCentimetres, "cm"},  // an inch label keeps what was set
        {"Mm", viewer::kCentimetres, "cm"},        // letter case counts
    };
    for (const Case& c : cases) {
        setUnitLabel(c.label);
        EXPECT_EQ(view().unitSystem(), c.system) << c.label;
        EXPECT_EQ(view().unitName(), c.name) << c.label;
    }
}

// A press warns when Scale1 is empty or Scale2 is empty or "0", but only for the left and right
// buttons. The middle button never warns, and a usable scale never warns.
TEST_F(PlanMeasurement, APressWithoutAScaleWarnsOnLeftAndRightButtonsOnly) {
    struct Case {
        std::string scale1, scale2;
        int button;
        bool warns;
    } cases[] = {
        {"", "", forms::LeftButton, true},        {"1/4", "", forms::RightButton, true},
        {"1/4", "0", forms::LeftButton, true},    {"", "", forms::MiddleButton, false},
        {"1 1/2", "1", forms::LeftButton, false}, {"1/4", "1", forms::RightButton, false},
    };
    for (const Case& c : cases) {
        setScale(c.scale1, c.scale2, kInchLabel);
        // Messages are cleared per case, so the count of one covers only this press.
        messages.clear();
        run([&] { ost().picPlotik.onMouseDown(c.button, 0, 100, 100); });
        if (c.warns) {
            ASSERT_EQ(messages.shown().size(), 1u) << c.scale1 << "|" << c.scale2;
            EXPECT_EQ(messages.shown()[0].text, "Set scale to a non-zero value.");
        } else {
            EXPECT_TRUE(messages.shown().empty()) << c.scale1 << "|" << c.scale2 << " " << c.button;
        }
    }
}

// Feet are the paper length divided by Scale1 and multiplied by Scale2. For example 2 / (1/4) × 1
// = 8, 250 / 1 × 20 = 5000 (shown "5,000.0"), 2.5 / 1 × 100 = 250, and 0.01 / (1/4) = 0.04 (shown
// "0.0").
TEST_F(PlanMeasurement, ALineBecomesFeetByTheScale) {
    struct Case {
        std::string scale1, scale2, label, unitName;
        double paper;
        double feet;
        std::string units, distance;
    } cases[] = {
        {"1/4", "1", kInchLabel, "feet", 2, 8, "feet @ 1/4\"=1'", "8.0"},
        {"1/8", "1", kInchLabel, "feet", 1, 8, "feet @ 1/8\"=1'", "8.0"},
        {"1", "20", kInchLabel, "feet", 250, 5000, "feet @ 1\"=20'", "5,000.0"},
        {"1", "100", "cm =          ft", "cm", 2.5, 250, "feet @ 1cm:100 feet", "250.0"},
        {"1", "1000", "mm =          ft", "mm", 1, 1000, "millimeter", "1,000.0"},
        {"1/4", "1", kInchLabel, "feet", 0.01, 0.04, "feet @ 1/4\"=1'", "0.0"},
    };
    for (const Case& c : cases) {
        setScale(c.scale1, c.scale2, c.label);
        // The unit name is set per row because the units text depends on it, as in the millimetre
        // row, which is not built from the scale.
        run([&] { view().setUnitName(c.unitName); });
        auto [feet, units] = draw(c.paper);
        EXPECT_DOUBLE_EQ(feet, c.feet) << c.scale1 << " " << c.paper;
        EXPECT_EQ(units, c.units);
        EXPECT_EQ(ost().DistanceText.text(), c.distance);
    }
}

// Blank, spaces-only, non-numeric, zero and empty values give no scale. The paper length then
// comes back as the feet, the units are plain "feet", and the "3.0" set beforehand proves
// DistanceText is left as it was.
TEST_F(PlanMeasurement, WithoutAUsableScaleALineIsPassedBackUnchanged) {
    // "0" as the second number is no scale: it would divide by zero
    const std::pair<std::string, std::string> cases[] = {{"", "1"}, {"  ", "1"}, {"x", "1"}, {"1/4", "0"}, {"1/4", ""}};
    for (const auto& [a, b] : cases) {
        setScale(a, b, kInchLabel);
        run([&] { ost().DistanceText.setText("3.0"); });
        auto [feet, units] = draw(2);
        EXPECT_EQ(feet, 2) << a << "|" << b;
        EXPECT_EQ(units, "feet");
        EXPECT_EQ(ost().DistanceText.text(), "3.0");
    }
}

// The boxes by the short names the takeoff windows' code gave them.
MeasurementTarget targetOf(std::string_view code) {
    if (code == "EL") return MeasurementTarget::AreaLength;
    if (code == "EH") return MeasurementTarget::AreaHeight;
    if (code == "RH") return MeasurementTarget::RoomHeight;
    if (code == "RL") return MeasurementTarget::RoomLength;
    if (code == "RR") return MeasurementTarget::RoomName;
    if (code == "RD") return MeasurementTarget::RoomSystem;
    return MeasurementTarget::None;
}

// A virtual line is measured (3 / (1/4) × 1 = 12 feet) but is neither shown in DistanceText nor
// handed to the room length box.
TEST_F(PlanMeasurement, AVirtualLineIsAnsweredButNotHandedOn) {
    setScale("1/4", "1", kInchLabel);
    state().measurementTarget = targetOf("RL");
    auto [feet, units] = draw(3, true);
    EXPECT_EQ(feet, 12);
    EXPECT_EQ(units, "feet @ 1/4\"=1'");
    EXPECT_EQ(ost().DistanceText.text(), "");
    EXPECT_EQ(rfs().Length.text(), "");
}

// 250 on paper at 1"=20' gives 5000 feet. The box receives "5000.0" while DistanceText shows
// "5,000.0".
TEST_F(PlanMeasurement, TheLengthGoesToTheBoxThatLastHadTheFocus) {
    struct Case {
        std::string target;
        forms::TextBox* box;
    };
    // The room schedule's window stays hidden without rooms: its boxes take
    // the text but not the focus.
    const Case cases[] = {
        {"EL", &estimate().eLength}, {"EH", &estimate().Hite}, {"RH", &rfs().How}, {"RL", &rfs().Length}};
    setScale("1", "20", kInchLabel);
    run([&] { estimate().show(); });
    for (const Case& c : cases) {
        run([&] {
            // Each round clears the box and puts the focus back on the plan, so a focus move from
            // the previous case cannot be taken for this one's.
            c.box->setText("");
            ost().show();
            ost().picPlotik.setFocus();
        });
        state().measurementTarget = targetOf(c.target);
        draw(250);
        EXPECT_EQ(c.box->text(), "5000.0") << c.target << ": without the thousands separator";
        forms::Control* f = forms::Runtime::current().focusedControl();
        const bool visible = c.box->window().visible();
        // The focus moves to the box only when the box's window is shown. The room schedule's
        // window stays hidden, so for "RH" and "RL" the focus remains on the plan.
        EXPECT_EQ(f, visible ? static_cast<forms::Control*>(c.box) : &ost().picPlotik)
            << c.target << " " << (f ? f->name() : "none");
    }
    EXPECT_FALSE(rfs().visible());
}

// For the room name, room system and no target, the line still shows in DistanceText (7 × 1 / 1 =
// 7.0), but no takeoff box changes.
TEST_F(PlanMeasurement, ABoxOfAnotherKindReceivesNothing) {
    setScale("1", "1", kInchLabel);
    for (const char* target : {"RR", "RD", ""}) {
        state().measurementTarget = targetOf(target);
        draw(7);
        EXPECT_EQ(ost().DistanceText.text(), "7.0");
        for (forms::TextBox* box : {&estimate().eLength, &estimate().Hite, &rfs().How, &rfs().Length})
            EXPECT_EQ(box->text(), "") << target;
    }
}

// A line that rounds to "0.0" is written into the room boxes but not the area boxes.
TEST_F(PlanMeasurement, ZeroGoesToTheRoomBoxesButNotTheAreaBoxes) {
    setScale("1/4", "1", kInchLabel);
    run([&] { estimate().show(); });
    for (const char* target : {"EL", "EH", "RH", "RL"}) {
        run([&] {
            ost().show();
            ost().picPlotik.setFocus();
        });
        state().measurementTarget = targetOf(target);
        // 0.01 / (1/4) = 0.04 feet, which shows as "0.0".
        draw(0.01);  // 0.04 feet shows as 0.0
        if (std::string(target) == "EH") {
            EXPECT_EQ(forms::Runtime::current().focusedControl(), &estimate().Hite)
                << "the box takes the focus all the same";
        }
    }
    EXPECT_EQ(estimate().eLength.text(), "");
    EXPECT_EQ(estimate().Hite.text(), "");
    EXPECT_EQ(rfs().How.text(), "0.0");
    EXPECT_EQ(rfs().Length.text(), "0.0");
}

TEST_F(PlanMeasurement, ACountGoesOverAsAWholeNumber) {
    state().measurementTarget = targetOf("EL");
    count(3);
    EXPECT_EQ(ost().DistanceText.text(), "3");
    EXPECT_EQ(estimate().eLength.text(), "3");
    count(0);
    EXPECT_EQ(estimate().eLength.text(), "0") << "a count of 0 goes into eLength";
    state().measurementTarget = targetOf("EH");
    count(0);
    EXPECT_EQ(estimate().Hite.text(), "");
    count(2);
    EXPECT_EQ(estimate().Hite.text(), "2");
    state().measurementTarget = targetOf("RL");
    count(12);
    EXPECT_EQ(rfs().Length.text(), "12");
}

// The count lands in its box with the focus, and follows Remove Last Mark
// down to no mark: Enter then books what the plan shows.
TEST_F(PlanMeasurement, TheCountBoxHasTheFocusAndFollowsRemovals) {
    // Both windows are shown so that focusing eLength below is a real focus change.
    run([&] {
        ost().show();
        estimate().show();
    });
    focus(estimate().eLength);
    // Focusing a takeoff box is what sets the measurement target; no test code sets it here.
    ASSERT_EQ(state().measurementTarget, targetOf("EL"));
    run([&] { view().setDrawMode(viewer::kCountMarks); });
    focus(ost().picPlotik);
    count(3);
    EXPECT_EQ(estimate().eLength.text(), "3");
    EXPECT_EQ(forms::Runtime::current().focusedControl(), &estimate().eLength) << "the count takes the focus along";
    for (const char* left : {"2", "1", "0"}) {
        // Each Remove Last Mark click takes away one mark, and the count in DistanceText and
        // eLength follows down to 0.
        forms::user::click(ost().Command2);
        EXPECT_EQ(view().marks, std::stoi(left));
        EXPECT_EQ(ost().DistanceText.text(), left);
        EXPECT_EQ(estimate().eLength.text(), left);
    }
}

TEST_F(PlanMeasurement, TheModeBoxFollowsTheViewerAndLinesTakeTheSystemsColour) {
    run([&] { view().setDrawMode(viewer::kCountMarks); });
    // The Mode box reflects the viewer's draw mode: count marks shows as "Measuring".
    EXPECT_EQ(ost().Mode.text(), "Measuring");
    run([&] { view().setDrawMode(viewer::kReleased); });
    EXPECT_EQ(ost().Mode.text(), "Released");
    const unsigned before = view().penColor();
    // The line colour is read when measure-lines mode is entered. Going through Released first
    // makes the next entry a fresh one.
    state().lineColor = "12345678";  // not nine characters: the pen stays
    run([&] { view().setDrawMode(viewer::kMeasureLines); });
    EXPECT_EQ(view().penColor(), before);
    run([&] { view().setDrawMode(viewer::kReleased); });
    state().lineColor = "999000000";
    run([&] { view().setDrawMode(viewer::kMeasureLines); });
    EXPECT_EQ(view().penColor(), 0x0000FFu) << "pure red";
    // The pen width is the settings line's border width at 96 per inch converted to points at 72
    // per inch.
    EXPECT_DOUBLE_EQ(view().penWidth(), settings().Line1.borderWidth() / 96.0 * 72.0);
}

// A width chosen in the settings is the next line's, also while the plan
// stays in measuring and before the settings are left.
TEST_F(PlanMeasurement, TheNextLineTakesTheWidthTheSettingsShow) {
    // A valid nine-character colour is set so that entering measure-lines mode does not skip the
    // pen setup.
    state().lineColor = "255000000";
    run([&] {
        ost().show();
        view().setDrawMode(viewer::kMeasureLines);
    });
    draw(2);
    clickMenu(main().Settings1);
    ASSERT_TRUE(settings().visible());
    const int before = settings().Line1.borderWidth();
    // before + 1, + 3 and − 1 stay within the scroll bar's 2 to 6 range, as the test assumes.
    for (int step : {1, 3, -1}) {  // the bar runs from 2 to 6
        const int width = before + step;
        forms::user::scrollTo(settings().HScroll1, width);
        ASSERT_EQ(settings().Line1.borderWidth(), width);
        draw(2);
        EXPECT_DOUBLE_EQ(view().lineWidths.back(), width / 96.0 * 72.0) << width;
    }
    forms::user::click(settings().Command1);  // Exit Settings
    draw(2);
    // Leaving the settings keeps the last width chosen, before − 1, for the next line.
    EXPECT_DOUBLE_EQ(view().lineWidths.back(), (before - 1) / 96.0 * 72.0);
    EXPECT_EQ(view().drawMode(), viewer::kMeasureLines) << "the plan stayed in measuring throughout";
}

// Remove Last Mark releases the draw mode even when marks remain: two lines leave one mark, and
// the mode is already Released.
TEST_F(PlanMeasurement, RemoveLastMarkAlwaysReleasesTheDrawingMode) {
    run([&] {
        ost().show();
        view().setDrawMode(viewer::kMeasureLines);
        view().drawLine(1);
        view().drawLine(1);
    });
    forms::user::click(ost().Command2);
    EXPECT_EQ(view().marks, 1);
    EXPECT_EQ(view().drawMode(), viewer::kReleased);
    EXPECT_EQ(ost().Mode.text(), "Released");
    run([&] { view().setDrawMode(viewer::kCountMarks); });
    forms::user::click(ost().Command2);
    forms::user::click(ost().Command2);
    EXPECT_EQ(view().marks, 0);
    EXPECT_EQ(view().drawMode(), viewer::kReleased);
}

// Delete edits a focused text box (Scale1, PlanNotes) and leaves the marks alone. With the plan or
// a button focused, each press removes one mark.
TEST_F(PlanMeasurement, DeleteRemovesTheLastMarkUnlessATextBoxHasTheFocus) {
    run([&] {
        ost().show();
        view().setCircleCount(3);
        ost().Scale1.setText("1/4");
    });
    focus(ost().Scale1);
    forms::user::pressKey(forms::keys::Delete);
    EXPECT_EQ(view().marks, 3) << "Delete edits the scale";
    focus(ost().PlanNotes);
    forms::user::pressKey(forms::keys::Delete);
    EXPECT_EQ(view().marks, 3);
    focus(ost().picPlotik);
    forms::user::pressKey(forms::keys::Delete);
    EXPECT_EQ(view().marks, 2);
    focus(ost().Command3);
    forms::user::pressKey(forms::keys::Delete);
    EXPECT_EQ(view().marks, 1);
    EXPECT_EQ(view().drawMode(), viewer::kReleased) << "the drawing mode stays";
}

// In a takeoff box, Delete both removes one mark (3 to 2) and edits the box's text: Home then
// Delete takes the "1" off "12".
TEST_F(PlanMeasurement, DeleteInATakeoffBoxRemovesOneMarkAndEditsTheBox) {
    run([&] {
        ost().show();
        estimate().show();
        view().setCircleCount(3);
    });
    focus(estimate().eLength);
    forms::user::type("12");
    forms::user::pressKey(forms::keys::Home);
    forms::user::pressKey(forms::keys::Delete);
    EXPECT_EQ(view().marks, 2);
    EXPECT_EQ(estimate().eLength.text(), "2");
}

// The removal hands the count to eLength and moves the focus there, so the key's release arrives
// in the takeoff box and must not remove a second mark.
TEST_F(PlanMeasurement, OneDeleteOnThePlanRemovesOneMarkWhereverTheFocusGoes) {
    // The plan takes the mark away on the key's press and hands the count
    // to the takeoff box, which takes the focus; the release lands there.
    run([&] {
        estimate().show();
        ost().show();
        view().setCircleCount(3);
    });
    state().measurementTarget = targetOf("EL");
    focus(ost().Command3);
    forms::user::holdKey(forms::keys::Delete);
    EXPECT_EQ(view().marks, 2);
    ASSERT_EQ(forms::Runtime::current().focusedControl(), &estimate().eLength) << "the count went to the box";
    EXPECT_EQ(estimate().eLength.text(), "2");
    forms::user::releaseKey(forms::keys::Delete);
    EXPECT_EQ(view().marks, 2) << "the release is not a second Delete";
    // In the box, one press and release still takes one mark away.
    forms::user::holdKey(forms::keys::Delete);
    forms::user::releaseKey(forms::keys::Delete);
    EXPECT_EQ(view().marks, 1);
}

// Enter on the plan only moves the focus to the target box. It does not copy the distance or enter
// a value.
TEST_F(PlanMeasurement, EnterOnThePlanGoesBackToTheEntryBox) {
    run([&] {
        estimate().show();
        ost().show();
    });
    state().measurementTarget = targetOf("EL");
    focus(ost().picPlotik);
    forms::user::pressEnter();
    EXPECT_EQ(forms::Runtime::current().focusedControl(), &estimate().eLength);
    EXPECT_EQ(estimate().eLength.text(), "") << "nothing is copied, and the Enter is not taken as an entry";
    EXPECT_TRUE(estimate().visible());
}

TEST_F(PlanMeasurement, AScaleChangeIsRecordedInTheProject) {
    run([&] {
        ost().show();
        // A plan location is set before the menu click, since the test expects the project record
        // to be written with it.
        project::openProject().setPlanLocation(tmp / "Sheets/A101.pdf");
    });
    clickMenu(ost().Quarter);
    const std::string info = read("Projects/07-2503001/JobNFO.brevan");
    // The project record stores the scale as the two scale numbers on consecutive CRLF lines.
    EXPECT_NE(info.find("\r\n1/4\r\n1\r\n"), std::string::npos) << info;
}

// ---------------------------------------------------------------------------
// The marked plan

class MarkedPlan : public PlanMeasurement {
protected:
    // Marked plans are tested in mode 2, where the plan window is the main window.
    void SetUp() override { startIn("2"); }
    // Full path of a marked plan in the open project's Plans folder.
    std::string marked(const std::string& name) { return data + "Projects/07-2503001/Plans/" + name; }
};

// The saved name comes from the shown document, not from the plan location. Every "-Marked" is
// stripped from the stem, one is appended, and dots inside the stem stay. The project's
// PlanLocation, however, records the marked name of its own location.
TEST_F(MarkedPlan, SavedFromTheDocumentShownUnderItsOwnName) {
    const std::pair<std::string, std::string> cases[] = {
        {"Sheets/A101.pdf", "A101-Marked.pdf"},
        {"Sheets/A101-Marked-Marked.pdf", "A101-Marked.pdf"},  // every "-Marked" goes
        {"Sheets/north.wing.pdf", "north.wing-Marked.pdf"},
    };
    for (const auto& [file, name] : cases) {
        tmp.write(file, "%PDF");
        const std::string shown = tmp / file;
        run([&] {
            view().openFile(shown, "");
            project::openProject().setPlanLocation(tmp / "Sheets/Other.pdf");  // not what is shown
            ost().SaveIt();
        });
        ASSERT_FALSE(view().savedPaths.empty());
        EXPECT_EQ(view().savedPaths.back(), marked(name)) << file;
        EXPECT_EQ(ost().PlanLocation.text(), marked("Other-Marked.pdf")) << "the project records its location";
    }
}

// The program folder's Blank.pdf is never saved over, whether the project names a plan or none.
TEST_F(MarkedPlan, TheBlankPlanIsNeverSavedAsTheProjectsPlan) {
    tmp.write("Program/Blank.pdf", "%PDF");
    run([&] {
        view().openFile(program + "/Blank.pdf", "");
        project::openProject().setPlanLocation(tmp / "Sheets/A101.pdf");
        ost().SaveIt();
        project::openProject().setPlanLocation("");
        ost().SaveIt();
    });
    EXPECT_TRUE(view().savedPaths.empty());
}

// A project that records no plan (or another one): the plan chosen in the
// plan location stays shown, and the project records it as its marked plan
// (written at the next takeoff entry).
TEST_F(MarkedPlan, APlanChosenForTheOpenProjectStaysAndIsRecorded) {
    tmp.write("Sheets/A101.pdf", "%PDF");
    tmp.write("Program/Blank.pdf", "%PDF");
    run([&] {
        project::openProject().setPlanLocation(tmp / "Sheets/A101.pdf");
        // LoadPDF opens the project's plan location and replaces it with the marked plan's path,
        // which is then written into JobNFO.
        ost().LoadPDF();
    });
    EXPECT_EQ(view().openedPath, tmp / "Sheets/A101.pdf");
    EXPECT_EQ(ost().PlanLocation.text(), marked("A101-Marked.pdf"));
    EXPECT_NE(read("Projects/07-2503001/JobNFO.brevan").find(marked("A101-Marked.pdf")), std::string::npos);
}

TEST_F(MarkedPlan, AFailedSaveSaysSo) {
    tmp.write("Sheets/A101.pdf", "%PDF");
    // The headless view fails its next save, so SaveIt has to report the target path in one
    // message.
    view().failNextSave = true;
    run([&] {
        view().openFile(tmp / "Sheets/A101.pdf", "");
        project::openProject().setPlanLocation(tmp / "Sheets/A101.pdf");
        ost().SaveIt();
    });
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "Could not write " + marked("A101-Marked.pdf") + ".");
}

// What the viewer's save has to say reaches the user as it says it: another
// copy saving the same plan, or a marked plan replaced by another file.
TEST_F(MarkedPlan, WhatTheSaveHasToSayIsShown) {
    tmp.write("Sheets/A101.pdf", "%PDF");
    struct Case {
        bool fails;
        std::string message;
    } cases[] = {
        {true, "A101-Marked.pdf is being saved by another copy of the program. The marks were not saved: try again."},
        {false, "A101-Marked.pdf was replaced by another file after the plan was opened."},
    };
    for (const Case& c : cases) {
        messages.clear();
        view().failNextSave = c.fails;
        view().nextSaveMessage = c.message;
        run([&] {
            view().openFile(tmp / "Sheets/A101.pdf", "");
            project::openProject().setPlanLocation(tmp / "Sheets/A101.pdf");
            ost().SaveIt();
        });
        ASSERT_EQ(messages.shown().size(), 1u) << c.message;
        EXPECT_EQ(messages.shown()[0].text, c.message);
    }
}

TEST_F(MarkedPlan, APlanThatCannotBeReadGivesTheBlankPlanOnOnePage) {
    tmp.write("Sheets/Broken.pdf", "not a plan");
    tmp.write("Program/Blank.pdf", "%PDF");
    // The next open is refused, so LoadPDF falls back to the program folder's Blank.pdf and shows
    // one page.
    view().refuseNextOpen = true;
    run([&] {
        project::openProject().setPlanLocation(tmp / "Sheets/Broken.pdf");
        ost().LoadPDF();
    });
    EXPECT_EQ(view().openedPath, program + "/Blank.pdf");
    EXPECT_EQ(ost().PageText.text(), "1/1");
}

TEST_F(MarkedPlan, EvenWithoutTheBlankPlanThePageIsOneOfOne) {
    // the project records a plan that can no longer be read
    tmp.write("Sheets/Broken.pdf", "not a plan");
    // The project record names the unreadable plan. The stored view fields in it must still be
    // there after the failed load.
    tmp.write("Data/Brevan/Projects/07-2503001/JobNFO.brevan",
              "07-2503001\r\nFirst\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n" + (tmp / "Sheets/Broken.pdf") +
                  "\r\n3/12\r\n1\r\n 0 \r\n 0 \r\n 0 \r\n1/4\r\n1\r\n\r\n\r\n");
    view().refuseNextOpen = true;
    run([&] {
        project::openProject().setPlanLocation(tmp / "Sheets/Broken.pdf");
        ost().LoadPDF();
    });
    // With no Blank.pdf the view has no pages, yet the page box still reads "1/1".
    EXPECT_EQ(view().pageCount(), 0) << "no blank plan in this program folder";
    EXPECT_EQ(ost().PageText.text(), "1/1");
    // nothing of the view of a plan that could not be read is stored
    const std::string info = read("Projects/07-2503001/JobNFO.brevan");
    EXPECT_NE(info.find("\r\n3/12\r\n"), std::string::npos) << info;
}

// A plan that cannot be read says why; the plan location does not name it
// while the blank plan shows, and the project keeps what it recorded.
TEST_F(MarkedPlan, APlanThatCannotBeReadSaysWhyAndNothingOfItIsStored) {
    tmp.write("Program/Blank.pdf", "%PDF");
    tmp.write("Sheets/Locked.pdf", "%PDF locked");
    const std::string info = "07-2503001\r\nFirst\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n" + (tmp / "Sheets/Locked.pdf") +
                             "\r\n3/12\r\n4\r\n 10 \r\n 20 \r\n 0 \r\n1/4\r\n1\r\n\r\n\r\n";
    tmp.write("Data/Brevan/Projects/07-2503001/JobNFO.brevan", info);
    const std::string why = tmp / "Sheets/Locked.pdf" + " could not be opened as a plan: it needs a password.";
    // The refusal text set on the view is the one message the user sees.
    view().refuseNextOpen = true;
    view().refusal = why;
    run([&] {
        ost().show();
        project::openProject().setPlanLocation(tmp / "Sheets/Locked.pdf");
        ost().LoadPDF();
    });
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, why);
    EXPECT_EQ(view().openedPath, program + "/Blank.pdf");
    EXPECT_EQ(ost().PlanLocation.text(), "") << "it does not name the plan the blank one stands in for";
    // the view of the blank plan is not stored, then or when it changes
    run([&] { view().userScroll(1, 500); });
    clickMenu(ost().ZoomIn);
    EXPECT_EQ(read("Projects/07-2503001/JobNFO.brevan"), info);

    // The project's own plan, readable, comes back when another plan
    // chosen cannot be read, with its view.
    tmp.write("Sheets/A101.pdf", "%PDF A101");
    std::string own = info;  // the project records this plan
    // The record is rewritten to name the readable A101 plan, so a refused plan falls back to the
    // project's own plan instead of the blank one.
    own.replace(own.find(tmp / "Sheets/Locked.pdf"), (tmp / "Sheets/Locked.pdf").size(), tmp / "Sheets/A101.pdf");
    tmp.write("Data/Brevan/Projects/07-2503001/JobNFO.brevan", own);
    messages.clear();
    view().refuseNextOpen = true;
    view().refusal = tmp / "Sheets/Locked.pdf" + " could not be opened as a plan: it is damaged.";
    run([&] {
        project::openProject().setPlanLocation(tmp / "Sheets/Locked.pdf");
        ost().LoadPDF();
    });
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(view().openedPath, tmp / "Sheets/A101.pdf");
    // A101 comes back with the view stored for it in the project record.
    EXPECT_EQ(view().scrollPosition(0), 10) << "with its stored view";
    EXPECT_NE(ost().PlanLocation.text().find("A101"), std::string::npos) << ost().PlanLocation.text();
}

}  // namespace
}  // namespace brevan::testing
