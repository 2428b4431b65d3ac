// The menu commands: delete, copy, paste and print a system, leave the
// window, and carry a system to and from an exchange file.
#include "windows/pricing/pricing_window.h"

#include <algorithm>

#include "windows/support/messages.h"
#include "windows/support/shell.h"
#include "windows/support/text_rules.h"
#include "common/numbers.h"
#include "common/units.h"
#include "platform/files/paths.h"
#include "platform/services/services.h"
#include "model/pricing/exchange_checks.h"
#include "model/pricing/exchange_file.h"
#include "model/pricing/material_file.h"
#include "model/pricing/record_edits.h"
#include "model/project/project_document.h"

namespace brevan {

using pricing::catalogue;

// ---------------------------------------------------------------------------
// The system menu and the menu bar

void Pricing::DescriptionMouseDown(int button) {
    if (button != forms::RightButton || Description.text().empty()) return;
    Description.setEnabled(false);
    Description.setEnabled(true);
    popupMenu(SystemMenu);
}

void Pricing::SystemDeleteClick() {
    std::vector<std::string>& names = catalogue().lists().descriptions;
    auto entry = std::find(names.begin(), names.end(), Description.text());
    if (entry == names.end()) return;
    names.erase(entry);
    fillList(DescriptionsList, names);
    SaveDescriptions();
    project::openProject().catalogueFiles().deleteSystem(Description.text());
    systemPanel_.ClearStuff();
    Description.setFocus();
}

void Pricing::CopySystemClick() {
    catalogue().copyRecords();
    PasteSystem.setEnabled(true);
}

void Pricing::PasteSystemClick() {
    pricing::Catalogue& c = catalogue();
    c.pasteRecords();
    MaterialList.clear();
    for (const pricing::MaterialRecord& r : c.system().records) MaterialList.addItem(r.name);
    systemPanel_.SaveSystem();
    if (MaterialList.listCount() > 0) MaterialList.setListIndex(MaterialList.listCount() - 1);
}

void Pricing::PrintSystemClick() {
    if (Description.text().empty()) return;
    systemPanel_.HandSystem();
    services::Printer& printer = services::printer();
    printer.setFontName("MS Gothic");
    printer.setFontSize(12);
    bool printed = true;
    for (const std::string& line : pricing::printedSystem(catalogue().system()))
        printed = printer.printLine(line) && printed;
    if (!printer.endDoc() || !printed) {
        services::msgBox("The system " + Description.text() + " could not be printed.");
        return;
    }
    // With no printer the system went to a file: where, now that it is whole.
    if (const std::string file = printer.writtenFile(); !file.empty())
        services::msgBox("There is no printer: the system " + Description.text() + " was written to " + file + ".");
}

void Pricing::XitClick() {
    // Exit takes what the boxes hold.
    systemPanel_.HandSystem();
    markupPanel_.HandMarkups();
    MarkupsFrame.setVisible(false);
    hide();
}

// ---------------------------------------------------------------------------
// Export and import

void Pricing::ExportSystemClick() {
    if (Description.text().empty()) {
        services::msgBox("Please load system that you wish to export.");
        return;
    }
    IEFrame.setWidth(2415);
    IEFrame.setVisible(true);
}

void Pricing::ImportSystemClick() {
    IELabel.setCaption("Import System");
    IEFrame.setWidth(5775);
    IEFrame.setVisible(true);
}

void Pricing::Export() {
    if (Description.text().empty()) return;
    IEFrame.setVisible(false);
    const std::string name = Description.text();
    std::optional<std::string> target = files::childPath(Dir1.path(), name, ".sys");
    if (!target) {
        services::msgBox("\"" + name + "\" cannot be the name of a system file.");
        return;
    }
    // The exchange file has no notes and no separator: written over the
    // catalogue's own file of the system, it would spoil it.
    if (project::openProject().catalogueFiles().exportReplacesOwnFile(name, *target)) {
        services::msgBox("The catalogue's own file of " + name + " cannot be replaced by an export.\r" +
                         "Choose another folder.");
        return;
    }
    systemPanel_.HandSystem();
    if (pricing::writeExchangeFile(*target, catalogue().system()) != files::kOk) reportSaveFailure(*target);
}

void Pricing::Import() {
    const int picked = File1.listIndex();
    IEFrame.setVisible(false);
    if (picked < 0) return;
    const std::string path = files::spelledPath(File1.path()) + "/" + File1.list(picked);
    std::optional<pricing::SystemData> read = pricing::readExchangeFile(path);
    if (!read) {
        services::msgBox("Could not read " + path + ".");
        return;
    }
    // Names from the file become file names: one that cannot is refused
    // before anything is written.
    if (std::optional<std::string> name = pricing::unusableImportName(*read)) {
        services::msgBox("\"" + *name + "\" in " + path + " cannot be the name of a file.\rNothing was imported.");
        return;
    }
    // The system read is the catalogue's (the exchange file has no notes);
    // its notice fills the boxes, and SaveSystem takes what they made of it.
    pricing::SystemData imported = *read;
    imported.notes.clear();
    catalogue().setSystem(std::move(imported));
    systemPanel_.ShowLabourAndMaterial(numericValue(UnitPrice.text()) == 0);
    systemPanel_.SaveSystem();
    std::vector<std::string>& names = catalogue().lists().descriptions;
    if (std::none_of(names.begin(), names.end(),
                     [&](const std::string& d) { return equalsIgnoringCase(d, read->name); })) {
        names.insert(names.begin(), read->name);
        fillList(DescriptionsList, names);
        SaveDescriptions();
    }
    SaveImportedMaterial();
}

void Pricing::SaveImportedMaterial() {
    // A copy: a failed save's message is shown while the records are walked.
    const std::vector<pricing::MaterialRecord> records = catalogue().system().records;
    MaterialList.clear();
    for (const pricing::MaterialRecord& r : records) {
        MaterialList.addItem(r.name);
        std::optional<std::string> path = pricing::materialPath(shell::dataFolder(), r.name);
        if (!path) continue;
        if (pricing::writeMaterialFile(*path, r) != files::kOk) reportSaveFailure(*path);
    }
    if (MaterialList.listCount() > 0) MaterialList.setListIndex(0);
}

}  // namespace brevan
