/*
 * Prepares the database, the menu commands and a label file for each roll test, and turns what the
 * program wrote back into plain strings to compare. SetUp stores the item IDs and the label path
 * that the helpers use later, so they are of use only after it. The label helpers read the file
 * afresh at each call, and the stock, movement and roll helpers query the database through the
 * test's connection.
 */
#include "RollsFixture.h"

#include "app/Wiring.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"
#include "shell/MenuCommands.h"
#include "shell/PermissionNames.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace testing_support {

void RollsTest::SetUp()
{
    DocumentTest::SetUp();
    shell::withdrawMenuCommands();
    app::wireProgram();
    db::Connection& c = conn();
    for (const char* category : {"LINEN", "TWILL"})
        db::exec(c, u"INSERT INTO Category (Name) VALUES (?)"_s, {QString::fromLatin1(category)});
    // Only "OTHER" is looked up first, so a database that already has it does not get it twice.
    if (!db::exists(c, u"SELECT 1 FROM Category WHERE Name = 'OTHER'"_s))
        db::exec(c, u"INSERT INTO Category (Name) VALUES ('OTHER')"_s);
    addLocation(c, u"Annex"_s);
    apple = addItem(c, u"Apple Linen"_s,
                    {{u"Category"_s, u"LINEN"_s}, {u"YardsPerRoll"_s, 40}, {u"Description"_s, u"Apple green linen"_s}});
    twill = addItem(c, u"Blue Twill"_s, {{u"Category"_s, u"TWILL"_s}, {u"YardsPerRoll"_s, 60}});
    labelFile = labelDir.filePath(u"labels.zpl"_s);
    // The "file:" prefix makes the label printer a file, the same one labels() reads.
    shell::AppState.LabelPrinterName = u"file:"_s + labelFile;
    signIn(clerkPermissions());
}

void RollsTest::TearDown()
{
    discardHeldWork();
    ui::Workspace::closeAll();
    // Qt holds deferred deletes back until control returns to an event loop, so they are delivered
    // here, before the base class tears down.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shell::withdrawMenuCommands();
    DocumentTest::TearDown();
}

QStringList RollsTest::clerkPermissions()
{
    return {QString::fromLatin1(perm::ItemNavigator), QString::fromLatin1(perm::InventoryRollSplit),
            QString::fromLatin1(perm::InventoryAdjustment)};
}

QStringList RollsTest::labels() const
{
    QFile f(labelFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString all = QString::fromLatin1(f.readAll());
    QStringList out;
    // Splitting at ^XZ removes it, so it is put back on each piece. A file that cannot be opened,
    // as before the first label, gives an empty list.
    for (const QString& label : all.split(u"^XZ"_s, Qt::SkipEmptyParts))
        out << label + u"^XZ"_s;
    return out;
}

QStringList RollsTest::labelledSerials() const
{
    // The space after "SN" picks the readable serial and not the bar code's data: "^FDSN
    // 00001234^FS" matches, "^FDSN00001234^FS" does not.
    static const QRegularExpression serial(u"\\^FDSN (\\d+)\\^FS"_s);
    QStringList out;
    for (const QString& label : labels()) {
        const QRegularExpressionMatch m = serial.match(label);
        // Only the large layout has this outer box. A small label of roll 1234 gives "00001234
        // small", and a label without a readable serial gives "?".
        const bool large = label.contains(u"^FO000,010^GB790,590"_s);
        out << (m.hasMatch() ? m.captured(1) : u"?"_s) + (large ? QString() : u" small"_s);
    }
    return out;
}

void RollsTest::dragSelect(grid::Grid* g, int from, int to)
{
    QTableView* view = g->view();
    QApplication::processEvents();
    // Grid rows count the fixed rows and model rows do not: with one fixed row, grid row 1 is
    // model row 0. visualRect() is in viewport coordinates, so the clicks go to the viewport.
    auto point = [&](int row) { return view->visualRect(view->model()->index(row - g->fixedRows(), 0)).center(); };
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point(from));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, point(to));
}

int RollsTest::scalarInt(const QString& sql, std::initializer_list<QVariant> values)
{
    return db::scalar(conn(), sql, values).toInt();
}

QString RollsTest::stock(int item, const QString& location)
{
    db::Query q(conn(), u"SELECT Quantity FROM ItemLocation WHERE Item = ? AND Location = ?"_s);
    q.exec({item, location});
    if (!q.next())
        return {};
    return q.money(u"Quantity"_s).toString();
}

QStringList RollsTest::movements()
{
    db::Query q(conn(), u"SELECT Location, AdjQty, Notes, AdjBy FROM Adjustments ORDER BY ID"_s);
    q.exec();
    QStringList out;
    while (q.next())
        out << u"%1 %2 %3 %4"_s.arg(q.text(u"Location"_s), q.money(u"AdjQty"_s).toString(), q.text(u"Notes"_s),
                                     q.text(u"AdjBy"_s));
    return out;
}

QString RollsTest::rollColumns(qint64 id, const QString& columns)
{
    // Column names cannot be bound as parameters, so they are put into the text; the ID is bound.
    db::Query q(conn(), u"SELECT %1 FROM RollSN WHERE ID = ?"_s.arg(columns));
    q.exec({id});
    if (!q.next())
        return u"no roll"_s;
    QStringList out;
    for (int i = 0; i < q.record().count(); ++i) {
        const QVariant v = q.value(i);
        if (v.isNull())
            out << u"NULL"_s;
        else if (v.metaType().id() == QMetaType::QDateTime)
            out << v.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
        else if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::QString)
            out << (Money::parse(v.toString()) ? Money::parse(v.toString())->toString() : v.toString());
        else
            out << v.toString();
    }
    return out.join(u'|');
}

rolls::RollEntry RollsTest::appleRoll(const QString& location, const QString& yards) const
{
    rolls::RollEntry e;
    e.ItemID = apple;
    e.ItemName = QStringLiteral("Apple Linen");
    e.CategoryName = QStringLiteral("LINEN");
    e.Location = location;
    e.Yards = yards;
    e.Received = true;
    e.multipleRolls = QStringLiteral("1");
    return e;
}

} // namespace testing_support
