#pragma once

#include "shell/NameChangeWindow.h"

namespace masterdata {

// "Change Vendor Name": opened by the vendor editor's "Change Name" for the
// vendor it shows; renames it through VendorRename.
class frmVendorNameChange : public shell::NameChangeWindow {
    Q_OBJECT
public:
    explicit frmVendorNameChange(QWidget* parent = nullptr);

protected:
    records::NameChange rename(const std::optional<db::LoadedRow>& row, const QString& oldName,
                               const QString& newName) override;
};

} // namespace masterdata
