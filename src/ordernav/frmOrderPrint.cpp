#include "ordernav/frmOrderPrint.h"

#include "ordernav/HandOffs.h"
#include "ordernav/frmOrderNavigator.h"
#include "ordernav/rules/PrintCopies.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"
#include "shell/Permissions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

using namespace Qt::StringLiterals;
using shell::AppState;

namespace ordernav {

frmOrderPrint::frmOrderPrint(QWidget* parent) : ui::Form(parent)
{
    setObjectName(u"frmOrderPrint"_s);
    setWindowTitle(u"Print Selection"_s);
    chkSalesOrder = ui::checkBox(this, u"chkSalesOrder"_s, u"Sales Order"_s);
    txtSalesOrderQty = ui::textBox(this, u"txtSalesOrderQty"_s);
    chkAcknowledgement = ui::checkBox(this, u"chkAcknowledgement"_s, u"Acknowledgement"_s);
    txtAcknowledgementQty = ui::textBox(this, u"txtAcknowledgementQty"_s);
    chkPickTicket = ui::checkBox(this, u"chkPickTicket"_s, u"Pick Ticket"_s);
    txtPickTicketQty = ui::textBox(this, u"txtPickTicketQty"_s);
    btnPrint = ui::button(this, u"btnPrint"_s, u"Print"_s);
    btnPrint->setDefault(true);
    btnCancel = ui::button(this, u"btnCancel"_s, u"Cancel"_s);
    setCancelButton(btnCancel);
    for (QLineEdit* box : {txtSalesOrderQty, txtAcknowledgementQty, txtPickTicketQty})
        box->setText(u"1"_s);

    auto* rows = new QGridLayout(this);
    const QList<QPair<QCheckBox*, QLineEdit*>> documents{
        {chkSalesOrder, txtSalesOrderQty}, {chkAcknowledgement, txtAcknowledgementQty}, {chkPickTicket, txtPickTicketQty}};
    for (int r = 0; r < documents.size(); ++r) {
        rows->addWidget(documents[r].first, r, 0);
        rows->addWidget(ui::caption(u"Qty"_s, this), r, 1);
        rows->addWidget(documents[r].second, r, 2);
    }
    rows->addWidget(btnPrint, 0, 3);
    rows->addWidget(btnCancel, 1, 3);
    const QList<QWidget*> order{chkSalesOrder, txtSalesOrderQty, chkAcknowledgement, txtAcknowledgementQty,
                                chkPickTicket, txtPickTicketQty, btnPrint,           btnCancel};
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    ui::on(btnPrint, &QPushButton::clicked, this, &frmOrderPrint::btnPrint_Click);
    ui::on(btnCancel, &QPushButton::clicked, this, &frmOrderPrint::btnCancel_Click);
}

void frmOrderPrint::Form_Load()
{
    centreOverMain();
    allowDocuments();
}

void frmOrderPrint::Form_UserChanged() { allowDocuments(); }

void frmOrderPrint::allowDocuments()
{
    const bool salesOrders = shell::HasPermission(QString::fromLatin1(perm::SalesOrderReport));
    const bool pickTickets = shell::HasPermission(QString::fromLatin1(perm::PickTicketReport));
    for (const auto& [box, allowed] : {std::pair{chkSalesOrder, salesOrders}, std::pair{chkAcknowledgement, salesOrders},
                                       std::pair{chkPickTicket, pickTickets}}) {
        box->setEnabled(allowed);
        if (!allowed)
            box->setChecked(false);
    }
}

void frmOrderPrint::btnCancel_Click() { unload(); }

std::optional<int> frmOrderPrint::copies(QLineEdit* box, int whenEmpty) const
{
    if (box->text().trimmed().isEmpty())
        box->setText(QString::number(whenEmpty));
    return printCopies(box->text());
}

void frmOrderPrint::btnPrint_Click()
{
    if (AppState.OrderNavigatorOpen) {
        // Every ticked box must say how many copies before anything prints.
        const QList<std::tuple<QCheckBox*, QLineEdit*, int>> ticked{
            {chkSalesOrder, txtSalesOrderQty, AppState.SalesOrderPrintQty},
            {chkAcknowledgement, txtAcknowledgementQty, AppState.SalesOrderPrintQty},
            {chkPickTicket, txtPickTicketQty, 1}};
        for (const auto& [check, box, whenEmpty] : ticked) {
            if (check->isChecked() && !copies(box, whenEmpty)) {
                ui::Messages::ok(u"Enter a number of copies of 1 or more."_s, u"Invalid Entry"_s);
                box->setFocus();
                box->selectAll();
                return;
            }
        }
        if (chkSalesOrder->isChecked())
            PrintSalesOrders();
        if (chkAcknowledgement->isChecked())
            PrintAcknowledgements();
        if (chkPickTicket->isChecked())
            PrintPickTickets();
    }
    unload();
}

QList<int> frmOrderPrint::selectedOrders() const
{
    const auto* navigator = AppState.OrderNavigatorOpen ? ui::Workspace::find<frmOrderNavigator>() : nullptr;
    return navigator ? navigator->selectedOrders() : QList<int>();
}

void frmOrderPrint::printSalesOrders(QLineEdit* box, const QString& title)
{
    const std::optional<int> n = copies(box, AppState.SalesOrderPrintQty);
    if (!n)
        return;
    // A document that did not print has said so: the others of the group
    // are not tried.
    for (int id : selectedOrders())
        if (!orderReports.call(&OrderReports::PrintSalesOrder, id, *n, false, title))
            return;
}

void frmOrderPrint::PrintSalesOrders() { printSalesOrders(txtSalesOrderQty, QString()); }

void frmOrderPrint::PrintAcknowledgements() { printSalesOrders(txtAcknowledgementQty, u"ACKNOWLEDGEMENT"_s); }

void frmOrderPrint::PrintPickTickets()
{
    const std::optional<int> n = copies(txtPickTicketQty, 1);
    if (!n)
        return;
    for (int id : selectedOrders())
        if (!orderReports.call(&OrderReports::PrintPickTicket, id, false, *n))
            return;
}

} // namespace ordernav
