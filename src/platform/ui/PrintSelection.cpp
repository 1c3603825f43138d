#include "platform/ui/PrintSelection.h"

#include "platform/grid/Grid.h"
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

namespace {

// The copies a "Qty" box asks for: a whole number above 0; anything else
// (a fraction, 0, a negative number, letters) gives one copy.
int copiesAsked(const QString& text)
{
    bool whole = false;
    const int n = text.trimmed().toInt(&whole);
    return whole && n > 0 ? n : 1;
}

} // namespace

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
    const PrintWatch watch;
    for (int i = 0; i < int(m_ticks.size()); ++i)
        if (ticked(i))
            guarded([&] { printDocument(i); });
    return !watch.failed();
}

void PrintSelection::btnPrint_Click()
{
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

void PrintSelection::forEachSelected(int document, const std::function<void(int row, int copies)>& print)
{
    QLineEdit* box = m_copies.at(document);
    if (box->text().isEmpty())
        box->setText(u"1"_s);
    const grid::Grid* g = selectionGrid();
    if (!g || g->row() < g->fixedRows() || g->row() >= g->rows())
        return;
    const int n = m_previewing ? 1 : copiesAsked(box->text());
    // A document that could not be printed has said why: the same document
    // of the next rows would only say it again.
    const PrintWatch watch;
    for (int row : g->selectedRows()) {
        if (row >= g->fixedRows())
            print(row, n);
        if (watch.failed())
            return;
    }
}

} // namespace ui
