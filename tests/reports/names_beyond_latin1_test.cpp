// Reports of a business whose names hold letters beyond Latin-1, written to
// PDF and previewed one after another as a clerk does: the PDF writer
// measures its lines on a thread of its own that ends with each file, and
// the preview measures on after it, on the user-interface thread.
#include "platform/report/ViewerControl.h"
#include "reports/Documents.h"
#include "reports/InventoryReports.h"
#include "reports/MasterDataListings.h"
#include "reports/SalesAnalyses.h"
#include "shell/Viewer.h"

#include "BothPdfWriters.h"
#include "SalesFixture.h"
#include "ShownReport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

class NamesBeyondLatin1 : public SalesFixture {
protected:
    // The shown report written to PDF through the viewer's export: the text of its pages.
    QString exported(const QString& name)
    {
        auto* viewer = ui::Workspace::find<shell::Viewer>();
        if (!viewer)
            return u"(no report shown)"_s;
        const QString path = QDir(folder.path()).filePath(name + u".pdf"_s);
        if (!viewer->CRViewer->exportReport(path))
            return u"(not written)"_s;
        return pdfPageTexts(path).join(u'\f');
    }

    // The shown page painted as the viewer paints it on the screen: whether
    // anything was drawn on the paper (inside the margin and the paper's
    // shadow around it).
    static bool painted()
    {
        auto* viewer = ui::Workspace::find<shell::Viewer>();
        auto* canvas = viewer ? viewer->findChild<QWidget*>(u"pageCanvas"_s) : nullptr;
        if (!canvas)
            return false;
        const QImage page = canvas->grab().toImage();
        const int around = 16;
        for (int y = around; y < page.height() - around; ++y)
            for (int x = around; x < page.width() - around; ++x)
                if (qGray(page.pixel(x, y)) < 128)
                    return true;
        return false;
    }

    QTemporaryDir folder;
};

} // namespace

TEST_F(NamesBeyondLatin1, ReportsWrittenToPdfThenPreviewed)
{
    using namespace reports;
    addCustomer(conn(), u"Łódź Textiles"_s, {{"CustomerType", "Retail"}, {"SalesRep", dana}, {"City", "Łódź"}});
    const int omega = addItem(conn(), u"Ωμέγα Velvet"_s, {{"Description", "Ωμέγα velvet, ткань"}, {"LandedCost", mv("2")}});
    const int lastYear = order(u"Łódź Textiles"_s, {{omega, 6, m("5")}}, QDate(2025, 1, 8), {{"SalesRep", dana}});
    shipped(lastYear, 1, 6);
    invoice(addShipment(conn(), lastYear, {{1, 6}}, {{"ShipDate", QDate(2025, 1, 9)}}), QDate(2025, 1, 9), "30", "12");
    const int thisYear = order(u"Łódź Textiles"_s, {{omega, 9, m("5")}, {velvet, 4, m("4.25")}}, QDate(2026, 1, 6), {{"SalesRep", dana}});
    shipped(thisYear, 1, 9);
    invoice(addShipment(conn(), thisYear, {{1, 9}}, {{"ShipDate", QDate(2026, 1, 7)}}), QDate(2026, 1, 7), "45", "18");

    ShowCustomerListingReport(-1);
    EXPECT_TRUE(exported(u"customers"_s).contains(u"Łódź Textiles"_s));

    closeViewer();
    PrevYearSalesComparisonOptions compared = with<PrevYearSalesComparisonOptions>(Jan1, Feb28, [](auto& o) {
        o.previousFromDate = QDate(2025, 1, 1);
        o.previousToDate = QDate(2025, 2, 28);
        o.details = true;
    });
    ShowPrevYearSalesComparisonReport(compared);
    EXPECT_TRUE(shownTexts(u"fldItemName"_s).contains(u"Ωμέγα Velvet"_s)) << shownTexts(u"fldItemName"_s).join(u", "_s).toStdString();
    EXPECT_TRUE(painted());

    closeViewer();
    ShipmentDetailOptions shipments{u"VQP - MS"_s, Jan1, Feb28, 1.25, sentinel::AllTypes};
    ShowShipmentDetailReport(shipments);
    EXPECT_TRUE(shownTexts(u"fldCustomer"_s).contains(u"Łódź Textiles"_s));
    EXPECT_TRUE(exported(u"shipments"_s).contains(u"Ωμέγα Velvet"_s));
    EXPECT_TRUE(painted());

    closeViewer();
    PrintPickTicket(thisYear, true, 1);
    EXPECT_TRUE(shownTexts(u"fldItemName"_s).contains(u"Ωμέγα Velvet"_s)) << shownTexts(u"fldItemName"_s).join(u", "_s).toStdString();
    EXPECT_TRUE(painted());
    EXPECT_TRUE(messages.shown().empty());
}
