// The Window menu lists the open windows by their titles: no two windows
// the menu opens share one, so the clerk can tell each from the others.
#include "ProgramScreen.h"
#include "platform/ui/Form.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

class WindowTitles : public ProgramScreen {};

TEST_F(WindowTitles, NoTwoWindowsTheMenuOpensShareATitle)
{
    QMap<QString, QString> windowOf; // title → the window that has it
    const int visited = forEachMenuWindow([&](ui::Form& form) {
        const QString title = form.windowTitle();
        EXPECT_FALSE(title.isEmpty());
        const QString other = windowOf.value(title);
        EXPECT_TRUE(other.isEmpty() || other == form.objectName())
            << form.objectName().toStdString() << " and " << other.toStdString() << " are both \""
            << title.toStdString() << "\"";
        windowOf.insert(title, form.objectName());
    });
    EXPECT_GE(visited, 40);
    EXPECT_EQ(windowOf.value(u"Inventory Adjustment"_s), u"frmInventoryAdjustment"_s);
    EXPECT_EQ(windowOf.value(u"Inventory Adjustment by Roll"_s), u"frmInventoryAdjustmentNew"_s);
}

} // namespace
