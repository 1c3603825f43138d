/*
 * Holds one time source for the whole process; while it is empty, now() falls back to the system
 * clock.
 */
#include "platform/core/Clock.h"

namespace core {

namespace {
std::function<QDateTime()>& source()
{
    static std::function<QDateTime()> s;
    return s;
}
} // namespace

QDateTime Clock::now()
{
    return source() ? source()() : QDateTime::currentDateTime();
}

void Clock::set(std::function<QDateTime()> s)
{
    source() = std::move(s);
}

void Clock::setFixed(const QDateTime& at)
{
    source() = [at] { return at; };
}

} // namespace core
