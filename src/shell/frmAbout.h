#pragma once

#include "platform/ui/Form.h"

class QFrame;
class QLabel;
class QPushButton;

namespace shell {

// The About box of the "Help" menu: product title and version, the maker's
// address, and a button that starts the workstation's system-information tool.
class frmAbout : public ui::Form {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    void Form_Load() override;
    void cmdOK_Click();
    void cmdSysInfo_Click();
    // Starts the workstation's system-information program without waiting
    // for it; says "System Information Is Unavailable At This Time" when it
    // cannot be started.
    void StartSysInfo();

    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Image1;
    QFrame* Shape1;
    QFrame* Line1[2];
    QPushButton* cmdOK;
    QPushButton* cmdSysInfo;
};

} // namespace shell
