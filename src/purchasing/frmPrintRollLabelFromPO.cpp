/*
 * Makes rolls for one purchase order line at a time and prints a label for each roll made.
 * LoadItem puts the line in m_line and its received yards in m_received, and paging, printing and
 * closing all work from those two rather than from the boxes. Printing creates a roll record,
 * prints its label, adds its yards to m_received and passes the new figure to purchase order entry
 * if that window is open. Nothing can be paged or printed until LoadItem has found a line.
 */
#include "purchasing/frmPrintRollLabelFromPO.h"

#include "platform/core/Clock.h"
#include "platform/format/Limits.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Workspace.h"
#include "purchasing/HandOffs.h"
#include "purchasing/frmPurchaseOrderEntry.h"
#include "shell/AppState.h"
#include "shell/LabelPrinterSetting.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using shell::AppState;

namespace purchasing {

namespace {

// A line with no stored quantity shows an empty box, not 0.
QString labelYardsText(const std::optional<Money>& yards)
{
    return yards ? yards->toString() : QString();
}

// Purchase order entry while it is open.
frmPurchaseOrderEntry* orderEntry()
{
    // Null when the window is not open. It is looked up afresh at each use, since the user can
    // close it while this window stays open, so every caller tests the result.
    return ui::Workspace::find<frmPurchaseOrderEntry>();
}

} // namespace

frmPrintRollLabelFromPO::frmPrintRollLabelFromPO(QWidget* parent) : ui::Form(parent)
{
    setObjectName(u"frmPrintRollLabelFromPO"_s);
    setWindowTitle(u"Roll Label Creation"_s);

    txtPONumber = ui::textBox(this, u"txtPONumber"_s);
    txtLine = ui::textBox(this, u"txtLine"_s);
    txtItem = ui::textBox(this, u"txtItem"_s);
    txtDescription = ui::textBox(this, u"txtDescription"_s);
    txtVendorPartNumber = ui::textBox(this, u"txtVendorPartNumber"_s);
    txtReceiverNumber = ui::textBox(this, u"txtReceiverNumber"_s, 50);
    txtQtyOrdered = ui::textBox(this, u"txtQtyOrdered"_s);
    txtQtyReceived = ui::textBox(this, u"txtQtyReceived"_s);
    txtQtyThisBox = ui::numberBox(this, u"txtQtyThisBox"_s, format::fields::YardsThisRoll);
    txtNumberOfRolls = ui::numberBox(this, u"txtNumberOfRolls"_s, format::fields::NumberOfRolls);
    // These boxes only show the loaded line, so typing, Tab and clicks pass them by. The receiver
    // number, yards and number of rolls stay open to entry.
    for (QLineEdit* shown : {txtPONumber, txtLine, txtItem, txtDescription, txtVendorPartNumber, txtQtyOrdered,
                             txtQtyReceived}) {
        shown->setReadOnly(true);
        shown->setFocusPolicy(Qt::NoFocus);
    }
    btnBack = ui::button(this, u"btnBack"_s, u"<<"_s);
    btnForward = ui::button(this, u"btnForward"_s, u">>"_s);
    btnPrint = ui::button(this, u"btnPrint"_s, u"Print Roll Label"_s);
    btnReprint = ui::button(this, u"btnReprint"_s, u"Reprint Last"_s);
    btnClose = ui::button(this, u"btnClose"_s, u"Close"_s);
    // The layout takes the widget pointers as they are, so every box and button has to exist by
    // now.
    buildLayout();

    ui::on(btnBack, &QPushButton::clicked, this, &frmPrintRollLabelFromPO::btnBack_Click);
    ui::on(btnForward, &QPushButton::clicked, this, &frmPrintRollLabelFromPO::btnForward_Click);
    ui::on(btnPrint, &QPushButton::clicked, this, &frmPrintRollLabelFromPO::btnPrint_Click);
    ui::on(btnReprint, &QPushButton::clicked, this, &frmPrintRollLabelFromPO::btnReprint_Click);
    ui::on(btnClose, &QPushButton::clicked, this, &frmPrintRollLabelFromPO::btnClose_Click);
    setCancelButton(btnClose);
    ui::shortcut(btnPrint, QKeySequence::Print);
    ui::shortcut(btnClose, QKeySequence::Close);
}

void frmPrintRollLabelFromPO::buildLayout()
{
    auto* fields = new QGridLayout;
    int row = 0;
    for (const auto& [caption, box] : std::initializer_list<std::pair<QString, QLineEdit*>>{
             {u"PO #"_s, txtPONumber},
             {u"Line #"_s, txtLine},
             {u"Item"_s, txtItem},
             {u"Description"_s, txtDescription},
             {u"Vendor PN"_s, txtVendorPartNumber},
             {u"Receiver #"_s, txtReceiverNumber},
             {u"Qty Ordered"_s, txtQtyOrdered},
             {u"Qty Received"_s, txtQtyReceived},
             {u"Qty This Roll"_s, txtQtyThisBox},
             {u"Number of Rolls"_s, txtNumberOfRolls}}) {
        fields->addWidget(ui::caption(caption, this), row, 0);
        fields->addWidget(box, row, 1);
        ++row;
    }
    fields->setColumnStretch(1, 1);
    auto* moves = new QHBoxLayout;
    moves->addStretch(1);
    moves->addWidget(btnBack);
    moves->addWidget(btnForward);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnPrint, btnReprint, btnClose})
        buttons->addWidget(b);
    auto* page = new QVBoxLayout(this);
    page->addLayout(moves);
    page->addLayout(fields);
    page->addLayout(buttons);
    // Holds the window at the size its contents ask for, so the user cannot resize it.
    page->setSizeConstraint(QLayout::SetFixedSize);

    // Differs from the order on screen: the yards come first and the receiver number last, after
    // the buttons.
    const QList<QWidget*> order = {txtQtyThisBox, txtNumberOfRolls, btnPrint, btnReprint,
                                   btnClose,      btnForward,       btnBack,  txtReceiverNumber};
    setFieldOrder(order);
}

