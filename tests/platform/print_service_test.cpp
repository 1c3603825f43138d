/*
 * Prints small documents through PrintService while CapturedPrints stands in as its sink. The
 * capture writes a PDF for the job and records name, copies, pages and layout, so the tests read
 * back what would have gone to paper. Dialog answers are queued before the call that uses them,
 * and the sink is in place only while the CapturedPrints object lives.
 */
#include "CapturedPrints.h"
#include "ScriptedMessages.h"
#include "platform/ui/PrintService.h"

#include <QFileInfo>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

using testing_support::CapturedPrints;

// The page number is painted as text, so the PDF shows whether paintPage ran for both pages;
// page.index counts from 0. The border is drawn one unit inside the page rectangle.
ui::PrintDocument twoPages(const QString& name)
{
    ui::PrintDocument doc;
    doc.name = name;
    doc.layout.setOrientation(QPageLayout::Landscape);
    doc.pageCount = 2;
    doc.paintPage = [](const ui::PrintPage& page) {
        page.painter.setFont(QFont(QStringLiteral("Sans"), 12));
        page.painter.drawText(QPointF(page.dotsPerInch, page.dotsPerInch), QStringLiteral("Page %1 of test").arg(page.index + 1));
        page.painter.drawRect(page.rect.adjusted(1, 1, -1, -1));
    };
    return doc;
}

TEST(PrintService, DocumentsBecomeCapturedPdfsWithTheirCopyCount)
{
    CapturedPrints prints;
    ASSERT_TRUE(ui::PrintService::print(twoPages(QStringLiteral("Packing Slip")), 3));
    // Must hold before jobs()[0] is read.
    ASSERT_EQ(prints.jobs().size(), 1u);
    const auto& job = prints.jobs()[0];
    EXPECT_EQ(job.name, QStringLiteral("Packing Slip"));
    EXPECT_EQ(job.copies, 3);
    EXPECT_FALSE(job.afterDialog);
    EXPECT_EQ(job.pages, 2);
    EXPECT_EQ(job.layout.orientation(), QPageLayout::Landscape);
    ASSERT_TRUE(QFileInfo::exists(job.pdfPath));
    const QString text = CapturedPrints::pdfText(job.pdfPath);
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of test")));
    EXPECT_TRUE(text.contains(QStringLiteral("Page 2 of test")));
    EXPECT_EQ(prints.dialogsShown(), 0);

    // No copies: nothing printed, and that is no failure.
    EXPECT_TRUE(ui::PrintService::print(twoPages(QStringLiteral("None")), 0));
    EXPECT_EQ(prints.jobs().size(), 1u);
}

TEST(PrintService, PrintDialogCanBeCancelled)
{
    CapturedPrints prints;
    // Answers are used in order: the first dialog is cancelled, the second accepted.
    prints.answerDialog(false).answerDialog(true);
    EXPECT_FALSE(ui::PrintService::printWithDialog(twoPages(QStringLiteral("Order Navigator"))));
    // A cancelled dialog returns false and leaves no job, yet counts as shown.
    EXPECT_TRUE(prints.jobs().empty());
    EXPECT_TRUE(ui::PrintService::printWithDialog(twoPages(QStringLiteral("Order Navigator"))));
    ASSERT_EQ(prints.jobs().size(), 1u);
    EXPECT_TRUE(prints.jobs()[0].afterDialog);
    EXPECT_EQ(prints.dialogsShown(), 2);
}

TEST(PrintService, SinkIsRestoredWhenTheCaptureEnds)
{
    ui::PrintSink* before = ui::PrintService::sink();
    {
        CapturedPrints prints;
        // The inner block ends the capture's life, and its destructor puts the former sink back.
        EXPECT_EQ(ui::PrintService::sink(), &prints);
    }
    EXPECT_EQ(ui::PrintService::sink(), before);
}

} // namespace
