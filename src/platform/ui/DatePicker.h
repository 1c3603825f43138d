#pragma once

#include <QDateEdit>

namespace ui {

// A date picker (`dt…`): a date without a time, typed or chosen from a
// calendar drop-down, shown as the short date "M/d/yyyy". dateChanged fires
// when the date changes, by the user or by code.
//
// A picker made nullable can also hold no date: it then shows nothing,
// value() is an invalid QDate and shortText() is "". Read a nullable picker
// through value(), not date().
class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);

    void setNullable(bool nullable);
    bool isNullable() const { return m_nullable; }
    bool isNull() const;
    // No date (nullable pickers only).
    void setNull();

    QDate value() const;
    // Sets the date; an invalid date makes a nullable picker empty and leaves another one as it is.
    void setValue(const QDate& date);

    // The date as short-date text ("1/5/2015"), "" when there is none.
    QString shortText() const;
    // Sets the date from a text ("M/d/yyyy" and the other forms the format layer reads);
    // false, and the date stays, when the text is no date.
    bool setDateText(const QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_nullable = false;
};

} // namespace ui
