/*
 * Reads a rendered report back as text and item pointers, and turns values kept unformatted into
 * text. The Document methods walk the pages in order, and the text ones build on the Page methods.
 * Reading lines through them formats a pending value and stores it in the item; only the overload
 * with a scratch string leaves the item unchanged.
 */
#include "platform/report/PageModel.h"

#include "platform/report/FieldFormat.h"

#include <algorithm>

namespace report {

namespace {

struct Placed {
    QPointF at;
    QString text;
};

} // namespace

QStringList TextItem::lines() const
{
    QStringList out{first()};
    out += more;
    return out;
}

// The result refers to the item's own text or to scratch, so it may change when scratch is reused.
const QString& TextItem::first(QString& scratch) const
{
    if (!m_pending)
        return m_first;
    pageText(m_value, style->format, scratch);
    return scratch;
}

void TextItem::formatPending() const
{
    // Format before the value is cleared. This writes to a const item, so two threads must not
    // both make its first read.
    m_first = pageText(m_value, style->format);
    m_value = Value();
    m_pending = false;
}

QStringList Page::texts() const
{
    std::vector<Placed> placed;
    for (const PageItem& item : items) {
        if (const auto* t = std::get_if<TextItem>(&item)) {
            // With top 100 and line height 11, the third line is placed at 122.
            for (int i = 0; i < t->lineCount(); ++i)
                placed.push_back({QPointF(t->rect.left(), t->rect.top() + i * t->lineHeight()), t->line(i)});
        } else if (const auto* b = std::get_if<BarcodeItem>(&item)) {
            if (!b->text.isEmpty())
                placed.push_back({QPointF(b->rect.left(), b->rect.bottom()), b->text});
        }
    }
    // Stable, so texts at the same position keep their order in items.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        if (qAbs(a.at.y() - b.at.y()) > 0.01)
            return a.at.y() < b.at.y();
        return a.at.x() < b.at.x();
    });
    QStringList out;
    for (const Placed& p : placed)
        out << p.text;
    return out;
}

std::vector<const TextItem*> Page::textItems(const QString& object) const
{
    // The pointers lead into items and dangle once that vector reallocates.
    std::vector<const TextItem*> out;
    for (const PageItem& item : items)
        if (const auto* t = std::get_if<TextItem>(&item); t && t->object() == object)
            out.push_back(t);
    return out;
}

QStringList Document::texts() const
{
    QStringList out;
    for (const Page& p : pages)
        out << p.texts();
    return out;
}

QStringList Document::textsOf(const QString& object) const
{
    QStringList out;
    for (const Page& p : pages)
        for (const TextItem* t : p.textItems(object))
            out << t->lines().join(u'\n');
    return out;
}

std::vector<const BarcodeItem*> Document::barcodes() const
{
    std::vector<const BarcodeItem*> out;
    for (const Page& p : pages)
        for (const PageItem& item : p.items)
            if (const auto* b = std::get_if<BarcodeItem>(&item))
                out.push_back(b);
    return out;
}

} // namespace report
