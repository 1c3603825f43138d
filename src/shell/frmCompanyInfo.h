#pragma once

#include <QDialog>

namespace shell {

// The company settings window (its fields arrive with the administration work).
class frmCompanyInfo : public QDialog {
    Q_OBJECT
public:
    explicit frmCompanyInfo(QWidget* parent = nullptr);
};

} // namespace shell
