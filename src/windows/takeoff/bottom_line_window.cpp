/*
 * Builds the bottom-line window and runs its entry. A name typed in Item, or picked from the
 * ItemList drop-down, is added to the known names. Enter in iPrice then puts a name-and-price line
 * into oiList and saves the project's items. Known names are saved by merging from itemsOnDisk_,
 * the list as last read or written; project items are merged from the document's own record of
 * them. A right-click on a line opens EditList, where the first entry deletes that line and the
 * third only closes the menu.
 */
#include "windows/takeoff/bottom_line_window.h"

#include "windows/support/messages.h"
#include "windows/support/shell.h"
#include "model/project/project_document.h"
#include "windows/support/text_rules.h"
#include "common/text.h"
#include "platform/forms/keys.h"
#include "model/takeoff/bottom_line.h"

namespace brevan {

BottomLine::BottomLine() : Window("BottomLine") {
    setCaption("The Bottom Line");
    move(0, 0, 6000, 6300);
    const forms::Font font{"MS Sans Serif", 12};
    oiFrame.move(120, 60, 5640, 5700);
    oiFrame.setBorder(false);
    Item.setFont(font);
    Item.setMaxLength(20);
    Item.setAlignment(forms::Align::Center);
    Item.move(120, 240, 3240, 405);
    ItemLabel.setCaption("Item");
    ItemLabel.setAlignment(forms::Align::Center);
    ItemLabel.move(120, 660, 3240, 285);
    iPrice.setFont(font);
    iPrice.setMaxLength(11);
    iPrice.setAlignment(forms::Align::Center);
    iPrice.move(3480, 240, 2040, 405);
    PriceLabel.setCaption("Price");
    PriceLabel.setAlignment(forms::Align::Center);
    PriceLabel.move(3480, 660, 2040, 285);
    oiList.setFont(forms::Font{"@MS Gothic", 14.25});
    oiList.move(120, 1080, 5400, 4500);
    ItemList.setFont(forms::Font{"MS UI Gothic", 14.25});
    ItemList.move(120, 645, 3240, 2700);
    ItemList.setVisible(false);
    EditList.setFont(font);
    // The empty middle entry is never acted on: EditListClick handles only indexes 0 and 2.
    for (const char* e : {"Delete Item", "", "Exit"}) EditList.addItem(e);
    EditList.move(1800, 1800, 2040, 1020);
    EditList.setVisible(false);

    Item.onKeyPress = [this](int& key) {
        if (key != forms::keys::Return) return;
        key = 0;
        ItemEnter();
    };
    // Each click on the name box opens or closes the drop-down of known names.
    Item.onClick = [this] { ItemList.setVisible(!ItemList.visible()); };
    Item.onGotFocus = [this] { Item.selectAll(); };
    iPrice.onKeyPress = [this](int& key) {
        if (key != forms::keys::Return) return;
        key = 0;
        PriceEnter();
    };
    iPrice.onGotFocus = [this] { iPrice.selectAll(); };
    ItemList.onClick = [this] {
        const int picked = ItemList.listIndex();
        // A click that picks no entry leaves the drop-down open and the name box untouched.
        if (picked < 0) return;
        ItemList.setVisible(false);
        Item.setText(ItemList.list(picked));
        Item.setFocus();
    };
    // Only a right button press does anything here (see ItemsMouseDown).
    oiList.onMouseDown = [this](int button, int, double, double) { ItemsMouseDown(button); };
    // The line is picked up once the click has selected it: one click loads it.
    oiList.onMouseUp = [this](int button, int, double, double) {
        if (button == forms::LeftButton) PickUpSelectedItem();
    };
    EditList.onClick = [this] { EditListClick(); };
}

void BottomLine::LoadItems() {
    // The names read become both the base for later saves and the drop-down's contents.
    itemsOnDisk_ = SharedLines(takeoff::readKnownItems(shell::dataFolder()).entries);
    fillList(ItemList, itemsOnDisk_.get());
}

void BottomLine::SaveItems() {
    const std::string& dataPath = shell::dataFolder();
    // The drop-down's current entries are what is saved, merged onto the file from itemsOnDisk_;
    // on success itemsOnDisk_ becomes the written list.
    saveListChange(
        ItemList, itemsOnDisk_.get(), listEntries(ItemList),
        [&](const std::vector<std::string>& from, const std::vector<std::string>& to) {
            return takeoff::changeKnownItems(dataPath, from, to);
        },
        takeoff::knownItemsPath(dataPath));
}

void BottomLine::LoadoiList() {
    fillList(oiList, SharedLines(project::openProject().bottomLine().readItems().entries));
}

void BottomLine::SaveoiList() {
    project::Document& document = project::openProject();
    // The change is made from the items as the document last read or wrote them.
    SharedLines asRead(document.bottomLine().items());
    saveListChange(
        oiList, asRead, listEntries(oiList),
        [&](const std::vector<std::string>&, const std::vector<std::string>& to) {
            return document.bottomLine().changeItems(to);
        },
        document.messagePath("oItems.brevan"));
}

void BottomLine::ItemEnter() {
    // An empty name ends the entry: the window hides and the items shown are saved.
    if (Item.text().empty()) {
        hide();
        SaveoiList();
        return;
    }
    std::vector<std::string> known = listEntries(ItemList);
    // The list is refilled and saved only when addKnownItem reports a change, so a name already
    // known writes nothing.
    if (takeoff::addKnownItem(known, Item.text())) {
        fillList(ItemList, known);
        SaveItems();
    }
    iPrice.setFocus();
}

void BottomLine::PriceEnter() {
    iPrice.setText(takeoff::itemPriceText(iPrice.text()));
    std::vector<std::string> lines = listEntries(oiList);
    // An index below the box's count replaces that line in place, and any other appends it: with 3
    // lines shown, an `at` of 3 adds a fourth.
    const std::size_t at = takeoff::putItemLine(lines, Item.text(), iPrice.text());
    if (at < static_cast<std::size_t>(oiList.listCount()))
        oiList.setList(static_cast<int>(at), lines[at]);
    else
        oiList.addItem(lines[at]);
    SaveoiList();
    // Both boxes are cleared after the save, so the next item starts empty in the name box.
    iPrice.setText("");
    Item.setText("");
    Item.setFocus();
}

void BottomLine::ItemsMouseDown(int button) {
    if (button != forms::RightButton) return;
    // A right-click with no line selected hides the menu instead of opening it.
    if (oiList.listIndex() < 0) {
        EditList.setVisible(false);
    } else {
        EditList.setVisible(true);
        EditList.setFocus();
    }
}

void BottomLine::PickUpSelectedItem() {
    const int selected = oiList.listIndex();
    // A release that leaves no line selected changes nothing.
    if (selected < 0) return;
    const std::string line = oiList.list(selected);
    Item.setText(takeoff::itemLineName(line));
    iPrice.setText(takeoff::itemLinePrice(line));
    iPrice.setFocus();
}

void BottomLine::EditListClick() {
    const int choice = EditList.listIndex();
    // Choice 0 is "Delete Item": the selected line goes, and the list is saved without it.
    if (choice == 0) {
        const int selected = oiList.listIndex();
        if (selected >= 0) oiList.removeItem(selected);
        // The menu's choice is cleared without a Click, so the same entry can be chosen again next
        // time.
        EditList.selectSilently(-1);
        EditList.setVisible(false);
        SaveoiList();
    } else if (choice == 2) {
        EditList.selectSilently(-1);
        EditList.setVisible(false);
    }
}

void BottomLine::ShowItemsFrame() { oiFrame.setVisible(true); }

void BottomLine::StartItems() {
    // Known names first, then the open project's items, and then the name box takes the focus.
    LoadItems();
    LoadoiList();
    Item.setFocus();
}

}  // namespace brevan
