#pragma once

#include "platform/report/Layout.h"
#include "platform/report/Value.h"

#include <QImage>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>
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

// What every text item of one layout object shares.
struct TextStyle {
    QString object; // the layout object the items come from
    ResolvedFont font;
    double lineHeight = 0;
    Align align = Align::Left;
    QString format; // a field's display pattern (FieldFormat.h)
};

struct TextItem {
    const TextStyle* style = nullptr; // held by the page (Page::styles)
    QRectF rect;
    QStringList more; // the lines after the first (most texts have none)

    const QString& object() const { return style->object; }
    const ResolvedFont& font() const { return style->font; }
    double lineHeight() const { return style->lineHeight; }
    Align align() const { return style->align; }
    int lineCount() const { return 1 + int(more.size()); }
    const QString& line(int i) const { return i == 0 ? first() : more.at(i - 1); }
    QStringList lines() const;

    // The first line, already broken to the width.
    const QString& first() const
    {
        if (m_pending)
            formatPending();
        return m_first;
    }
    // The same for a reader that sees each page once (a file written): a
    // pending value is formatted into `scratch`, which keeps its room, and
    // the item is left as it was.
    const QString& first(QString& scratch) const;
    QString& firstToSet() { return m_first; }
    // A number or a date shown on one line is kept as the value and
    // formatted by the style's pattern when first read: where the page is
    // shown or written, which for a PDF file is a thread of its own.
    void setPending(const Value& value)
    {
        m_value = value;
        m_pending = true;
    }
    // The value still to be formatted by the style's pattern, else nullptr.
    const Value* pending() const { return m_pending ? &m_value : nullptr; }

private:
    void formatPending() const;
    mutable QString m_first;
    mutable Value m_value;
    mutable bool m_pending = false;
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
    std::shared_ptr<const void> styles; // what the text items' styles live in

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
