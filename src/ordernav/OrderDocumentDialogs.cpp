/*
 * Offers a list of orders in each dialog and sends the document of the chosen one to a report. The
 * base class builds the list, reads it through the form's connection and turns the chosen entry's
 * key into an order ID; the derived dialogs add their caption and permission and pass that ID to
 * orderReports. The pick ticket dialog has a second list, filled with the order's lines when an
 * order is chosen, and both lists must hold a choice before its check() agrees.
 */
#include "ordernav/OrderDocumentDialogs.h"

#include "ordernav/HandOffs.h"
#include "ordernav/rules/OrderDocumentLists.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DocumentEntries.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Messages.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"

using namespace Qt::StringLiterals;
using shell::AppState;

namespace ordernav {

// The lambda looks up the access date each time it is called. A date captured here would stay that
// of the user who opened the dialog, and a later reading for another user would start from the
// wrong day.
OrderDocumentDialog::OrderDocumentDialog(Setup setup, const QString& listName, QWidget* parent)
    : ReportDialog(std::move(setup), parent)
    , m_list(documentList(
          listName, [] { return documentOrdersList(AppState.CurrentUserAccessDate); }, TypeAhead::Yes))
{
    addRow(u"Order Number:"_s, m_list);
}

void OrderDocumentDialog::Form_UserChanged() { readOrders(); }

void OrderDocumentDialog::readOrders() { ui::DocumentEntries::of(m_list)->read(connection()); }

// toInt() gives 0 for a key that is missing or no number, not an error, so check() and
// cmbOrders_Click test the index for a choice.
int OrderDocumentDialog::chosenOrder() const { return m_list->chosenKey().toInt(); }

bool OrderDocumentDialog::check()
{
    // Index 0 is the first order and a valid choice; a negative index means that none is chosen.
    if (m_list->currentIndex() >= 0)
        return true;
    ui::Messages::ok(u"You must select an Order."_s, u"Invalid Selection"_s);
    return false;
}

// ---------------------------------------------------------------------------

frmSalesOrderRpt::frmSalesOrderRpt(QWidget* parent)
    : OrderDocumentDialog({.name = u"frmSalesOrderRpt"_s,
                           .caption = u"Sales Order Report"_s,
                           .permission = QString::fromLatin1(perm::SalesOrderReport)},
                          u"cmbOrdersID"_s, parent)
{
}

// Printed in the user's number of copies; shown, the number plays no part.
bool frmSalesOrderRpt::run()
{
    return orderReports.call(&OrderReports::PrintSalesOrder, chosenOrder(), AppState.SalesOrderPrintQty, previewing(),
                             QString());
}

// ---------------------------------------------------------------------------

frmSalesOrderBORpt::frmSalesOrderBORpt(QWidget* parent)
    : OrderDocumentDialog({.name = u"frmSalesOrderBORpt"_s,
                           .caption = u"Sales Order Back Order Report"_s,
                           .permission = QString::fromLatin1(perm::SalesOrderReport)},
                          u"cmbOrdersID"_s, parent)
{
}

bool frmSalesOrderBORpt::run() { return orderReports.call(&OrderReports::PrintSalesOrderBackOrder, chosenOrder()); }

// ---------------------------------------------------------------------------

frmPickTicketRpt::frmPickTicketRpt(QWidget* parent)
    : OrderDocumentDialog({.name = u"frmPickTicketRpt"_s,
                           .caption = u"Pick Ticket Report"_s,
                           .permission = QString::fromLatin1(perm::PickTicketReport),
                           .after = AfterRun::StaysOpen},
                          u"cmbOrders"_s, parent)
{
    cmbRow = ui::listBox(this, u"cmbRow"_s, ui::ListBox::Mode::Ticks);
    // Room for twelve lines of text: a font 16 pixels high gives a minimum of 192 pixels.
    cmbRow->setMinimumHeight(cmbRow->fontMetrics().height() * 12);
    addRow(cmbRow);
    // cmbOrders can be used here because its initializer runs after the base constructor, which
    // has set the list by then.
    ui::on(cmbOrders, &ui::ComboBox::chosen, this, &frmPickTicketRpt::cmbOrders_Click);
}

void frmPickTicketRpt::cmbOrders_Click()
{
    if (cmbOrders->currentIndex() < 0)
        return;
    // Emptied first, so that the lines of the order chosen before do not mix with the new ones.
    cmbRow->clear();
    for (const core::ListEntry& line : pickTicketLines(connection(), chosenOrder()))
        cmbRow->setTicked(cmbRow->addEntry(line.text, line.key), true);
}

void frmPickTicketRpt::chooseOrder(int orderId)
{
    // The list is read again only when the order is missing from it.
    if (cmbOrders->indexOfKey(orderId) < 0)
        readOrders();
    cmbOrders->chooseKey(orderId);
}

// An order the new user is not offered takes its lines with it.
void frmPickTicketRpt::Form_UserChanged()
{
    // The list is read for the new user first, so the index tested below tells whether a choice is
    // left after that reading.
    OrderDocumentDialog::Form_UserChanged();
    if (cmbOrders->currentIndex() < 0)
        cmbRow->clear();
}

bool frmPickTicketRpt::check()
{
    // The order is tested first: without one the user gets that message alone, not a second one
    // about lines.
    if (!OrderDocumentDialog::check())
        return false;
    if (!cmbRow->tickedKeys().isEmpty())
        return true;
    ui::Messages::ok(u"You must select at least one line."_s, u"Invalid Selection"_s);
    return false;
}

bool frmPickTicketRpt::run()
{
    return orderReports.call(&OrderReports::PrintPickTicketLines, chosenOrder(), previewing(), 1,
                             ui::tickedIds(cmbRow));
}

} // namespace ordernav
