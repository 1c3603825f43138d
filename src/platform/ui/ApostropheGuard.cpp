/*
 * Keeps apostrophes out of text boxes by comparing each new text with the one the box was left
 * with. That earlier text is kept as a property on the box, and the number of characters brought
 * decides between removing the apostrophes and cutting from the end.
 */
#include "platform/ui/ApostropheGuard.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Messages.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace ui {

namespace {

constexpr char16_t Apostrophe = u'\'';
constexpr const char* LastText = "selvage_guardedText";

// How many characters the change from `before` to `after` brought: what lies
// between their common start and their common end.
qsizetype charactersBrought(const QString& before, const QString& after)
{
    qsizetype start = 0;
    const qsizetype shorter = std::min(before.size(), after.size());
    while (start < shorter && before[start] == after[start])
        ++start;
    qsizetype end = 0;
    // The bound keeps the common end from overlapping the common start: "aa" to "aaa" counts 1
    // character.
    while (end < shorter - start && before[before.size() - 1 - end] == after[after.size() - 1 - end])
        ++end;
    return after.size() - start - end;
}

template <typename Box>
void guard(Box* box, QString text, const QString& message)
{
    // Empty on a box's first change, so its whole text counts as brought.
    const QString before = box->property(LastText).toString();
    if (cutApostrophes(text, before, message))
        setQuietly(box, text);
    box->setProperty(LastText, text);
}

} // namespace

bool cutApostrophes(QString& text, const QString& before, const QString& message)
{
    if (!text.contains(Apostrophe))
        return false;
    if (charactersBrought(before, text) > 1) {
        ui::Messages::ok(message, u"Invalid Input"_s);
        text.remove(Apostrophe);
        return true;
    }
    // "O'Neil" loses five characters, one message each, and ends as "O".
    while (text.contains(Apostrophe)) {
        ui::Messages::ok(message, u"Invalid Input"_s);
        text.chop(1);
    }
    return true;
}

void guardApostrophes(ComboBox* box, const QString& message) { guard(box, box->currentText(), message); }

void guardApostrophes(QLineEdit* box, const QString& message) { guard(box, box->text(), message); }

} // namespace ui
