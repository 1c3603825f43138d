/*
 * A line edit for numbers that shows its text formatted while the focus is elsewhere and as typed
 * while it is being edited. The format touches only the painting: number(), amount(), value() and
 * the check on leaving all read the typed text. Once setField() has given the box a field, that
 * field decides which entries may be left and what value they yield.
 */
#include "platform/ui/NumberBox.h"

#include "platform/format/Conversions.h"
#include "platform/format/NumberFormat.h"
#include "platform/ui/FocusChecks.h"
#include "platform/ui/Messages.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace ui {

NumberBox::NumberBox(QWidget* parent) : QLineEdit(parent)
{
}

NumberBox* NumberBox::money(QWidget* parent)
{
    auto* box = new NumberBox(parent);
    box->setDisplayFormat(QString::fromUtf16(format::MoneyBoxFormat));
    return box;
}

void NumberBox::setDisplayFormat(const QString& pattern)
{
    m_format = pattern;
    update();
}

QString NumberBox::shownText() const
{
    if (hasFocus() || m_format.isEmpty())
        return text();
    return format::displayText(text(), m_format);
}

std::optional<double> NumberBox::number() const
{
    return format::toNumber(text());
}

std::optional<Money> NumberBox::amount() const
{
    return format::toMoney(text());
}

void NumberBox::setField(const format::NumberField& field, NotNumber notNumber)
{
    // The leave guard is set up once; it reads m_field and m_notNumber at each check, so a later
    // call only swaps the rules.
    const bool first = !m_field;
    m_field = field;
    m_notNumber = notNumber;
    if (first)
        FocusChecks::guardLeave(this, [this] { return checkField(); });
}

bool NumberBox::checkField()
{
    if (!m_field)
        return true;
    const format::TypedCheck typed = format::checkTyped(*m_field, text());
    // Text that is no number passes unless setField() was told to refuse it; a Refused result
    // never passes.
    if (typed != format::TypedCheck::Refused
        && !(typed == format::TypedCheck::NotNumber && m_notNumber == NotNumber::Refused))
        return true;
    Messages::ok(format::refusalText(*m_field), format::RangeError::title());
    FocusChecks::focusBack(this);
    return false;
}

std::optional<Money> NumberBox::value() const
{
    return m_field ? format::typedValue(*m_field, text()) : amount();
}

Money NumberBox::acceptedOrZero() const
{
    return m_field ? format::acceptedOrZero(*m_field, text()) : amount().value_or(Money());
}

void NumberBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // shownText() depends on the focus, so gaining or losing it must repaint.
    update();
}

void NumberBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    update();
}

void NumberBox::paintEvent(QPaintEvent* event)
{
    const QString shown = shownText();
    // A focused box ends up here, so the line edit itself draws the cursor and selection.
    if (shown == text()) {
        QLineEdit::paintEvent(event);
        return;
    }
    // Draw the frame as the line edit does, then the formatted text in place
    // of the typed one; the text itself stays as typed.
    QPainter p(this);
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this);
    r = r.marginsRemoved(textMargins());
    // Insets the text by 2 pixels at the sides and 1 above and below: 100 by 20 becomes 96 by 18.
    r.adjust(2, 1, -2, -1);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p.setFont(font());
    p.drawText(r, int(QStyle::visualAlignment(layoutDirection(), alignment())) | Qt::AlignVCenter, shown);
}

} // namespace ui
