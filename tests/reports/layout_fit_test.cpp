// Every stored layout laid out with its widest values: texts at the length
// their boxes take, amounts and quantities at the figures' limits (totals up
// to 999,999,999.99), of either sign, and texts holding a line break. No two
// text boxes of a page overlap, no text has more lines than its box holds,
// no stored figure or total is cut to fit its box (it is set smaller at
// most), and no heading or label is cut or broken inside a word.
#include "BothPdfWriters.h"
#include "platform/report/PagedReport.h"
#include "platform/report/Report.h"
#include "platform/report/TextMetrics.h"
#include "reports/Layouts.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The longest text a window lets a user type into most boxes.
constexpr int TypedLength = 50;

// The passes each layout is laid out in.
enum class Pass { Positive, Negative, LineBreaks };

QString passName(Pass pass)
{
    switch (pass) {
    case Pass::Positive: return u"positive, page"_s;
    case Pass::Negative: return u"negative, page"_s;
    case Pass::LineBreaks: return u"line breaks, page"_s;
    }
    return {};
}

// The widest value of a field within the figures' limits: an amount at the
// largest a report total reaches (a credit one digit less, its parentheses
// taking the room), a price or cost of a yard at its limit, yards at the
// most one line takes, rolls, percents, line numbers and IDs at theirs; a
// text at its length, or in two lines as an address typed with a line break
// holds it.
QVariant widest(const report::FieldDef& f, Pass pass)
{
    const bool negative = pass == Pass::Negative;
    const int sign = negative ? -1 : 1;
    auto named = [&](std::initializer_list<const char*> parts) {
        for (const char* part : parts)
            if (f.name.contains(QLatin1String(part), Qt::CaseInsensitive))
                return true;
        return false;
    };
    switch (f.type) {
    case report::FieldType::String:
        if (pass == Pass::LineBreaks)
            return QString(TypedLength / 2, u'W') + u'\n' + QString(TypedLength / 2, u'W');
        return QString(TypedLength, u'W');
    case report::FieldType::Integer:
        return named({"ItemNumber", "LineItem", "Row", "Count"}) ? 9999 : 9999999;
    case report::FieldType::Number:
        if (named({"Discount", "Tax", "Percent"}))
            return 100 * sign;
        if (named({"Rolls", "Skids"}))
            return 9999 * sign;
        if (named({"PerRoll"}))
            return 10000 * sign;
        if (named({"Weight"}) && !named({"Ext", "Total", "Net", "Gross"}))
            return 1000 * sign;
        return 99999.99 * sign;
    case report::FieldType::Money:
        if (named({"Each", "PerYard"}) || (named({"Cost", "Price"}) && !named({"Ext", "Total"})))
            return u"%1"_s.arg(9999.99 * sign, 0, 'f', 2);
        return negative ? u"-99999999.99"_s : u"999999999.99"_s;
    case report::FieldType::Date:
    case report::FieldType::DateTime:
        return QDate(2026, 12, 28);
    case report::FieldType::Bool:
        return true;
    case report::FieldType::Bytes:
        return QVariant();
    }
    return QVariant();
}

report::DataTable widestRow(const report::Layout& layout, Pass pass, const std::vector<report::SubreportLink>& links = {},
                            const report::Layout* main = nullptr, const report::DataTable* mainRow = nullptr)
{
    report::DataTable t;
    QVariantList row;
    for (const report::FieldDef& f : layout.fields) {
        t.columns << f.columnName();
        row << widest(f, pass);
    }
    // A sub-report's linked fields take the main row's values, so its rows print.
    for (const report::SubreportLink& l : links) {
        const int sub = layout.fieldIndex(l.subField), from = main ? main->fieldIndex(l.mainField) : -1;
        if (sub >= 0 && from >= 0)
            row[sub] = mainRow->rows.front().value(from);
    }
    t.rows = {row};
    return t;
}

// A figure as a page shows it: an amount, a quantity, a number or a date.
bool isFigure(const QString& text)
{
    static const QRegularExpression figure(u"^[(\\-$]*[0-9][0-9,./:$ %]*\\)?$"_s);
    return figure.match(text).hasMatch();
}

// The objects that show a stored value or a total of one: figures made by a
// formula from several values at their limits (rolls x yards x weight) may
// pass any limit, and are not held to one.
QSet<QString> storedFigures(const report::Layout& layout)
{
    static const QRegularExpression stored(u"^(\\{[A-Za-z0-9_]+\\}|(Sum|Count)\\(\\{[A-Za-z0-9_]+\\}(, *\"[A-Za-z0-9_]+\")?\\))$"_s);
    QSet<QString> names;
    for (const report::SectionDef& s : layout.sections)
        for (const report::ObjectDef& o : s.objects)
            if (o.type == report::ObjectType::Field && stored.match(o.value.trimmed()).hasMatch())
                names.insert(o.name);
    return names;
}

