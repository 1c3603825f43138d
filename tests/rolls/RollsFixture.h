#pragma once

#include "DocumentTest.h"
#include "Fixtures.h"
#include "ProgramTest.h"
#include "TestWorkspace.h"
#include "rolls/rules/RollSave.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <initializer_list>

namespace grid {
class Grid;
}

namespace testing_support {

// The program as wired, a stock clerk signed in ("Item Navigator",
// "Inventory Roll Split", "Inventory Adjustment"), the fixed clock, labels
// going to a file the test reads back, and the master data of the examples:
// the items "Apple Linen" (category "LINEN", 40 yards a roll, description
// "Apple green linen") and "Blue Twill" (category "TWILL", 60 yards a roll),
// the categories "LINEN", "TWILL" and "OTHER", and the location "Annex"
// beside the seeded "VQP - MS".
class RollsTest : public DocumentTest<ProgramTest> {
protected:
    void SetUp() override;
    void TearDown() override;

    static QStringList clerkPermissions();

    // The labels sent so far, one ZPL text each, in order.
    QStringList labels() const;
    // The serials the labels sent so far carry (the digits after "SN "), and
    // whether each is the large label.
    QStringList labelledSerials() const;

    // Selects the grid's data rows `from` to `to` as the mouse does: a click
    // on `from`, a shift-click on `to`.
    static void dragSelect(grid::Grid* g, int from, int to);

    int scalarInt(const QString& sql, std::initializer_list<QVariant> values = {});
    // A received roll of "Apple Linen" (category "LINEN") as the roll
    // navigator's boxes hold it for one save.
    rolls::RollEntry appleRoll(const QString& location, const QString& yards) const;
    // The on hand at the location: "10.5", "" without a stock row.
    QString stock(int item, const QString& location);
    // The movements logged so far, in order: "Annex 50 Roll Edit:7 clerk".
    QStringList movements();
    // A roll's columns, "|"-joined in the order asked for (NULL as "NULL").
    QString rollColumns(qint64 id, const QString& columns);

    QTemporaryDir labelDir;
    QString labelFile;
    int apple = 0;
    int twill = 0;
    TestWorkspace workspace{QSize(1500, 1000)};
};

} // namespace testing_support
