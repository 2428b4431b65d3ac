#include "plan/plan_window.h"

#include "app/messages.h"
#include "app/shell.h"
#include "common/numbers.h"
#include "platform/files/paths.h"
#include "platform/files/text_file.h"
#include "platform/services/services.h"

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

}  // namespace

void OST::setViewerFactory(ViewerFactory factory) { viewerFactory() = std::move(factory); }

OST::OST() : Window("OST") {
    setCaption("Brevan Digital Blueloft 1.3");
    setWindowState(forms::WindowState::Maximized);
    move(0, 0, 19200, 12000);

    topBox(PlanLocation, 119, 8175);
    PlanLocation.setAlignment(forms::Align::Left);
    boxLabel(PlanLocationLabel, "Plan Location", 119, 1500);
    topBox(ProjectName, 4920, 3375);
    ProjectName.setTop(360);
    boxLabel(ProjectNameLabel, "Job Name", 4000, 900);
    ProjectNameLabel.setTop(420);
    topBox(PageText, 8449, 959);
    boxLabel(PageLabel, " Page", 8449, 959);
    topBox(ZoomLevel, 9520, 735);
    boxLabel(ZoomLabel, "Zoom Level", 9400, 900);
    topBox(Text3, 10320, 2385);
    Scale1.move(10440, 40, 600, 300);
    Scale1.setBorder(false);
    Scale1.setAlignment(forms::Align::Right);
    Text5.move(11160, 25, 1425, 300);
    Text5.setBorder(false);
    Text5.setLocked(true);
    Scale2.move(11640, 25, 600, 300);
    Scale2.setBorder(false);
    boxLabel(ScaleLabel, "Scale", 11200, 600);
    topBox(Mode, 12720, 1215);
    boxLabel(ModeLabel, "Mode", 12900, 800);
    topBox(DistanceText, 14040, 975);
    boxLabel(DistanceLabel, "Distance", 14040, 975);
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
    File1.setPattern("*.pdf;*.PDF");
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
    Settings1.onClick = [this] { shell::toggleSettings(*this); };
    Documentation.onClick = [this] { shell::showDocumentation(*this); };
    Pricing2.onClick = [this] { shell::togglePricing(this); };
    ConnectProgramCommands();
}

OST::~OST() = default;

void OST::onLoad() {
    auto& factory = viewerFactory();
    if (factory) plotik_ = factory(picPlotik, picPdfThumbnails);
    if (plotik_) plotik_->setStartupSize(3.0 / 16.0 * 72.0);
    setKeyPreview(true);
    zoom_ = 1.0;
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
    if (view) view->setZoomPercent(roundToInt((zoom_ * 0.1 + 0.3) * 100));
    const std::string location = PlanLocation.text();
    const std::string about = "About.pdf";
    bool isAbout = location.size() >= about.size() && location.compare(location.size() - about.size(), about.size(), about) == 0;
    if (!location.empty() && !isAbout) {
        if (appState().mode == WindowMode::OnlinePlans) {
            std::string plan = location;
            std::size_t at;
            while ((at = plan.find("-Marked-Marked.pdf")) != std::string::npos) plan = plan.substr(0, plan.size() - 11) + ".pdf";
            PlanLocation.setText(plan);
            if (files::fileExists(plan) && view) {
                view->openFile(plan, "");
            } else {
                PlanLocation.setText("");
                OpenBlankPlan();
            }
        }
        shell::loadProjectInfo();
    }
    if (view) PageText.setText(std::to_string(view->currentPage()) + "/" + std::to_string(view->pageCount()));
    ProjectName.setText(shell::projectName());
    shell::saveProjectInfo();
    Mode.setText("");
}

void OST::ClearDistance() { DistanceText.setText(""); }

void OST::SaveIt() {
    // The marks go into the project's marked copy once the PDF viewer
    // draws them; the project information records the plan's state.
    if (plotik_ && !PlanLocation.text().empty() && files::fileExists(PlanLocation.text()))
        (void)plotik_->saveAs(PlanLocation.text());
    shell::saveProjectInfo();
}

void OST::OpenBlankPlan() {
    if (plotik_) plotik_->openFile(services::programFolder() + "/Blank.pdf", "");
}

void OST::LoadPlanNotes() {
    PlanNotes.setText("");
    const std::string folder = shell::projectFolder();
    if (folder.empty()) return;
    files::TextFile f;
    if (f.open(folder + "/Plans/PlanNotes.brevan", files::TextFile::Mode::Input) != files::kOk) return;
    std::string notes, line;
    bool first = true;
    while (!f.atEnd() && f.readLine(line) == files::kOk) {
        if (!first) notes += "\r\n";
        notes += line;
        first = false;
    }
    PlanNotes.setText(notes);
}

void OST::ExitClick() {
    if (appState().mode == WindowMode::OnSiteTakeoff) hide();
    if (appState().mode == WindowMode::OnlinePlans) shell::endProgram();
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
    // In mode 2 this is the program's main window: closing it by its title
    // bar ends the program as its Exit does, so the program never runs on
    // with no window the user can reach.
    if (mode == forms::UnloadMode::TitleBar && appState().mode == WindowMode::OnlinePlans) shell::endProgram();
}

void OST::onUnload(bool&) { plotik_.reset(); }

void OST::onResize() {
    if (scaleHeight() <= 0) return;
    const int top = ModeLabel.top() + ModeLabel.height() + 100;
    picPdfThumbnails.move(0, top, picPdfThumbnails.width(), std::max(0, scaleHeight() - top));
    picPlotik.move(picPdfThumbnails.width(), top, std::max(0, scaleWidth() - picPdfThumbnails.width()),
                   std::max(0, scaleHeight() - top));
}

}  // namespace brevan
