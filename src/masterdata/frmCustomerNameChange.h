#pragma once

#include "masterdata/NameChangeWindow.h"

namespace masterdata {

// "Change Customer Name": opened by the customer editor's "Change Name" for
// the customer it shows; renames it through CustomerRename.
class frmCustomerNameChange : public NameChangeWindow {
    Q_OBJECT
public:
    explicit frmCustomerNameChange(QWidget* parent = nullptr);

protected:
    NameChange rename(const QString& oldName, const QString& newName) override;
    void showInEditor(const QString& newName) override;
};

} // namespace masterdata
