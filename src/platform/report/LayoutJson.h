#pragma once

#include "platform/report/Layout.h"

#include <QByteArray>
#include <QString>

namespace report {

// Reads a layout written as JSON. Keys follow the Layout structures:
//   {"name": "crptX", "table": "X", "header": "none|three|four",
//    "page": {"size": "Letter|Legal|A4", "orientation": "portrait|landscape", "margins": [l,t,r,b]},
//    "font": {"family": "DejaVu Sans", "size": 9},
//    "fields": ["ID:integer", "Name", {"name": "Due", "type": "date", "format": "mm/dd/yyyy"},
//               {"name": "RepName", "column": "Name"}],
//    "formulas": [{"name": "Balance", "text": "..."}],
//    "groups": [{"name": "grpCustomer", "key": "{Customer}", "suppressIf": "...", "newPageAfter": true}],
//    "recordSuppressIf": "{@Hide}",
//    "sections": [{"name": "Detail", "kind": "detail", "height": 12, "objects": [
//        {"name": "fldTotal", "type": "field", "x": 0, "y": 0, "w": 60, "h": 12, "value": "{Total}",
//         "format": "#,##0.00", "align": "right", "font": {"bold": true}, "tags": ["cost"]}]}],
//    "subreports": [{"name": "Sub1", "layout": {...} or "crptOther", "links": [{"main": "ItemID", "sub": "ItemID"}]}],
//    "listing": {...}}    // a columnar listing, expanded by ListingBuilder (see below)
// Object types: text, field, line (x, y, x2, y2), box, image, barcode (symbology, showText),
// pageNumber (ofTotal), subreport (subreport). Section kinds: reportHeader, pageHeader,
// groupHeader, detail, groupFooter, pageFooter, reportFooter.
// Listing: {"title", "criteria": [{"name","label"}], "columns": ["Field" or {"field","value","name",
// "caption","width","format","align","sum","count","canGrow","tags"}], "groups": ["Key" or {"key","caption",
// "newPage","suppressIf"}], "grandTotal", "sectionNames": {"Detail": "Section10"}}; "sections"
// given beside it are added after the built ones.
// An unknown key or value is an error, so a misspelt layout fails when it is loaded.
// Throws report::Error naming the source.
Layout parseLayout(const QByteArray& json, const QString& source);

// The layout stored as the resource ":/layouts/<name>.json".
Layout loadLayout(const QString& name);

} // namespace report
