#pragma once

#include "masterdata/NameChangeWindow.h"

namespace masterdata {

// "Change Vendor Name": opened by the vendor editor's "Change Name" for the
// vendor it shows; renames it through VendorRename.
class frmVendorNameChange : public NameChangeWindow {
    Q_OBJECT
public:
    explicit frmVendorNameChange(QWidget* parent = nullptr);

protected:
    NameChange rename(const QString& oldName, const QString& newName) override;
    void showInEditor(const QString& newName) override;
};

} // namespace masterdata
