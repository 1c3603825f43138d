/*
 * Lets the user pick one shipment and passes its number to a report procedure. The shared base
 * class fills the list, refuses to go on without a choice and turns the choice into an ID; the two
 * dialogs differ in their permission, default output and the report they call. check() has to pass
 * before run() uses the ID.
 */
#include "shipping/ShippingReportDialogs.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/DocumentEntries.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/Messages.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"
#include "shipping/HandOffs.h"
#include "shipping/rules/ShipmentLists.h"

using namespace Qt::StringLiterals;
using shell::AppState;

namespace shipping {

ShipmentDocumentDialog::ShipmentDocumentDialog(const QString& name, const QString& caption, const char* permission,
                                               Output output, QWidget* parent)
    : ReportDialog({.name = name, .caption = caption, .permission = QString::fromLatin1(permission), .output = output},
                   parent)
{
    // The access date is looked up when the list is read, not when the dialog is built, so a
    // reread after a change of user starts from the new user's date.
    cmbShipment = documentList(
        u"cmbShipment"_s, [] { return shipmentNumbers(AppState.CurrentUserAccessDate); }, TypeAhead::Yes);
    addRow(u"Shipment:"_s, cmbShipment);
}

void ShipmentDocumentDialog::Form_UserChanged()
{
    ui::guarded([this] { ui::DocumentEntries::of(cmbShipment)->read(connection()); });
}

bool ShipmentDocumentDialog::check()
{
    // The index is -1 while nothing is chosen; 0 is the first shipment and a valid choice.
    if (cmbShipment->currentIndex() >= 0)
        return true;
    ui::Messages::ok(u"You must select a Shipment."_s, u"Invalid Selection"_s);
    return false;
}

int ShipmentDocumentDialog::chosenShipment() const
{
    // A key that is no number gives 0, so the result means something only once check() has passed.
    return cmbShipment->chosenKey().toInt();
}

frmPackingSlipRpt::frmPackingSlipRpt(QWidget* parent)
    : ShipmentDocumentDialog(u"frmPackingSlipRpt"_s, u"Packing Slip Report"_s, perm::PackingSlipReport,
                             ui::ReportDialog::Output::Shows, parent)
{
}

bool frmPackingSlipRpt::run()
{
    return shippingReports.call(&ShippingReports::PrintPackingSlip, chosenShipment(), previewing(),
                                AppState.PackingSlipPrintQty);
}

frmBOLRpt::frmBOLRpt(QWidget* parent)
    : ShipmentDocumentDialog(u"frmBOLRpt"_s, u"Bill of Lading Report"_s, perm::BillOfLadingReport,
                             ui::ReportDialog::Output::Prints, parent)
{
}

bool frmBOLRpt::run()
{
    return shippingReports.call(&ShippingReports::PrintBillOfLading, QList<int>{chosenShipment()}, previewing(), 1);
}

} // namespace shipping