// The headings and labels: text objects that show the layout's own words.
QMap<QString, QString> labelsOf(const report::Layout& layout)
{
    QMap<QString, QString> labels;
    for (const report::SectionDef& s : layout.sections)
        for (const report::ObjectDef& o : s.objects)
            if (o.type == report::ObjectType::Text && !o.text.trimmed().isEmpty())
                labels.insert(o.name, o.text);
    return labels;
}

QStringList wordsOf(const QString& text) { return text.split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts); }

QStringList faultsOf(const report::Document& doc, const QSet<QString>& figures, const QMap<QString, QString>& labels,
                     const QString& pass)
{
    QStringList faults;
    for (std::size_t p = 0; p < doc.pages.size(); ++p) {
        std::vector<const report::TextItem*> texts;
        for (const report::PageItem& item : doc.pages[p].items)
            if (const auto* t = std::get_if<report::TextItem>(&item))
                texts.push_back(t);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const report::TextItem& a = *texts[i];
            const bool label = labels.contains(a.object());
            for (int l = 0; l < a.lineCount(); ++l) {
                const QString line = a.line(l);
                if (((figures.contains(a.object()) && isFigure(line)) || label) && report::TextMetrics::fit(a.font(), line, a.rect.width()).cut)
                    faults << u"%1 %2: %3 is cut (\"%4\" in %5 points)"_s.arg(pass).arg(p + 1).arg(a.object(), line).arg(a.rect.width());
            }
            if (label && wordsOf(a.lines().join(u' ')) != wordsOf(labels.value(a.object())))
                faults << u"%1 %2: %3 is broken inside a word (\"%4\")"_s.arg(pass).arg(p + 1).arg(a.object(), a.lines().join(u" / "_s));
            // A box holds the lines its height has room for: one at least.
            const int room = std::max(1, int((a.rect.height() + 0.01) / a.lineHeight()));
            if (a.lineCount() > room)
                faults << u"%1 %2: %3 has %4 lines in a box of %5"_s.arg(pass).arg(p + 1).arg(a.object()).arg(a.lineCount()).arg(room);
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                const report::TextItem& b = *texts[j];
                const QRectF both = a.rect.intersected(b.rect);
                // Boxes that only touch are side by side.
                if (both.width() > 0.5 && both.height() > 0.5)
                    faults << u"%1 %2: %3 overlaps %4"_s.arg(pass).arg(p + 1).arg(a.object(), b.object());
            }
        }
    }
    return faults;
}

// The layout laid out with its widest values of a pass, the company header
// at its widest too; `labels` receives its headings and labels.
std::shared_ptr<report::Report> widestReport(const QString& name, Pass pass, QMap<QString, QString>* labels = nullptr)
{
    std::shared_ptr<report::Report> r = reports::loadReport(name);
    if (labels)
        *labels = labelsOf(r->layout());
    const report::DataTable row = widestRow(r->layout(), pass);
    r->setData(row);
    for (const QString& header : report::companyHeaderObjects())
        if (!r->layout().findObjects(header).empty())
            r->setText(header, QString(TypedLength, u'W'));
    for (const report::SubreportDef& s : r->layout().subreports) {
        r->subreport(s.name).setData(widestRow(*s.layout, pass, s.links, &r->layout(), &row));
        if (labels)
            labels->insert(labelsOf(*s.layout));
    }
    return r;
}

QStringList everyLayout()
{
    reports::registerLayouts();
    return QDir(u":/layouts"_s).entryList({u"*.json"_s}, QDir::Files, QDir::Name).replaceInStrings(u".json"_s, QString());
}

TEST(LayoutFit, WidestValuesOverlapNothingAndNoFigureIsCut)
{
    const QStringList layouts = everyLayout();
    ASSERT_GT(layouts.size(), 60);
    for (const QString& name : layouts) {
        SCOPED_TRACE(name.toStdString());
        QStringList faults;
        for (const Pass pass : {Pass::Positive, Pass::Negative, Pass::LineBreaks}) {
            QMap<QString, QString> labels;
            const auto r = widestReport(name, pass, &labels);
            faults += faultsOf(r->render(), storedFigures(r->layout()), labels, passName(pass));
        }
        faults.removeDuplicates();
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u"\n"_s).toStdString();
    }
}

// Written to PDF by our own writer and through the painter (as a printer
// gets it), every layout shows the same text: texts too wide for their
// boxes, which the widest values make of most, are set smaller or cut alike.
TEST(LayoutFit, EveryLayoutShowsTheSameTextThroughBothWriters)
{
    for (const QString& name : everyLayout()) {
        SCOPED_TRACE(name.toStdString());
        const auto paged = std::make_shared<const report::PagedReport>(widestReport(name, Pass::Positive));
        const QStringList differences = testing_support::pdfWritersDiffer(paged);
        EXPECT_TRUE(differences.isEmpty()) << differences.join(u'\n').toStdString();
    }
}

} // namespace
