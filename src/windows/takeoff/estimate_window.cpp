/*
 * Builds the Estimating window around a TakeoffEntryPanel that runs the shared area, system,
 * height and length entry, and gives it the area list's file access and this window's handlers.
 * The open project's document holds the current area and its rows. Each edit goes through a
 * document call that returns project::Saved, and Written reports a failure or puts back the
 * selection and scroll. Entry moves from Area to eDescription (the system), then Hite, then
 * eLength, with Enter in each moving on; a zero height or length steps back. areasIndex_ and
 * areasTop_ keep the areas drop-down's selection and scroll across changes of focus.
 */
#include "windows/takeoff/estimate_window.h"

#include "windows/support/messages.h"
#include "windows/support/plan_window_port.h"
#include "windows/support/shell.h"
#include "model/project/project_document.h"
#include "windows/support/text_rules.h"
#include "common/units.h"
#include "platform/services/services.h"
#include "model/takeoff/area_files.h"
#include "model/takeoff/system_lookup.h"
#include "model/takeoff/takeoff_lines.h"

namespace brevan {

EstimateForm::EstimateForm()
    : Window("EstimateForm"),
      entry_({*this, Area, AreasList, eDescription, DescriptionsList, Units, Hite, eLength, Lengths, AreaList, CopyArea,
              AutoRoom, OST1, SystemInsert},
             {.read = [](project::Document& document) { return document.area().readList(); },
              .asRead = [](const project::Document& document) -> const std::vector<std::string>& {
                  // The area list as the document last read or wrote it: the panel's saves merge
                  // from this onto the file on disk.
                  return document.area().list();
              },
              .change = [](project::Document& document,
                           const std::vector<std::string>& mine) { return document.area().changeList(mine); },
              .fileInProject = "ATOs/Areas.brevan"},
             {.nameKind = "an area",
              .systemNotFound = " Not Found",
              .systemKeysCloseDropDown = false,
              .lengthTakesNumbersOnly = true,
              .rowsNotice = project::Change::Area}) {
    setCaption("Estimating");
    move(0, 0, 6000, 6030);
    // The controls are placed first and then wired to their handlers.
    Layout();
    Connect();
}

void EstimateForm::Layout() {
    entry_.Layout({AreaLabel, AreaHint, DescriptionLabel, DescriptionHint, UnitsLabel, HiteLabel, HiteHint, LengthLabel,
                   LengthHint},
                  {"Area:", "Leave blank and press Enter for new Area", 4100});
    // The rows list sits below the panel's entry boxes and fills the rest of the window.
    AreaList.move(60, 3180, 5820, 2040);
    // Both menus stay hidden; they appear only through popupMenu on a right-click.
    EditAreas.setVisible(false);
    EditArea.setVisible(false);
}

void EstimateForm::onLoad() {
    setKeyPreview(true);
    // The rows list starts empty: so does the area open in the document.
    project::openProject().area().close();
}

void EstimateForm::Connect() {
    entry_.Connect({.init = [this] { Init(); },
                    .nameEnter = [this] { AreaEnter(); },
                    .systemEnter = [this] { DescriptionEnter(); },
                    .heightEnter = [this] { HiteEnter(); },
                    .lengthEnter = [this] { LengthEnter(); },
                    .saveRows = [this] { SaveArea(); },
                    .rowsChanged = [this] { ShowRows(AreaList.listIndex(), AreaList.topIndex()); }});
    // The area's rows are the document's; the list only shows them.
    entry_.keepRowsIn({.rows =
                           [] {
                               // The panel's copy of the rows is rebuilt from the document on each
                               // call, using areaRowText rather than the areaRowShown text that
                               // the list displays.
                               std::vector<std::string> lines;
                               for (const takeoff::AreaRow& row : project::openProject().area().rows())
                                   lines.push_back(takeoff::areaRowText(row));
                               return lines;
                           },
                       .insertOpenPlace = [this](int selected) { InsertBlankRow(selected); }});
    Area.onGotFocus = [this] { AreaGotFocus(); };
    Area.onLostFocus = [this] { AreasList.setVisible(false); };
    Area.onClick = [this] { AreaClick(); };
    Area.onMouseDown = [this](int button, int, double, double) { AreaMouseDown(button); };
    AreasList.onGotFocus = [this] { AreasListRemember(); };
    AreasList.onClick = [this] { AreasListClick(); };
    AreasList.onMouseDown = [this](int button, int, double, double) { AreaMouseDown(button); };
    eDescription.onGotFocus = [this] { DescriptionGotFocus(); };
    eDescription.onLostFocus = [this] { DescriptionsList.setVisible(false); };
    eDescription.onMouseDown = [this](int button, int, double, double) { DescriptionMouseDown(button); };
    DescriptionsList.onClick = [this] {
        if (entry_.pickSystem()) eDescription.setFocus();
    };
    AreaList.onClick = [this] { AreaRowClick(); };
    AreaList.onMouseDown = [this](int button, int, double, double) { AreaRowMouseDown(button); };
    Hite.onGotFocus = [this] { HiteGotFocus(); };
    eLength.onGotFocus = [this] { LengthGotFocus(); };
    PasteArea.onClick = [this] { PasteAreaClick(); };
    Exit.onClick = [this] { ExitClick(); };
    AreasDelete.onClick = [this] { AreasDeleteClick(); };
    SystemDelete.onClick = [this] { SystemDeleteClick(); };
}

// ---------------------------------------------------------------------------
// Start-up and the window's own events

void EstimateForm::Open(forms::Window& owner) {
    // Reset on each Open, so a command can ask once for pricing information.
    pricingAsked_ = false;
    show(owner);
}

void EstimateForm::Init() {
    // Showing the window again below activates it, which would start this
    // over: once is enough.
    if (initializing_.get()) return;
    // The flag is cleared again at the end, so a later activation runs the start-up again.
    initializing_ = true;
    LoadDescriptions();
    entry_.loadNames();
    show();
    Area.setFocus();
    initializing_ = false;
}

// ---------------------------------------------------------------------------
// Files

void EstimateForm::LoadDescriptions() {
    takeoff::ListLoad read = takeoff::readDescriptions(shell::dataFolder());
    if (read.missing()) return;  // the list keeps what it held
    entry_.showSystemNames(std::move(read.entries));
    // No system names at all means no pricing has been entered yet.
    if (entry_.systemNames().empty()) {
        // Once per command: the window is activated again when the message
        // closes, and asking again then would keep the user from Pricing.
        if (!pricingAsked_.get()) {
            pricingAsked_ = true;
            services::msgBox("Enter pricing information first.");
            hide();
        }
    }
}

namespace {
// How many rows the open area has (the list shows as many).
int rowCount() { return static_cast<int>(project::openProject().area().rows().size()); }
}  // namespace

void EstimateForm::LoadArea() {
    // The row index is kept across the reload, so reopening an area keeps the same row selected
    // when it still exists.
    const int remembered = AreaList.listIndex();
    AreaList.clear();
    // open answers an AreaLoad; when no area was opened, the rows list stays empty.
    const project::AreaLoad read = project::openProject().area().open(Area.text());
    if (!read.opened()) return;
    // Shown with nothing selected, scrolled to the top.
    ShowRows(-1, 0);
    // When the read failed, whatever rows are held are shown, but no selection is put back.
    if (read.readCode != files::kOk) return;
    // Selected as a click selects it: the row's system becomes current.
    if (remembered >= 0 && remembered < rowCount()) AreaList.setListIndex(remembered);
}

void EstimateForm::SaveArea() {
    // The rows as the area's file holds them (another copy may have changed it).
    Written(project::openProject().area().save(), AreaList.listIndex(), AreaList.topIndex());
}

void EstimateForm::ShowRows(int selected, int top) {
    std::vector<std::string> texts;
    for (const takeoff::AreaRow& row : project::openProject().area().rows())
        texts.push_back(takeoff::areaRowShown(row));
    AreaList.clear();
    AreaList.setItems(std::move(texts));
    // A selection past the last row becomes no selection: asking for row 5 of 3 rows selects none.
    AreaList.selectSilently(selected < rowCount() ? selected : -1);
    AreaList.setTopIndex(top);
}

bool EstimateForm::Written(const project::Saved& saved, int selected, int top) {
    // On a failed save, the rows keep showing as before and the caller stops on false.
    if (!saved.ok()) {
        reportSaveFailure(saved.path, saved.code);
        return false;
    }
    // The document's notice has shown the rows as written; with no area
    // open nothing was written or told, and the rows show as held.
    if (project::openProject().area().name().empty()) {
        // With no area open, this is the only place the rows are redrawn.
        ShowRows(selected, top);
        return true;
    }
    // The row the change leaves selected.
    AreaList.selectSilently(selected < rowCount() ? selected : -1);
    // The scroll position is applied after the selection, so selecting does not leave the list
    // scrolled elsewhere.
    AreaList.setTopIndex(top);
    return true;
}

// ---------------------------------------------------------------------------
// The area

void EstimateForm::AreaGotFocus() {
    // The drop-down scrolls back to where it was when last used.
    AreasList.setTopIndex(areasTop_.get());
    const MeasurementTarget target = appState().measurementTarget;
    // With a system entered while the plan measures an area length, the focus goes straight to the
    // length box and nothing else here runs.
    if (!isBlank(eDescription.text()) && target == MeasurementTarget::AreaLength) {
        eLength.setFocus();
        return;
    }
    // For a height measurement, the focus moves to Hite, but the rest of this handler still runs.
    if (!isBlank(eDescription.text()) && target == MeasurementTarget::AreaHeight) Hite.setFocus();
    Area.selectAll();
    entry_.loadNames();
    AreasList.setVisible(true);
}

void EstimateForm::AreaClick() {
    // Each click on the area box opens or closes the drop-down of areas.
    AreasList.setVisible(!AreasList.visible());
    AreasList.setTopIndex(areasTop_.get());
}

void EstimateForm::AreaMouseDown(int button) {
    // The areas menu appears only when an area name is in the box.
    if (button == forms::RightButton && !isBlank(Area.text())) popupMenu(EditAreas);
}

void EstimateForm::AreaEnter() {
    // A blank area name ends the entry and hides the window.
    if (isBlank(Area.text())) {
        hide();
        return;
    }
    // A name the panel refuses leaves everything as it is.
    if (entry_.refusesName()) return;
    // An area the list could not take stays in its box, for Enter to try again.
    if (entry_.listName(TakeoffEntryPanel::NameMatch::AnyCaseTakesListed) == TakeoffEntryPanel::kNameNotSaved) return;
    LoadArea();
    eDescription.setFocus();
}

void EstimateForm::AreasListRemember() {
    // Called on focus and on each click, so later focus changes can restore the drop-down's row
    // and scroll.
    areasIndex_ = AreasList.listIndex();
    areasTop_ = AreasList.topIndex();
}

void EstimateForm::AreasListClick() {
    AreasListRemember();
    // A click on no entry only remembers the position.
    if (AreasList.listIndex() < 0) return;
    Area.setText(AreasList.list(AreasList.listIndex()));
    LoadArea();
    AreasList.setVisible(false);
    eDescription.setFocus();
}

void EstimateForm::AreasDeleteClick() {
    if (isBlank(Area.text())) return;
    // The scan runs from the end, and only the last entry equal to the name is removed before
    // returning.
    for (int i = AreasList.listCount() - 1; i >= 0; --i) {
        if (AreasList.list(i) != Area.text()) continue;
        AreasList.removeItem(i);
        Area.setText("");
        project::openProject().area().close();
        AreaList.clear();
        // The area list without the removed name is written, after the area was closed and its
        // rows cleared.
        entry_.saveNames();
        AreasList.setVisible(true);
        Area.setFocus();
        return;
    }
}

// ---------------------------------------------------------------------------
// The system and the area's rows

void EstimateForm::DescriptionGotFocus() {
    eDescription.selectAll();
    // The system names are read again only when the list is empty or starts with an empty entry.
    if (DescriptionsList.listCount() == 0 || DescriptionsList.list(0).empty()) LoadDescriptions();
    DescriptionsList.setVisible(true);
}

void EstimateForm::DescriptionMouseDown(int button) {
    if (button == forms::RightButton && !isBlank(eDescription.text())) popupMenu(EditArea);
}

void EstimateForm::DescriptionEnter() {
    DescriptionsList.setVisible(false);
    const std::string name = eDescription.text();
    if (name.empty()) {
        // An empty system name with AutoRoom on opens the next automatic room name; with AutoRoom
        // off, all five boxes are cleared and entry goes back to Area.
        if (entry_.autoRoom()) {
            entry_.nextAutoRoomName();
            if (entry_.listName(TakeoffEntryPanel::NameMatch::AnyCaseTakesListed) == TakeoffEntryPanel::kNameNotSaved) {
                Area.setFocus();
                return;
            }
            LoadArea();
            eDescription.setFocus();
        } else {
            for (forms::TextBox* box : {&eDescription, &Units, &eLength, &Hite, &Area}) box->setText("");
            Area.setFocus();
        }
        return;
    }
    const std::vector<std::string> names = entry_.systemNames();
    // An unknown system name is reported by the panel (with " Not Found") and then offered for
    // adding; no row is made.
    if (!takeoff::findName(names, name)) {
        entry_.systemNotFound(name);
        entry_.systemNameAdded(name, names);
        return;
    }
    project::Document& document = project::openProject();
    const std::size_t count = document.area().rows().size();
    // findAreaRow answers `count` when no row has this system, which picks the append branch
    // below.
    const std::size_t i = takeoff::findAreaRow(document.area().rows(), name);
    const int selected = AreaList.listIndex();
    if (i < count && !document.area().rows()[i].blank) {
        // An existing row: the save reloads the rows as the file holds them, so the row is looked
        // for again, since another copy may have moved it.
        entry_.loadSystem();
        // The system's row among the rows as the file holds them now.
        SaveArea();
        const std::size_t row = takeoff::findAreaRow(document.area().rows(), name);
        // Example: the row was at 2 and another copy inserted a row above it; the second lookup
        // finds it at 3.
        if (row < document.area().rows().size()) AreaList.setListIndex(static_cast<int>(row));
        Hite.setFocus();
    } else if (i == count) {
        entry_.loadSystem();
        // A system's new row: quantity 0.
        const project::Saved saved = document.area().appendRow(takeoff::makeAreaRow(name, 0, Units.text()));
        if (!Written(saved, selected, AreaList.topIndex())) return;
        // The row the document reports, or the last row when it reports none.
        AreaList.setListIndex(saved.row ? static_cast<int>(*saved.row) : rowCount() - 1);
    } else {
        // The blank row Insert System kept: the new system takes it, and the
        // entries go there, not into the row below.
        entry_.loadSystem();
        const project::Saved saved = document.area().setRow(i, takeoff::makeAreaRow(name, 0, Units.text()));
        if (!Written(saved, selected, AreaList.topIndex())) return;
        // The row the document reports, or the blank row's own index.
        AreaList.setListIndex(static_cast<int>(saved.row.value_or(i)));
    }
    // For Linear and Count units the length label and the plan mode (1 for Linear, 2 for Count, as
    // in AreaRowClick) are set and the focus goes to the length box; Area units keep the focus set
    // above.
    entry_.loadSystem();
    const UnitClass units = unitClass(Units.text());
    if (units == UnitClass::Linear || units == UnitClass::Count) {
        LengthLabel.setCaption(units == UnitClass::Linear ? "Length:" : "How many:");
        setPlanDrawMode(units == UnitClass::Linear ? 1 : 2);
        eLength.setFocus();
    }
}

void EstimateForm::AreaRowClick() {
    const std::vector<takeoff::AreaRow>& rows = project::openProject().area().rows();
    const int selected = AreaList.listIndex();
    // A click beyond the rows, or on a blank row that Insert System kept, loads nothing.
    if (selected < 0 || static_cast<std::size_t>(selected) >= rows.size() || rows[selected].blank) return;
    eDescription.setText(rows[selected].system);
    AreasList.setVisible(false);
    entry_.loadSystem();
    // Area units go to the height first; Count and Linear go straight to the length.
    switch (unitClass(Units.text())) {
        case UnitClass::Area:
            LengthLabel.setCaption("Length:");
            setPlanDrawMode(1);
            Hite.setFocus();
            break;
        case UnitClass::Count:
            setPlanDrawMode(2);
            LengthLabel.setCaption("How Many");
            eLength.setFocus();
            break;
        case UnitClass::Linear:
            setPlanDrawMode(1);
            LengthLabel.setCaption("Length");
            eLength.setFocus();
            break;
    }
}

void EstimateForm::AreaRowMouseDown(int button) {
    // The row menu opens on any right-click in the rows list, whether or not a row is selected.
    if (button == forms::RightButton) popupMenu(EditArea);
}

void EstimateForm::SystemDeleteClick() {
    const int selected = AreaList.listIndex();
    if (selected < 0) return;
    // After the removal, no row is left selected and the scroll stays where it was.
    if (!Written(project::openProject().area().removeRow(selected), -1, AreaList.topIndex())) return;
    eDescription.setText("");
    eDescription.setFocus();
}

// ---------------------------------------------------------------------------
// Heights and lengths

void EstimateForm::HiteGotFocus() {
    // AreaGotFocus reads this target to send the focus back to the height.
    appState().measurementTarget = MeasurementTarget::AreaHeight;
    Hite.selectAll();
    // The area's drop-down row is kept, so LengthGotFocus can highlight it again.
    areasIndex_ = AreasList.listIndex();
    AreasList.setTopIndex(areasTop_.get());
    PlanWindowPort& plan = shell::program().planWindow();
    plan.ShowReleased();
    plan.ClearDistance();
}

void EstimateForm::HiteEnter() {
    // A non-zero height moves on to the length; a zero height clears the length, system, units and
    // Lengths and goes back to the system.
    if (takeoff::entryValue(Hite.text()) != 0) {
        setPlanDrawMode(0);
        shell::program().planWindow().ClearDistanceText();
        eLength.setFocus();
        return;
    }
    for (forms::TextBox* box : {&eLength, &eDescription, &Units}) box->setText("");
    Lengths.clear();
    eDescription.setFocus();
}

void EstimateForm::LengthGotFocus() {
    // AreaGotFocus reads this target to send the focus back to the length.
    appState().measurementTarget = MeasurementTarget::AreaLength;
    Lengths.setVisible(false);
    eLength.selectAll();
    // The remembered area shows highlighted again; selected silently, it
    // never opens another area while the entry goes on.
    AreasList.selectSilently(areasIndex_.get() < AreasList.listCount() ? areasIndex_.get() : -1);
    AreasList.setTopIndex(areasTop_.get());
}

void EstimateForm::LengthEnter() {
    const UnitClass units = unitClass(trimmed(Units.text()));
    // A zero length ends the lengths for this system; unless lengthsEnded answers true, the focus
    // goes back to the system.
    if (takeoff::entryValue(eLength.text()) == 0) {
        setPlanDrawMode(0);
        if (!entry_.lengthsEnded(units)) eDescription.setFocus();
        return;
    }
    project::Document& document = project::openProject();
    const int selected = AreaList.listIndex();
    // No row to add to: the entry stays in its box.
    if (selected < 0 || static_cast<std::size_t>(selected) >= document.area().rows().size()) return;
    // The entry adds to the row as the area's file holds it now (another
    // copy may have added to it), and the rows show as the file holds them.
    const project::Saved saved = document.area().enterQuantity(
        static_cast<std::size_t>(selected),
        takeoff::AreaEntry{eDescription.text(), trimmed(Units.text()), eLength.text(), Hite.text()});
    // Not written: the row and the entry stay as they were.
    if (!Written(saved, saved.row ? static_cast<int>(*saved.row) : selected, AreaList.topIndex())) return;
    // For Area units the plan's distance text is kept; for other units it is cleared after each
    // entry.
    if (units != UnitClass::Area) shell::program().planWindow().ClearDistanceText();
    entry_.addLengthsEntry(units);
    setPlanDrawMode(0);
    eLength.setText("");
    // The plan is saved after each quantity is written.
    shell::program().planWindow().SaveIt();
    eLength.setFocus();
}

// ---------------------------------------------------------------------------
// The menus

void EstimateForm::InsertBlankRow(int selected) {
    // The row selected moves down with the rows below it.
    const project::Saved saved = project::openProject().area().insertRow(selected, takeoff::blankAreaRow());
    // The selection goes one below the inserted row, where the formerly selected row now sits:
    // with row 2 selected, the blank row takes 2 and row 3 is selected.
    Written(saved, saved.row ? static_cast<int>(*saved.row) + 1 : selected + 1, AreaList.topIndex());
}

void EstimateForm::PasteAreaClick() {
    const std::optional<TakeoffEntryPanel::Copied> copied = entry_.copied();
    if (!copied) return;
    std::vector<takeoff::AreaRow> rows;
    // Each copied line is parsed back into a row, and the copied height goes into its box.
    for (const std::string& line : copied->rows) rows.push_back(takeoff::parseAreaRow(line));
    Hite.setText(copied->height);
    // The pasted rows replace all the area's rows; afterwards the last row is selected.
    if (!Written(project::openProject().area().replaceRows(rows), -1, 0)) return;
    if (rowCount() > 0) AreaList.setListIndex(rowCount() - 1);
    Hite.setFocus();
}

void EstimateForm::ExitClick() {
    // Only the area, height and length boxes are cleared; the system and units keep their text.
    for (forms::TextBox* box : {&Area, &Hite, &eLength}) box->setText("");
    project::openProject().area().close();
    AreaList.clear();
    hide();
}

}  // namespace brevan
