#pragma once

#include <QDate>
#include <QLineEdit>
#include <QPointer>

class QCalendarWidget;
class QFrame;

namespace ui {

// A date box (`dt…`, and the boxes that hold a date as text): a date
// without a time, shown as the short date "M/d/yyyy", typed or chosen from
// its calendar drop-down.
//
// Typing: the box selects its whole text when it receives the focus, so a
// date typed then (or after select-all) replaces the date, with or without
// leading zeros, the year in two digits read as format::parseDate reads it
// ("3/5/26", "03/05/2026"). Up and Down step the part of the date under the
// cursor (month, day, year); Tab leaves the box; F4 or Alt+Down opens the
// calendar, where the arrow keys move and Enter chooses (Escape closes it
// unchanged). The held date follows the text whenever the text reads as a
// date, so date() is what the box shows; dateChanged fires when it
// changes, by the user or by code.
//
// A text that is not a date, or an empty plain box, is refused on leaving
// the box and on Enter: "<field> must be a date, such as 3/15/2026." titled
// "Invalid Entry", the focus back in the box and the text kept as typed,
// never put back silently to the date held before. A date left in the box
// is shown in the short form.
//
// A nullable box may also be empty: it then holds no date (value() is an
// invalid QDate, shortText() ""). Read a nullable box through value().
class DatePicker : public QLineEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);

    // The field's name in the refusal ("Order Date"); by default the box's
    // name without its prefix, words parted ("dtStartDate": "Start Date").
    void setFieldName(const QString& name) { m_fieldName = name; }
    QString fieldName() const;

    void setNullable(bool nullable);
    bool isNullable() const { return m_nullable; }
    bool isNull() const { return m_nullable && !m_date.isValid(); }
    // No date (nullable boxes only).
    void setNull();

    // The date held: the last text that read as a date (invalid: none).
    QDate date() const { return m_date; }
    // Shows the date; an invalid date empties a nullable box and leaves
    // another one as it is.
    void setDate(const QDate& date);
    QDate value() const { return m_date; }
    void setValue(const QDate& d) { setDate(d); }

    // The date as short-date text ("1/5/2015"), "" when there is none.
    QString shortText() const;
    // Sets the date from a text ("M/d/yyyy" and the other forms the format
    // layer reads); false, and the date stays, when the text is no date.
    bool setDateText(const QString& text);

    // Whether the box's text is one it takes: a date, or nothing in a
    // nullable box.
    bool holdsDate() const;
    // What leaving the box runs: a text it takes is shown in the short form
    // (true); any other is refused with the message above, the focus put
    // back and the text kept (false).
    bool checkTyped();

    // The calendar drop-down, opened at the date held (today when none).
    void showCalendar();
    bool isCalendarShown() const;
    // The calendar of the drop-down; none before it was first opened.
    QCalendarWidget* calendarWidget() const { return m_calendar; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void dateChanged(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(const QString& text);
    void hold(const QDate& date);
    void showShortForm();
    void refuse();
    void step(int by);
    void choose(const QDate& date);

    QDate m_date;
    bool m_nullable = false;
    bool m_leaveWatched = false;
    QString m_fieldName;
    QPointer<QFrame> m_popup;
    QCalendarWidget* m_calendar = nullptr;
};

} // namespace ui
