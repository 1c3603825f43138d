/*
 * Checks how a slot carries a call from one part of the program to functions another part
 * provides. The fixture swaps the program-wide services for ones that write to a log, so the tests
 * can compare the order of permission question, message and provided function as one list of
 * strings. A call asks for permission first where the slot names one, then runs the provided
 * function, and otherwise falls back to a message that depends on the slot's kind. The services
 * are global, so they must be put back after each test.
 */
#include "platform/core/HandOff.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A slot picks the function to run by member pointer, such as &PrintOrderWindow::open, and an
// owner may leave either member empty.
struct PrintOrderWindow {
    std::function<void(int orderId, const QString& note)> open;
    std::function<void()> close;
};

// The program's services replaced by a record of what a hand-off asked and
// said, with the user holding the permissions of `held`.
class HandOffSlots : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Read before setServices replaces them; the other order would save the test's own
        // lambdas, which capture this fixture, and TearDown would leave them in place.
        program = handoff::services();
        handoff::setServices({.permits =
                                  [this](const char* permission, handoff::Kind) {
                                      // Logged before the answer is known, so a refused call
                                      // leaves its trace too.
                                      log << u"test "_s + QString::fromUtf8(permission);
                                      return held.contains(QString::fromUtf8(permission));
                                  },
                              .mayOpen =
                                  [this](const char* window) {
                                      log << u"may open "_s + QString::fromUtf8(window);
                                      return held.contains(QString::fromUtf8(window));
                                  },
                              .say = [this](const QString& text) { log << u"say "_s + text; }});
    }
    void TearDown() override { handoff::setServices(program); }

    handoff::Services program;
    QStringList held;
    QStringList log;
};

TEST_F(HandOffSlots, ACallTestsThePermissionThenCallsWhatIsProvidedOrSaysWhatIsMissing)
{
    handoff::Slot<PrintOrderWindow> window{handoff::Kind::Screen, "Order Entry"};
    // Refused: nothing else happens, the refusal being the permission test's own message.
    EXPECT_FALSE(window.call(&PrintOrderWindow::open, 7, u"rush"_s));
    EXPECT_EQ(log, QStringList{u"test Order Entry"_s});

    held << u"Order Entry"_s;
    log.clear();
    EXPECT_FALSE(window.call(&PrintOrderWindow::open, 7, u"rush"_s));
    EXPECT_EQ(log, (QStringList{u"test Order Entry"_s, u"say This screen is not available in this version."_s}));

    window.provide({.open = [this](int id, const QString& note) { log << u"open %1 %2"_s.arg(id).arg(note); },
                    .close = {}});
    log.clear();
    EXPECT_TRUE(window.call(&PrintOrderWindow::open, 7, u"rush"_s));
    EXPECT_EQ(log, (QStringList{u"test Order Entry"_s, u"open 7 rush"_s}));
    // A function the owner left empty is not available either.
    log.clear();
    EXPECT_FALSE(window.call(&PrintOrderWindow::close));
    EXPECT_EQ(log, (QStringList{u"test Order Entry"_s, u"say This screen is not available in this version."_s}));
}

TEST_F(HandOffSlots, AReportSaysItsOwnTextAHandBackSaysNothingAndADoubleLastsItsScope)
{
    // Neither slot names a permission, so no "test" entry is expected below, and the one message
    // comes from the report.
    handoff::Slot<PrintOrderWindow> report{handoff::Kind::Report};
    handoff::Slot<PrintOrderWindow> handBack{handoff::Kind::HandBack};
    EXPECT_FALSE(report.call(&PrintOrderWindow::close));
    EXPECT_FALSE(handBack.call(&PrintOrderWindow::close));
    EXPECT_EQ(log, QStringList{u"say This report is not available in this version."_s});

    report.provide({.open = {}, .close = [this] { log << u"owner"_s; }});
    {
        // Replaces the owner's functions until the block ends. The same call then logs "double"
        // inside and "owner" after it; mid(1) skips the message logged earlier.
        handoff::Provided standIn{report, {.open = {}, .close = [this] { log << u"double"_s; }}};
        report.call(&PrintOrderWindow::close);
    }
    report.call(&PrintOrderWindow::close);
    EXPECT_EQ(log.mid(1), (QStringList{u"double"_s, u"owner"_s}));
}

TEST_F(HandOffSlots, AFunctionThatAnswersWhetherItRanAnswersForTheCall)
{
    struct Report {
        std::function<bool(int)> show;
    };
    handoff::Slot<Report> report{handoff::Kind::Report};
    report.provide({.show = [](int pages) { return pages > 0; }});
    EXPECT_TRUE(report.call(&Report::show, 3));
    // The function is there but returns false for 0 pages, and the call hands that on without
    // saying that the report is missing.
    EXPECT_FALSE(report.call(&Report::show, 0)) << "it did not run";
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(HandOffSlots, AWindowsSlotTestsThatWindowsOwnCheckAndEverySlotIsListedWhileItLives)
{
    const auto listed = [](const handoff::SlotBase* slot) {
        const std::vector<const handoff::SlotBase*> all = handoff::slots();
        return std::find(all.begin(), all.end(), slot) != all.end();
    };
    {
        // Made with Opens, the slot asks mayOpen with the window's name instead of permits.
        handoff::Slot<PrintOrderWindow> window{handoff::Opens{"frmPrintOrder"}};
        EXPECT_TRUE(listed(&window));
        EXPECT_EQ(window.kind(), handoff::Kind::Screen);
        EXPECT_EQ(window.interface(), typeid(PrintOrderWindow));
        window.provide({.open = [this](int id, const QString&) { log << u"open %1"_s.arg(id); }, .close = {}});
        EXPECT_FALSE(window.call(&PrintOrderWindow::open, 7, u""_s));
        held << u"frmPrintOrder"_s;
        EXPECT_TRUE(window.call(&PrintOrderWindow::open, 8, u""_s));
        // Two questions but one opening: order 7 was refused before frmPrintOrder was held, order
        // 8 came after.
        EXPECT_EQ(log, (QStringList{u"may open frmPrintOrder"_s, u"may open frmPrintOrder"_s, u"open 8"_s}));
    }
    // The program's own slots are listed too; one that ended is not.
    EXPECT_GE(handoff::slots().size(), 1u);
    for (const handoff::SlotBase* slot : handoff::slots())
        EXPECT_STRNE(slot->window() ? slot->window() : "", "frmPrintOrder");
}

} // namespace
