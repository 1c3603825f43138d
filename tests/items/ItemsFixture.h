#pragma once

#include "Fixtures.h"
#include "ProgramTest.h"
#include "platform/db/Query.h"
#include "shell/AppState.h"

#include <QStringList>
#include <QTemporaryDir>

namespace testing_support {

// The program database with a user signed in (no window): "clerk", who
// holds the permissions a test gives.
class ItemsTest : public ProgramTest {
protected:
    void SetUp() override;

    // A text column of one row, read by ID.
    QString itemText(int id, const QString& column);
    int count(const QString& sql, std::initializer_list<QVariant> values = {});
};

} // namespace testing_support
