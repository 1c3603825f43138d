#pragma once

#include "platform/report/Layout.h"
#include "platform/report/PageModel.h"

#include <QMap>
#include <QString>
#include <QStringList>

// What a listing shows of its usual values: a full date, a phone number, a
// name of twenty letters. Whether a value was set smaller is asked of the
// measure the painter and the PDF writer draw every line by (TextMetrics::fit).
namespace testing_support {

// Whether a text item is drawn smaller than its font, or cut, in any line.
bool setSmaller(const report::TextItem& item);

// The text items that run past the page's printable width, one line each.
QStringList offThePage(const report::Document& doc);

// The stored layouts built as listings (from their columns).
QStringList listingLayouts();

// The detail objects that show a field as it is ("{Field}"), by field.
QMap<QString, QString> detailObjects(const report::Layout& layout);

// Whether the field keeps a name of the business: a customer's, a vendor's,
// an item's, a record's own "Name", or an item's description.
bool isNameField(const QString& field);

// Listings whose page cannot hold two or three names of twenty letters
// beside their figures and the headings of those at the report's size, and
// those name fields: the names share what room is left, and a long one is
// set smaller (dates and phones still fit).
const QMap<QString, QStringList>& crowdedListings();

// Whether the first page's detail line reaches across the page, leaving no
// more than a column's gap at its right: a page with no room left.
bool detailFillsThePage(const report::Document& doc, const report::Layout& layout);

// The usual values a listing's pages set smaller, as "field "text""; a
// crowded listing's names are let be while its page has no room left.
// Values are told by their text: a short date, a phone number "(555)
// 123-4567", or a name field's text of at most twenty letters.
QStringList usualValuesSetSmaller(const report::Document& doc, const report::Layout& layout);

} // namespace testing_support
