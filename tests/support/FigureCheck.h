#pragma once

#include "platform/format/Money.h"

#include <QHash>
#include <QString>
#include <gtest/gtest.h>
#include <vector>

namespace db {
class Connection;
}

namespace testing_support {

// One stored figure beside the figure "Rebuild Inventory Numbers" computes
// for it from the documents.
struct Figure {
    QString row;     // the row and column, in words: "ItemLocation.SpokenFor of item 7 at \"Main\""
    Money stored;
    Money computed;
    Money difference() const { return stored - computed; }
};

// Every figure the rebuild computes, computed here in the program's own
// arithmetic from the documents, independently of the rebuild's SQL, and
// without writing anything: shipment line yards, shipped per order line,
// received per purchase order line, and on hand, committed and on order of
// every ItemLocation row. Figures are listed in the rebuild's order (the
// shipment lines first), rows in key order.
std::vector<Figure> computeFigures(db::Connection& c);

// The figures whose stored value differs from the computed one.
std::vector<Figure> differingFigures(db::Connection& c);

// Holds the stored figures to the rebuild across an operation. A fixture
// need not be consistent: the check records how every stored figure differs
// from what the rebuild computes when it is made (or re-based), and after
// the operation each difference must be the same. A row that the operation
// removed (a deleted location's stock rows, a shipment line rewritten away)
// is no fault; a row it added must agree with the rebuild.
//
//   FigureCheck figures(conn());
//   ... the operation ...
//   EXPECT_TRUE(figures.unchanged());
class FigureCheck {
public:
    explicit FigureCheck(db::Connection& c);
    // Records the differences anew: after a test arranged rows of its own.
    void rebase();
    // Success, or a failure naming the first row whose difference changed
    // with its stored and computed figures now and before.
    ::testing::AssertionResult unchanged() const;

private:
    db::Connection& m_c;
    QHash<QString, Money> m_before; // row -> stored less computed
};

} // namespace testing_support
