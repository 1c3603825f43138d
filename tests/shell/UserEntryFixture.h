#pragma once

#include "ShellFixture.h"
#include "platform/ui/ListBox.h"
#include "shell/frmUserEntry.h"

#include <QStringList>

namespace testing_support {

// The user editor opened by an administrator, with helpers to read its lists
// and the rows a save leaves.
class UserEntryTest : public ShellTest {
protected:
    void SetUp() override;

    shell::frmUserEntry* open();
    // Opens the editor (if need be), types the name and leaves the box.
    shell::frmUserEntry* load(const QString& name);
    // Chooses the type and state a save requires.
    static void fillRequired(shell::frmUserEntry* f, const QString& type = QStringLiteral("User"));

    static QStringList texts(const ui::ListBox* list);
    // The user's grants by permission name, in name order.
    QStringList grantsOf(int userId);
    QStringList webCustomersOf(int userId);
    QVariant column(int userId, const QString& column);
    std::optional<int> userIdOf(const QString& name);

    int admin = 0;
};

} // namespace testing_support
