#include "platform/ui/TypeAhead.h"

#include "platform/core/Clock.h"
#include "platform/ui/ComboBox.h"

#include <QEvent>
#include <QFocusEvent>
#include <QScopeGuard>
#include <utility>

namespace ui {

namespace {
TypeAheadState g_ownState;
TypeAheadState* g_state = nullptr;
const double* g_delay = nullptr;
// The list whose entry the search is choosing now.
const QComboBox* g_choosing = nullptr;

// The search of a list starts afresh once the list is cleared, left or
// given another entry than by the search itself: the keys of the next name
// typed into it, within the delay (the next line of an order typed at speed),
// never extend the name typed before.
class SearchEnds final : public QObject {
public:
    explicit SearchEnds(QComboBox* list) : QObject(list), m_list(list)
    {
        list->installEventFilter(this);
        connect(list, &QComboBox::currentIndexChanged, this, [this] {
            if (g_choosing != m_list)
                restartTypeAhead(m_list);
        });
    }
    ~SearchEnds() override { restartTypeAhead(m_list); }

    static void watch(QComboBox* list)
    {
        if (list && !list->property(Watched).toBool()) {
            list->setProperty(Watched, true);
            new SearchEnds(list);
        }
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Its own list popping up is no leaving: the box is still where the
        // clerk types.
        if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            restartTypeAhead(m_list);
        return false;
    }

private:
    static constexpr const char* Watched = "selvageTypeAheadEnds";
    const QComboBox* m_list;
};

double clockSeconds()
{
    // Seconds on a clock that does not wrap at midnight, so a key typed just
    // before and one just after midnight are still measured correctly.
    return double(core::Clock::now().toMSecsSinceEpoch()) / 1000.0;
}
} // namespace

TypeAheadBinding bindTypeAhead(TypeAheadState* state, const double* keyPressDelay)
{
    const TypeAheadBinding previous{g_state, g_delay};
    g_state = state;
    g_delay = keyPressDelay;
    return previous;
}

TypeAheadState& typeAheadState()
{
    return g_state ? *g_state : g_ownState;
}

void restartTypeAhead(const QComboBox* list)
{
    TypeAheadState& s = typeAheadState();
    if (s.LastComboHwnd != list)
        return;
    s.SearchText.clear();
    s.LastComboHwnd = nullptr;
}

void ComboTypeAhead(QComboBox* list, int& keyAscii)
{
    SearchEnds::watch(list);
    const QComboBox* outer = std::exchange(g_choosing, list);
    const auto chosen = qScopeGuard([outer] { g_choosing = outer; });
    TypeAheadState& s = typeAheadState();
    const double delay = g_delay ? *g_delay : 0.0;
    const double now = clockSeconds();
    const double elapsed = now - s.LastKeyTime;
    const QString key = QString(QChar(keyAscii));
    if (list != s.LastComboHwnd || elapsed >= delay || elapsed < 0) {
        s.SearchText = key;
        s.LastComboHwnd = list;
    } else {
        s.SearchText += key;
    }
    if (list) {
        const int found = list->findText(s.SearchText, Qt::MatchStartsWith);
        if (found >= 0) {
            if (auto* box = qobject_cast<ComboBox*>(list)) {
                box->chooseIndex(found);
            } else {
                list->setCurrentIndex(found);
                Q_EMIT list->activated(found);
            }
        }
    }
    keyAscii = 0;
    s.LastKeyTime = now;
}

} // namespace ui
