#pragma once

#include <QDate>
#include <QString>

// The names of the files exchanged with the partner. Dates in names carry
// English month abbreviations ("05-Nov-2014") whatever the workstation's
// language, as the partner expects them.
namespace partner {

// The available stock, replaced at every send.
inline const QString AvailableInventoryFileName = QStringLiteral("zurove_available_inventory.csv");

// The field-definition file of the order-status rows, in the ttx folder.
inline const QString OrderStatusFieldDefFile = QStringLiteral("ZuroveOrderStatus.ttx");

// The day's order-status file: "Vendor_to_zurove_05-Nov-2014.csv".
QString orderStatusFileName(const QDate& day);

// The partner's order file of a day: "Zurove_to_vendor_05-Jan-2015.csv".
QString partnerOrderFileName(const QDate& day);

} // namespace partner