void frmPrintRollLabelFromPO::Form_Load()
{
    txtNumberOfRolls->setText(u"1"_s);
    txtQtyThisBox->setFocus();
}

void frmPrintRollLabelFromPO::LoadItem(int po, int line)
{
    const std::optional<RollLabelLine> loaded = loadRollLabelLine(AppState.db(), po, line);
    if (!loaded)
        return;
    // Set only once the line is found, so m_line and the boxes keep describing the same line when
    // a lookup finds nothing.
    m_line = loaded;
    txtPONumber->setText(QString::number(loaded->PO));
    txtLine->setText(QString::number(loaded->ItemNumber));
    txtVendorPartNumber->setText(loaded->VendorPartNumber);
    txtItem->setText(loaded->ItemName);
    txtDescription->setText(loaded->ItemDescription);
    txtQtyOrdered->setText(labelYardsText(loaded->Quantity));
    // What purchase order entry shows of the line while it shows the order
    // (its receipts typed and not saved yet), else what is stored.
    std::optional<Money> received;
    if (frmPurchaseOrderEntry* entry = orderEntry())
        received = entry->shownReceived(loaded->PO, loaded->ItemNumber);
    // The first figure present wins: the entry window's, then the stored one, then 0. With 40
    // shown there and 25 stored, the rolls add to 40.
    m_received = received.value_or(loaded->Received.value_or(Money()));
    txtQtyReceived->setText(m_received.toString());
    // A line without yards per roll shows 0, which btnPrint_Click refuses, so the user has to type
    // a size.
    txtQtyThisBox->setText(loaded->YardsPerRoll.value_or(Money()).toString());
}

void frmPrintRollLabelFromPO::btnBack_Click()
{
    // Line numbers start at 1, so the first line has nothing before it.
    if (m_line && m_line->ItemNumber > 1)
        LoadItem(m_line->PO, m_line->ItemNumber - 1);
}

void frmPrintRollLabelFromPO::btnForward_Click()
{
    // No upper bound is tested here: past the last line LoadItem finds nothing and the current
    // line stays.
    if (m_line)
        LoadItem(m_line->PO, m_line->ItemNumber + 1);
}

