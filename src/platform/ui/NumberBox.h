#pragma once

#include "platform/format/Limits.h"
#include "platform/format/Money.h"

#include <QLineEdit>
#include <optional>

namespace ui {

// A box for an amount, a percent or a weight. Its text is exactly what was
// typed or set (plain number text, "" when empty), and textChanged fires for
// that text only. With a display format (a money box takes
// format::MoneyBoxFormat) the box shows its number formatted while it does
// not have the focus and the plain text while it is edited; a text that is
// not a number is shown as it stands.
class NumberBox : public QLineEdit {
    Q_OBJECT
public:
    explicit NumberBox(QWidget* parent = nullptr);
    // A money box: "$#,##0.00;($#,##0.00)" while not focused.
    static NumberBox* money(QWidget* parent = nullptr);

    void setDisplayFormat(const QString& pattern);
    QString displayFormat() const { return m_format; }
    // What the box shows now (formatted unless it has the focus).
    QString shownText() const;

    // The text as a number by the strict reading (display characters accepted).
    std::optional<double> number() const;
    std::optional<Money> amount() const;

    // The field the box takes a figure of (platform/format/Limits.h). A
    // number the field does not take (beyond its limit, beyond what money
    // holds, a negative where none is valid) is refused where it is typed:
    // leaving the box shows the field's refusal ("Freight must be a number
    // from 0 to 10,000,000.") titled "Invalid Entry", puts the focus back and
    // keeps what was typed; the window's own leave check runs only after a
    // figure it takes. Text that is no number is left to that check, or
    // refused the same way where the window has no rule of its own for it
    // (NotNumber::Refused).
    enum class NotNumber { LeftToWindow, Refused };
    void setField(const format::NumberField& field, NotNumber notNumber = NotNumber::LeftToWindow);
    const std::optional<format::NumberField>& field() const { return m_field; }
    // Leaving the box: false (refusal shown, focus back) for a number the field does not take.
    bool checkField();
    // The figure as a save reads it: nothing when empty; a number the field
    // takes; anything else, text that is no number too, throws
    // format::RangeError with the field's refusal. A box without a field
    // reads as amount() does.
    std::optional<Money> value() const;
    Money valueOrZero() const { return value().value_or(Money()); }
    // The figure for what the window works out while it is typed (an
    // extension, a total): a number the field takes, else 0
    // (format::acceptedOrZero); a box without a field reads as amount() does.
    Money acceptedOrZero() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_format;
    std::optional<format::NumberField> m_field;
    NotNumber m_notNumber = NotNumber::LeftToWindow;
};

} // namespace ui
