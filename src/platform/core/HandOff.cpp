/*
 * Keeps the installed services and the list of live slots, both shared by the whole process. A
 * slot enters the list when built and leaves it when destroyed.
 */
#include "platform/core/HandOff.h"

#include <QtGlobal>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace handoff {

namespace {
Services& installedServices()
{
    static Services installed;
    return installed;
}

std::vector<const SlotBase*>& existing()
{
    // Made on first use, because slots that are globals may be built before this file's own
    // statics. Being complete before the first slot's constructor ends, it also outlives such
    // slots.
    static std::vector<const SlotBase*> all;
    return all;
}
} // namespace

SlotBase::SlotBase(Kind kind, const char* permission, const char* window)
    : kind_(kind), permission_(permission), window_(window)
{
    existing().push_back(this);
}

SlotBase::~SlotBase()
{
    std::vector<const SlotBase*>& all = existing();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

bool SlotBase::permitted() const
{
    if (window_)
        return services().mayOpen(window_);
    // A slot without a permission passes here without asking the services.
    return !permission_ || services().permits(permission_, kind_);
}

std::vector<const SlotBase*> slots() { return existing(); }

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
    // All three are required, whichever one the caller is after.
    if (!installed.permits || !installed.mayOpen || !installed.say)
        qFatal("A hand-off was called before the program was wired");
    return installed;
}

} // namespace handoff
