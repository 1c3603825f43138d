#include "QtPrinters.h"
#include "platform/core/Clock.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/TypeAhead.h"

#include <QApplication>
#include <QFocusEvent>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Two lists with the program's shared search record, a key-press delay and a
// clock the test moves by hand.
class TypeAheadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = ui::bindTypeAhead(&state, &delay);
        core::Clock::set([this] { return start.addMSecs(elapsedMs); });
        for (const char* s : {"AA-1", "AB-2", "XAB-3", "Bolt", "Brocade"})
            cmbItem.addItem(QString::fromLatin1(s));
        for (const char* s : {"Alpha", "Beta"})
            cmbVendor.addItem(QString::fromLatin1(s));
        cmbItem.setTypeAhead(true);
        cmbVendor.setTypeAhead(true);
    }
    void TearDown() override
    {
        core::Clock::set({});
        ui::bindTypeAhead(previous.state, previous.keyPressDelay);
    }
    void type(ui::ComboBox& list, char c, int afterMs = 100)
    {
        elapsedMs += afterMs;
        QTest::keyClick(&list, c);
    }

    ui::TypeAheadState state;
    double delay = 1.0;
    ui::TypeAheadBinding previous;
    QDateTime start{QDate(2026, 3, 15), QTime(23, 59, 59)};
    qint64 elapsedMs = 0;
    ui::ComboBox cmbItem;
    ui::ComboBox cmbVendor;
};

TEST_F(TypeAheadTest, KeysWithinTheDelayExtendTheSearch)
{
    QSignalSpy clicks(&cmbItem, &ui::ComboBox::chosen);
    type(cmbItem, 'a');
    EXPECT_EQ(cmbItem.currentText(), QStringLiteral("AA-1"));
    type(cmbItem, 'b'); // across midnight, still within the delay
    EXPECT_EQ(cmbItem.currentText(), QStringLiteral("AB-2"));
    EXPECT_EQ(state.SearchText, QStringLiteral("ab"));
    EXPECT_EQ(clicks.count(), 2);
    // Waiting at least the delay starts afresh with the second letter alone.
    type(cmbItem, 'b', 1000);
    EXPECT_EQ(cmbItem.currentText(), QStringLiteral("Bolt"));
    // The list itself never received a typed character.
    EXPECT_EQ(cmbItem.count(), 5);
}

TEST_F(TypeAheadTest, UnmatchedAndBackspaceKeysStayInTheSearch)
{
    type(cmbItem, 'b');
    type(cmbItem, 'z');
    EXPECT_EQ(cmbItem.currentText(), QStringLiteral("Bolt"));
    type(cmbItem, 'o');
    EXPECT_EQ(cmbItem.currentText(), QStringLiteral("Bolt"));
    EXPECT_EQ(state.SearchText, QStringLiteral("bzo"));
    elapsedMs += 100;
    QTest::keyClick(&cmbItem, Qt::Key_Backspace);
    EXPECT_EQ(state.SearchText.size(), 4);
    EXPECT_EQ(cmbItem.currentText(), QStringLiteral("Bolt"));
}

TEST_F(TypeAheadTest, AnotherListOrNoDelayStartsANewSearch)
{
    type(cmbItem, 'a');
    type(cmbVendor, 'b');
    EXPECT_EQ(cmbVendor.currentText(), QStringLiteral("Beta"));
    type(cmbItem, 'b');
    EXPECT_EQ(cmbItem.currentText(), QStringLiteral("Bolt"));

    delay = 0;
    type(cmbItem, 'b', 0);
    type(cmbItem, 'r', 0);
    EXPECT_EQ(state.SearchText, QStringLiteral("r"));
    EXPECT_EQ(cmbItem.currentText(), QStringLiteral("Bolt"));
}

// Within the delay, the keys after the list was cleared, left or given
// another entry start a new search: the next name typed (the next line of
// an order) is never searched behind the one before.
TEST_F(TypeAheadTest, AListClearedLeftOrSetStartsANewSearchWithinTheDelay)
{
    const std::pair<const char*, std::function<void()>> ends[] = {
        {"cleared", [this] { cmbItem.chooseIndex(-1); }},
        {"left",
         [this] {
             QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
             QApplication::sendEvent(&cmbItem, &out);
         }},
        {"given another entry", [this] { cmbItem.chooseIndex(4); }},
        {"filled again",
         [this] {
             cmbItem.clear();
             for (const char* s : {"AA-1", "AB-2", "XAB-3", "Bolt", "Brocade"})
                 cmbItem.addItem(QString::fromLatin1(s));
         }},
    };
    for (const auto& [how, end] : ends) {
        SCOPED_TRACE(how);
        type(cmbItem, 'x', 2000);
        type(cmbItem, 'a');
        ASSERT_EQ(cmbItem.currentText(), QStringLiteral("XAB-3"));
        end();
        type(cmbItem, 'b');
        EXPECT_EQ(state.SearchText, QStringLiteral("b"));
        EXPECT_EQ(cmbItem.currentText(), QStringLiteral("Bolt"));
    }
    // Its own list popping up is no leaving.
    type(cmbItem, 'a', 2000);
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(&cmbItem, &popup);
    type(cmbItem, 'b');
    EXPECT_EQ(cmbItem.currentText(), QStringLiteral("AB-2"));
}

TEST_F(TypeAheadTest, TheProcedureUsesUpTheKey)
{
    int key = 'x';
    ui::ComboTypeAhead(&cmbItem, key);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(cmbItem.currentText(), QStringLiteral("XAB-3"));
    EXPECT_EQ(state.LastComboHwnd, &cmbItem);
}

} // namespace
