#pragma once

#include "Fixtures.h"
#include "InjectedFailures.h"
#include "ProgramTest.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>

namespace testing_support {

// The program database with the lookup rows a customer needs (terms
// "Net 30", zone "EAST", customer type "RETAIL", sales rep "Rita Rep"), and
// a way to sign a user in without the login window.
class MasterDataTest : public ProgramTest {
protected:
    void SetUp() override;

    // One row of any table (column names as declared).
    void addRow(const QString& table, const Columns& values);
    // The first column of the first row ("" / 0 when there is none).
    QString text(const QString& sql, std::initializer_list<QVariant> values = {});
    int number(const QString& sql, std::initializer_list<QVariant> values = {});
    // Runs the deletions closed windows have queued.
    static void settle();

    int repId = 0;
};

} // namespace testing_support
