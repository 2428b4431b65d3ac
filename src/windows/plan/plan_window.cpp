#include "windows/plan/plan_window.h"

#include <cmath>
#include <utility>

#include "windows/support/messages.h"
#include "windows/support/shell.h"
#include "common/colour.h"
#include "common/data_paths.h"
#include "common/numbers.h"
#include "common/text.h"
#include "platform/files/paths.h"
#include "platform/files/text_file.h"
#include "platform/forms/keys.h"
#include "platform/services/services.h"
#include "model/plan/plan_files.h"

namespace brevan {

namespace {

OST::ViewerFactory& viewerFactory() {
    static OST::ViewerFactory factory;
    return factory;
}

void topBox(forms::TextBox& box, int left, int width) {
    box.move(left, 0, width, 375);
    box.setAlignment(forms::Align::Center);
}

void boxLabel(forms::Label& label, std::string_view caption, int left, int width) {
    label.setCaption(caption);
    label.move(left, 360, width, 255);
}

// The scale's unit labels around Scale2.
const std::string kInchLabel = "\" =             '";

// A length as "#,##0.0": thousands grouped by commas, one decimal.
std::string distanceText(double feet) { return tenthsText(feet, true); }

bool endsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool isBlankPlan(const std::string& path) {
    return !path.empty() && files::resolvePath(path) == files::resolvePath(services::programFolder() + "/Blank.pdf");
}

}  // namespace

void OST::setViewerFactory(ViewerFactory factory) { viewerFactory() = std::move(factory); }

OST::OST() : Window("OST") {
    setCaption("Brevan Digital Blueloft 1.3");
    setWindowState(forms::WindowState::Maximized);
    move(0, 0, 19200, 12000);

    // The top bar, in its places and widths: the plan location as wide as
    // the project name's column and its caption, which sit under it; the
    // other boxes with their captions under them.
    topBox(PlanLocation, 119, 8175);
    PlanLocation.setAlignment(forms::Align::Left);
    PlanLocation.setHoldsPath(true);  // a plan of any name on disk
    boxLabel(PlanLocationLabel, "Plan Location", 119, 1500);
    ProjectName.move(4920, 360, 3375, 375);
    ProjectName.setAlignment(forms::Align::Center);
    boxLabel(ProjectNameLabel, "Job Name", 3600, 1260);
    ProjectNameLabel.move(3600, 420, 1260, 255);
    ProjectNameLabel.setAlignment(forms::Align::Right);
    topBox(PageText, 8449, 959);
    boxLabel(PageLabel, " Page", 8449, 959);
    topBox(ZoomLevel, 9520, 735);
    // the caption is wider than its box: centred under it, short of the scale's frame
    boxLabel(ZoomLabel, "Zoom Level", 9337, 1100);
    ZoomLabel.setAlignment(forms::Align::Center);
    topBox(Text3, 10320, 2385);
    Scale1.move(10440, 40, 600, 300);
    Scale1.setBorder(false);
    Scale1.setAlignment(forms::Align::Right);
    Text5.move(11160, 25, 1425, 300);
    Text5.setBorder(false);
    Text5.setLocked(true);
    // Its thirteen blanks must carry the foot mark past the second scale
    // box, which covers the label's middle: in a larger type than the
    // boxes' own they do, in the usual sans-serif faces.
    Text5.setFontSize(11);
    Scale2.move(11640, 25, 600, 300);
    Scale2.setBorder(false);
    boxLabel(ScaleLabel, "Scale", 10320, 2385);
    ScaleLabel.setAlignment(forms::Align::Center);
    topBox(Mode, 12720, 1215);
    boxLabel(ModeLabel, "Mode", 12720, 1215);
    ModeLabel.setAlignment(forms::Align::Center);
    topBox(DistanceText, 14040, 975);
    boxLabel(DistanceLabel, "Distance", 14040, 975);
    DistanceLabel.setAlignment(forms::Align::Center);
    Command3.setCaption("Plan Notes");
    Command3.move(15120, 0, 1335, 550);
    Command2.setCaption("Remove Last Mark");
    Command2.move(16560, 0, 1911, 550);

    picPdfThumbnails.move(0, 715, 3760, 11000);
    picPlotik.move(3760, 715, 15000, 11000);
    Frame1.move(120, 720, 9492, 3615);
    Frame1.setVisible(false);
    Drive1.move(120, 240, 3000, 315);
    Dir1.move(120, 600, 3000, 2880);
    File1.move(3240, 240, 6120, 3240);
    PlanNotes.move(13566, 595, 5295, 2250);
    PlanNotes.setMultiLine(true);
    PlanNotes.setScrollBars(2);
    PlanNotes.setVisible(false);

    Spacer1.setCaption(std::string(119, ' '));
    Spacer2.setCaption(std::string(182, ' '));
    Spacer2.setVisible(false);
    Spacer3.setCaption(std::string(14, ' '));
    Settings1.setVisible(false);
    Documentation.setVisible(false);

    Dir1.onChange = [this] { File1.setPath(Dir1.path()); };
    Exit.onClick = [this] { ExitClick(); };
    Settings1.onClick = [this] { shell::program().toggleSettings(*this); };
    Documentation.onClick = [this] { shell::program().showDocumentation(*this); };
    Pricing2.onClick = [this] { shell::program().togglePricing(this); };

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
    for (forms::TextBox* box : {&Scale1, &Scale2}) {
        box->onKeyPress = [this](int& key) { ScaleKeyPress(key); };
        box->onLostFocus = [this] { TakeTypedScale(); };
    }
    picPlotik.onMouseDown = [this](int button, int, double, double) { PlotikMouseDown(button); };
    Command2.onClick = [this] { RemoveLastMarkClick(); };
    picPlotik.onKeyPress = [this](int& key) { PlotikKeyPress(key); };
    PlanLocation.onKeyPress = [this](int& key) {
        // Enter loads the plan typed in the plan location.
        if (key != forms::keys::Return) return;
        key = 0;
        Frame1.setVisible(false);
        Mode.setText("Loading");
        project::openProject().setPlanLocation(PlanLocation.text());
        LoadPDF();
        Mode.setText("Released");
        project::openProject().setZoom(zoom_);
        ProjectName.setText(shell::program().projectName());
    };
    PlanLocation.onDblClick = [this] { FilesClick(); };

    // The browser: a drive moves both lists, a folder the file list.
    Files.onClick = [this] { FilesClick(); };
    Drive1.onChange = [this] {
        File1.setPath(Drive1.drive());
        Dir1.setPath(Drive1.drive());
    };
    Dir1.onClick = [this] {
        const std::string folder = Dir1.list(Dir1.listIndex());
        File1.setPath(folder.empty() ? Dir1.path() : folder);
    };
    File1.onClick = [this] { File1Click(); };
    File1.onDblClick = [this] { File1DblClick(); };
    Save.onClick = [this] { SaveClick(); };
    Print.onClick = [this] {
        if (Plotik()) Plotik()->printOut();
    };
    Spacer1.onClick = [this] { InfoClick(); };

    // Page and zoom.
    ZoomIn.onClick = [this] { ZoomInClick(); };
    ZoomOut.onClick = [this] { ZoomOutClick(); };
    PageText.onKeyPress = [this](int& key) { PageTextKeyPress(key); };
    PageText.onGotFocus = [this] { PageText.selectAll(); };
    PageText.onClick = [this] { PageText.selectAll(); };
    ZoomLevel.onKeyPress = [this](int& key) { ZoomLevelKeyPress(key); };
    ZoomLevel.onGotFocus = [this] { ZoomLevel.selectAll(); };

    // Plan notes: read when the box is entered, written when it is left and
    // on Enter (before the key's own line break).
    Command3.onClick = [this] { PlanNotesClick(); };
    PlanNotes.onGotFocus = [this] { LoadPlanNotes(); };
    PlanNotes.onLostFocus = [this] { SavePlanNotes(); };
    PlanNotes.onChange = [this] {
        if (!fillingNotes_) notesChanged_ = true;
    };
    PlanNotes.onKeyPress = [this](int& key) {
        if (key == forms::keys::Return) SavePlanNotes();
    };
    ConnectProgramCommands();
}

OST::~OST() = default;

viewer::PlanView* OST::Plotik() {
    if (viewerToMake_) {
        viewerToMake_ = false;
        auto& factory = viewerFactory();
        if (factory) plotik_ = factory(picPlotik, picPdfThumbnails);
        if (plotik_) {
            plotik_->setEvents(this);
            plotik_->setStartupSize(3.0 / 16.0 * 72.0);
        }
    }
    return plotik_.get();
}

void OST::onLoad() {
    // A plan window loaded and kept hidden (the estimating window's mode)
    // makes no plan view until it shows or a plan is opened in it.
    viewerToMake_ = true;
    whenReal = [this] { Plotik(); };
    // The boxes show the open project's plan state, as the document holds
    // it, from now on (the window's load and unload change none of it).
    project::Document& document = project::openProject();
    ShowPlanState();
    planWatch_.emplace(document, [this](const project::Notice& notice) { PlanStateNotice(notice); });
    beforeChange_.emplace(document, [this] { HandOverTyped(); });
    setKeyPreview(true);
    zoom_ = 1.0;
    appState().lineColor = "255000000";
    LoadPath();
    appState().loadingProjectInfo = false;
    shell::program().placeWindows();
}

void OST::LoadPath() {
    const std::optional<plan::BrowserFolders> folders =
        plan::readBrowserFolders(shell::dataFolder() + "Plans/Path.brev");
    if (!folders) return;
    if (folders->folders) Dir1.setPath(*folders->folders);
    if (folders->files) File1.setPath(*folders->files);
}

bool OST::SavePath() {
    const std::string path = shell::dataFolder() + "Plans/Path.brev";
    const files::ErrorCode rc = plan::writeBrowserFolders(path, Dir1.path(), File1.path());
    if (rc != files::kOk) reportSaveFailure(path);
    return rc == files::kOk;
}

void OST::LoadPDF() {
    struct Loading {
        bool& flag;
        bool was;
        explicit Loading(bool& f) : flag(f), was(f) { flag = true; }
        ~Loading() { flag = was; }
        Loading(const Loading&) = delete;
        Loading& operator=(const Loading&) = delete;
    } loading(loadingPlan_);
    Mode.setText("Loading");
    Frame1.setVisible(false);
    project::Document& document = project::openProject();
    viewer::PlanView* view = Plotik();
    if (view) view->setZoomPercent(plan::zoomPercent(zoom_));
    const std::string location = document.plan().location;
    bool unreadable = false;  // the plan is there but could not be read
    if (!location.empty() && !endsWith(location, "About.pdf")) {
        std::string opened;  // the plan just opened, when one was
        std::string plan = location;
        if (appState().mode == WindowMode::OnlinePlans) {
            // A location named as a marked copy opens the copy its name
            // gives (a copy of a copy: the plan's one copy) when that is
            // there; a plan that only looks like a copy opens as it is.
            if (const std::string name = files::fileNameOf(plan); isMarkedCopyName(name)) {
                const std::string copy = markedCopyName(name);
                const std::string path = files::folderOf(plan) + copy;
                if (!copy.empty() && path != plan && (files::fileExists(path) || !files::fileExists(plan))) plan = path;
            }
            document.setPlanLocation(plan);
            const bool there = files::fileExists(plan);
            if (there && view && view->openFile(plan, "")) {
                opened = plan;
            } else {
                // A missing plan gives the blank one; a plan that cannot be
                // read says why as well.
                if (there && view) {
                    unreadable = true;
                    const std::string why = view->openError();
                    services::msgBox(why.empty() ? plan + " could not be opened as a plan." : why);
                }
                document.setPlanLocation("");
                OpenBlankPlan();
            }
        }
        shell::program().loadProjectInfo();
        // Re-reading the project put back the plan it recorded (the blank
        // plan when it recorded none): the plan the estimator has just
        // chosen stays, and the save below records it as the project's.
        if (!opened.empty() && !shell::projectId().empty() && document.plan().location != opened) {
            document.setPlanLocation(opened);
            if (view) view->openFile(opened, "");
        }
        // The project records the plan as its marked copy: the copy is made
        // now (the plan with no marks yet), so that a project reopened
        // before its first mark finds its plan.
        if (!opened.empty() && !shell::projectId().empty()) WriteMarkedCopy();
        // A plan chosen that cannot be read: the project's own plan comes
        // back when it is another that can be; else the plan location is
        // empty while the blank plan shows.
        if (unreadable && !shell::projectId().empty()) {
            const std::string recorded = document.plan().location;
            if (!recorded.empty() && recorded != plan && files::fileExists(recorded) && view->openFile(recorded, ""))
                shell::program().loadProjectInfo();  // its page, zoom and scroll again
            else
                document.setPlanLocation("");
        }
    }
    // The browser's folders are saved once the plan is on its way: their
    // write, flushed to the disk, does not hold back the plan's render.
    SavePath();
    // Nothing of the view of a plan that could not be read is stored with
    // the project, now or while the blank plan stands in for it.
    unreadablePlan_ = unreadable && document.plan().location.empty();
    // The empty plan has one page, also when it could not be shown.
    if (view) document.setPage(std::max(1, view->currentPage()), std::max(1, view->pageCount()));
    ProjectName.setText(shell::program().projectName());
    if (!unreadable) shell::program().saveProjectInfo();
    Mode.setText("");
}

void OST::ClearDistance() { DistanceText.setText(""); }

std::string OST::MarkedPlanPath(const std::string& planLocation) const {
    const std::string folder = project::openProject().folder().value_or(std::string());
    if (folder.empty()) return {};
    const std::optional<std::string> path = files::childPath(folder + "/Plans/", markedCopyName(planLocation));
    return path ? *path : std::string();
}

void OST::SaveIt() {
    if (project::openProject().plan().location.empty()) return;
    // The marks are saved from the document shown, under its own plan's
    // name; the empty plan is never saved as a project's plan.
    viewer::PlanView* view = Plotik();
    const std::string shown = view ? view->documentPath() : std::string();
    if (!shown.empty() && !isBlankPlan(shown) && !PlansFolder().empty()) {
        const std::string path = MarkedPlanPath(shown);
        if (!path.empty()) {
            markedPlanPath_ = path;
            SavePlanAs(path);
        }
    }
    shell::program().saveProjectInfo();
}

void OST::WriteMarkedCopy() {
    viewer::PlanView* view = Plotik();
    const std::string shown = view ? view->documentPath() : std::string();
    if (shown.empty() || isBlankPlan(shown)) return;
    const std::string path = MarkedPlanPath(shown);
    if (path.empty() || path == shown || files::fileExists(path) || PlansFolder().empty()) return;
    if (plan::copyPlanOnce(shown, path) != files::kOk) reportSaveFailure(path);
}

bool OST::SavePlanAs(const std::string& path) {
    viewer::PlanView* view = Plotik();
    if (!view) return false;
    const bool saved = view->saveAs(path);
    const std::string message = view->saveMessage();
    if (!message.empty())
        services::msgBox(message);
    else if (!saved)
        reportSaveFailure(path);
    return saved;
}

void OST::OpenBlankPlan() {
    load();  // the plan view is the loaded window's
    if (viewer::PlanView* view = Plotik()) view->openFile(services::programFolder() + "/Blank.pdf", "");
}

std::string OST::PlansFolder() {
    const std::string project = project::openProject().folder().value_or(std::string());
    if (project.empty()) return {};
    std::string folder = project + "/Plans";
    if (files::folderExists(folder)) return folder;
    if (files::makeFolder(folder) != files::kOk) {
        services::msgBox("Could not create the folder " + files::spelledPath(folder) + ".");
        return {};
    }
    return folder;
}

void OST::LoadPlanNotes() {
    // Notes typed and not yet written are written first.
    if (notesChanged_) SavePlanNotes();
    project::Document& document = project::openProject();
    notesFor_ = document.folder().value_or(std::string());
    fillingNotes_ = true;
    PlanNotes.setText(document.readPlanNotes());
    fillingNotes_ = false;
    notesChanged_ = false;
}

void OST::SavePlanNotes() {
    project::Document& document = project::openProject();
    const std::string current = document.folder().value_or(std::string());
    // Another project was opened while the box kept the focus: the notes
    // were handed over to the project they were read for before it went
    // (HandOverTyped), and are no other project's.
    if (!notesFor_->empty() && notesFor_.get() != current) return;
    if (PlansFolder().empty()) return;
    const project::Saved saved = document.savePlanNotes(PlanNotes.text());
    if (!saved.ok()) {
        reportSaveFailure(saved.path);
        return;
    }
    notesFor_ = current;
    notesChanged_ = false;
}

void OST::PlanNotesClick() {
    if (PlanNotes.visible()) {
        PlanNotes.setVisible(false);
        if (Plotik()) Plotik()->redraw();
    } else {
        PlanNotes.setVisible(true);
        PlanNotes.zOrder();
    }
}

// ---------------------------------------------------------------------------
// The plan browser and the plan menus

void OST::FilesClick() {
    if (Frame1.visible()) {
        Frame1.setVisible(false);
    } else {
        Frame1.setVisible(true);
        Frame1.zOrder();
    }
}

void OST::File1Click() {
    const std::string name = File1.fileName();
    if (name.empty()) return;
    std::string folder = File1.path();
    if (folder.empty() || folder.back() != '/') folder += '/';
    project::openProject().setPlanLocation(folder + name);
    LoadPDF();
    Frame1.setVisible(false);
    ProjectName.setText(shell::program().projectName());
    PlanLocation.setFocus();
}

void OST::File1DblClick() {
    Frame1.setVisible(false);
    const auto pages = [this] { return Plotik() ? std::max(1, Plotik()->pageCount()) : 1; };
    project::Document& document = project::openProject();
    Mode.setText("Loading");
    document.setPage(0, pages());
    LoadPDF();
    ProjectName.setText(shell::program().projectName());
    Mode.setText("Released");
    document.setZoom(1);
    document.setPage(1, pages());
}

void OST::SaveClick() {
    UserAction();
    if (project::openProject().plan().location.empty()) return;
    // As after a takeoff entry: the marks of the plan shown, under its own
    // plan's name, in the project's "Plans" folder (the folder
    // "Unknown Job ID" with no project open, made as a project's is).
    viewer::PlanView* view = Plotik();
    const std::string shown = view ? view->documentPath() : std::string();
    if (shown.empty() || isBlankPlan(shown)) return;
    std::string path;
    if (shell::projectId().empty()) {
        const std::string project = shell::dataFolder() + "Projects/Unknown Job ID";
        const std::string folder = project + "/Plans/";
        path = files::childPath(folder, markedCopyName(shown)).value_or("");
        if (path.empty()) return;
        for (const std::string& made : {project, folder})
            if (!files::folderExists(made)) (void)files::makeFolder(made);
        if (!files::folderExists(folder)) {
            reportSaveFailure(path);
            return;
        }
    } else if (!PlansFolder().empty()) {
        path = MarkedPlanPath(shown);
    }
    if (path.empty()) return;
    markedPlanPath_ = path;
    if (!SavePlanAs(path)) return;
    project::openProject().setPlanLocation(path);
    shell::program().saveProjectInfo();
}

void OST::InfoClick() {
    if (appState().mode != WindowMode::OnlinePlans || !Plotik()) return;
    services::msgBox(Plotik()->infoText());
}

// ---------------------------------------------------------------------------
// Page, zoom and scroll

void OST::SaveView() {
    if (appState().loadingProjectInfo || unreadablePlan_) return;
    if (project::openProject().locked()) {
        if (!lockedReported_) services::msgBox("Project is locked.");
        lockedReported_ = true;
        return;
    }
    shell::program().saveProjectInfo();
}

void OST::ZoomInClick() {
    UserAction();
    Mode.setText("Released");
    zoom_ = project::openProject().plan().zoom.level() + 1;
    if (zoom_ > 10) {
        zoom_ = 10.0;
        return;
    }
    if (Plotik()) Plotik()->setZoomPercent(plan::zoomPercent(zoom_));
    project::openProject().setZoom(zoom_);
    SaveView();
}

void OST::ZoomOutClick() {
    UserAction();
    Mode.setText("Released");
    zoom_ = project::openProject().plan().zoom.level() - 1;
    if (zoom_ < 1) {
        zoom_ = 1.0;
        return;
    }
    if (Plotik()) Plotik()->setZoomPercent(plan::zoomPercent(zoom_));
    project::openProject().setZoom(zoom_);
    if (visible() && !appState().loadingProjectInfo) SaveView();
}

void OST::ZoomLevelKeyPress(int& keyAscii) {
    UserAction();
    if (keyAscii != forms::keys::Return) return;
    // The level typed is the project's as it was typed ("2.5", "15"); the
    // plan view takes it as a level from 1 to 12.
    project::openProject().setZoom(project::ZoomLevel::fromText(ZoomLevel.text()));
    zoom_ = plan::typedZoomLevel(ZoomLevel.text());
    if (Plotik()) Plotik()->setZoomPercent(plan::zoomPercent(zoom_));
}

void OST::PageTextKeyPress(int& keyAscii) {
    UserAction();
    if (keyAscii != forms::keys::Return) return;
    // The page the plan view turns to is the project's (pageChanged).
    if (Plotik()) Plotik()->setCurrentPage(plan::typedPage(PageText.text()));
    Mode.setText("Released");
}

void OST::pageChanged(int newPage, int) {
    project::openProject().setPage(newPage, Plotik() ? Plotik()->pageCount() : 0);
}

bool OST::zoomWheel(int steps) {
    // as Zoom In or Zoom Out, once a notch
    for (int i = 0; i < std::abs(steps); ++i) {
        if (steps > 0)
            ZoomInClick();
        else
            ZoomOutClick();
    }
    return true;
}

void OST::scrolled(int) {
    if (visible() && !appState().loadingProjectInfo && !loadingPlan_) SaveView();
}

// ---------------------------------------------------------------------------
// Drawing scale

void OST::SetScale(const std::string& paper, const std::string& feet, bool inchLabel) {
    UserAction();
    project::Document& document = project::openProject();
    document.setScale({paper, feet, inchLabel ? kInchLabel : document.plan().scale.unit});
}

void OST::ScaleKeyPress(int& keyAscii) {
    if (keyAscii == forms::keys::Return) TakeTypedScale();
}

void OST::TakeTypedScale() {
    project::Document& document = project::openProject();
    document.setScale({Scale1.text(), Scale2.text(), document.plan().scale.unit});
}

void OST::HandOverTyped() {
    // With no project open a scale typed is no project's: it gives way to
    // the next project's, as the boxes then show it.
    if (!isLoaded() || !project::openProject().isOpen()) return;
    // Only a scale that differs from the project's asks for the save.
    TakeTypedScale();
    if (notesChanged_) SavePlanNotes();
}

void OST::PlotikMouseDown(int button) {
    if (button != 1 && button != 2) return;
    const project::Scale& scale = project::openProject().plan().scale;
    if (numericValue(scale.paper) == 0 || numericValue(scale.feet) == 0)
        services::msgBox("Set scale to a non-zero value.");
}

// ---------------------------------------------------------------------------
// The open project's plan state in the boxes

void OST::PlanStateNotice(const project::Notice& notice) {
    if (!isLoaded()) return;  // told while it unloads
    switch (notice.what) {
        case project::Change::PlanView:
            ShowPlanChanges();
            break;
        case project::Change::Opened:
        case project::Change::Closed:
            ShowPlanState();
            break;
        default:
            break;
    }
}

void OST::ShowPlanState() {
    // What a box holds that the project does not (typed and never entered)
    // gives way to what the project says.
    const project::PlanState& plan = project::openProject().plan();
    PlanLocation.setText(plan.location);
    PageText.setText(plan.page.text());
    ZoomLevel.setText(plan.zoom.text());
    Scale1.setText(plan.scale.paper);
    Scale2.setText(plan.scale.feet);
    Text5.setText(plan.scale.unit);
    shownPlan_ = plan;
}

void OST::ShowPlanChanges() {
    // A change handled here may save the project information, and the save
    // may change the plan's location: each notice compares with the boxes
    // as the one before left them.
    const project::PlanState now = project::openProject().plan();
    const project::PlanState was = std::exchange(shownPlan_, now);
    if (now.location != was.location) PlanLocation.setText(now.location);
    if (now.page != was.page) {
        PageText.setText(now.page.text());
        PageShown();
    }
    if (now.zoom != was.zoom) {
        ZoomLevel.setText(now.zoom.text());
        ZoomShown();
    }
    if (now.scale != was.scale) {
        Scale1.setText(now.scale.paper);
        Scale2.setText(now.scale.feet);
        if (now.scale.unit != was.scale.unit) {
            Text5.setText(now.scale.unit);
            UnitLabelShown();
        }
        ScaleShown();
    }
}

void OST::PageShown() {
    if (visible() && !appState().loadingProjectInfo) SaveView();
    // Once a marked plan is saved, a new page shows from its far corner.
    const std::string& marked = markedPlanPath_;
    if (!marked.empty() && !endsWith(marked, "About.pdf")) {
        if (Plotik()) {
            Plotik()->setScrollPosition(0, 10000);
            Plotik()->setScrollPosition(1, 10000);
        }
        SaveView();
    }
}

void OST::ZoomShown() {
    if (visible() && !appState().loadingProjectInfo) SaveView();
}

void OST::ScaleShown() {
    if (!appState().loadingProjectInfo) SaveView();
}

void OST::UnitLabelShown() {
    // A metric label chooses the plan view's units; any other keeps them.
    viewer::PlanView* view = Plotik();
    const std::string label = project::openProject().plan().scale.unit;
    if (!view || label.empty()) return;
    if (label[0] == 'm') {
        view->setUnitSystem(viewer::kMillimetres);
        view->setUnitName("mm");
    } else if (label[0] == 'c') {
        view->setUnitSystem(viewer::kCentimetres);
        view->setUnitName("cm");
    }
}

// ---------------------------------------------------------------------------
// Measurement and hand-off

void OST::lineMeasured(double& length, std::string& units, bool isVirtualLine) {
    const project::Scale drawing = project::openProject().plan().scale;
    if (isBlank(drawing.paper)) return;
    double scale = Plotik() ? Plotik()->parseScale(drawing.paper) : 0;
    if (!std::isfinite(scale) || scale == 0) return;
    // A second number of 0 is no scale either (it would divide by zero).
    const double feetPerUnit = numericValue(drawing.feet);
    if (feetPerUnit == 0) return;
    scale = scale / feetPerUnit;
    length = length / scale;
    const std::string unitName = Plotik()->unitName();
    if (unitName == "feet") units = "feet @ " + drawing.paper + "\"=" + drawing.feet + "'";
    if (drawing.unit.find("cm") != std::string::npos)
        units = "feet @ " + drawing.paper + "cm:" + drawing.feet + " feet";
    if (unitName == "mm") units = "millimeter";
    if (isVirtualLine) return;
    DistanceText.setText(distanceText(length));
    shell::program().handMeasurement({appState().measurementTarget, false, length, 0});
}

void OST::circleCountChanged(int circleCount) {
    DistanceText.setText(std::to_string(circleCount));
    shell::program().handMeasurement({appState().measurementTarget, true, 0, circleCount});
}

void OST::modeChanged(int newMode, int) {
    if (newMode == viewer::kReleased) {
        Mode.setText("Released");
        return;
    }
    Mode.setText("Measuring");
    if (newMode == viewer::kMeasureLines) ApplyPen();
}

// A width changed in the settings while the plan stayed in measuring is the
// next line's: the pen is set again as each line begins.
void OST::lineStarting() { ApplyPen(); }

void OST::ApplyPen() {
    const std::string& colour = appState().lineColor;
    const bool numeric = colour.size() == 9 && colour.find_first_not_of("0123456789") == std::string::npos;
    if (!numeric || !Plotik()) return;
    if (std::optional<Rgb> pen = parseColourText(colour)) Plotik()->setPenColor(packRgb(*pen));
    Plotik()->setPenWidth(appSettings().lineWidth / 96.0 * 72.0);
}

void OST::RemoveLastMarkClick() {
    viewer::PlanView* view = Plotik();
    if (!view) return;
    if (activeControl() != &picPlotik) view->removeLastMark();
    view->setDrawMode(viewer::kReleased);
}

void OST::onKeyDown(int& keyCode, int) {
    UserAction();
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
    shell::program().focusMeasurementBox(appState().measurementTarget);
}

void OST::ExitClick() {
    TakeTypedScale();  // a scale typed and not yet entered goes with the project
    if (appState().mode == WindowMode::OnSiteTakeoff) hide();
    if (appState().mode == WindowMode::OnlinePlans) {
        // The program ends without unloading its windows: keep the notes.
        if (notesChanged_) SavePlanNotes();
        shell::program().endProgram();
    }
}

void OST::ShowMenusFor(WindowMode mode) {
    // The program's menus are the plan window's own in "Online Plans" only.
    const bool plans = mode == WindowMode::OnlinePlans;
    for (forms::Menu* m : {&ProjectS, &Pricing2, &Estimate, &Reports1, &Settings1, &Spacer1, &Documentation})
        m->setVisible(plans);
    if (plans) Exit.setVisible(true);
    Spacer2.setVisible(!plans);
    setCaption(plans ? "Digital Blueloft Beta 1.4" : "Digital Plan Takeoff");
}

void OST::onQueryUnload(bool&, forms::UnloadMode mode) {
    TakeTypedScale();
    // In mode 2 this is the program's main window: closing it by its title
    // bar ends the program as its Exit does, so the program never runs on
    // with no window the user can reach.
    if (mode == forms::UnloadMode::TitleBar && appState().mode == WindowMode::OnlinePlans) {
        if (notesChanged_) SavePlanNotes();
        shell::program().endProgram();
    }
}

void OST::onUnload(bool&) {
    // Notes typed and not yet written are kept.
    if (notesChanged_) SavePlanNotes();
    viewerToMake_ = false;
    plotik_.reset();
    planWatch_.reset();
    beforeChange_.reset();
}

void OST::onResize() {
    if (scaleHeight() <= 0) return;
    const int top = ModeLabel.top() + ModeLabel.height() + 100;
    picPdfThumbnails.move(0, top, picPdfThumbnails.width(), std::max(0, scaleHeight() - top));
    picPlotik.move(picPdfThumbnails.width(), top, std::max(0, scaleWidth() - picPdfThumbnails.width()),
                   std::max(0, scaleHeight() - top));
}

}  // namespace brevan
