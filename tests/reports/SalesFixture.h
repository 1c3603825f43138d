#pragma once

#include "items/HandOffs.h"
#include "platform/db/Query.h"
#include "shell/MenuCommands.h"

#include "Amounts.h"
#include "Fixtures.h"
#include "ProgramTest.h"
#include "ReportCases.h"
#include "TestWorkspace.h"

#include <QDate>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <vector>

// The small business the sales analyses run on.
namespace testing_support {

inline const QDate Jan1(2026, 1, 1), Jan31(2026, 1, 31), Feb1(2026, 2, 1), Feb28(2026, 2, 28), Dec1(2025, 12, 1);

// Three customers (two types, two reps and none), two locations, invoices in
// January and February 2026 and one in December, payments inside and
// outside those months, a return, a void order, an order line shipped on two
// invoiced shipments, and open orders before and after the new year.
class SalesFixture : public ProgramTest {
protected:
    void SetUp() override;

    void TearDown() override
    {
        items::itemInquiryReports.withdraw();
        shell::withdrawMenuCommands();
        ProgramTest::TearDown();
    }

    int order(const QString& customer, const QList<OrderLine>& lines, const QDate& day, const Columns& more)
    {
        return addOrder(conn(), customer, lines, Columns{{"OrderDate", day}} + more);
    }
    void shipped(int orderId, int line, double yards)
    {
        db::exec(conn(), QStringLiteral("UPDATE OrderItems SET Shipped = ? WHERE OrderID = ? AND ItemNumber = ?"), {yards, orderId, line});
    }
    int invoice(int shipment, const QDate& day, const char* total, const char* cost)
    {
        return addInvoice(conn(), shipment, {{"InvoiceDate", day}, {"Subtotal", mv(total)}, {"Total", mv(total)}, {"TotalCost", mv(cost)}});
    }

    static QString id(int n) { return QString::number(n); }
    QStringList ids(std::initializer_list<int> ns) const
    {
        QStringList out;
        for (int n : ns)
            out << id(n);
        return out;
    }

    // A report and the objects that carry its cost figures.
    struct ReportWithCosts {
        std::function<void()> run;
        QStringList costObjects;
    };
    // Runs each report for a user with "Item Entry" and for one without:
    // the cost objects show for the first only; the sales figures stay.
    void expectCostsOnlyWithItemEntry(const std::vector<ReportWithCosts>& reports);

    void check(const std::vector<ReportCase>& cases)
    {
        checkReportCases(cases);
        EXPECT_TRUE(messages.shown().empty());
    }

    TestWorkspace workspace;
    int dana = 0, abe = 0;
    int velvet = 0, linen = 0, wool = 0, tweed = 0;
    int i1 = 0, i2 = 0, i3 = 0, i4 = 0, i5 = 0;
    int o1 = 0, o2 = 0, o3 = 0, o4 = 0;
    int voided = 0, open = 0, old = 0;
    int o9 = 0; // invoiced on a shipment without lines
};

} // namespace testing_support
