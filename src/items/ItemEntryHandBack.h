#pragma once

#include <QString>

namespace items {

class frmItemEntry;

// A window that opens the item editor for "(Add New Item)" and takes the
// saved item back: order entry (`frmOrderEntry`) and purchase order entry
// (`frmPurchaseOrderEntry`) implement it. After a save the editor finds the
// window that asked (by the AppState flag ItemEntryFromOrderEntry or
// ItemEntryFromPurchaseOrder) among the open windows, calls BindItems and
// then ChooseNewItem, and closes.
class NewItemReceiver {
public:
    virtual ~NewItemReceiver() = default;
    // Refills the window's item list.
    virtual void BindItems() = 0;
    // Puts the new item into the window's item list as its own rule says
    // (order entry only while a sales type is chosen).
    virtual void ChooseNewItem(const QString& itemName) = 0;
};

enum class ItemEntryOpener { OrderEntry, PurchaseOrder };

// What "(Add New Item)" does in the opener: sets its AppState flag and
// opens the item editor (an editor already open stays as it is). Purchase
// order entry passes its vendor: the editor's vendor list then shows it and
// stays disabled, greyed, for the life of the window.
frmItemEntry* openItemEntryForNewItem(ItemEntryOpener opener, const QString& vendor = {});

// The open window that asked for a new item, or nullptr when it is closed.
NewItemReceiver* newItemReceiver(ItemEntryOpener opener);

} // namespace items
