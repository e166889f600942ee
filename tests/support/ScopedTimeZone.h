#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

// The process's time zone (TZ) for as long as it lives; the previous one,
// or none, comes back after. Day steps of 86,400 s and local wall-clock
// dates need a zone pinned.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) : m_old(qgetenv("TZ")) { set(zone); }
    ~ScopedTimeZone() { set(m_old.isNull() ? nullptr : m_old.constData()); }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    static void set(const char* zone)
    {
        if (zone)
            qputenv("TZ", zone);
        else
            qunsetenv("TZ");
        tzset();
    }

    QByteArray m_old;
};
