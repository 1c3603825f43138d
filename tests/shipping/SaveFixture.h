#pragma once

#include "ShippingFixture.h"
#include "ledger/StockLedger.h"
#include "shipping/rules/ShipmentLines.h"
#include "shipping/rules/ShipmentSave.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace testing_support {

// A small order and ledger to save shipments of: ACME's order of "Apple
// Linen" (line 1, 100 yards, cost 1.25) and "Blue Twill" (line 2, 50 yards,
// cost 3) committed at "VQP - MS"; on hand there apple 400 (100 committed)
// and twill 200 (50 committed), at "Annex" apple 80 and no twill row; the
// apple rolls r1 and r2 (40 yards, vendor PO 501) scanned for line 1, r3
// not scanned.
class SaveTest : public ShippingTest {
protected:
    void SetUp() override;

public:
    // Public, so that the tables of cases can act through them.

    // The order's lines as the window fills them.
    shipping::ShipmentLines orderLines();
    // The index of order line `line`'s row.
    static int lineRow(const shipping::ShipmentLines& l, int line);
    // Rolls on line `line`'s own row.
    static void own(shipping::ShipmentLines& l, int line, int rolls, int yardsPerRoll);
    // "Load Scans": the order's scans as roll rows.
    void loadScans(shipping::ShipmentLines& l);
    // A roll row of the roll directly under line `line`'s row, loaded as a scan loads it.
    static void scanned(shipping::ShipmentLines& l, int line, qint64 serial);

    // The shipment as the window holds it: the totals worked out, ACME,
    // shipped on ShipDay from `from`.
    shipping::ShipmentDocument document(shipping::ShipmentLines& l, const QString& from = QString::fromLatin1(Vqp),
                                        const shipping::ShipmentCharges& charges = {});
    // An edit of the saved shipment, opened when it held `opened`, saved with `now`.
    shipping::ShipmentDocument edit(int shipmentId, const shipping::ShipmentLines& opened,
                                    shipping::ShipmentLines& now, const QString& from = QString::fromLatin1(Vqp),
                                    const shipping::ShipmentCharges& charges = {});
    // The reversal of the saved shipment that holds `opened`: every roll and
    // the stored freight and miscellaneous charge negated.
    shipping::ShipmentDocument reversal(int shipmentId, const shipping::ShipmentLines& opened);

    // Saves; the shipment's ID.
    int save(const shipping::ShipmentDocument& d);

    // "apple VQP - MS 340/40": on hand and committed, "none" without a row.
    QString figures(int item, const QString& location);
    // The log rows with these notes, in order: "apple VQP - MS qty -80", "… committed -80".
    QStringList log(const QString& notes);
    QString name(int item) const { return item == apple ? QStringLiteral("apple") : QStringLiteral("twill"); }
    Money shipped(int line);
    QVariant shipmentColumn(int id, const QString& column);
    QVariant invoiceColumn(int shipmentId, const QString& column);
    int count(const QString& table);

    static constexpr auto Vqp = "VQP - MS";
    static constexpr auto Annex = "Annex";
    static inline const QDate ShipDay{2026, 3, 13};
    const ledger::PostedBy by{QStringLiteral("clerk"), QDate(2026, 3, 15)};

    int order = 0;
    qint64 r1 = 0, r2 = 0, r3 = 0;
};

} // namespace testing_support
