/*
 * Builds a window with a tick box and a copies box for each document, held in parallel lists so
 * that one index names a document throughout. Print checks the copies of the ticked documents and
 * then runs them; Preview runs them under a flag that makes the copies one, inside a PreviewBatch.
 * Both go through runDocuments, which calls the derived window's printDocument, and
 * forEachSelected turns such a call into one callback for each selected data row.
 */
#include "platform/ui/PrintSelection.h"

#include "platform/format/Conversions.h"
#include "platform/format/Rounding.h"
#include "platform/grid/Grid.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FreshInput.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/Keys.h"
#include "platform/ui/PrintService.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ui {

std::optional<int> printCopies(const QString& text)
{
    const std::optional<double> number = format::toNumber(text);
    if (!number)
        return std::nullopt;
    // Rounding comes before the range check: "0.6" becomes 1 and is accepted, while "0.5" goes to
    // the even 0 and is refused.
    const std::optional<int> whole = format::intHalfEven(*number);
    if (!whole || *whole < 1)
        return std::nullopt;
    return whole;
}

PrintSelection::PrintSelection(const QString& name, const QList<Document>& documents, QWidget* parent)
    : Form(parent), m_documents(documents)
{
    setObjectName(name);
    setWindowTitle(u"Print Selection"_s);
    new FreshInputOnly(this);
    auto* rows = new QGridLayout;
    for (qsizetype i = 0; i < documents.size(); ++i) {
        const Document& d = documents.at(i);
        m_ticks << checkBox(this, d.checkName, d.caption);
        m_copies << textBox(this, d.copiesName, d.copiesLength);
        m_copies.last()->setText(u"1"_s);
        rows->addWidget(m_ticks.last(), int(i), 0);
        rows->addWidget(caption(u"Qty"_s, this), int(i), 1);
        rows->addWidget(m_copies.last(), int(i), 2);
    }
    btnPrint = button(this, u"btnPrint"_s, u"Print"_s);
    btnPreview = button(this, u"btnPreview"_s, u"Preview"_s);
    btnCancel = button(this, u"btnCancel"_s, u"Cancel"_s);
    setCancelButton(btnCancel);
    ui::shortcut(btnPrint, QKeySequence::Print);
    ui::shortcut(btnCancel, QKeySequence::Close);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnPreview);
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    auto* page = new QHBoxLayout(this);
    page->addLayout(rows, 1);
    page->addSpacing(12);
    page->addLayout(buttons);

    on(btnPrint, &QPushButton::clicked, this, &PrintSelection::btnPrint_Click);
    on(btnPreview, &QPushButton::clicked, this, &PrintSelection::btnPreview_Click);
    on(btnCancel, &QPushButton::clicked, this, &PrintSelection::btnCancel_Click);
}

// The workspace centres it over the navigator it prints for.
void PrintSelection::Form_Load()
{
    allowDocuments();
}

void PrintSelection::Form_UserChanged()
{
    allowDocuments();
}

void PrintSelection::allowDocuments()
{
    for (qsizetype i = 0; i < m_documents.size(); ++i) {
        const bool allowed = m_documents.at(i).allowed();
        // A document that becomes allowed again gets its box enabled but not ticked: the earlier
        // tick is gone and the user has to set it anew.
        m_ticks.at(i)->setEnabled(allowed);
        if (!allowed)
            m_ticks.at(i)->setChecked(false);
    }
}

bool PrintSelection::ticked(int document) const
{
    const QCheckBox* box = m_ticks.at(document);
    return box->isEnabled() && box->isChecked();
}

bool PrintSelection::runDocuments()
{
    // The watch covers the whole run and is asked only after the loop, so a failure reported for
    // one document does not hold back the next ones.
    const PrintWatch watch;
    for (int i = 0; i < int(m_ticks.size()); ++i)
        if (ticked(i))
            guarded([&] { printDocument(i); });
    return !watch.failed();
}

void PrintSelection::btnPrint_Click()
{
    // Without a grid there is nothing to print for, and the window just closes.
    if (selectionGrid()) {
        if (!readyToPrint())
            return;
        // What did not print was said: Preview is at hand to show it.
        if (!runDocuments())
            return;
    }
    unload();
}

void PrintSelection::btnPreview_Click()
{
    if (selectionGrid()) {
        // The batch must live through the whole run for its documents to be shown together.
        // readyToPrint is not needed here, since copiesOf answers 1 without reading a box, and the
        // window closes whatever the run answers.
        const PreviewBatch together;
        m_previewing = true;
        runDocuments();
        m_previewing = false;
    }
    unload();
}

void PrintSelection::btnCancel_Click()
{
    unload();
}

std::optional<int> PrintSelection::copiesOf(int document) const
{
    if (m_previewing)
        return 1;
    QLineEdit* box = m_copies.at(document);
    // The refill is written into the box itself, so the user sees the number that is used, "1"
    // unless a derived window says otherwise.
    if (box->text().trimmed().isEmpty())
        box->setText(emptyCopies(document));
    return printCopies(box->text());
}

bool PrintSelection::readyToPrint()
{
    for (int document = 0; document < int(m_copies.size()); ++document) {
        // Boxes of unticked documents are not checked, so letters left in one do not stop the
        // others. The first wrong box gets the focus and ends the check.
        if (ticked(document) && !copiesOf(document)) {
            Messages::ok(u"Enter a number of copies of 1 or more."_s, u"Invalid Entry"_s);
            copies(document)->setFocus();
            copies(document)->selectAll();
            return false;
        }
    }
    return true;
}

void PrintSelection::forEachSelected(int document, const std::function<void(int row, int copies)>& print)
{
    const std::optional<int> copies = copiesOf(document);
    const grid::Grid* g = selectionGrid();
    // The current row must be a data row: with 1 fixed row and 5 rows in all, rows 1 to 4 pass,
    // and a current row of 0 prints nothing even if other rows are selected.
    if (!copies || !g || g->row() < g->fixedRows() || g->row() >= g->rows())
        return;
    const int n = *copies;
    // A document that could not be printed has said why: the same document
    // of the next rows would only say it again.
    const PrintWatch watch;
    // The watch above is new for each document, so an earlier document's failure does not stop
    // this loop. The watch in runDocuments still notes what fails here.
    for (int row : g->selectedRows()) {
        if (row >= g->fixedRows())
            print(row, n);
        if (watch.failed())
            return;
    }
}

} // namespace ui
