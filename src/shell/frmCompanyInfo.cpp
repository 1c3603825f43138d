#include "shell/frmCompanyInfo.h"

#include <QLabel>
#include <QVBoxLayout>

namespace shell {

frmCompanyInfo::frmCompanyInfo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCompanyInfo"));
    setWindowTitle(QStringLiteral("Company Information"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Company settings are not available in this version."), this));
}

} // namespace shell
