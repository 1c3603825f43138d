#include "masterdata/frmCustomerPartNumber.h"

#include "masterdata/PartNumbers.h"
#include "platform/core/Clock.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FocusChecks.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/WaitCursor.h"
#include "shell/AppState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace masterdata {

frmCustomerPartNumber::frmCustomerPartNumber(QWidget* parent) : ui::Form(parent)
{
    setObjectName(u"frmCustomerPartNumber"_s);
    setWindowTitle(u"Customer Part Number Cross Reference"_s);

    cmbCustomer = ui::pickList(this, u"cmbCustomer"_s);
    btnSave = ui::button(this, u"btnSave"_s, u"Save"_s);
    btnExit = ui::button(this, u"btnExit"_s, u"Exit"_s);
    vsfgItems = new grid::Grid(this);
    vsfgItems->setObjectName(u"vsfgItems"_s);
    vsfgItems->setEditable(true);
    setCancelButton(btnExit);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(u"Customer"_s, this));
    top->addWidget(cmbCustomer, 1);
    top->addWidget(btnSave);
    top->addWidget(btnExit);
    auto* page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addWidget(vsfgItems, 1);

    connect(btnSave, &QPushButton::clicked, this, [this] { btnSave_Click(); });
    connect(btnExit, &QPushButton::clicked, this, [this] { btnExit_Click(); });
    vsfgItems->setBeforeEdit([this](int r, int c, bool& cancel) { vsfgItems_BeforeEdit(r, c, cancel); });
    ui::FocusChecks::onLeave(cmbCustomer, [this] { cmbCustomer_LostFocus(); });
}

void frmCustomerPartNumber::Form_Load()
{
    ui::guarded([&] { BindCustomers(); });
    setSizeTwips(11880, std::max(heightTwips(), 6600));
}

void frmCustomerPartNumber::BindCustomers()
{
    cmbCustomer->clear();
    for (const CustomerEntry& e : PartNumberCustomers(shell::AppState.db()))
        cmbCustomer->addItem(e.name, e.id);
}

void frmCustomerPartNumber::SetupGrid()
{
    vsfgItems->setRedraw(false);
    vsfgItems->setRows(0);
    vsfgItems->setCols(ColCount);
    vsfgItems->setFixedRows(1);
    vsfgItems->addRow({u"ID"_s, u"ItemID"_s, u"Item Name"_s, u"Category"_s, u"Item Description"_s,
                       u"Customer Part Number 1"_s, u"Customer Part Number 2"_s, u"Customer Part Number 3"_s});
}

// Ends what SetupGrid began: repainting comes back on.
void frmCustomerPartNumber::FinishGrid()
{
    for (int col : {ColID, ColItemID, ColDescription})
        vsfgItems->setColHidden(col, true);
    vsfgItems->setColsAlignment(0, ColCount - 1, Qt::AlignCenter);
    if (vsfgItems->rows() > 1)
        vsfgItems->setCellBackColor(1, ColPart1, vsfgItems->rows() - 1, ColPart3, grid::EditableShade);
    vsfgItems->autoSizeCols();
    vsfgItems->setFixedRows(1);
    vsfgItems->setRedraw(true);
}

void frmCustomerPartNumber::FillForm()
{
    SetupGrid();
    m_shownCustomer.reset();
    if (cmbCustomer->currentIndex() >= 0) {
        const ui::WaitCursor wait;
        const qint64 customer = cmbCustomer->chosenKey().toLongLong();
        QList<PartNumberLine> lines;
        if (ui::guarded([&] { lines = LoadPartNumbers(shell::AppState.db(), customer); })) {
            QList<QStringList> rows;
            for (const PartNumberLine& l : lines)
                rows.append({l.id ? QString::number(*l.id) : QString(), QString::number(l.itemId), l.itemName,
                             l.category, l.description, l.partNumber1, l.partNumber2, l.partNumber3});
            vsfgItems->addRows(rows);
            m_shownCustomer = customer;
        }
    }
    FinishGrid();
}

void frmCustomerPartNumber::cmbCustomer_LostFocus() { FillForm(); }

void frmCustomerPartNumber::vsfgItems_BeforeEdit(int, int col, bool& cancel)
{
    cancel = col < ColPart1 || col > ColPart3;
}

void frmCustomerPartNumber::btnSave_Click()
{
    const ui::WaitCursor wait;
    if (m_shownCustomer) {
        QList<PartNumberLine> lines;
        for (int r = 1; r < vsfgItems->rows(); ++r) {
            PartNumberLine l;
            if (!vsfgItems->text(r, ColID).isEmpty())
                l.id = vsfgItems->text(r, ColID).toLongLong();
            l.itemId = vsfgItems->text(r, ColItemID).toLongLong();
            l.partNumber1 = vsfgItems->text(r, ColPart1);
            l.partNumber2 = vsfgItems->text(r, ColPart2);
            l.partNumber3 = vsfgItems->text(r, ColPart3);
            lines.append(l);
        }
        if (!ui::guarded([&] {
                SavePartNumbers(shell::AppState.db(), *m_shownCustomer, lines, shell::AppState.CurrentUserName,
                                core::Clock::now());
            }))
            return; // the edits stay in the grid
    }
    FillForm();
}

void frmCustomerPartNumber::btnExit_Click() { Unload(); }

} // namespace masterdata
