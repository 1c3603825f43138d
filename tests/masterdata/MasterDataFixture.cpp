/*
 * Prepares the lookup rows and the sales rep that each master-data test starts from, after the
 * base class has set up the database, and supplies short helpers that insert a row or read one
 * value.
 */
#include "MasterDataFixture.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/RowWrites.h"
#include "shell/AppState.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace testing_support {

void MasterDataTest::SetUp()
{
    ProgramTest::SetUp();
    addRow(u"Term"_s, {{u"Name"_s, u"Net 30"_s}, {u"DueDays"_s, 30}});
    addRow(u"Zone"_s, {{u"Name"_s, u"EAST"_s}});
    addRow(u"CustomerType"_s, {{u"Name"_s, u"RETAIL"_s}});
    repId = addUser(conn(), u"Rita Rep"_s, {}, u"Sales Rep"_s);
}

void MasterDataTest::addRow(const QString& table, const Columns& values)
{
    db::insertRow(conn(), table, values);
}

QString MasterDataTest::text(const QString& sql, std::initializer_list<QVariant> values)
{
    return db::scalar(conn(), sql, values).toString();
}

int MasterDataTest::number(const QString& sql, std::initializer_list<QVariant> values)
{
    // NUMERIC columns come back from PostgreSQL as exact decimal text ("3.0000").
    return qRound(db::scalar(conn(), sql, values).toDouble());
}

void MasterDataTest::settle()
{
    // A null receiver means every object. Tests run no event loop that would carry out
    // deleteLater, so the deferred deletions are delivered here by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace testing_support
