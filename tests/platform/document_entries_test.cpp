// A drop-down list of as many entries as the business holds (ui::DocumentEntries):
// an entry found by a typed beginning or by its key comes by index, the list
// holding the stretch around it and reading on both ways from there, never
// the entries between the first screen and it.
#include "TestDatabase.h"
#include "Typing.h"
#include "platform/core/Clock.h"
#include "platform/db/EntryList.h"
#include "platform/db/Query.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DocumentEntries.h"
#include "platform/ui/TypeAhead.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

// 3,000 customers beside the program's own: "Alpha n" for the first half,
// "Zeta n" for the second, and a few names beyond Latin-1 and with quotes.
class DocumentEntriesTest : public DbTest {
protected:
    static constexpr int Customers = 3000;

    void SetUp() override
    {
        DbTest::SetUp();
        db::exec(conn(),
                 u"INSERT INTO Customer (Name) WITH RECURSIVE s(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM s "
                 "WHERE n + 1 < ?) SELECT CASE WHEN n < ? THEN 'Alpha ' ELSE 'Zeta ' END || n FROM s"_s,
                 {Customers, Customers / 2});
        for (const QString& name : {u"Élan Textiles"_s, u"élégant"_s, u"O'Brien \"Bolts\""_s, u"Łódź Weaving"_s})
            db::exec(conn(), u"INSERT INTO Customer (Name) VALUES (?)"_s, {name});
        previous = ui::bindTypeAhead(&state, &delay);
        list.setTypeAhead(true);
        list.resize(300, 30);
    }
    void TearDown() override
    {
        ui::bindTypeAhead(previous.state, previous.keyPressDelay);
        DbTest::TearDown();
    }

    // The list read whole, in its order, by another list scrolled to its end.
    QList<core::ListEntry> whole(std::function<db::EntryList()> entries, std::optional<core::ListEntry> head = {})
    {
        ui::ComboBox other;
        auto* all = new ui::DocumentEntries(&other, std::move(entries), std::move(head));
        all->read(conn());
        while (all->canFetchMore({}))
            all->fetchMore({});
        return held(other);
    }
    static QList<core::ListEntry> held(const ui::ComboBox& l)
    {
        QList<core::ListEntry> out;
        for (int i = 0; i < l.count(); ++i)
            out.append({l.itemText(i), l.key(i)});
        return out;
    }
    // The first entry of `all` whose text begins with `typed`, letter case ignored.
    static qsizetype firstBeginning(const QList<core::ListEntry>& all, const QString& typed)
    {
        for (qsizetype i = 0; i < all.size(); ++i)
            if (all[i].text.startsWith(typed, Qt::CaseInsensitive))
                return i;
        return -1;
    }
    // A new search: the last one's list forgotten.
    void type(const QString& text)
    {
        state.LastComboHwnd = nullptr;
        typeKeys(&list, text);
    }

    ui::TypeAheadState state;
    double delay = 1.0;
    ui::TypeAheadBinding previous;
    ui::ComboBox list;
};

QStringList texts(const QList<core::ListEntry>& entries)
{
    QStringList out;
    for (const core::ListEntry& e : entries)
        out << e.text;
    return out;
}

