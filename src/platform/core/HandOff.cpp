#include "platform/core/HandOff.h"

#include <QtGlobal>

using namespace Qt::StringLiterals;

namespace handoff {

namespace {
Services& installedServices()
{
    static Services installed;
    return installed;
}
} // namespace

QString notAvailableText(Kind kind)
{
    switch (kind) {
    case Kind::Screen:
        return u"This screen is not available in this version."_s;
    case Kind::Report:
        return u"This report is not available in this version."_s;
    case Kind::HandBack:
        break;
    }
    return {};
}

void setServices(Services services) { installedServices() = std::move(services); }

const Services& services()
{
    const Services& installed = installedServices();
    if (!installed.permits || !installed.say)
        qFatal("A hand-off was called before the program was wired");
    return installed;
}

} // namespace handoff
