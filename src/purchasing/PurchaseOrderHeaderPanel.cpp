/*
 * Builds the controls of a purchase order's header and moves values between them and the order's
 * records. BindVendors and fillHeaderLists load the lists, which has to happen before a stored
 * state can be chosen from them. clearHeader then gives the values of a new order, or
 * showStoredHeader those of a stored one, and readHeader collects what is shown. The widgets
 * themselves are the only store: an edit exists nowhere else until readHeader is called.
 */
#include "purchasing/PurchaseOrderHeaderPanel.h"

#include "masterdata/LocationRecord.h"
#include "platform/core/Clock.h"
#include "platform/format/Dates.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "purchasing/rules/PurchaseOrderRecords.h"
#include "records/Lists.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"
#include "shell/Permissions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using shell::AppState;

namespace purchasing {

namespace {

// A new order ships in six weeks and arrives in ten.
constexpr int ShipDays = 42;
constexpr int ArrivalDays = 70;

using ui::caption;

} // namespace

// The controls are children of the two frames and the frames are children of the form, so Qt
// deletes them with the form. The panel keeps plain pointers and must not be used after that. No
// signals are connected here.
PurchaseOrderHeaderPanel::PurchaseOrderHeaderPanel(QWidget* form)
{
    fraPODetails = new QGroupBox(u"PO Details"_s, form);
    fraPODetails->setObjectName(u"fraPODetails"_s);
    cmbVendor = ui::pickList(fraPODetails, u"cmbVendor"_s, true);
    dtPODate = ui::datePicker(fraPODetails, u"dtPODate"_s, u"PO Date"_s);
    dtShipDate = ui::datePicker(fraPODetails, u"dtShipDate"_s, u"Ship Date"_s);
    txtETA = ui::dateTextBox(fraPODetails, u"txtETA"_s, u"ETA"_s);
    txtTrackNumber = ui::textBox(fraPODetails, u"txtTrackNumber"_s);
    txtPONumber = ui::textBox(fraPODetails, u"txtPONumber"_s);
    txtPONumber->setEnabled(false);
    lblStatus = ui::valueLabel(fraPODetails, u"lblStatus"_s);
    chkSalesOrder = ui::checkBox(fraPODetails, u"chkSalesOrder"_s, u"Create Sales Order"_s);
    btnUpdateItemETA = ui::button(fraPODetails, u"btnUpdateItemETA"_s, u"Update Items"_s);

    fraShipAddress = new QGroupBox(u"Ship Address"_s, form);
    fraShipAddress->setObjectName(u"fraShipAddress"_s);
    cmbLocation = ui::pickList(fraShipAddress, u"cmbLocation"_s, true);
    txtShipto = ui::textBox(fraShipAddress, u"txtShipto"_s);
    txtAddress1 = ui::textBox(fraShipAddress, u"txtAddress1"_s);
    txtAddress2 = ui::textBox(fraShipAddress, u"txtAddress2"_s);
    txtCity = ui::textBox(fraShipAddress, u"txtCity"_s);
    cmbState = ui::pickList(fraShipAddress, u"cmbState"_s, true);
    txtZip = ui::textBox(fraShipAddress, u"txtZip"_s);

    // "PO Details": the vendor across, then two columns of fields.
    auto* details = new QGridLayout(fraPODetails);
    details->addWidget(caption(u"Vendor"_s, fraPODetails), 0, 0);
    details->addWidget(cmbVendor, 0, 1, 1, 3);
    details->addWidget(caption(u"PO Date"_s, fraPODetails), 1, 0);
    details->addWidget(dtPODate, 1, 1);
    details->addWidget(caption(u"PO #"_s, fraPODetails), 1, 2);
    details->addWidget(txtPONumber, 1, 3);
    details->addWidget(caption(u"Ship Date"_s, fraPODetails), 2, 0);
    details->addWidget(dtShipDate, 2, 1);
    details->addWidget(caption(u"Status"_s, fraPODetails), 2, 2);
    details->addWidget(lblStatus, 2, 3);
    details->addWidget(caption(u"ETA"_s, fraPODetails), 3, 0);
    details->addWidget(txtETA, 3, 1);
    details->addWidget(btnUpdateItemETA, 3, 2, 1, 2);
    details->addWidget(caption(u"Track #"_s, fraPODetails), 4, 0);
    details->addWidget(txtTrackNumber, 4, 1);
    details->addWidget(chkSalesOrder, 4, 2, 1, 2);
    details->setColumnStretch(1, 1);
    details->setColumnStretch(3, 1);
    // Row 5 is empty and takes the spare height, which keeps the five rows of fields together at
    // the top.
    details->setRowStretch(5, 1);

    // "Ship Address"
    auto* ship = new QGridLayout(fraShipAddress);
    ship->addWidget(caption(u"Location"_s, fraShipAddress), 0, 0);
    ship->addWidget(cmbLocation, 0, 1, 1, 2);
    ship->addWidget(caption(u"Ship To"_s, fraShipAddress), 1, 0);
    ship->addWidget(txtShipto, 1, 1, 1, 2);
    ship->addWidget(caption(u"Address 1"_s, fraShipAddress), 2, 0);
    ship->addWidget(txtAddress1, 2, 1, 1, 2);
    ship->addWidget(caption(u"Address 2"_s, fraShipAddress), 3, 0);
    ship->addWidget(txtAddress2, 3, 1, 1, 2);
    ship->addWidget(caption(u"City"_s, fraShipAddress), 4, 0);
    ship->addWidget(txtCity, 4, 1, 1, 2);
    ship->addWidget(caption(u"State/Zip"_s, fraShipAddress), 5, 0);
    ship->addWidget(cmbState, 5, 1);
    ship->addWidget(txtZip, 5, 2);
    ship->setColumnStretch(1, 1);
    ship->setColumnStretch(2, 1);
}

// The extra entry depends on a permission, so the first position is the add entry for one user and
// a vendor for another. Tell them apart by text, not by index.
void PurchaseOrderHeaderPanel::BindVendors()
{
    QStringList entries;
    if (shell::HasPermission(QString::fromLatin1(perm::VendorEntry)))
        entries << QString::fromLatin1(AddNewVendor);
    entries << records::vendorNames(AppState.db());
    ui::fill(cmbVendor, entries);
}

void PurchaseOrderHeaderPanel::fillHeaderLists(db::Connection& c)
{
    ui::fill(cmbLocation, records::activeLocationNames(c));
    ui::fill(cmbState, records::stateNames(c));
}

// Sets the text boxes, the check box and the dates. The vendor, location and state lists are not
// touched here.
void PurchaseOrderHeaderPanel::clearHeader()
{
    for (QLineEdit* box : {txtTrackNumber, txtPONumber, txtShipto, txtAddress1, txtAddress2, txtCity, txtZip})
        box->clear();
    chkSalesOrder->setChecked(false);
    dtPODate->setValue(core::Clock::today());
    setDefaultDates();
}

void PurchaseOrderHeaderPanel::setDefaultDates()
{
    // Read once, so both dates count from the same day even when midnight passes in between. From
    // March 1 the ship date is April 12 and the ETA May 10.
    const QDate today = core::Clock::today();
    dtShipDate->setValue(today.addDays(ShipDays));
    txtETA->setText(format::shortDate(today.addDays(ArrivalDays)));
}

void PurchaseOrderHeaderPanel::ClearShipToAddress()
{
    for (QLineEdit* box : {txtShipto, txtAddress1, txtAddress2, txtCity, txtZip})
        box->clear();
    // An index of -1 means that no entry is chosen.
    cmbState->chooseIndex(-1);
}

void PurchaseOrderHeaderPanel::FillShipToFromLocation()
{
    const std::optional<masterdata::StoredLocation> location =
        masterdata::loadLocation(AppState.db(), ui::chosenText(cmbLocation));
    // With no such location the ship-to stays as it was, so a failed lookup does not wipe an
    // address already entered.
    if (!location)
        return;
    const masterdata::LocationFields& f = location->fields;
    // From here the location replaces the whole address, blanks included: an empty second line
    // clears the box. showStoredHeader differs, as it skips empty fields. The location's own name
    // serves as the ship-to name.
    txtShipto->setText(ui::chosenText(cmbLocation));
    txtAddress1->setText(f.Address1);
    txtAddress2->setText(f.Address2);
    txtCity->setText(f.City);
    ui::chooseOrNone(cmbState, f.State);
    txtZip->setText(f.Zip);
}

// Works in layers: the stored values go in first, then a copy has some of them taken out again. A
// stored field that is empty or not a valid date leaves its control alone, so what was shown
// before remains.
void PurchaseOrderHeaderPanel::showStoredHeader(const StoredPurchaseOrder& stored, bool asCopy)
{
    txtPONumber->setText(QString::number(stored.PO));
    if (stored.PODate.isValid())
        dtPODate->setValue(stored.PODate);
    if (stored.ShipDate.isValid())
        dtShipDate->setValue(stored.ShipDate);
    if (!stored.ETA.isEmpty())
        txtETA->setText(stored.ETA);
    // Has to come before the ship-to fields. Choosing the location fills the address from the
    // location's record, and doing that later would overwrite the address stored with the order.
    // If the order has no second address line but the location has one, the location's line stays
    // on show.
    if (!stored.ShipToLocation.isEmpty())
        cmbLocation->chooseIndex(cmbLocation->ensureItem(stored.ShipToLocation));
    if (!stored.ShipTo.isEmpty())
        txtShipto->setText(stored.ShipTo);
    if (!stored.ShipToAddress1.isEmpty())
        txtAddress1->setText(stored.ShipToAddress1);
    if (!stored.ShipToAddress2.isEmpty())
        txtAddress2->setText(stored.ShipToAddress2);
    if (!stored.ShipToCity.isEmpty())
        txtCity->setText(stored.ShipToCity);
    if (!stored.ShipToState.isEmpty())
        ui::chooseOrNone(cmbState, stored.ShipToState);
    if (!stored.ShipToZip.isEmpty())
        txtZip->setText(stored.ShipToZip);
    if (!stored.TrackNumber.isEmpty())
        txtTrackNumber->setText(stored.TrackNumber);
    // Runs last because the steps above have already put the stored number, ETA, tracking number
    // and dates in the controls. The ship date becomes today here, not the six weeks ahead that
    // setDefaultDates gives.
    if (asCopy) {
        txtPONumber->clear();
        txtETA->clear();
        txtTrackNumber->clear();
        dtPODate->setValue(core::Clock::today());
        dtShipDate->setValue(core::Clock::today());
    } else {
        dtPODate->setEnabled(false);
        dtShipDate->setEnabled(false);
    }
}

// Fills the caller's record in place and leaves its other fields as they are. Texts are taken as
// shown, without checks, and the ETA stays text while the order and ship dates are read as dates.
// The number box is not read.
void PurchaseOrderHeaderPanel::readHeader(PurchaseOrderHeader& h) const
{
    h.Vendor = cmbVendor->currentText();
    h.PODate = dtPODate->value();
    h.ShipDate = dtShipDate->value();
    h.ETA = txtETA->text();
    h.TrackNumber = txtTrackNumber->text();
    h.ShipToLocation = cmbLocation->currentText();
    h.ShipTo = txtShipto->text();
    h.ShipToAddress1 = txtAddress1->text();
    h.ShipToAddress2 = txtAddress2->text();
    h.ShipToCity = txtCity->text();
    h.ShipToState = cmbState->currentText();
    h.ShipToZip = txtZip->text();
}

void PurchaseOrderHeaderPanel::disableHeader()
{
    // The list names its element type because the controls are of different classes, and a plain
    // braced list could not settle on one pointer type. The conversion to QWidget also needs the
    // full class definitions from the includes above.
    for (QWidget* w : std::initializer_list<QWidget*>{cmbVendor, txtPONumber, dtPODate, dtShipDate, txtETA,
                                                      cmbLocation, txtAddress1, txtAddress2, txtCity, cmbState,
                                                      txtZip})
        w->setEnabled(false);
}

} // namespace purchasing
