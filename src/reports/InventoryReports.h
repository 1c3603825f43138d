#pragma once

#include "reports/Sentinels.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The item, stock and continuity reports. Each runs on the report frame and
// shows its report in the report viewer window; their option dialogs (or the
// menu) test the permissions. Names are compared as the database compares
// them; a sentinel entry (reports::sentinel) adds no filter.
namespace reports {

// ---- Item listings (item master, company header but for the price list)

// The chosen items (Item.ID) in name order, with prices and pictures. An
// empty choice says "You must select an Item." and runs nothing.
void ShowItemPriceListReport(const QList<int>& itemIds);
// Items with vendors and costs; `vendor` a name or sentinel::AllVendorsWide;
// by vendor then name, or by name then vendor.
void ShowItemVendorReport(const QString& vendor, bool activeOnly, bool sortByVendor);
// Active items with costs and pictures; the second with yards and weights.
void ShowItemDetailReport();
void ShowItemDetailReport2();
// Discontinued items, active or not.
void ShowDiscontinuedItemDetailReport();

// ---- Stock availability

// Each item (or each active one) with its stock figures summed over the
// locations and the yards of its rolls on hand there; inactive items first.
// Zero-available rows are hidden unless `includeZero`; cost figures need "Item Entry".
void ShowAvailableInventoryReport(const QStringList& locations, bool includeZero, bool byName, bool activeOnly);

struct AvailableInventoryAsOfOptions {
    QStringList locations;
    bool includeZero = false;
    bool byName = true;
    bool activeOnly = false;
    QDate asOfDate;
};
// Each stock row of the locations with its on-hand yards at the end of the
// day, rebuilt from the manual movements, receipts and shipments dated up to it.
void ShowAvailableInventoryAsOfReport(const AvailableInventoryAsOfOptions& options);

// ---- Inventory and order status

struct InventoryAndOrderStatusOptions {
    QString location;
    double weeks1 = 4; // the three sales windows, in weeks before today
    double weeks2 = 8;
    double weeks3 = 12;
    bool zeroFlag = false;   // list only low stock that has sold since the third window began
    double reorderWeeks = 8; // the reorder window; a fraction rounds half to even
    QString vendor = sentinel::AllVendorsWide;
    bool showAll = false;
    bool includeInactive = false;
    QDate fromDate; // the ordered-yards period, both days included
    QDate toDate;
};
// The items of the location that the reorder rules flag, with every item of
// the same description, their stock, sales, open demand and open purchase lines.
void ShowInventoryAndOrderStatusReport(const InventoryAndOrderStatusOptions& options);

// ---- Item history, shipment detail, reorder

struct ItemHistoryOptions {
    int itemId = 0;                     // used unless itemName is sentinel::AllItems
    QString itemName = sentinel::AllItems;
    QString location;
    bool onHandOnly = false;            // only movements of on-hand yards
    QString category = sentinel::AllCategories;
    QString search;                     // part of the item name, taken literally; empty: any
    QDate fromDate;                     // never earlier than the user's access date
    QDate toDate;
};
// The stock movements of the location in the period, by date.
void ShowItemHistoryReport(const ItemHistoryOptions& options);

struct ShipmentDetailOptions {
    QString location;
    QDate fromDate; // raised to the user's access date, written back
    QDate toDate;
    double pricePerYard = 0;
    QString customerType = sentinel::AllTypes;
};
// The lines shipped from the location in the period, each with the price per yard.
void ShowShipmentDetailReport(ShipmentDetailOptions& options);

// Every item with its reorder point and its stock figures at the location.
void ShowReorderReport(const QString& location);

// ---- Customer available inventory

// The customer's cross-referenced items in its part numbers: stock available
// at the stock location and yards to come on open lines shipping to
// `location`, after the over-committed stock is served from those lines.
// `customerName` is not used. Fills this session's tmpZuroveAvailInv rows.
void ShowCustomerAvailableInventoryReport(const QString& customerName, int customerId, const QString& location);

// ---- Item continuity

struct ItemContinuityOptions {
    QString item = sentinel::AllItems;
    QString category = sentinel::AllCategories;
    QString customer = sentinel::AllCustomers;
    QString location; // not used
    bool includeInactive = false;
};
// The continuity periods by customer then item, or by item then customer.
void ShowItemContinuityByCustomerReport(const ItemContinuityOptions& options);
void ShowItemContinuityByItemReport(const ItemContinuityOptions& options);

} // namespace reports