TEST_F(DocumentEntriesTest, ANumberTypedOrAKeyChosenIsReadByIndexWithTheStretchAroundIt)
{
    const int screen = ui::DocumentEntries::screen();
    auto numbers = [] { return db::numberList(u"Customer"_s, u"ID"_s, {}, true); };
    const QList<core::ListEntry> all = whole(numbers);
    ASSERT_GT(all.size(), Customers);

    auto* entries = new ui::DocumentEntries(&list, numbers);
    entries->read(conn());
    ASSERT_EQ(list.count(), screen);
    EXPECT_EQ(entries->rowsRead(), screen);

    // Typed digits: the first number in the list's order that begins with
    // them, far down the list (the highest first: "1" is 1999).
    for (const QString& typed : {u"1"_s, u"12"_s, u"7"_s, u"2345"_s}) {
        SCOPED_TRACE(typed.toStdString());
        const qsizetype at = firstBeginning(all, typed);
        ASSERT_GE(at, screen) << "beyond the first screen";
        const qint64 before = entries->rowsRead();
        type(typed);
        EXPECT_EQ(list.currentText(), all[at].text);
        EXPECT_EQ(list.chosenKey(), all[at].key);
        // A screen each side of it and the entry itself, for each key typed.
        EXPECT_LE(entries->rowsRead() - before, typed.size() * (2 * screen + 2));
        const QList<core::ListEntry> stretch = held(list);
        const qsizetype from = texts(all).indexOf(stretch.front().text);
        ASSERT_GE(from, 0);
        EXPECT_EQ(texts(stretch), texts(all.mid(from, stretch.size()))) << "a stretch of the list, in its order";
        EXPECT_LE(from, at - std::min<qsizetype>(at, screen / 2)) << "rows above it to scroll to";
    }

    // Digits no number begins with choose nothing else.
    const QVariant chosen = list.chosenKey();
    type(u"0"_s);
    EXPECT_EQ(list.chosenKey(), chosen);

    // A key handed over (a navigator's order): the same, by its key.
    const core::ListEntry far = all[all.size() - 7];
    const qint64 before = entries->rowsRead();
    ASSERT_GE(list.indexOfKey(far.key), 0);
    EXPECT_LE(entries->rowsRead() - before, 2 * screen + 2);
    EXPECT_TRUE(list.chooseKey(far.key));
    EXPECT_EQ(list.currentText(), far.text);
    EXPECT_FALSE(entries->canFetchMore({})) << "the list's end is held";

    // From there the list reads on upwards as its popup scrolls to the top,
    // the entry chosen staying chosen, until it holds the whole list once.
    list.showPopup();
    for (int guard = 0; entries->canFetchBefore() && guard < 200; ++guard) {
        list.view()->scrollToTop();
        QApplication::processEvents();
    }
    list.hidePopup();
    EXPECT_EQ(texts(held(list)), texts(all));
    EXPECT_EQ(list.currentText(), far.text);

    // Home and End read the list's ends, never what lies between.
    entries->read(conn());
    type(u"1"_s);
    const qint64 beforeEnd = entries->rowsRead();
    QTest::keyClick(&list, Qt::Key_End);
    EXPECT_EQ(list.currentText(), all.last().text);
    EXPECT_LE(entries->rowsRead() - beforeEnd, screen);
    QTest::keyClick(&list, Qt::Key_Home);
    EXPECT_EQ(list.currentText(), all.first().text);
    EXPECT_EQ(texts(held(list)), texts(all.mid(0, screen)));
}

TEST_F(DocumentEntriesTest, ATypedNameIsReadByIndexBelowTheAllEntry)
{
    const int screen = ui::DocumentEntries::screen();
    auto names = [] { return db::nameList(u"Customer"_s, u"Name"_s, u"ID"_s); };
    const core::ListEntry head{u"**All Customers**"_s, {}};
    const QList<core::ListEntry> all = whole(names, head);
    ASSERT_EQ(all.front().text, head.text);

    auto* entries = new ui::DocumentEntries(&list, names, head);
    entries->read(conn());
    list.chooseIndex(0);
    EXPECT_EQ(texts(held(list)), texts(all.mid(0, screen + 1))) << "the all entry, then the first screen";

    // Letters in either case, and beyond Latin-1, in capitals or small.
    for (const QString& typed : {u"z"_s, u"ZETA 2"_s, u"é"_s, u"ÉLÉ"_s, u"łó"_s, u"o'b"_s, u"alpha 99"_s}) {
        SCOPED_TRACE(typed.toStdString());
        const qsizetype at = firstBeginning(all, typed);
        ASSERT_GE(at, 0);
        const qint64 before = entries->rowsRead();
        type(typed);
        EXPECT_EQ(list.currentText(), all[at].text);
        EXPECT_LE(entries->rowsRead() - before, typed.size() * (2 * screen + 2));
        const QList<core::ListEntry> stretch = held(list);
        const qsizetype from = texts(all).indexOf(stretch.front().text);
        EXPECT_EQ(texts(stretch), texts(all.mid(from, stretch.size())));
    }
    // The all entry, typed, is the list's first again.
    type(u"*"_s);
    EXPECT_EQ(list.currentIndex(), 0);
    EXPECT_EQ(list.currentText(), head.text);
    EXPECT_EQ(texts(held(list)), texts(all.mid(0, screen + 1)));
}

} // namespace
