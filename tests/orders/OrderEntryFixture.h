#pragma once

#include "DocumentTest.h"
#include "Fixtures.h"
#include "ProgramTest.h"
#include "TestWorkspace.h"
#include "orders/frmOrderEntry.h"
#include "platform/format/Money.h"

#include <QStringList>
#include <memory>

namespace testing_support {

// The program database with a location "MAIN", two priced items and two
// customers (ACME retains its prices, Plain Buyer does not), a user holding
// "Order Entry", "Item Entry" and "Customer Entry" signed in, and a
// workspace for the order window. The clock stands at 15 March 2026.
//
//   item          warehouse  FOB   landed  factory  weight  part   category     yards/roll
//   Velvet Blue   8.5        7.25  5.1     4.2      0.75    VB-1   UPHOLSTERY   40
//   Linen Grey    4          3     2.5     2        0.5     LG-7   DRAPERY      60
class OrderEntryTest : public DocumentTest<ProgramTest> {
protected:
    void SetUp() override;
    void TearDown() override;

    // ProgramTest::signIn of a new user holding `permissions` (perm:: names),
    // with these defaults as a login would load them.
    void signIn(const QStringList& permissions, const QString& defaultLocation = {},
                const QString& defaultSalesType = {});

    // The order window in a fresh workspace.
    orders::frmOrderEntry* open();
    // The window with the customer and sales type chosen (and the customer's
    // retained prices in force when it retains them), at location MAIN.
    orders::frmOrderEntry* openOrder(const QString& customer = QStringLiteral("Plain Buyer"),
                                     const QString& salesType = QStringLiteral("Regular"));

    // A new order the save's checks let through: Plain Buyer, "Regular",
    // freight terms "Prepay", MAIN, one line of 4 yards of Velvet Blue.
    orders::frmOrderEntry* readyOrder();

    // Picks the item, types the quantity (and the price, when given) and presses "Insert".
    static void enterLine(orders::frmOrderEntry* f, const QString& item, const QString& qty,
                          const QString& price = {});

    // A new order of Plain Buyer ("Regular", freight terms "Prepay") at the
    // location with the lines (item name, quantity), saved through the
    // window, which closes; its ID.
    int saveNewOrder(const QList<QPair<QString, QString>>& lines, const QString& location = QStringLiteral("MAIN"));
    // The window, opened afresh, showing the stored order.
    orders::frmOrderEntry* openStored(int orderId);

    static Money money(const char* text) { return *Money::parse(QString::fromLatin1(text)); }
    QVariant scalar(const QString& sql, std::initializer_list<QVariant> values = {});
    // A column of the stored order.
    QVariant orderColumn(int orderId, const QString& column);
    // The first column of every row of each query in turn, as text: what a
    // test compares before and after a write that must leave tables as they were.
    QStringList rowsOf(std::initializer_list<QString> queries);

    std::unique_ptr<TestWorkspace> workspace;
    int velvet = 0;
    int linen = 0;
};

} // namespace testing_support
