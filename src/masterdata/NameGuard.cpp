#include "masterdata/NameGuard.h"

#include "masterdata/NameCopies.h"
#include "platform/ui/Messages.h"

using namespace Qt::StringLiterals;

namespace masterdata {

bool cutApostrophes(QString& text, const QString& message)
{
    bool cut = false;
    while (hasApostrophe(text)) {
        ui::Messages::ok(message, u"Invalid Input"_s);
        text.chop(1);
        cut = true;
    }
    return cut;
}

} // namespace masterdata
