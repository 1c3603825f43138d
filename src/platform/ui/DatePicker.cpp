#include "platform/ui/DatePicker.h"

#include "platform/core/Clock.h"
#include "platform/format/Dates.h"

#include <QCalendarWidget>

namespace ui {

namespace {
// The date a nullable picker holds while it holds none; never a real date of the program.
const QDate NoDate(1753, 1, 1);
} // namespace

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("M/d/yyyy"));
    setDate(core::Clock::today());
}

void DatePicker::setNullable(bool nullable)
{
    m_nullable = nullable;
    if (nullable) {
        setMinimumDate(NoDate);
        setSpecialValueText(QStringLiteral(" "));
    } else {
        const QDate keep = isNull() ? core::Clock::today() : date();
        setSpecialValueText(QString());
        clearMinimumDate();
        setDate(keep);
    }
}

bool DatePicker::isNull() const
{
    return m_nullable && date() == NoDate;
}

void DatePicker::setNull()
{
    if (m_nullable)
        setDate(NoDate);
}

QDate DatePicker::value() const
{
    return isNull() ? QDate() : date();
}

void DatePicker::setValue(const QDate& d)
{
    if (d.isValid())
        setDate(d);
    else
        setNull();
}

QString DatePicker::shortText() const
{
    return format::shortDate(value());
}

bool DatePicker::setDateText(const QString& text)
{
    const auto d = format::parseDate(text);
    if (!d)
        return false;
    setDate(*d);
    return true;
}

void DatePicker::mousePressEvent(QMouseEvent* event)
{
    // An empty picker opens its calendar at today, not at the placeholder date.
    if (isNull() && calendarWidget())
        calendarWidget()->setCurrentPage(core::Clock::today().year(), core::Clock::today().month());
    QDateEdit::mousePressEvent(event);
}

} // namespace ui
