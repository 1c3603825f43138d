#pragma once

#include "platform/report/Layout.h"

#include <QImage>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <variant>
#include <vector>

namespace report {

// A rendered report: pages of positioned items, in points from the page's
// top-left corner. Painting (PagePainter.h) and the tests read this model.

struct ResolvedFont {
    QString family;
    double size = 9;
    bool bold = false;
    bool italic = false;
};

struct TextItem {
    QString object;      // the layout object it came from
    QRectF rect;
    QStringList lines;   // already broken to the width
    double lineHeight = 0;
    ResolvedFont font;
    Align align = Align::Left;
};

struct LineItem {
    QPointF from, to;
    double width = 0.5;
};

struct BoxItem {
    QRectF rect;
    double width = 0.5;
};

struct ImageItem {
    QString object;
    QRectF rect; // the image is fitted inside, keeping its proportions
    QImage image;
};

struct BarcodeItem {
    QString object;
    QRectF rect;                                // bars and, below them, the text
    std::vector<std::pair<double, double>> bars; // each bar's left and right edge, as fractions of the width
    QString data;                               // what the bars encode
    QString text;                               // the human-readable line (empty: none)
    ResolvedFont font;
};

using PageItem = std::variant<TextItem, LineItem, BoxItem, ImageItem, BarcodeItem>;

struct Page {
    QSizeF size;
    std::vector<PageItem> items;

    // Every text line on the page, top to bottom, then left to right (bar code texts included).
    QStringList texts() const;
    // The text items of a layout object on the page.
    std::vector<const TextItem*> textItems(const QString& object) const;
};

struct Document {
    QString name; // the layout's
    QMarginsF margins; // the layout's page margins, in points
    std::vector<Page> pages;

    QStringList texts() const; // all pages, in order
    // The text of every item of the object, page by page (one entry per item, lines joined by "\n").
    QStringList textsOf(const QString& object) const;
    std::vector<const BarcodeItem*> barcodes() const;
};

} // namespace report
