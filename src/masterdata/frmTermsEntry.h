#pragma once

#include "masterdata/Terms.h"
#include "platform/ui/Form.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ui {
class ComboBox;
}

namespace masterdata {

// "Terms Entry/Edit": payment terms with their due days and early-payment
// discount. A stored name fills the window, any other name starts a new term
// from zeros; "Save And Close" stores the term and closes the window. Terms
// are never renamed or deleted.
class frmTermsEntry : public ui::Form {
    Q_OBJECT
public:
    explicit frmTermsEntry(QWidget* parent = nullptr);

    void Form_Load() override;
    void cmbName_Change();
    void cmbName_Click();
    // Enter in the name box, or leaving it: the typed name is committed.
    void cmbName_LostFocus();
    void txtDueDays_LostFocus();
    void txtDiscountDays_LostFocus();
    void txtDiscountPercent_LostFocus();
    void btnSave_Click();
    void btnExit_Click();

    void LoadTerm(bool chosen);

    ui::ComboBox* cmbName = nullptr;
    QPlainTextEdit* txtDescription = nullptr; // at most 255 characters
    QLineEdit* txtDueDays = nullptr;
    QLineEdit* txtDiscountDays = nullptr;
    QLineEdit* txtDiscountPercent = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;

private:
    // The leave rule of a number box: not a number becomes "0", and a number
    // out of the box's range is refused with the focus back. False when refused.
    bool numberBoxLeft(QLineEdit* box);
    void showProblem(TermCheck problem, const TermFields& f);
    void setNumbers(const QString& due, const QString& days, const QString& percent);

    // The stored term shown, as loaded (none for a new name): its save is
    // made over this version.
    std::optional<db::LoadedRow> m_loaded;
};

} // namespace masterdata
