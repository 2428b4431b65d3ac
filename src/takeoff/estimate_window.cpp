#include "takeoff/estimate_window.h"

#include <algorithm>

#include "app/messages.h"
#include "app/plan_window_port.h"
#include "app/shell.h"
#include "project/project_document.h"
#include "app/text_rules.h"
#include "common/data_paths.h"
#include "common/units.h"
#include "platform/forms/keys.h"
#include "platform/services/services.h"
#include "takeoff/model/area_files.h"
#include "takeoff/model/system_lookup.h"
#include "takeoff/model/takeoff_lines.h"
#include "takeoff/takeoff_system.h"

namespace brevan {

EstimateForm::EstimateForm() : Window("EstimateForm") {
    setCaption("Estimating");
    move(0, 0, 6000, 6030);
    Layout();
    Connect();
}

void EstimateForm::Layout() {
    layoutEntryRows(
        {
            {&AreaLabel, "Area:", &Area, 0, 120, 2520, &AreaHint, "Leave blank and press Enter to finish"},
            {&DescriptionLabel, "System Name:", &eDescription, 20, 780, 2520, &DescriptionHint,
             "Leave blank and press Enter for new Area"},
            {&UnitsLabel, "TakeOff Units", &Units, 5, 1440, 900, nullptr, nullptr},
            {&HiteLabel, "Height or Width:", &Hite, 11, 1860, 1320, &HiteHint,
             "Leave blank and press Enter for new Description"},
            {&LengthLabel, "Length:", &eLength, 11, 2520, 1320, &LengthHint,
             "Leave blank and press Enter for new Height"},
        },
        {1680, 1800, 4100});
    Area.setAlignment(forms::Align::Center);
    Units.setLocked(true);
    Lengths.move(3060, 1860, 2100, 1200);
    Lengths.setVisible(false);
    AreaList.setFont(forms::Font{"@MS Gothic", 9.75});
    AreaList.move(60, 3180, 5820, 2040);
    AreasList.move(1800, 465, 2520, 1800);
    AreasList.setVisible(false);
    DescriptionsList.move(1800, 1125, 2520, 1800);
    DescriptionsList.setVisible(false);
    EditAreas.setVisible(false);
    EditArea.setVisible(false);
}

void EstimateForm::onLoad() { setKeyPreview(true); }

void EstimateForm::Connect() {
    Area.onGotFocus = [this] { AreaGotFocus(); };
    Area.onLostFocus = [this] { AreasList.setVisible(false); };
    Area.onClick = [this] {
        AreasList.setVisible(!AreasList.visible());
        AreasList.setTopIndex(areasTop_.get());
    };
    Area.onChange = [this] {
        const std::string clean = withoutNameCharacters(Area.text());
        if (clean != Area.text()) Area.setText(clean);
    };
    Area.onMouseDown = [this](int button, int, double, double) {
        if (button == forms::RightButton && !isBlank(Area.text())) popupMenu(EditAreas);
    };
    Area.onKeyPress = [this](int& key) {
        nameKeys(key);
        if (key == forms::keys::Return) {
            key = 0;
            AreaEnter();
        }
    };
    AreasList.onGotFocus = [this] {
        areasIndex_ = AreasList.listIndex();
        areasTop_ = AreasList.topIndex();
    };
    AreasList.onClick = [this] {
        areasIndex_ = AreasList.listIndex();
        areasTop_ = AreasList.topIndex();
        if (AreasList.listIndex() < 0) return;
        Area.setText(AreasList.list(AreasList.listIndex()));
        LoadArea();
        AreasList.setVisible(false);
        eDescription.setFocus();
    };
    AreasList.onMouseDown = [this](int button, int, double, double) {
        if (button == forms::RightButton && !isBlank(Area.text())) popupMenu(EditAreas);
    };

    eDescription.onGotFocus = [this] {
        eDescription.selectAll();
        if (DescriptionsList.listCount() == 0 || DescriptionsList.list(0).empty()) LoadDescriptions();
        DescriptionsList.setVisible(true);
    };
    eDescription.onLostFocus = [this] { DescriptionsList.setVisible(false); };
    eDescription.onClick = [this] { DescriptionsList.setVisible(!DescriptionsList.visible()); };
    eDescription.onMouseDown = [this](int button, int, double, double) {
        if (button == forms::RightButton && !isBlank(eDescription.text())) popupMenu(EditArea);
    };
    eDescription.onKeyPress = [this](int& key) {
        if (key != forms::keys::Return) return;
        key = 0;
        DescriptionEnter();
    };
    DescriptionsList.onClick = [this] {
        const int picked = DescriptionsList.listIndex();
        if (picked < 0) return;
        eDescription.setText(pickSystemName(DescriptionsList, descriptions_.get(), descriptionsOnDisk_.get(), picked));
        eDescription.setFocus();
    };

    AreaList.onClick = [this] { AreaRowClick(); };
    AreaList.onMouseDown = [this](int button, int, double, double) {
        if (button == forms::RightButton) popupMenu(EditArea);
    };

    Hite.onGotFocus = [this] {
        appState().measurementTarget = MeasurementTarget::AreaHeight;
        Hite.selectAll();
        areasIndex_ = AreasList.listIndex();
        AreasList.setTopIndex(areasTop_.get());
        PlanWindowPort& plan = shell::planWindow();
        plan.ShowReleased();
        plan.ClearDistance();
    };
    Hite.onKeyPress = [this](int& key) {
        numberKeys(key);
        if (key == forms::keys::Return) {
            key = 0;
            HiteEnter();
        }
    };
    eLength.onGotFocus = [this] {
        appState().measurementTarget = MeasurementTarget::AreaLength;
        Lengths.setVisible(false);
        eLength.selectAll();
        // The remembered area shows highlighted again; selected silently, it
        // never opens another area while the entry goes on.
        AreasList.selectSilently(areasIndex_.get() < AreasList.listCount() ? areasIndex_.get() : -1);
        AreasList.setTopIndex(areasTop_.get());
    };
    eLength.onClick = [this] { Lengths.setVisible(!Lengths.visible()); };
    eLength.onKeyPress = [this](int& key) {
        numberKeys(key);
        if (key == forms::keys::Return) {
            key = 0;
            LengthEnter();
        }
    };
    Units.onGotFocus = [this] { Units.selectAll(); };

    AutoRoom.onClick = [this] {
        const bool on = !autoRoom_.get();
        AutoRoom.setCaption(on ? "AutoRoom is ON" : "AutoRoom is OFF");
        autoRoom_ = on;
    };
    CopyArea.onClick = [this] {
        copiedRows_ = rows();
        copiedHeight_ = Hite.text();
    };
    PasteArea.onClick = [this] {
        if (copiedRows_.get().empty()) return;
        showRows(copiedRows_.get());
        Hite.setText(copiedHeight_.get());
        SaveArea();
        if (AreaList.listCount() > 0) AreaList.setListIndex(AreaList.listCount() - 1);
        Hite.setFocus();
    };
    OST1.onClick = [this] {
        forms::Window& plan = shell::planWindow().AsWindow();
        plan.show();
        plan.setFocus();
        zOrder();
    };
    Exit.onClick = [this] {
        for (forms::TextBox* box : {&Area, &Hite, &eLength}) box->setText("");
        AreaList.clear();
        hide();
    };
    AreasDelete.onClick = [this] { AreasDeleteClick(); };
    SystemDelete.onClick = [this] {
        const int selected = AreaList.listIndex();
        if (selected < 0) return;
        AreaList.removeItem(selected);
        SaveArea();
        eDescription.setText("");
        eDescription.setFocus();
    };
    SystemInsert.onClick = [this] {
        const int selected = AreaList.listIndex();
        if (selected < 0) return;
        AreaList.addItem("", selected);
        SaveArea();
    };
}

// ---------------------------------------------------------------------------
// Start-up and the window's own events

void EstimateForm::Open(forms::Window& owner) {
    pricingAsked_ = false;
    show(owner);
}

void EstimateForm::Init() {
    // Showing the window again below activates it, which would start this
    // over: once is enough.
    if (initializing_.get()) return;
    initializing_ = true;
    LoadDescriptions();
    LoadAreas();
    show();
    Area.setFocus();
    initializing_ = false;
}

void EstimateForm::onGotFocus() {
    if (!shell::projectId().empty())
        Init();
    else
        shell::showProjectInformationInstead(*this);
}

void EstimateForm::onKeyUp(int& keyCode, int) {
    if (keyCode != forms::keys::Delete) return;
    if (viewer::PlanView* view = shell::planWindow().PlanViewer()) view->removeLastMark();
}

// ---------------------------------------------------------------------------
// Files

void EstimateForm::LoadDescriptions() {
    const takeoff::ListLoad read = takeoff::readDescriptions(appSettings().dataPath);
    if (!read.opened()) {
        if (read.missing()) return;  // the list keeps what it held
        descriptions_ = std::vector<std::string>{};
    } else {
        descriptions_ = read.entries;
    }
    descriptionsOnDisk_ = descriptions_.get();
    fillList(DescriptionsList, descriptions_.get());
    if (descriptions_.get().empty()) {
        // Once per command: the window is activated again when the message
        // closes, and asking again then would keep the user from Pricing.
        if (!pricingAsked_.get()) {
            pricingAsked_ = true;
            services::msgBox("Enter pricing information first.");
            hide();
        }
    }
}

void EstimateForm::SaveDescriptions() {
    saveSystemNames(descriptions_.get(), descriptionsOnDisk_.get(), DescriptionsList);
}

void EstimateForm::LoadSystem() {
    if (std::optional<std::string> units = makeSystemCurrent(eDescription.text())) Units.setText(*units);
}

void EstimateForm::LoadAreas() {
    areasOnDisk_ = takeoff::readAreasList(appSettings().dataPath, shell::projectId()).entries;
    fillList(AreasList, areasOnDisk_.get());
}

void EstimateForm::SaveAreas() {
    const std::string dataPath = appSettings().dataPath;
    project::Document& document = project::openProject();
    const std::optional<std::string> path = takeoff::areasListPath(dataPath, document.id());
    saveListChange(
        AreasList, areasOnDisk_.get(), listEntries(AreasList),
        [&](const std::vector<std::string>& from, const std::vector<std::string>& to) {
            return document.changeAreas(dataPath, from, to);
        },
        path ? *path : document.messagePath(dataPath, "ATOs/Areas.brevan"));
}

void EstimateForm::LoadArea() {
    const int remembered = AreaList.listIndex();
    AreaList.clear();
    const takeoff::ListLoad read = takeoff::readAreaFile(appSettings().dataPath, shell::projectId(), Area.text());
    if (!read.opened()) return;
    showRows(read.entries);
    if (read.readCode != files::kOk) return;
    if (remembered >= 0 && remembered < AreaList.listCount()) AreaList.setListIndex(remembered);
}

void EstimateForm::SaveArea() {
    if (isBlank(Area.text())) return;  // no area: nothing to save
    const std::string dataPath = appSettings().dataPath;
    const project::Saved saved = project::openProject().saveArea(dataPath, Area.text(), rows());
    if (!saved.ok()) reportSaveFailure(saved.path);
}

std::vector<std::string> EstimateForm::rows() {
    std::vector<std::string> out;
    for (int i = 0; i < AreaList.listCount(); ++i) out.push_back(AreaList.list(i));
    return out;
}

void EstimateForm::showRows(const std::vector<std::string>& rows) { fillList(AreaList, rows); }

// ---------------------------------------------------------------------------
// Entry

void EstimateForm::AreaGotFocus() {
    AreasList.setTopIndex(areasTop_.get());
    const MeasurementTarget target = appState().measurementTarget;
    if (!isBlank(eDescription.text()) && target == MeasurementTarget::AreaLength) {
        eLength.setFocus();
        return;
    }
    if (!isBlank(eDescription.text()) && target == MeasurementTarget::AreaHeight) Hite.setFocus();
    Area.selectAll();
    LoadAreas();
    AreasList.setVisible(true);
}

void EstimateForm::AreaEnter() {
    const std::string area = Area.text();
    if (isBlank(area)) {
        hide();
        return;
    }
    // The name becomes a file name in the project's "ATOs" folder.
    if (!isSafeName(area)) {
        services::msgBox("\"" + area + "\" cannot be the name of an area.");
        return;
    }
    // A listed area typed in another letter case is that area (its file is
    // the same file on a disk that ignores case): it opens under its name.
    if (const int listed = indexIgnoringCase(AreasList, area); listed >= 0) {
        if (AreasList.list(listed) != area) Area.setText(AreasList.list(listed));
    } else {
        AreasList.addItem(area);
        SaveAreas();
    }
    LoadArea();
    eDescription.setFocus();
}

void EstimateForm::DescriptionEnter() {
    DescriptionsList.setVisible(false);
    const std::string name = eDescription.text();
    if (name.empty()) {
        if (autoRoom_.get()) {
            Area.setText(takeoff::nextAutoRoomName(Area.text()));
            const int listed = indexIgnoringCase(AreasList, Area.text());
            if (listed >= 0 && AreasList.list(listed) != Area.text()) Area.setText(AreasList.list(listed));
            if (listed < 0 && isSafeName(Area.text())) {
                AreasList.addItem(Area.text());
                SaveAreas();
            }
            LoadArea();
            eDescription.setFocus();
        } else {
            for (forms::TextBox* box : {&eDescription, &Units, &eLength, &Hite, &Area}) box->setText("");
            Area.setFocus();
        }
        return;
    }
    std::vector<std::string> names = descriptions_.get();
    if (!takeoff::findName(names, name)) {
        services::msgBox(name + " Not Found");
        shell::showPricingWithName(name);
        names.insert(names.begin(), name);
        descriptions_ = names;
        // The pricing window puts the new name at the top of the list on disk.
        descriptionsOnDisk_->insert(descriptionsOnDisk_->begin(), name);
        fillList(DescriptionsList, names);
        return;
    }
    const std::vector<std::string> current = rows();
    const std::size_t i = takeoff::findSystemRow(current, name);
    if (i < current.size() && !isBlank(current[i])) {
        LoadSystem();
        AreaList.setListIndex(static_cast<int>(i));
        SaveArea();
        Hite.setFocus();
    } else if (i == current.size()) {
        LoadSystem();
        AreaList.addItem(takeoff::newAreaRow(name, Units.text()));
        AreaList.setListIndex(AreaList.listCount() - 1);
    } else {
        // The blank row Insert System kept: the new system takes it, and the
        // entries go there, not into the row below.
        LoadSystem();
        AreaList.setList(static_cast<int>(i), takeoff::newAreaRow(name, Units.text()));
        AreaList.setListIndex(static_cast<int>(i));
    }
    LoadSystem();
    const UnitClass units = unitClass(Units.text());
    if (units == UnitClass::Linear || units == UnitClass::Count) {
        LengthLabel.setCaption(units == UnitClass::Linear ? "Length:" : "How many:");
        setPlanDrawMode(units == UnitClass::Linear ? 1 : 2);
        eLength.setFocus();
    }
}

void EstimateForm::AreaRowClick() {
    const int selected = AreaList.listIndex();
    if (selected < 0 || isBlank(AreaList.list(selected))) return;
    eDescription.setText(takeoff::areaRowSystem(AreaList.list(selected)));
    AreasList.setVisible(false);
    LoadSystem();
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

void EstimateForm::HiteEnter() {
    if (takeoff::entryValue(Hite.text()) != 0) {
        setPlanDrawMode(0);
        shell::planWindow().ClearDistanceText();
        eLength.setFocus();
        return;
    }
    for (forms::TextBox* box : {&eLength, &eDescription, &Units}) box->setText("");
    Lengths.clear();
    eDescription.setFocus();
}

void EstimateForm::LengthEnter() {
    const UnitClass units = unitClass(trimmed(Units.text()));
    if (takeoff::entryValue(eLength.text()) == 0) {
        eLength.setText("");
        Lengths.setVisible(false);
        Hite.setText("");
        setPlanDrawMode(0);
        if (units == UnitClass::Area) {
            Hite.setFocus();
        } else {
            eDescription.setText("");
            Lengths.clear();
            eDescription.setFocus();
        }
        return;
    }
    const int selected = AreaList.listIndex();
    if (selected < 0) return;  // no row to add to: the entry stays in its box
    const double current = takeoff::areaRowQuantity(AreaList.list(selected));
    const double quantity = takeoff::areaTakeoffQuantity(units, current, eLength.text(), Hite.text());
    AreaList.setList(selected, takeoff::areaRow(eDescription.text(), quantity, trimmed(Units.text())));
    if (units == UnitClass::Area) {
        Lengths.addItem(takeoff::heightLengthsEntry(Hite.text(), eLength.text()));
    } else {
        shell::planWindow().ClearDistanceText();
        Lengths.addItem(takeoff::lengthsEntry(eLength.text()));
    }
    setPlanDrawMode(0);
    eLength.setText("");
    SaveArea();
    shell::planWindow().SaveIt();
    eLength.setFocus();
}

void EstimateForm::AreasDeleteClick() {
    if (isBlank(Area.text())) return;
    for (int i = AreasList.listCount() - 1; i >= 0; --i) {
        if (AreasList.list(i) != Area.text()) continue;
        AreasList.removeItem(i);
        Area.setText("");
        AreaList.clear();
        SaveAreas();
        AreasList.setVisible(true);
        Area.setFocus();
        return;
    }
}

}  // namespace brevan
