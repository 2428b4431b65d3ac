/*
 * Runs the plan window: it lays out the top bar, browser, notes box and menus, and connects the
 * scale, mouse, key and menu events to their handlers. The plan view is made by the factory on
 * load, so each use checks it for null. Measured lines and circle counts come back through
 * lineMeasured and circleCountChanged. They are scaled by the two scale boxes, shown in the
 * distance box, then handed to the takeoff entry box that the application state names. LoadPDF
 * opens the typed plan and re-reads and saves the project information; SaveIt writes the marked
 * copy into the project's Plans folder.
 */
#include "plan/plan_window.h"

#include <cmath>

#include "app/messages.h"
#include "app/shell.h"
#include "common/colour.h"
#include "common/numbers.h"
#include "common/text.h"
#include "platform/files/paths.h"
#include "platform/files/text_file.h"
#include "platform/forms/keys.h"
#include "platform/services/services.h"

namespace brevan {

namespace {

// A single factory serves every window, held in a function-local static; it stays empty until
// setViewerFactory is called, and while it is empty onLoad makes no plan view.
OST::ViewerFactory& viewerFactory() {
    static OST::ViewerFactory factory;
    return factory;
}

// Every top-bar box sits at the top edge with the same height of 375, centred unless changed
// afterwards.
void topBox(forms::TextBox& box, int left, int width) {
    box.move(left, 0, width, 375);
    box.setAlignment(forms::Align::Center);
}

// A caption starts at 360, which is 15 above the foot of a 375-high box.
void boxLabel(forms::Label& label, std::string_view caption, int left, int width) {
    label.setCaption(caption);
    label.move(left, 360, width, 255);
}

// The scale's unit labels around Scale2.
const std::string kInchLabel = "\" =             '";

// A length as "#,##0.0": thousands grouped by commas, one decimal.
std::string distanceText(double feet) {
    // An infinite or NaN length shows as 0.0.
    if (!std::isfinite(feet)) feet = 0;
    // The value is rounded to tenths first, then split into whole part and tenth: -1234.56 gives
    // 12346 tenths, digits "1234", text "-1,234.6".
    const long long tenths = std::llround(std::fabs(feet) * 10);
    const std::string digits = std::to_string(tenths / 10);
    // There is no minus sign when the value rounds to zero: -0.04 shows as 0.0.
    std::string text = feet < 0 && tenths != 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that has a multiple of three digits after it.
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text + "." + std::to_string(tenths % 10);
}

std::string withoutCommas(std::string text) {
    std::erase(text, ',');
    return text;
}

bool isBlankPlan(const std::string& path) {
    // Both sides are resolved, so different spellings of the same file compare equal; an empty
    // path is never the blank plan.
    return !path.empty() && files::resolvePath(path) == files::resolvePath(services::programFolder() + "/Blank.pdf");
}

}  // namespace

void OST::setViewerFactory(ViewerFactory factory) { viewerFactory() = std::move(factory); }

OST::OST() : Window("OST") {
    setCaption("Brevan Digital Blueloft 1.3");
    setWindowState(forms::WindowState::Maximized);
    move(0, 0, 19200, 12000);

    // The top bar: each box with its caption under it, all whole at 1280
    // pixels. The plan location is as wide as the space left of the page
    // box; the project name sits in its own column so it covers no caption.
    topBox(PlanLocation, 119, 4680);
    PlanLocation.setAlignment(forms::Align::Left);
    boxLabel(PlanLocationLabel, "Plan Location", 119, 1500);
    topBox(ProjectName, 4920, 3375);
    boxLabel(ProjectNameLabel, "Job Name", 4920, 1500);
    topBox(PageText, 8449, 959);
    boxLabel(PageLabel, " Page", 8449, 959);
    topBox(ZoomLevel, 9660, 735);
    boxLabel(ZoomLabel, "Zoom Level", 9520, 980);
    ZoomLabel.setAlignment(forms::Align::Center);
    topBox(Text3, 10520, 2385);
    // Scale1, Text5 and Scale2 have no border and sit within Text3's span, so the three read as
    // one scale field: paper length, unit label, feet.
    Scale1.move(10640, 40, 600, 300);
    Scale1.setBorder(false);
    Scale1.setAlignment(forms::Align::Right);
    Text5.move(11360, 25, 1425, 300);
    Text5.setBorder(false);
    Text5.setLocked(true);
    Scale2.move(11840, 25, 600, 300);
    Scale2.setBorder(false);
    boxLabel(ScaleLabel, "Scale", 10520, 2385);
    ScaleLabel.setAlignment(forms::Align::Center);
    topBox(Mode, 12920, 1215);
    boxLabel(ModeLabel, "Mode", 12920, 1215);
    ModeLabel.setAlignment(forms::Align::Center);
    topBox(DistanceText, 14240, 975);
    boxLabel(DistanceLabel, "Distance", 14240, 975);
    DistanceLabel.setAlignment(forms::Align::Center);
    Command3.setCaption("Plan Notes");
    Command3.move(15320, 0, 1335, 550);
    Command2.setCaption("Remove Last Mark");
    Command2.move(16760, 0, 1911, 550);

    picPdfThumbnails.move(0, 715, 3760, 11000);
    picPlotik.move(3760, 715, 15000, 11000);
    // The browser frame lies over the plan area and stays hidden until shown; LoadPDF and Enter in
    // the plan location hide it again.
    Frame1.move(120, 720, 9492, 3615);
    Frame1.setVisible(false);
    Drive1.move(120, 240, 3000, 315);
    Dir1.move(120, 600, 3000, 2880);
    File1.move(3240, 240, 6120, 3240);
    File1.setPattern("*.pdf;*.PDF");
    PlanNotes.move(13566, 595, 5295, 2250);
    PlanNotes.setMultiLine(true);
    PlanNotes.setScrollBars(2);
    PlanNotes.setVisible(false);

    // The spacer menus have captions made of blanks that push the menus after them along the menu
    // bar; ShowMenusFor switches which spacer shows.
    Spacer1.setCaption(std::string(119, ' '));
    Spacer2.setCaption(std::string(182, ' '));
    Spacer2.setVisible(false);
    Spacer3.setCaption(std::string(14, ' '));
    Settings1.setVisible(false);
    Documentation.setVisible(false);

    Dir1.onChange = [this] { File1.setPath(Dir1.path()); };
    Exit.onClick = [this] { ExitClick(); };
    Settings1.onClick = [this] { shell::toggleSettings(*this); };
    Documentation.onClick = [this] { shell::showDocumentation(*this); };
    Pricing2.onClick = [this] { shell::togglePricing(this); };

    Sixteenth.onClick = [this] { SetScale("1/16", "1", true); };
    ThirtySecond.onClick = [this] { SetScale("3/32", "1", true); };
    Eighth.onClick = [this] { SetScale("1/8", "1", true); };
    ThreeSixteenth.onClick = [this] { SetScale("3/16", "1", true); };
    Quarter.onClick = [this] { SetScale("1/4", "1", true); };
    ThreeEighth.onClick = [this] { SetScale("3/8", "1", true); };
    Half.onClick = [this] { SetScale("1/2", "1", true); };
    ThreeQuarters.onClick = [this] { SetScale("3/4", "1", true); };
    Inch.onClick = [this] { SetScale("1", "1", true); };
    OneOneHalf.onClick = [this] { SetScale("1 1/2", "1", true); };
    OneThreeQuarters.onClick = [this] { SetScale("1 3/4", "1", true); };
    ThreeInch.onClick = [this] { SetScale("3", "1", true); };
    Twenty.onClick = [this] { SetScale("1", "20", true); };
    OneHundred.onClick = [this] { SetScale("1", "100", false); };
    TwoHundred.onClick = [this] { SetScale("1", "200", true); };
    Text5.onChange = [this] { Text5Change(); };
    Scale1.onChange = [this] { ScaleChange(); };
    Scale2.onChange = [this] { ScaleChange(); };
    // The mouse position is not needed: a press only checks that a scale is set.
    picPlotik.onMouseDown = [this](int button, int, double, double) { PlotikMouseDown(button); };
    Command2.onClick = [this] { RemoveLastMarkClick(); };
    picPlotik.onKeyPress = [this](int& key) { PlotikKeyPress(key); };
    PlanLocation.onKeyPress = [this](int& key) {
        // Enter loads the plan typed in the plan location.
        if (key != forms::keys::Return) return;
        key = 0;
        Frame1.setVisible(false);
        Mode.setText("Loading");
        LoadPDF();
        // LoadPDF clears Mode when it ends, so Released is set after it for the box to read
        // Released once a load is done.
        Mode.setText("Released");
        ZoomLevel.setText(numberText(zoom_));
        ProjectName.setText(shell::projectName());
    };
    ConnectProgramCommands();
}

OST::~OST() = default;

void OST::onLoad() {
    auto& factory = viewerFactory();
    // With no factory set there is no plan view; every handler that uses it checks for null.
    if (factory) plotik_ = factory(picPlotik, picPdfThumbnails);
    if (plotik_) {
        plotik_->setEvents(this);
        plotik_->setStartupSize(3.0 / 16.0 * 72.0);
    }
    setKeyPreview(true);
    zoom_ = 1.0;
    // A nine-digit colour text; modeChanged sets the pen from it only when it is nine digits.
    appState().lineColor = "255000000";
    LoadPath();
    appState().loadingProjectInfo = false;
    shell::placeWindows();
}

void OST::LoadPath() {
    files::TextFile f;
    if (f.open(appSettings().dataPath + "Plans/Path.brev", files::TextFile::Mode::Input) != files::kOk)
        return;
    std::string line;
    // The first line goes to the folder list and the second to the file list; a file with one line
    // sets only the folder.
    if (f.readLine(line) == files::kOk) Dir1.setPath(line);
    if (f.readLine(line) == files::kOk) File1.setPath(line);
}

bool OST::SavePath() {
    const std::string path = appSettings().dataPath + "Plans/Path.brev";
    files::TextFile f;
    files::ErrorCode rc = f.open(path, files::TextFile::Mode::Output);
    if (rc == files::kOk) {
        f.writeLine(Dir1.path());
        f.writeLine(File1.path());
        rc = f.close();
    }
    if (rc != files::kOk) reportSaveFailure(path);
    return rc == files::kOk;
}

void OST::LoadPDF() {
    Mode.setText("Loading");
    Frame1.setVisible(false);
    SavePath();
    viewer::PlanView* view = Plotik();
    // This is the same formula as zoomPercent: level 1 gives 40 and level 12 gives 150.
    if (view) view->setZoomPercent(roundToInt((zoom_ * 0.1 + 0.3) * 100));
    const std::string location = PlanLocation.text();
    const std::string about = "About.pdf";
    // A location ending in About.pdf is not loaded as a plan and does not re-read the project
    // information.
    bool isAbout = location.size() >= about.size() && location.compare(location.size() - about.size(), about.size(), about) == 0;
    if (!location.empty() && !isAbout) {
        std::string opened;  // the plan just opened, when one was
        // The typed plan is opened only in Online Plans mode; in any other mode the plan shown
        // stays.
        if (appState().mode == WindowMode::OnlinePlans) {
            std::string plan = location;
            std::size_t at;
            while ((at = plan.find("-Marked-Marked.pdf")) != std::string::npos) plan = plan.substr(0, plan.size() - 11) + ".pdf";
            PlanLocation.setText(plan);
            // A plan that cannot be read is treated as a missing one.
            if (!(files::fileExists(plan) && view && view->openFile(plan, ""))) {
                PlanLocation.setText("");
                OpenBlankPlan();
            } else {
                opened = plan;
            }
        }
        shell::loadProjectInfo();
        // Re-reading the project put back the plan it recorded (the blank
        // plan when it recorded none): the plan the estimator has just
        // chosen stays, and the save below records it as the project's.
        if (!opened.empty() && !shell::projectId().empty() && PlanLocation.text() != opened) {
            PlanLocation.setText(opened);
            if (view) view->openFile(opened, "");
        }
    }
    // The empty plan has one page, also when it could not be shown.
    if (view)
        PageText.setText(std::to_string(std::max(1, view->currentPage())) + "/" + std::to_string(std::max(1, view->pageCount())));
    ProjectName.setText(shell::projectName());
    shell::saveProjectInfo();
    Mode.setText("");
}

void OST::ClearDistance() { DistanceText.setText(""); }

std::string OST::MarkedPlanPath(const std::string& planLocation) const {
    // Example: "C:\Plans\A-Marked-Marked.pdf" gives the name "A" and the path <project
    // folder>/Plans/A-Marked.pdf.
    std::string name = planLocation;
    const std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const std::size_t point = name.rfind('.');
    if (point != std::string::npos) name.erase(point);
    // every trailing "-Marked", so a copy of a copy keeps the plan's name
    while (name.size() >= 7 && name.compare(name.size() - 7, 7, "-Marked") == 0) name.erase(name.size() - 7);
    const std::string folder = shell::projectFolder();
    // Without an open project folder there is no marked path, and SaveIt then saves no marks.
    if (folder.empty()) return {};
    const std::optional<std::string> path = files::childPath(folder + "/Plans/", name, "-Marked.pdf");
    return path ? *path : std::string();
}

void OST::SaveIt() {
    // With no plan location nothing is saved, not even the project information.
    if (PlanLocation.text().empty()) return;
    // The marks are saved from the document shown, under its own plan's
    // name; the empty plan is never saved as a project's plan.
    viewer::PlanView* view = Plotik();
    const std::string shown = view ? view->documentPath() : std::string();
    if (!shown.empty() && !isBlankPlan(shown)) {
        const std::string path = MarkedPlanPath(shown);
        if (!path.empty()) {
            // The path is recorded before saveAs, so it stays set even when the save fails.
            markedPlanPath_ = path;
            if (!view->saveAs(path)) reportSaveFailure(path);
        }
    }
    // The project information is saved whether or not marks were written.
    shell::saveProjectInfo();
}

void OST::OpenBlankPlan() {
    if (plotik_) plotik_->openFile(services::programFolder() + "/Blank.pdf", "");
}

void OST::LoadPlanNotes() {
    // The box is cleared first, so a project without a notes file shows no notes left from the
    // last one.
    PlanNotes.setText("");
    const std::string folder = shell::projectFolder();
    if (folder.empty()) return;
    files::TextFile f;
    if (f.open(folder + "/Plans/PlanNotes.brevan", files::TextFile::Mode::Input) != files::kOk) return;
    std::string notes, line;
    bool first = true;
    // Lines are joined with CRLF, none after the last; atEnd is tested first, so an empty file
    // gives empty notes.
    while (!f.atEnd() && f.readLine(line) == files::kOk) {
        if (!first) notes += "\r\n";
        notes += line;
        first = false;
    }
    PlanNotes.setText(notes);
}

// ---------------------------------------------------------------------------
// Drawing scale

void OST::SetScale(const std::string& paper, const std::string& feet, bool inchLabel) {
    Scale1.setText(paper);
    Scale2.setText(feet);
    if (inchLabel) Text5.setText(kInchLabel);
}

void OST::Text5Change() {
    viewer::PlanView* view = Plotik();
    const std::string label = Text5.text();
    if (!view || label.empty()) return;
    // Only a label starting with m or c switches units; the inch label starts with a quote and
    // leaves the view's unit system unchanged.
    if (label[0] == 'm') {
        view->setUnitSystem(viewer::kMillimetres);
        view->setUnitName("mm");
    } else if (label[0] == 'c') {
        view->setUnitSystem(viewer::kCentimetres);
        view->setUnitName("cm");
    }
}

void OST::ScaleChange() {
    // This is skipped while the project information is being read, so filling the scale boxes from
    // the file does not write it straight back.
    if (!appState().loadingProjectInfo) shell::saveProjectInfo();
}

void OST::PlotikMouseDown(int button) {
    // Only buttons 1 and 2 are checked; a scale box whose value reads as 0 brings up the message,
    // and that is all the handler does.
    if (button != 1 && button != 2) return;
    if (numericValue(Scale1.text()) == 0 || numericValue(Scale2.text()) == 0)
        services::msgBox("Set scale to a non-zero value.");
}

// ---------------------------------------------------------------------------
// Measurement and hand-off

void OST::lineMeasured(double& length, std::string& units, bool isVirtualLine) {
    // length and units are in-out: on any early return they keep the values the viewer passed in.
    if (isBlank(Scale1.text())) return;
    double scale = Plotik() ? Plotik()->parseScale(Scale1.text()) : 0;
    if (!std::isfinite(scale) || scale == 0) return;
    // A second number of 0 is no scale either (it would divide by zero).
    const double feetPerUnit = numericValue(Scale2.text());
    if (feetPerUnit == 0) return;
    // Example: a parsed paper value s with Scale2 "20" gives a scale of s/20, so a viewer length L
    // becomes L × 20 / s.
    scale = scale / feetPerUnit;
    length = length / scale;
    const std::string unitName = Plotik()->unitName();
    // Later tests override earlier ones: a millimetre view ends as "millimeter" even with a feet
    // or cm label.
    if (unitName == "feet") units = "feet @ " + Scale1.text() + "\"=" + Scale2.text() + "'";
    if (Text5.text().find("cm") != std::string::npos) units = "feet @ " + Scale1.text() + "cm:" + Scale2.text() + " feet";
    if (unitName == "mm") units = "millimeter";
    // A virtual line gets its length and units but is neither shown nor handed off.
    if (isVirtualLine) return;
    DistanceText.setText(distanceText(length));
    HandOff(true);
}

void OST::circleCountChanged(int circleCount) {
    // A count hands off without the length-only zero test, so a zero count still reaches an "EL"
    // box.
    DistanceText.setText(std::to_string(circleCount));
    HandOff(false);
}

void OST::HandOff(bool zeroTestForLength) {
    const std::string target = appState().measurementTarget;
    // When measurementTarget names no box, the reading stays only in DistanceText.
    forms::TextBox* box = shell::takeoffEntryBox(target);
    if (!box) return;
    const std::string text = withoutCommas(DistanceText.text());
    // For "EH" always, and for "EL" when a length is handed off, a reading of 0 leaves the box's
    // text as it was.
    const bool zeroTest = target == "EH" || (target == "EL" && zeroTestForLength);
    if (!zeroTest || numericValue(DistanceText.text()) != 0) box->setText(text);
    if (box->window().visible()) box->setFocus();
}

void OST::modeChanged(int newMode, int) {
    if (newMode == viewer::kReleased) {
        Mode.setText("Released");
        return;
    }
    Mode.setText("Measuring");
    const std::string& colour = appState().lineColor;
    // Only a nine-digit text counts as a colour here; any other text leaves the pen as it is.
    const bool numeric = colour.size() == 9 && colour.find_first_not_of("0123456789") == std::string::npos;
    if (newMode == viewer::kMeasureLines && numeric && Plotik()) {
        if (std::optional<Rgb> pen = parseColourText(colour)) Plotik()->setPenColor(packRgb(*pen));
        // The width is scaled by 72/96: a sample width of 2 gives 1.5.
        Plotik()->setPenWidth(shell::sampleLineWidth() / 96.0 * 72.0);
    }
}

void OST::RemoveLastMarkClick() {
    viewer::PlanView* view = Plotik();
    if (!view) return;
    // The last mark is removed only when the plan picture is not the active control; the viewer
    // returns to released mode either way.
    if (activeControl() != &picPlotik) view->removeLastMark();
    view->setDrawMode(viewer::kReleased);
}

void OST::onKeyDown(int& keyCode, int) {
    viewer::PlanView* view = Plotik();
    const forms::Control* active = activeControl();
    if (keyCode == forms::keys::Delete && view) {
        // Delete in a text box edits the text; anywhere else it takes the
        // last mark away (the viewer has no Delete key of its own).
        if (!active || active->kind() != forms::Kind::TextBox) view->removeLastMark();
    }
}

void OST::PlotikKeyPress(int& keyAscii) {
    // Enter goes back to the entry box; the key itself is used up here, so
    // the box does not take it for an entry.
    if (keyAscii != forms::keys::Return) return;
    keyAscii = 0;
    if (forms::TextBox* box = shell::takeoffEntryBox(appState().measurementTarget))
        if (box->window().visible()) box->setFocus();
}

void OST::ExitClick() {
    // On-site takeoff only hides the window, and Online Plans ends the program; any other mode
    // leaves the window open.
    if (appState().mode == WindowMode::OnSiteTakeoff) hide();
    if (appState().mode == WindowMode::OnlinePlans) shell::endProgram();
}

void OST::ShowMenusFor(WindowMode mode) {
    // The program's menus are the plan window's own in "Online Plans" only.
    const bool plans = mode == WindowMode::OnlinePlans;
    for (forms::Menu* m : {&ProjectS, &Pricing2, &Estimate, &Reports1, &Settings1, &Spacer1, &Documentation})
        m->setVisible(plans);
    // Exit is made visible for Online Plans and otherwise left as it is; Spacer2 shows only when
    // the program menus are hidden.
    if (plans) Exit.setVisible(true);
    Spacer2.setVisible(!plans);
    setCaption(plans ? "Digital Blueloft Beta 1.4" : "Digital Plan Takeoff");
}

void OST::onQueryUnload(bool&, forms::UnloadMode mode) {
    // In mode 2 this is the program's main window: closing it by its title
    // bar ends the program as its Exit does, so the program never runs on
    // with no window the user can reach.
    if (mode == forms::UnloadMode::TitleBar && appState().mode == WindowMode::OnlinePlans) shell::endProgram();
}

// Releasing the view here makes Plotik() return null after unload, which every caller checks.
void OST::onUnload(bool&) { plotik_.reset(); }

void OST::onResize() {
    if (scaleHeight() <= 0) return;
    // Both panes start 100 below the Mode caption and fill the rest of the height; the thumbnails
    // keep their width, the plan takes the width left, and every size is floored at 0.
    const int top = ModeLabel.top() + ModeLabel.height() + 100;
    picPdfThumbnails.move(0, top, picPdfThumbnails.width(), std::max(0, scaleHeight() - top));
    picPlotik.move(picPdfThumbnails.width(), top, std::max(0, scaleWidth() - picPdfThumbnails.width()),
                   std::max(0, scaleHeight() - top));
}

}  // namespace brevan
