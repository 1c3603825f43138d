/*
 * Builds the sentence that refuses an incomplete save: missingFields picks the captions whose flag
 * is false, and requiredText joins them.
 */
#include "platform/format/RequiredFields.h"

using namespace Qt::StringLiterals;

namespace format {

QString requiredText(const QStringList& missing)
{
    // Returning here also keeps last() below from being called on an empty list.
    if (missing.isEmpty())
        return {};
    // For A, B and C, mid() takes A and B, giving "A, B and C are required."
    QString text = missing.size() == 1 ? missing.first() + u" is required."_s
                                       : missing.mid(0, missing.size() - 1).join(u", "_s) + u" and "_s + missing.last()
                                             + u" are required."_s;
    // A field named in words ("an applied invoice") may begin the sentence.
    text[0] = text[0].toUpper();
    return text;
}

QString requiredTitle()
{
    return u"Required Fields"_s;
}

QStringList missingFields(std::initializer_list<std::pair<QString, bool>> filled)
{
    QStringList missing;
    for (const auto& [caption, isFilled] : filled)
        if (!isFilled)
            missing << caption;
    return missing;
}

} // namespace format
