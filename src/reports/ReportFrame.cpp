#include "reports/ReportFrame.h"

#include "platform/core/Folders.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/SqliteRows.h"
#include "platform/db/Transaction.h"
#include "platform/format/Dates.h"
#include "platform/format/NumberFormat.h"
#include "platform/report/PagePainter.h"
#include "platform/report/PagedReport.h"
#include "platform/report/ViewerControl.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExport.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PrintService.h"
#include "platform/ui/WaitCursor.h"
#include "reports/Layouts.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"
#include "shell/Permissions.h"
#include "shell/Viewer.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <optional>

using namespace Qt::StringLiterals;

namespace reports {

namespace {

using shell::AppState;

// Puts the connection's time-out back when the report has run.
class TimeoutGuard {
public:
    TimeoutGuard(db::Connection& c, int seconds) : m_connection(c), m_previous(c.commandTimeout()) { c.setCommandTimeout(seconds); }
    ~TimeoutGuard() { m_connection.setCommandTimeout(m_previous); }

private:
    db::Connection& m_connection;
    int m_previous;
};

constexpr int LongTimeoutSeconds = 600;

// The innermost watch of the report procedures running now (the user-interface thread's).
thread_local RunWatch* watching = nullptr;

} // namespace

RunWatch::RunWatch() : m_outer(watching) { watching = this; }
RunWatch::~RunWatch() { watching = m_outer; }

ReportFrame::ReportFrame(const QString& procedureName) : m_procedure(reports::procedure(procedureName)) {}

bool ReportFrame::run(const std::function<void(ReportFrame&)>& steps)
{
    const bool shown = runSteps(steps);
    if (!shown && watching)
        watching->m_failed = true;
    return shown;
}

bool ReportFrame::runSteps(const std::function<void(ReportFrame&)>& steps)
{
    if (m_procedure.has(OwnPermission) && !shell::requirePermission(m_procedure.permission, shell::Refusal::Report))
        return false;
    // A report is long work: its progress shows at once, step by step.
    std::optional<ui::WaitCursor> hourglass;
    if (!m_procedure.has(NoHourglass))
        hourglass.emplace(QStringLiteral("Preparing the report"), ui::WaitCursor::AtOnce);
    m_wait = hourglass ? &*hourglass : nullptr;
    std::optional<TimeoutGuard> timeout;
    if (m_procedure.has(LongTimeout))
        timeout.emplace(AppState.db(), LongTimeoutSeconds);
    try {
        steps(*this);
        m_wait = nullptr;
        // A document that did not print has said why.
        return !m_notPrinted;
    } catch (const db::Error& e) {
        m_wait = nullptr;
        hourglass.reset();
        ui::showDatabaseError(e);
    } catch (const report::Error& e) {
        m_wait = nullptr;
        hourglass.reset();
        ui::Messages::exclamation(e.message(), QStringLiteral("Report Error"));
    } catch (const format::RangeError& e) {
        // A sum of the report's figures beyond what money holds.
        m_wait = nullptr;
        hourglass.reset();
        ui::showRangeError(format::RangeError(
            e.hasText() ? e.text() : QStringLiteral("A total of this report is too large to show.")));
    }
    return false;
}

void ReportFrame::step(const QString& what) const
{
    if (m_wait)
        m_wait->step(what);
}

void ReportFrame::finished(int pages, const QString& how) const
{
    if (m_wait)
        m_wait->finished(QStringLiteral("Report %1: %2").arg(how, format::counted(pages, u"page", u"pages")));
}

void ReportFrame::clampStart(QString& startDate) const
{
    const QString access = format::shortDate(AppState.CurrentUserAccessDate);
    if (format::CompareDates(startDate, access) == -1)
        startDate = access;
}

void ReportFrame::clampStart(QDate& startDate) const
{
    if (format::CompareDates(startDate, AppState.CurrentUserAccessDate) == -1)
        startDate = AppState.CurrentUserAccessDate;
}

namespace {

db::Query executed(const QString& sql, const QVariantList& values, ReportSort sort = ReportSort::InMemory)
{
    db::Connection& c = AppState.db();
    db::Query q(c, sql, db::Query::Rows::AllAtOnce);
    for (const QVariant& v : values)
        q.bind(v);
    const QStringList settings = reportReadSettings(c.dialect(), sort);
    if (settings.isEmpty()) {
        q.exec();
        return q;
    }
    // A local setting lasts to the end of its transaction: the read has one
    // of its own (or is part of its caller's), and the session's values are
    // back before anything else runs in it. Every row is read by exec().
    db::Transaction tx(c);
    for (const QString& setting : settings)
        c.execDirect(u"SET LOCAL "_s + setting);
    q.exec();
    for (const QString& setting : settings)
        c.execDirect(u"SET LOCAL %1 TO DEFAULT"_s.arg(setting.section(u' ', 0, 0)));
    tx.commit();
    return q;
}

} // namespace

QStringList reportReadSettings(const db::Dialect& d, ReportSort sort)
{
    // A report reads a period's documents through the dates' and keys'
    // indexes when the planner counts a page read at random as about what
    // it costs when the business's tables are in memory (its default, four
    // sequential reads, makes a month's sales read every shipment line
    // ever made); and it sorts its rows in memory instead of on disk.
    if (!d.isPostgres())
        return {};
    if (sort == ReportSort::InRuns)
        return {u"random_page_cost = 1.1"_s};
    return {u"random_page_cost = 1.1"_s, u"work_mem = '64MB'"_s};
}

report::DataTable ReportFrame::query(const QString& sql, const QVariantList& values) const
{
    step(QStringLiteral("Reading the rows"));
    db::Query q = executed(sql, values);
    return report::DataTable::fromQuery(q);
}

std::unique_ptr<report::Report> ReportFrame::layout(const report::DataTable& data, const QString& layoutName) const
{
    auto r = loadReport(layoutName.isEmpty() ? m_procedure.layouts.value(0) : layoutName);
    r->setData(data);
    fillCompanyHeader(*r);
    return r;
}

std::unique_ptr<report::Report> ReportFrame::open(const QString& sql, const QVariantList& values, const QString& layoutName,
                                                  ReportSort sort) const
{
    // Each row is bound as it is read, so a long report never holds its raw rows as well.
    auto r = loadReport(layoutName.isEmpty() ? m_procedure.layouts.value(0) : layoutName);
    step(QStringLiteral("Reading the rows"));
    db::Connection& c = AppState.db();
    if (db::SqliteRows::available(c)) {
        // Qt's driver makes a variant of every value and UTF-16 of every
        // text, most of a long report's reading; SQLite's own rows are
        // read as it holds them.
        db::SqliteRows rows(c, db::BoundStatement{sql, values});
        r->bind(rows);
    } else {
        db::Query q = executed(sql, values, sort);
        r->bind(q);
    }
    fillCompanyHeader(*r);
    return r;
}

bool ReportFrame::output(std::unique_ptr<report::Report> report, bool preview, int copies) const
{
    if (m_procedure.has(HideCosts) && !shell::HasPermission(perm::ItemEntry))
        report->suppressTag(QStringLiteral("cost"));
    step(QStringLiteral("Laying out the pages"));
    // A report shown goes where a report dialog's Print or Export sends it.
    const report::ReportRoute::To to = preview ? report::ReportRoute::current() : report::ReportRoute::To::Printer;
    if (to == report::ReportRoute::To::Viewer) {
        const shell::Viewer* viewer = shell::Viewer::showReport(std::shared_ptr<report::Report>(std::move(report)));
        finished(viewer->CRViewer->pageCount(), QStringLiteral("shown"));
        return true;
    }
    const std::shared_ptr<const report::Report> shared(std::move(report));
    const auto pages = std::make_shared<const report::PagedReport>(shared);
    if (to == report::ReportRoute::To::File) {
        report::ReportRoute::keep(shared, pages);
        return true;
    }
    if (preview)
        copies = 1;
    step(QStringLiteral("Printing"));
    const bool printed = ui::PrintService::print(report::printDocument(pages), copies);
    if (printed)
        finished(pages->pageCount(), QStringLiteral("printed"));
    m_notPrinted = m_notPrinted || !printed;
    return printed;
}

namespace {

// "City, ST  Zip": the comma stands between a city and a state, the two
// blanks before a zip that follows something; no mark beside nothing.
QString cityLine(const QString& city, const QString& state, const QString& zip)
{
    QString line = city.trimmed();
    if (const QString st = state.trimmed(); !st.isEmpty())
        line += (line.isEmpty() ? QString() : QStringLiteral(", ")) + st;
    if (const QString z = zip.trimmed(); !z.isEmpty())
        line += (line.isEmpty() ? QString() : QStringLiteral("  ")) + z;
    return line;
}

} // namespace

void fillCompanyHeader(report::Report& report)
{
    const int lines = report::companyHeaderLines(report.layout().header);
    // The mark stands between a phone and a fax number, not beside nothing.
    QStringList numbers{AppState.CompanyPhone.trimmed(), AppState.CompanyFax.trimmed()};
    numbers.removeAll(QString());
    const QStringList texts{AppState.CompanyName, AppState.CompanyAddress1,
                            cityLine(AppState.CompanyCity, AppState.CompanyState, AppState.CompanyZip),
                            numbers.join(QStringLiteral("  *  "))};
    for (int i = 0; i < lines; ++i)
        report.setText(report::companyHeaderObjects().at(i), texts.at(i));
}

QString fieldDefFolder()
{
    return QDir(core::userCacheFolder()).filePath(QStringLiteral("ttx"));
}

QString placeholders(qsizetype count)
{
    if (count == 0)
        return QStringLiteral("NULL");
    QStringList marks(count, QStringLiteral("?"));
    return marks.join(QStringLiteral(", "));
}

QVariantList boundList(const QList<int>& values)
{
    QVariantList out;
    for (int v : values)
        out << v;
    return out;
}

QVariantList boundList(const QStringList& names)
{
    QVariantList out;
    for (const QString& n : names)
        out << db::nameKey(n);
    return out;
}

QString quotedList(const QStringList& names)
{
    QStringList quoted;
    for (const QString& n : names)
        quoted << u'\'' + n + u'\'';
    return quoted.join(u',');
}

namespace {

QString fieldType(report::FieldType type)
{
    switch (type) {
    case report::FieldType::Integer:
    case report::FieldType::Number:
    case report::FieldType::Money:
        return QStringLiteral("Number");
    case report::FieldType::Date:
    case report::FieldType::DateTime:
        return QStringLiteral("Date");
    case report::FieldType::Bool:
        return QStringLiteral("Boolean");
    case report::FieldType::Bytes:
        return QStringLiteral("Blob");
    case report::FieldType::String:
        break;
    }
    return QStringLiteral("String");
}

} // namespace

void writeFieldDefFile(const report::Report& report, const QString& fileName)
{
    // Nothing reads the file back: it only tells a layout designer the fields.
    core::makePrivateFolder(fieldDefFolder());
    QSaveFile file(fieldDefFolder() + u'/' + fileName.trimmed());
    if (!file.open(QIODevice::WriteOnly))
        return;
    QString text;
    for (const report::FieldDef& f : report.layout().fields)
        text += f.name + u'\t' + fieldType(f.type) + QStringLiteral("\r\n");
    file.write(text.toUtf8());
    file.commit();
}

} // namespace reports
