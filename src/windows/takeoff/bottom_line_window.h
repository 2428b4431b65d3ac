#pragma once
// The bottom-line items window: named lump sums of the open project, and
// the item names known to every project.
#include <optional>
#include <string>
#include <vector>

#include "model/project/project_document.h"
#include "platform/forms/window.h"
#include "windows/support/shell.h"

namespace brevan {

class BottomLine : public forms::Window {
public:
    BottomLine();

    forms::Frame oiFrame{*this, "oiFrame"};
    forms::TextBox Item{oiFrame, "Item"};  // the item name
    forms::Label ItemLabel{oiFrame, "ItemLabel"};
    forms::TextBox iPrice{oiFrame, "iPrice"};  // its price
    forms::Label PriceLabel{oiFrame, "PriceLabel"};
    forms::ListBox oiList{oiFrame, "oiList"};      // the project's items, a line each
    forms::ListBox ItemList{oiFrame, "ItemList"};  // drop-down of the known names
    forms::ListBox EditList{oiFrame, "EditList"};  // the item list's pop-up: "Delete Item", "", "Exit"

    // The known names from "Items.brevan" and the project's items from its
    // "oItems.brevan"; and back.
    void LoadItems();
    // The items frame shown.
    void ShowItemsFrame();
    // The project's items read and the item box focused.
    void StartItems();
    void SaveItems();
    void LoadoiList();
    void SaveoiList();

protected:
    void onGotFocus() override { LoadItems(); }

private:
    void ItemEnter();
    void PriceEnter();
    void ItemsMouseDown(int button);
    // The selected item line's name and price into the boxes.
    void PickUpSelectedItem();
    void EditListClick();

    // The known names as this window last read or wrote them: a save
    // applies the change made since to the file as it is on disk (the
    // project's items are the document's: bottomLine().items()).
    forms::Var<SharedLines> itemsOnDisk_{*this};
    // Another project opened, or none, wherever that was done: its items.
    project::Watch watch_{project::openProject(), [this](const project::Notice& notice) {
                              if (notice.projectChanged() && isLoaded()) LoadoiList();
                          }};
};

}  // namespace brevan
