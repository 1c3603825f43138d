#pragma once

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

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_format;
};

} // namespace ui
