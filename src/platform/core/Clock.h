#pragma once

#include <QDate>
#include <QDateTime>
#include <functional>

namespace core {

// The workstation's local time, through one place so tests can fix it.
class Clock {
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    // Replaces the time source (an empty function restores the system clock).
    static void set(std::function<QDateTime()> source);
    static void setFixed(const QDateTime& at);
};

} // namespace core
