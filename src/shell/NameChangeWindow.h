#pragma once

#include "platform/ui/Form.h"
#include "records/NameChange.h"

#include <QPointer>

class QLineEdit;
class QPushButton;

namespace shell {

class RenamingEditor;

// The texts that make a rename window a customer's, a vendor's or an item's.
struct NameChangeTexts {
    QString objectName;     // "frmCustomerNameChange"
    QString caption;        // "Change Customer Name"
    const char* permission; // tested by "Change"
    QString existsText;     // the new name is taken
    QString existsTitle;
    QString confirmText;    // followed by the new name as typed and "?"
    QString changedText;
    QString apostropheText; // when the rule refuses apostrophes
    QString noSuchRowText;
    QString noSuchRowTitle = QStringLiteral("Invalid Selection");
    QString protectedText;  // when the rule protects a name
    QString carriedText = {}; // when rows no stored row owns stand under the new name
};

// The rename window of the customer, vendor and item editors: the record and
// its old name as the editor handed them, a new name, "Change" and "Exit". It
// runs the one rename (records::NameChange) of the rule its editor gives,
// over the version the editor loaded; after a rename it hands the record, at
// the version the rename wrote, back to the editor that asked
// (RenamingEditor::showRenamed) and closes; every refusal leaves it open with
// both boxes as they were.
class NameChangeWindow : public ui::Form {
    Q_OBJECT
public:
    NameChangeWindow(NameChangeTexts texts, QWidget* parent);

    // The record to rename, as `editor` loaded it, and the name it shows.
    void showRecord(RenamingEditor& editor, const db::LoadedRow& row, const QString& name);
    const std::optional<db::LoadedRow>& record() const { return m_row; }

    void Form_Load() override;
    void txtNewName_GotFocus();
    void btnChange_Click();
    void btnExit_Click();

    QLineEdit* txtOldName = nullptr;
    QLineEdit* txtNewName = nullptr;
    QPushButton* btnChange = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    virtual records::NameChange rename(const std::optional<db::LoadedRow>& row, const QString& oldName,
                                       const QString& newName) = 0;

private:
    bool refused(records::RenameCheck p);

    NameChangeTexts m_texts;
    QPointer<RenamingEditor> m_editor; // null once the editor closed
    std::optional<db::LoadedRow> m_row;
};

} // namespace shell
