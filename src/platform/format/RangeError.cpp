/*
 * Supplies the fallback words and box title of a range refusal, and throws its wordless form.
 */
#include "platform/format/RangeError.h"

namespace format {

QString RangeError::defaultText()
{
    return QStringLiteral("An amount is too large to store.");
}

QString RangeError::title()
{
    return QStringLiteral("Invalid Entry");
}

void throwTooLarge()
{
    throw RangeError();
}

} // namespace format
