/*
 * Reads what a drop-down list holds and works out separately, from the table's rows, what it
 * should hold. The list check opens the dialog twice: the first list is scrolled until it stops
 * growing, the second is typed into, so the typing starts from a list not yet read to its end.
 */
#include "DocumentLists.h"

#include "Typing.h"
#include "platform/db/Query.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DocumentEntries.h"
#include "shell/AppState.h"

#include <QAbstractItemView>
#include <QApplication>
#include <algorithm>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace testing_support {

QStringList entryTexts(const ui::ComboBox* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->itemText(i);
    return out;
}

QVariantList entryKeys(const ui::ComboBox* list)
{
    QVariantList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->key(i);
    return out;
}

QString numbersBelow()
{
    // The 0 comes whatever is bound, and each step adds n + 1 while that is below the bound value:
    // 3 gives 0, 1, 2, while 1 or less still gives the one row 0.
    return u"(WITH RECURSIVE s(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM s WHERE n + 1 < ?) SELECT n FROM s) r"_s;
}

QList<core::ListEntry> numbersFrom(db::Connection& c, const QString& table, const QString& key, const QString& dated,
                                   const QDate& from, bool highestFirst)
{
    QList<int> numbers;
    db::Query q(c, u"SELECT %1, %2 FROM %3"_s.arg(key, dated, table));
    q.exec();
    while (q.next())
        if (db::toDate(q.value(1)) >= from)
            numbers << q.value(0).toInt();
    std::sort(numbers.begin(), numbers.end());
    if (highestFirst)
        std::reverse(numbers.begin(), numbers.end());
    QList<core::ListEntry> out;
    for (int n : numbers)
        out.append({QString::number(n), n});
    return out;
}

ui::ComboBox* expectReadAScreenAtATime(const std::function<ui::ComboBox*()>& open, const QList<core::ListEntry>& all,
                                       int typedFrom)
{
    const int screen = ui::DocumentEntries::screen();
    EXPECT_GT(all.size(), 2 * screen) << "a list of a few screens";
    EXPECT_GE(typedFrom, screen) << "typed to beyond the first screen";
    const QList<core::ListEntry> first = all.mid(0, screen);

    ui::ComboBox* list = open();
    EXPECT_EQ(entryTexts(list), entryTexts(first)) << "one screen read as it opens";
    EXPECT_EQ(entryKeys(list), entryKeys(first));
    list->showPopup();
    // Starting from -1 makes the loop run at least once; it ends when a scroll to the bottom adds
    // no entry.
    for (int before = -1; before != list->count();) {
        before = list->count();
        list->view()->scrollToBottom();
        QApplication::processEvents();
    }
    list->hidePopup();
    EXPECT_EQ(entryTexts(list), entryTexts(all)) << "scrolled, the rest read in order, none twice";
    EXPECT_EQ(entryKeys(list), entryKeys(all));
    EXPECT_EQ(list->currentIndex(), -1);

    // The entry's number: what its text begins with.
    const QString digits = all.at(typedFrom).text.section(u' ', 0, 0);
    // This may be an earlier entry than typedFrom: with 120 listed before 12, typing 12 must
    // choose 120.
    const auto typedTo = std::find_if(all.begin(), all.end(),
                                      [&](const core::ListEntry& e) { return e.text.startsWith(digits); });
    list = open();
    // The delay is not put back, so it is still 1 after the return.
    shell::AppState.KeyPressDelay = 1;
    typeKeys(list, digits);
    EXPECT_EQ(list->currentText(), typedTo->text) << "typed " << digits.toStdString();
    EXPECT_EQ(list->chosenKey(), typedTo->key);
    // Holds only if typedFrom lies far enough from the end that reaching it leaves entries unread.
    EXPECT_LT(list->count(), all.size()) << "read down to it, not to the end";
    return list;
}

} // namespace testing_support
