/*
 * Carries the "(Add New Item)" round trip between an entry window and the item editor. On the way
 * out it sets the opener's AppState flag, opens the editor and, for a purchase order, fixes the
 * vendor. On the way back it looks the opener up by object name among the open subwindows.
 */
#include "items/ItemEntryHandBack.h"

#include "items/frmItemEntry.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"

#include <QMdiSubWindow>
#include <QPalette>

using namespace Qt::StringLiterals;

namespace items {

namespace {

QString windowName(ItemEntryOpener opener)
{
    return opener == ItemEntryOpener::OrderEntry ? u"frmOrderEntry"_s : u"frmPurchaseOrderEntry"_s;
}

} // namespace

frmItemEntry* openItemEntryForNewItem(ItemEntryOpener opener, const QString& vendor)
{
    // The flag is set before the editor is opened, so code that runs while it opens can already
    // see who asked.
    if (opener == ItemEntryOpener::OrderEntry)
        shell::AppState.ItemEntryFromOrderEntry = true;
    else
        shell::AppState.ItemEntryFromPurchaseOrder = true;
    frmItemEntry* editor = ui::Workspace::open<frmItemEntry>().first;
    if (opener == ItemEntryOpener::PurchaseOrder) {
        // A vendor that choose does not accept is chosen through the index from ensureItem
        // instead.
        if (!editor->cmbVendor->choose(vendor))
            editor->cmbVendor->chooseIndex(editor->cmbVendor->ensureItem(vendor));
        editor->cmbVendor->setEnabled(false);
        QPalette greyed = editor->cmbVendor->palette();
        greyed.setColor(QPalette::Base, greyed.color(QPalette::Button));
        editor->cmbVendor->setPalette(greyed);
    }
    return editor;
}

NewItemReceiver* newItemReceiver(ItemEntryOpener opener)
{
    QMdiArea* area = ui::Workspace::area();
    if (!area)
        return nullptr;
    for (QMdiSubWindow* sub : area->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == windowName(opener))
            return dynamic_cast<NewItemReceiver*>(sub->widget());
    return nullptr;
}

} // namespace items
