/*
 * Finds out whether a window's document differs from what was last loaded, emptied or stored, by
 * reading its controls as text and comparing them with a snapshot. The setup calls append readers
 * to m_held, and the snapshot keeps their order, so one index means the same control in both
 * lists. Controls therefore have to be registered before the first snapshot: one added later makes
 * the lists differ in length, which counts as a change. In the states None and Discarded nothing
 * counts as changed.
 */
#include "platform/ui/HeldWork.h"

#include "platform/grid/Grid.h"
#include "platform/ui/Guarded.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace ui {

namespace {

// How one control's contents read as text, compared as a whole.
std::function<QString()> reader(QWidget* control)
{
    if (auto* g = qobject_cast<grid::Grid*>(control))
        return [g] {
            // The size goes first, so an added row counts as a change whatever the cell text shows
            // of it. A grid without rows stops here, before its last row would be worked out as
            // -1.
            const QString shape = u"%1x%2\n"_s.arg(g->rows()).arg(g->cols());
            if (g->rows() == 0 || g->cols() == 0)
                return shape;
            return shape + g->clipText(0, 0, g->rows() - 1, g->cols() - 1);
        };
    if (auto* e = qobject_cast<QLineEdit*>(control))
        return [e] { return e->text(); };
    if (auto* e = qobject_cast<QPlainTextEdit*>(control))
        return [e] { return e->toPlainText(); };
    if (auto* e = qobject_cast<QTextEdit*>(control))
        return [e] { return e->toPlainText(); };
    if (auto* c = qobject_cast<QComboBox*>(control))
        return [c] { return c->currentText(); };
    // A button that cannot be checked has no contents to compare: it ends at the empty reader, on
    // which take() stops the program.
    if (auto* b = qobject_cast<QAbstractButton*>(control); b && b->isCheckable())
        return [b] { return b->isChecked() ? u"1"_s : u"0"_s; };
    if (auto* l = qobject_cast<QListWidget*>(control))
        return [l] {
            QStringList entries;
            for (int i = 0; i < l->count(); ++i) {
                const QListWidgetItem* item = l->item(i);
                const bool tickable = item->flags().testFlag(Qt::ItemIsUserCheckable);
                // Qt numbers an unticked entry 0 and a ticked one 2, so ticking "Ohio" turns "0
                // Ohio" into "2 Ohio" and the lists differ.
                entries << (tickable ? QString::number(int(item->checkState())) + u' ' : QString()) + item->text();
            }
            return entries.join(u'\n');
        };
    return {};
}

} // namespace

void HeldWork::take(QWidget* control, bool key)
{
    std::function<QString()> read = control ? reader(control) : std::function<QString()>();
    if (!read)
        qFatal("A window holds a control whose contents cannot be compared: %s",
               control ? qPrintable(control->objectName()) : "(none)");
    m_held.append({std::move(read), key});
}

HeldWork& HeldWork::hold(std::initializer_list<QWidget*> controls)
{
    for (QWidget* c : controls)
        take(c, false);
    return *this;
}

HeldWork& HeldWork::key(std::initializer_list<QWidget*> controls)
{
    for (QWidget* c : controls) {
        take(c, true);
        if (!m_keyControl)
            m_keyControl = c;
    }
    return *this;
}

HeldWork& HeldWork::hold(std::function<QString()> value)
{
    m_held.append({std::move(value), false});
    return *this;
}

HeldWork& HeldWork::saveWith(QAbstractButton* button)
{
    m_saveButton = button;
    m_save = [button = QPointer<QAbstractButton>(button)] {
        if (button)
            button->click();
    };
    return *this;
}

HeldWork& HeldWork::saveWith(std::function<void()> save)
{
    m_save = [save = std::move(save)] { guarded(save); };
    return *this;
}

HeldWork& HeldWork::scannedInto(QWidget* scanBox)
{
    m_scanBox = scanBox;
    return *this;
}

QStringList HeldWork::values(bool keysEmpty) const
{
    QStringList all;
    all.reserve(m_held.size());
    for (const Held& h : m_held)
        all << (keysEmpty && h.key ? QString() : h.read());
    return all;
}

QString HeldWork::keyNow() const
{
    for (const Held& h : m_held)
        if (h.key)
            return h.read();
    return {};
}

void HeldWork::loaded(const QString& document)
{
    m_state = State::Loaded;
    m_document = document;
    m_snapshot = values(false);
}

void HeldWork::blank(const QString& document)
{
    m_state = State::Blank;
    m_document = document;
    m_snapshot = values(true);
    m_newKey = keyNow();
}

void HeldWork::renamed(const QString& document)
{
    if (m_state != State::Loaded)
        return;
    m_document = document;
    // Only the key entries are taken afresh. A whole new snapshot would make unsaved edits in the
    // other controls count as stored.
    for (qsizetype i = 0; i < m_held.size(); ++i)
        if (m_held[i].key)
            m_snapshot[i] = m_held[i].read();
}

void HeldWork::stored()
{
    // Otherwise the state stays as it is: a new document remains new for isNew() and question()
    // until loaded() is called.
    if (m_state == State::None || m_state == State::Discarded)
        return;
    m_snapshot = values(false);
}

void HeldWork::discard()
{
    if (m_state != State::None)
        m_state = State::Discarded;
}

void HeldWork::none()
{
    m_state = State::None;
    m_document.clear();
    m_snapshot.clear();
}

bool HeldWork::changed() const
{
    if (m_state != State::Loaded && m_state != State::Blank)
        return false;
    return values(false) != m_snapshot;
}

bool HeldWork::changedBesideKey() const
{
    if (m_state != State::Loaded && m_state != State::Blank)
        return false;
    // value(i) gives an empty text past the snapshot's end, so a control held too late is compared
    // with empty instead of reading out of range.
    for (qsizetype i = 0; i < m_held.size(); ++i)
        if (!m_held[i].key && m_held[i].read() != m_snapshot.value(i))
            return true;
    return false;
}

QString HeldWork::shownKey() const
{
    // The snapshot of a new document has its key blanked, so the name comes from m_newKey instead.
    if (m_state == State::Blank)
        return m_newKey;
    for (qsizetype i = 0; i < m_held.size(); ++i)
        if (m_held[i].key)
            return m_snapshot.value(i);
    return {};
}

void HeldWork::keyTyped()
{
    if (m_state == State::Blank)
        m_newKey = keyNow();
}

QString HeldWork::question() const
{
    return m_state == State::Loaded ? u"Save the changes to %1?"_s.arg(m_document) : u"Save %1?"_s.arg(m_document);
}

void HeldWork::save()
{
    if (!m_save)
        return;
    // The former value is put back, not false, so a save started within another leaves the flag
    // set for the outer one.
    const bool outer = m_savingForQuestion;
    m_savingForQuestion = true;
    m_save();
    m_savingForQuestion = outer;
}

} // namespace ui
