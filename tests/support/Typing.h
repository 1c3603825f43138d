#pragma once

#include "platform/ui/ComboBox.h"
#include "platform/ui/FocusChecks.h"

#include <QLineEdit>
#include <QString>
#include <QTest>
#include <functional>

namespace testing_support {

// Types `text` into `w` key by key, as a clerk types it, with no pause
// between the keys. QTest::keyClicks sends each character as Latin-1, so a
// letter beyond it ("Ł") would arrive as '?': each key here carries its own
// text. `afterEachKey` (when given) runs after every key with the text typed
// so far.
inline void typeKeys(QWidget* w, const QString& text,
                     const std::function<void(const QString& typedSoFar)>& afterEachKey = {})
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key(ch.toUpper().unicode()), QString(ch), Qt::NoModifier, 0);
        if (afterEachKey)
            afterEachKey(text.left(i + 1));
    }
}

// A name typed key by key over what the name box holds (all of it selected
// first, as the box selects it when the clerk tabs into it).
inline void typeInNameBox(ui::ComboBox* box, const QString& text,
                          const std::function<void(const QString& typedSoFar)>& afterEachKey = {})
{
    box->lineEdit()->selectAll();
    typeKeys(box->lineEdit(), text, afterEachKey);
}

// The clerk leaves the box for the next field (Tab, or a click elsewhere).
inline void leaveBox(QWidget* box) { ui::FocusChecks::leave(box); }

// A name typed and committed by leaving the box.
inline void enterName(ui::ComboBox* box, const QString& text)
{
    typeInNameBox(box, text);
    leaveBox(box);
}

} // namespace testing_support
