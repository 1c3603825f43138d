#pragma once

#include "shell/NameChangeWindow.h"

namespace masterdata {

// "Change Customer Name": opened by the customer editor's "Change Name" for
// the customer it shows; renames it through CustomerRename.
class frmCustomerNameChange : public shell::NameChangeWindow {
    Q_OBJECT
public:
    explicit frmCustomerNameChange(QWidget* parent = nullptr);

protected:
    records::NameChange rename(const std::optional<db::LoadedRow>& row, const QString& oldName,
                               const QString& newName) override;
};

} // namespace masterdata
