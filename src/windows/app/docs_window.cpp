/*
 * Shows the program's documentation: 43 fixed topics, indented by level, and the chosen topic's
 * file, a line per entry. A click on a topic sets file_, and LoadDocs reads that file from the
 * program folder's "Docs" folder into DocList, which is shown in place of DocText. Closing by the
 * menu or by unload brings the main window back.
 */
#include "windows/app/docs_window.h"

#include "windows/support/shell.h"

#include "platform/files/text_file.h"
#include "platform/services/services.h"

namespace brevan {

// Each entry gives caption, level (0 to 2) and file. The constructor adds them in this order, so a
// list index is the table index; "Project Information" is listed twice, with the same file.
const Docs::Topic Docs::kTopics[43] = {
    {"Mission Statement", 0, "MissionDocs.brevan"},
    {"Getting Started", 0, "StartDocs.brevan"},
    {"Projects", 0, "ProjectsDocs.brevan"},
    {"Open Project", 1, "OpenProjectDocs.brevan"},
    {"Clear Project", 1, "ClearProjectDocs.brevan"},
    {"Create Project", 1, "NewProjectDocs.brevan"},
    {"Project Information", 1, "ProjectInformationDocs.brevan"},
    {"Lock/Unlock Project", 1, "LockUnlockProjectDocs.brevan"},
    {"Copy Project", 1, "CopyProjectDocs.brevan"},
    {"Paste Project", 1, "PasteProjectDocs.brevan"},
    {"Delete Project", 1, "DeleteProjectDocs.brevan"},
    {"Pricing", 0, "PricingDocs.brevan"},
    {"Building Systems", 1, "BuildingSystemsDocs.brevan"},
    {"Markups", 1, "MarkupsDocs.brevan"},
    {"Copy System", 1, "CopySystemDocs.brevan"},
    {"Paste System", 1, "PasteSystemDocs.brevan"},
    {"Import System", 1, "ImportSystemDocs.brevan"},
    {"Export System", 1, "ExportSystemDocs.brevan"},
    {"Exit", 1, "ExitPricingDocs.brevan"},
    {"Estimate", 0, "EstimateDocs.brevan"},
    {"Room Finish Schedule", 1, "RFSDocs.brevan"},
    {"Enter Room Finish Schedule", 2, "EnterRFSDocs.brevan"},
    {"Estimate Room Finish Schedule", 2, "EstimateRFSDocs.brevan"},
    {"Non Room Finish Schedule Items", 1, "NonRFSDocs.brevan"},
    {"Bottom Line Items", 1, "BottomLineDocs.brevan"},
    {"Price Adjustment", 1, "PriceAdjustDocs.brevan"},
    {"Reports", 0, "ReportsDocs.brevan"},
    {"Project Information", 1, "ProjectInformationDocs.brevan"},
    {"Quantities", 1, "QuantitiesDocs.brevan"},
    {"Recap Sheet", 1, "RecapSheetDocs.brevan"},
    {"Area/Room Detailed Report", 1, "AreaRoomDetailDocs.brevan"},
    {"Bill of Material", 1, "BillOfMaterialDocs.brevan"},
    {"Billing Help", 1, "BillingHelpDocs.brevan"},
    {"KVZ", 0, "OSTDocs.brevan"},
    {"Zoom Out", 1, "ZoomOutDocs.brevan"},
    {"Zoom In", 1, "ZoomInDocs.brevan"},
    {"Scale", 1, "ScaleDocs.brevan"},
    {"Files", 1, "FilesDocs.brevan"},
    {"Save", 1, "SaveDocs.brevan"},
    {"Print", 1, "PrintDocs.brevan"},
    {"Documentation", 0, "DocumentationDocs.brevan"},
    {"Settings", 0, "SettingsDocs.brevan"},
    {"Exit", 0, "ExitOSTDocs.brevan"},
};

Docs::Docs() : Window("Docs") {
    setCaption("Documentation");
    move(1200, 900, 13800, 8400);
    MenuList.setFont(forms::Font{"Myanmar Text", 9.75});
    MenuList.move(120, 120, 4320, 7440);
    for (const Topic& t : kTopics)
        MenuList.addItem(std::string(static_cast<std::size_t>(t.level) * 5, ' ') + t.caption);
    DocText.setFont(forms::Font{"Myanmar Text", 12});
    DocText.setMultiLine(true);
    DocText.setScrollBars(2);
    DocText.move(4560, 120, 9000, 7440);
    DocList.setFont(forms::Font{"Myanmar Text", 12});
    DocList.move(4560, 120, 9000, 7440);
    DocList.setVisible(false);

    MenuList.onClick = [this] {
        const int i = MenuList.listIndex();
        // -1 (no selection) or an index beyond the table is ignored.
        if (i < 0 || i >= static_cast<int>(std::size(kTopics))) return;
        file_ = kTopics[i].file;
        LoadDocs();
    };
    ExitDocs.onClick = [this] {
        hide();
        BackToTheMainWindow();
    };
}

void Docs::LoadDocs() {
    DocText.setText("");
    DocList.clear();
    files::TextFile f;
    // A file that fails to open leaves DocList empty but still shown; reading stops at the end or
    // at the first read error.
    if (f.open(services::programFolder() + "/Docs/" + file_.get(), files::TextFile::Mode::Input) == files::kOk) {
        std::string line;
        while (!f.atEnd() && f.readLine(line) == files::kOk) DocList.addItem(line);
    }
    // Every load hides DocText and shows DocList, whatever was read.
    DocText.setVisible(false);
    DocList.setVisible(true);
}

void Docs::BackToTheMainWindow() { shell::program().showMainWindow(true); }

// Closing the window this way also brings the main window back; cancel is left as it is.
void Docs::onUnload(bool&) { BackToTheMainWindow(); }

}  // namespace brevan
