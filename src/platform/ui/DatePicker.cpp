#include "platform/ui/DatePicker.h"

#include "platform/core/Clock.h"
#include "platform/format/Dates.h"
#include "platform/ui/FocusChecks.h"
#include "platform/ui/Messages.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCalendarWidget>
#include <QFrame>
#include <QIcon>
#include <QVariant>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace ui {

namespace {

// The drop-down arrow of every date box: the style makes the icon from its
// image files, which a window of a few date boxes would read and decode
// again for each. Kept on the style it came from, and gone with it.
QIcon dropDownIcon(QStyle* style)
{
    static const char* const Kept = "selvageDateDropDown";
    const QVariant kept = style->property(Kept);
    if (kept.isValid())
        return kept.value<QIcon>();
    const QIcon icon = style->standardIcon(QStyle::SP_ArrowDown);
    style->setProperty(Kept, QVariant::fromValue(icon));
    return icon;
}

// The widest date the box shows.
const QString WidestDate = QStringLiteral("12/28/2026");

// "StartDate" -> "Start Date", "ReqDeliveryDate" -> "Req Delivery Date", "ETA" stays.
QString words(const QString& name)
{
    QString out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        const bool startsWord =
            i > 0 && c.isUpper()
            && (name[i - 1].isLower() || name[i - 1].isDigit()
                || (name[i - 1].isUpper() && i + 1 < name.size() && name[i + 1].isLower()));
        if (startsWord)
            out += u' ';
        out += c;
    }
    return out;
}

// The parts of a short date ("3/15/2026"): 0 the month, 1 the day, 2 the
// year; the part a cursor position stands in.
int partAt(const QString& text, int position)
{
    return int(std::min<qsizetype>(text.left(position).count(u'/'), 2));
}

} // namespace

DatePicker::DatePicker(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &DatePicker::follow);
    QAction* dropDown = addAction(dropDownIcon(style()), QLineEdit::TrailingPosition);
    connect(dropDown, &QAction::triggered, this, &DatePicker::showCalendar);
    setDate(core::Clock::today());
}

QString DatePicker::fieldName() const
{
    if (!m_fieldName.isEmpty())
        return m_fieldName;
    QString name = objectName();
    qsizetype prefix = 0;
    while (prefix < name.size() && name[prefix].isLower())
        ++prefix;
    return words(name.mid(prefix));
}

void DatePicker::setNullable(bool nullable)
{
    m_nullable = nullable;
    if (!nullable && !m_date.isValid())
        setDate(core::Clock::today());
}

void DatePicker::setNull()
{
    if (m_nullable)
        setDate(QDate());
}

void DatePicker::setDate(const QDate& d)
{
    if (!d.isValid() && !m_nullable)
        return;
    setText(format::shortDate(d));
    hold(d);
}

QString DatePicker::shortText() const
{
    return format::shortDate(m_date);
}

bool DatePicker::setDateText(const QString& text)
{
    const auto d = format::parseDate(text);
    if (!d)
        return false;
    setDate(*d);
    return true;
}

bool DatePicker::holdsDate() const
{
    if (text().trimmed().isEmpty())
        return m_nullable;
    return format::parseDate(text()).has_value();
}

bool DatePicker::checkTyped()
{
    if (holdsDate()) {
        showShortForm();
        return true;
    }
    refuse();
    FocusChecks::focusBack(this);
    return false;
}

void DatePicker::follow(const QString& text)
{
    if (text.trimmed().isEmpty()) {
        if (m_nullable)
            hold(QDate());
        return;
    }
    // A text on its way to a date ("3/1", "3/15/202") keeps the date held.
    if (const auto d = format::parseDate(text))
        hold(*d);
}

void DatePicker::hold(const QDate& d)
{
    if (d == m_date)
        return;
    m_date = d;
    Q_EMIT dateChanged(m_date);
}

void DatePicker::showShortForm()
{
    if (!text().trimmed().isEmpty() && holdsDate() && text() != format::shortDate(m_date))
        setText(format::shortDate(m_date));
    else if (text().trimmed().isEmpty() && !text().isEmpty())
        clear();
}

void DatePicker::refuse()
{
    Messages::ok(format::notADateText(fieldName()), format::notADateTitle());
}

void DatePicker::step(int by)
{
    const QString shown = text();
    std::optional<QDate> from;
    if (shown.trimmed().isEmpty())
        from = m_nullable ? std::optional(core::Clock::today()) : std::nullopt;
    else
        from = format::parseDate(shown);
    if (!from)
        return;
    const int part = shown.trimmed().isEmpty() ? 1 : partAt(shown, cursorPosition());
    QDate to = *from;
    if (!shown.trimmed().isEmpty())
        to = part == 0 ? from->addMonths(by) : part == 1 ? from->addDays(by) : from->addYears(by);
    if (!to.isValid() || to.year() < 1000 || to.year() > 9999)
        return;
    setDate(to);
    // The stepped part stays selected, so the next step or a typed number goes to it.
    const QStringList parts = text().split(u'/');
    int start = 0;
    for (int i = 0; i < part; ++i)
        start += int(parts.at(i).size()) + 1;
    setSelection(start, int(parts.at(part).size()));
}

