#pragma once

#include "shell/NameChangeWindow.h"

namespace items {

// "Change Item Name": opened by the item editor's "Rename Item" for the item
// it shows; renames it and the copies of its name on sales order, purchase
// order and shipment lines, then shows the item under its new name in the
// editor and its list.
class frmItemNameChange : public shell::NameChangeWindow {
    Q_OBJECT
public:
    explicit frmItemNameChange(QWidget* parent = nullptr);

    // The item to rename: its ID (0 when none was handed).
    int itemId() const { return record() ? record()->key.toInt() : 0; }

protected:
    records::NameChange rename(const std::optional<db::LoadedRow>& row, const QString& oldName,
                               const QString& newName) override;
};

} // namespace items