void frmPrintRollLabelFromPO::btnPrint_Click()
{
    // A roll is a number of yards above 0: no roll of 0 yards is made. Its
    // yards and the number of rolls within their limits, or refused.
    std::optional<Money> size;
    std::optional<Money> asked;
    // A figure outside its field's limits ends the print here, before any roll is made, and the
    // boxes keep what was typed.
    if (!ui::guarded([&] {
            size = format::typedNumber(format::fields::YardsThisRoll, txtQtyThisBox->text());
            asked = format::typedNumber(format::fields::NumberOfRolls, txtNumberOfRolls->text());
        }))
        return;
    if (txtReceiverNumber->text().trimmed().isEmpty() || txtNumberOfRolls->text().trimmed().isEmpty() || !size
        || *size <= Money()) {
        ui::Messages::ok(u"you must enter a Roll Quantity, Number of Rolls, and Receiver Number."_s, u"Invalid Info"_s);
        return;
    }
    if (!m_line)
        return;
    // No roll is made for a label that cannot print.
    if (!shell::requireLabelPrinter())
        return;
    // Units are counted in steps of 1/Scale, so the division gives whole rolls: a typed 3 gives 3
    // copies.
    const int copies = asked ? int(asked->units() / Money::Scale) : 0;
    const Money ordered = m_line->Quantity.value_or(Money());
    const int po = m_line->PO;
    const int line = m_line->ItemNumber;
    bool answer = true;
    for (int n = 1; n <= copies; ++n) {
        const Money received = m_received;
        // Tested for each roll, not for the batch. With 100 ordered, 80 received and rolls of 15,
        // the first reaches 95 and is made unasked; the second would reach 110 and asks.
        if (ordered < received + *size) {
            answer = ui::Messages::yesNo(u"Roll Qty would exceed the original quantity Ordered, would you like to "
                                         "increase the Quanitty Ordered on the PO to match?"_s,
                                         u"Quantity Exceeded"_s);
            if (answer)
                if (frmPurchaseOrderEntry* entry = orderEntry())
                    entry->showOrdered(po, line, received + *size);
        }
        // A declined roll leaves no record, no label and no change to the received yards.
        if (!answer)
            continue;
        qint64 serial = 0;
        if (!ui::guarded([&] {
                serial = createPurchaseOrderRoll(AppState.db(), {*m_line, *size, txtReceiverNumber->text()},
                                                 AppState.CurrentUserName, core::Clock::now());
            }))
            break; // the rolls made before stay made
        // Kept before printing, so "Reprint Last" can still print the label of a roll whose first
        // print failed.
        m_lastSerial = serial;
        const bool labelled = rollLabelPrinter.call(&RollLabelPrinter::PrintRollLabel, QString::number(serial));
        // Counted before the label result is tested, because the roll exists even when its label
        // did not print. Three rolls of 50 from 0 give 50, 100 and 150.
        m_received = received + *size;
        txtQtyReceived->setText(m_received.toString());
        if (frmPurchaseOrderEntry* entry = orderEntry())
            entry->showReceived(po, line, m_received);
        // The roll is made; its label did not print (said), so no more are made.
        if (!labelled)
            break;
    }
    // Back to one roll, also after an early stop, so the next press does not repeat the batch.
    txtNumberOfRolls->setText(u"1"_s);
    txtQtyThisBox->setFocus();
    txtQtyThisBox->selectAll();
}

void frmPrintRollLabelFromPO::btnReprint_Click()
{
    // Prints the label again without making a roll, so the received yards stay the same. Does
    // nothing until a roll has been made.
    if (m_lastSerial)
        rollLabelPrinter.call(&RollLabelPrinter::PrintRollLabel, QString::number(*m_lastSerial));
}

void frmPrintRollLabelFromPO::btnClose_Click()
{
    unload();
}

void frmPrintRollLabelFromPO::Form_Unload()
{
    // The entry window may have moved on to another order by now. RefreshGrid empties the lines of
    // an order that was never saved, so it is called only while that window still shows this
    // stored order.
    if (m_line)
        if (frmPurchaseOrderEntry* entry = orderEntry(); entry && entry->showsStoredOrder(m_line->PO))
            entry->RefreshGrid();
}

} // namespace purchasing
