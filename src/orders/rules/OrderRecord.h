#pragma once

#include "platform/db/RowVersion.h"
#include "platform/format/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

namespace orders {

// An order's header (Orders) as the order window's boxes hold it: what a save
// writes and what opening an order shows. Texts are as typed ("" for an
// empty box); a charge or percent box that is empty holds nothing.
struct OrderFields {
    QString Status; // the status the window shows ("" for a new order)
    QString Customer;
    QString Location; // the ship-from location, where the lines are reserved
    QString FOB;
    QString OrderNumber; // the customer's PO reference
    QString Terms;
    QString SalesType;
    std::optional<int> SalesRep; // the rep's user ID; none when no rep is chosen
    QDate OrderDate;
    QString ShipDate; // text "M/d/yyyy", "" until shipped
    QDate RequestedShipDate;
    QString RequestedDeliveryDate;
    QString ETA;
    QString OrderType;
    QString ShipTo;
    QString ShipToAddress1;
    QString ShipToAddress2;
    QString ShipToCity;
    QString ShipToState;
    QString ShipToZip;
    QString ShipToContact;
    QString ShipToPhone;
    QString ShipToFax;
    QString BillTo;
    QString BillToAddress1;
    QString BillToAddress2;
    QString BillToCity;
    QString BillToState;
    QString BillToZip;
    QString BillToContact;
    QString BillToPhone;
    QString BillToFax;
    QString FreightTerms;
    QString TPBillTo;
    QString TPBillToA1;
    QString TPBillToA2;
    QString TPBillToCity;
    QString TPBillToState;
    QString TPBillToZip;
    QString TPContact;
    QString TPPhone;
    QString TPFax;
    QString TPAcctNo;
    QString ShipMethod;
    std::optional<Money> Freight;
    std::optional<Money> Miscellaneous;
    std::optional<Money> DiscountPercent;
    std::optional<Money> TaxPercent;
    QString Memo;
    QString Memo2;
    QString InvoiceMemo;
    QString ProductCategory;
    bool DirectSale = false;
    QString ShipFrom;
    QString ShipFromAddress;
    QString ShipFromCity;
    QString ShipFromState;
    QString ShipFromZip;
};

// The column of each text field of OrderFields, and whether a save writes
// it always or only when the box holds text (an emptied box then keeps the
// stored value). Status and the ship-from block have rules of their own.
struct OrderTextColumn {
    const char* column;
    QString OrderFields::*field;
    bool always;
};
const QList<OrderTextColumn>& orderTextColumns();

// The header's dates held as text (ShipDate, RequestedDeliveryDate, ETA),
// each with the caption of its box. A save stores each in the one form
// "M/d/yyyy" (or empty) and refuses one that is no date, naming its box.
struct OrderDateText {
    const char* column;
    const char16_t* caption;
    QString OrderFields::*field;
};
const QList<OrderDateText>& orderDateTexts();
// The caption of the first of them that holds no date; none when each is a
// date or empty.
std::optional<QString> fieldNotADate(const OrderFields& fields);

// A stored order as opening it reads it: the header, its version (the save
// writes only over that version), the name of its sales rep and whether its
// customer retains item prices (both empty when there is no such row).
struct StoredOrder {
    int ID = 0;
    qint64 Version = 0;
    OrderFields fields;
    QString UserName;
    bool RetainItemPrice = false;
};

// The order with that ID; none when there is no such order.
std::optional<StoredOrder> loadOrder(db::Connection& c, int orderId);

// A down payment taken with the order (SODownPayment), as the window holds
// it: the row's ID once it is stored, and the amount, payment type and
// cheque or reference number.
struct DownPayment {
    std::optional<int> ID;
    std::optional<Money> Amount; // none: the box is empty
    QString PaymentMethod;
    QString CheckNo;
};

// The order's first down payment row (by ID); none when it has none.
std::optional<DownPayment> loadDownPayment(db::Connection& c, int orderId);

// Writes the window's down payment for the stored order: the row it names,
// or a new pending one (MovedToPayment 0) when it names none. An empty amount
// is 0. Nothing is written for an amount of 0 when no row is named. The
// answer is the row's ID (none when nothing was written).
std::optional<int> saveDownPayment(db::Connection& c, int orderId, const DownPayment& payment);

// Whether the order has a shipment, also one whose yards were reversed or
// edited away since, or a stored line that has shipped anything: no line of
// it can then be removed, nor the order voided. A shipment's rows name the
// order's lines by number, and the rebuild counts them only while their line
// is there and their order is not void; yards that came to 0 on a line may
// still have left one location and come back to another.
bool orderHasShipments(db::Connection& c, int orderId);
// The refusal of a line's removal from such an order: "One or more
// Shipments exists for this Order. The line item cannot be deleted." titled
// "Cannot Delete Line Item".
QString lineRemovalText();
QString lineRemovalTitle();

// Orders as a versioned record: every writer of an order or of its lines
// writes only over the version it loaded (db::updateIfCurrent, db::lockRow).
db::VersionedRow orderRow();

// The two statuses order entry sets itself. A void or closed order is never
// shipped: "This order is <status> and cannot be shipped." titled "Cannot
// Ship Order", in order entry's "Save and Ship" and in shipment entry alike.
inline constexpr auto StatusVoid = "Void";
inline constexpr auto StatusClosed = "Closed";
bool orderShippable(const QString& status);
QString cannotShipText(const QString& status);
QString cannotShipTitle();

} // namespace orders
