#include "platform/ui/TypeAhead.h"

#include "platform/core/Clock.h"
#include "platform/ui/ComboBox.h"

namespace ui {

namespace {
TypeAheadState g_ownState;
TypeAheadState* g_state = nullptr;
const double* g_delay = nullptr;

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

void ComboTypeAhead(QComboBox* list, int& keyAscii)
{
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
