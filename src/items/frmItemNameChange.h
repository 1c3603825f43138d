#pragma once

#include "shell/NameChangeWindow.h"

namespace items {

// "Change Item Name": opened by the item editor's "Rename Item" for the item
// it shows; renames it and the copies of its name on sales order, purchase
// order and shipment lines, then empties the editor.
class frmItemNameChange : public shell::NameChangeWindow {
    Q_OBJECT
public:
    explicit frmItemNameChange(QWidget* parent = nullptr);

    // The item to rename: its ID and the name the editor shows.
    void showItem(int itemId, const QString& name);
    int itemId() const { return m_itemId; }

protected:
    records::NameChange rename(const QString& oldName, const QString& newName) override;
    void afterRename(const QString& newName) override;

private:
    int m_itemId = 0;
};

} // namespace items
