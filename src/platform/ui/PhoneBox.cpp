/*
 * Keeps a phone number in a masked line edit, reading it as shown and writing it from bare digits.
 */
#include "platform/ui/PhoneBox.h"

#include "platform/format/Phone.h"

namespace ui {

PhoneBox::PhoneBox(QWidget* parent) : QLineEdit(parent)
{
    setInputMask(format::phoneMask() + QStringLiteral(";_"));
}

QString PhoneBox::value() const
{
    // displayText() keeps the mask's prompts, which text() would drop from a partly typed number.
    const QString shown = displayText();
    const bool anyDigit = std::any_of(shown.begin(), shown.end(), [](QChar c) { return c.isDigit(); });
    return anyDigit ? shown : QString();
}

// The cursor move is queued because a mouse click places the cursor after this handler returns.
void PhoneBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // An empty box is typed from its first place, wherever it was clicked.
    if (value().isEmpty())
        QMetaObject::invokeMethod(this, [this] { setCursorPosition(0); }, Qt::QueuedConnection);
}

void PhoneBox::setValue(const QString& stored)
{
    QString digits;
    for (QChar c : stored)
        if (c.isDigit())
            digits += c;
    setText(digits.left(10));
}

} // namespace ui
