#pragma once

#include "DocumentTest.h"
#include "Fixtures.h"
#include "ProgramTest.h"
#include "TestWorkspace.h"
#include "platform/core/HandOff.h"
#include "receivables/HandOffs.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace testing_support {

// The program as wired, a receivables clerk signed in ("Receive Payment",
// "Invoice Navigator", "Invoice Report", "Delete Payments"), the customers
// "O'Hara Drapery" and "Bolt & Co", and a recording stand-in for the report
// procedures: each call is one line of `reportCalls`, its arguments in the
// order of its call form, dates "M/d/yyyy" ("invoice 12 print x1", "open
// invoices by rep 3/15/2026 **All Types** rep 0"), marked " (in a
// transaction)" when a transaction was still open when it came.
class ReceivablesTest : public DocumentTest<ProgramTest> {
protected:
    void SetUp() override;
    void TearDown() override;

    static QStringList clerkPermissions();

    // An invoice billing `total` on the one shipment of an order of its own
    // for the customer, of the same total, dated today and due in 30 days
    // unless `more` says otherwise.
    int invoice(const QString& customer, double total, const Columns& more = {});
    // Its order.
    int orderOf(int invoice);

    Money paid(int invoice);
    QString status(int orderId);
    int count(const QString& table);
    // The receipt's applications as "invoice:amount", by invoice.
    QStringList applications(int receiptId);

    QStringList reportCalls;
    TestWorkspace workspace{QSize(1400, 1000)};

private:
    int m_item = 0;
    std::optional<handoff::Provided<receivables::ReceivablesReports>> m_reports;
};

} // namespace testing_support
