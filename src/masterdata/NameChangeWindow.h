#pragma once

#include "masterdata/NameChange.h"
#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

namespace masterdata {

// The texts that make a rename window a customer's or a vendor's.
struct NameChangeTexts {
    QString objectName;     // "frmCustomerNameChange"
    QString caption;        // "Change Customer Name"
    const char* permission; // tested by "Change"
    QString existsText;     // the new name is taken
    QString existsTitle;
    QString confirmText;    // followed by the new name as typed and "?"
    QString changedText;
    QString apostropheText;
    QString noSuchRowText;
    QString protectedText;
};

// The rename window of the customer and vendor editors: the old name as the
// editor handed it, a new name, "Change" and "Exit". After a rename it hands
// the new name back to its editor and closes; every refusal leaves it open
// with both boxes as they were.
class NameChangeWindow : public ui::Form {
    Q_OBJECT
public:
    NameChangeWindow(NameChangeTexts texts, QWidget* parent);

    void Form_Load() override;
    void txtNewName_GotFocus();
    void btnChange_Click();
    void btnExit_Click();

    QLineEdit* txtOldName = nullptr;
    QLineEdit* txtNewName = nullptr;
    QPushButton* btnChange = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    virtual NameChange rename(const QString& oldName, const QString& newName) = 0;
    // Shows the renamed row in its editor, when the editor is open.
    virtual void showInEditor(const QString& newName) = 0;

private:
    bool refused(NameChange::Problem p);

    NameChangeTexts m_texts;
};

} // namespace masterdata