void DatePicker::showCalendar()
{
    if (!isEnabled() || isReadOnly())
        return;
    if (!m_popup) {
        m_popup = new QFrame(this, Qt::Popup);
        m_popup->setObjectName(QStringLiteral("qt_datepicker_popup"));
        m_popup->setFrameShape(QFrame::StyledPanel);
        auto* layout = new QVBoxLayout(m_popup);
        layout->setContentsMargins(0, 0, 0, 0);
        m_calendar = new QCalendarWidget(m_popup);
        m_calendar->setObjectName(QStringLiteral("qt_datepicker_calendar"));
        m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        // Dates are typed in the box, not in a second editor inside the calendar.
        m_calendar->setDateEditEnabled(false);
        layout->addWidget(m_calendar);
        connect(m_calendar, &QCalendarWidget::clicked, this, &DatePicker::choose);
        connect(m_calendar, &QCalendarWidget::activated, this, &DatePicker::choose);
        if (auto* days = m_calendar->findChild<QAbstractItemView*>())
            days->installEventFilter(this);
    }
    const QDate at = m_date.isValid() ? m_date : core::Clock::today();
    m_calendar->setSelectedDate(at);
    m_calendar->setCurrentPage(at.year(), at.month());

    const QSize size = m_popup->sizeHint();
    QPoint place = mapToGlobal(QPoint(0, height()));
    if (const QScreen* s = screen()) {
        const QRect room = s->availableGeometry();
        if (place.y() + size.height() > room.bottom())
            place.setY(mapToGlobal(QPoint(0, 0)).y() - size.height());
        place.setX(std::clamp(place.x(), room.left(), std::max(room.left(), room.right() - size.width())));
    }
    m_popup->move(place);
    m_popup->resize(size);
    m_popup->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

bool DatePicker::isCalendarShown() const
{
    return m_popup && m_popup->isVisible();
}

void DatePicker::choose(const QDate& d)
{
    if (m_popup)
        m_popup->hide();
    setDate(d);
    setFocus(Qt::PopupFocusReason);
    selectAll();
}

bool DatePicker::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && m_popup) {
        m_popup->hide();
        setFocus(Qt::PopupFocusReason);
        return true;
    }
    return QLineEdit::eventFilter(watched, event);
}

void DatePicker::keyPressEvent(QKeyEvent* event)
{
    const bool plain = !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier));
    switch (event->key()) {
    case Qt::Key_F4:
        showCalendar();
        return;
    case Qt::Key_Down:
        if (event->modifiers() & Qt::AltModifier) {
            showCalendar();
            return;
        }
        if (plain) {
            step(-1);
            return;
        }
        break;
    case Qt::Key_Up:
        if (plain) {
            step(1);
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter takes the typed date before the window's default button acts.
        if (!holdsDate()) {
            refuse();
            selectAll();
            event->accept();
            return;
        }
        showShortForm();
        break;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

void DatePicker::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (!m_leaveWatched) {
        // Watched from its first focus on, when it stands in its window.
        m_leaveWatched = true;
        FocusChecks::onLeave(this, [this] { checkTyped(); });
    }
    switch (event->reason()) {
    case Qt::PopupFocusReason:
        break;
    case Qt::MouseFocusReason:
        // After the click has placed the cursor.
        QTimer::singleShot(0, this, [this] {
            if (hasFocus())
                selectAll();
        });
        break;
    default:
        selectAll();
        break;
    }
}

void DatePicker::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A date left in the box shows in its short form; anything else waits
    // for the leave check. A pop-up or another window taking the focus for
    // a moment is no leaving.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason && holdsDate())
        showShortForm();
}

QSize DatePicker::sizeHint() const
{
    // The line edit's hint is 17 average characters besides its frame,
    // margins and drop-down button; a date box needs room for a date.
    QSize s = QLineEdit::sizeHint();
    const QFontMetrics fm = fontMetrics();
    s.setWidth(s.width() - fm.horizontalAdvance(QLatin1Char('x')) * 17 + fm.horizontalAdvance(WidestDate + u'0'));
    return s;
}

QSize DatePicker::minimumSizeHint() const
{
    return QSize(sizeHint().width(), QLineEdit::minimumSizeHint().height());
}

} // namespace ui
