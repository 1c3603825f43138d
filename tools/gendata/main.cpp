// selvage-gendata: fills a database with a generated business for tests,
// benchmarks and demonstrations.
//
//   selvage-gendata [options] TARGET
//     TARGET               a connection text ("Driver=PostgreSQL;Server=…;Database=…;UID=…;")
//                          or the path of a SQLite file
//     --scale F            every count times F (0.01 makes a small business)
//     --customers N, --items N, --locations N, --orders N, --lines N,
//     --purchase-orders N, --rolls N, --adjustments N   set one count
//     --seed N             the random seed (default 1); the same seed gives the same rows
//     --today YYYY-MM-DD   the last day of trading (default 2026-03-15)
//     --reset              empty the program's tables first
//     --sign-in USER:PASSWORD  an administrator who can sign in

#include "app/AppSchema.h"
#include "gendata/Generator.h"
#include "gendata/Target.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Schema.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"selvage-gendata"_s);
    QTextStream err(stderr);

    QCommandLineParser p;
    p.setApplicationDescription(u"Fills a program database with a generated business."_s);
    p.addHelpOption();
    p.addPositionalArgument(u"target"_s, u"Connection text, or the path of a SQLite file."_s);
    const QCommandLineOption scale(u"scale"_s, u"Every count times F."_s, u"F"_s, u"1"_s);
    const QCommandLineOption seed(u"seed"_s, u"Random seed."_s, u"N"_s, u"1"_s);
    const QCommandLineOption today(u"today"_s, u"Last day of trading."_s, u"YYYY-MM-DD"_s, u"2026-03-15"_s);
    const QCommandLineOption reset(u"reset"_s, u"Empty the program's tables first."_s);
    const QCommandLineOption signIn(u"sign-in"_s, u"An administrator who can sign in."_s, u"USER:PASSWORD"_s);
    p.addOption(scale);
    p.addOption(seed);
    p.addOption(today);
    p.addOption(reset);
    p.addOption(signIn);
    struct Count {
        const char* name;
        int gendata::Scale::*field;
    };
    const Count counts[] = {{"customers", &gendata::Scale::customers},
                            {"items", &gendata::Scale::items},
                            {"locations", &gendata::Scale::locations},
                            {"orders", &gendata::Scale::orders},
                            {"lines", &gendata::Scale::orderLines},
                            {"purchase-orders", &gendata::Scale::purchaseOrders},
                            {"rolls", &gendata::Scale::rolls},
                            {"adjustments", &gendata::Scale::adjustments}};
    for (const Count& c : counts)
        p.addOption(QCommandLineOption(QString::fromLatin1(c.name), u"How many %1."_s.arg(QString::fromLatin1(c.name)), u"N"_s));
    p.process(app);
    if (p.positionalArguments().size() != 1)
        p.showHelp(2);

    gendata::Options o;
    o.scale = gendata::Scale().scaled(p.value(scale).toDouble());
    for (const Count& c : counts)
        if (p.isSet(QString::fromLatin1(c.name)))
            o.scale.*c.field = p.value(QString::fromLatin1(c.name)).toInt();
    o.seed = p.value(seed).toULongLong();
    o.today = QDate::fromString(p.value(today), Qt::ISODate);
    if (!o.today.isValid()) {
        err << "--today: not a date\n";
        return 2;
    }
    if (p.isSet(signIn)) {
        const QString given = p.value(signIn);
        const qsizetype colon = given.indexOf(u':');
        o.adminName = given.left(colon).trimmed();
        o.adminPassword = colon < 0 ? QString() : given.mid(colon + 1).trimmed();
        if (o.adminName.isEmpty() || o.adminPassword.isEmpty()) {
            err << "--sign-in: give USER:PASSWORD\n";
            return 2;
        }
    }
    o.log = [&err](const QString& line) { err << line << '\n'; err.flush(); };

    const QString target = p.positionalArguments().first();
    QString error;
    const auto parsed = db::targetSettings(target, &error);
    if (!parsed) {
        err << error << '\n';
        return 2;
    }
    const db::ConnectionSettings settings = *parsed;

    try {
        db::Connection c;
        c.open(settings);
        db::ensureSchema(c, app::schema(), app::SchemaVersion);
        if (p.isSet(reset))
            db::resetData(c, app::schema());
        const gendata::Summary s = gendata::generate(c, o);
        QTextStream(stdout) << s.text() << '\n';
    } catch (const db::Error& e) {
        err << e.message() << '\n';
        if (!e.statement().isEmpty())
            err << e.statement().left(400) << '\n';
        return 1;
    }
    return 0;
}
