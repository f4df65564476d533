#include "driver/probe.h"

#include <QLocale>

#include <cmath>

namespace {

// The automatic-time offset the device accepts, in hours.
constexpr float kMaxOffsetHours = 12;
// Two-digit years from here on are of the last century.
constexpr int kFirstYearOf1900s = 95;
constexpr int kLastMonth = 12;

} // namespace

void Probe::clock__get_datetime()
{
    post_talk(QStringLiteral("?CLK*"), &Probe::clock__get_datetime__callback);
}

void Probe::clock__set_date(QDate date)
{
    // C locale: the device reads ASCII digits whatever the PC's language.
    post_talk(QStringLiteral("SCLD") + QLocale::c().toString(date, QStringLiteral(" dd.MM.yy")) + QLatin1Char('*'),
              &Probe::clock__set_date__callback);
}

void Probe::clock__set_time(QTime time)
{
    post_talk(QStringLiteral("SCLT") + QLocale::c().toString(time, QStringLiteral(" hh.mm.ss")) + QLatin1Char('*'),
              &Probe::clock__set_time__callback);
}

void Probe::clock__get_auto_datetime()
{
    post_talk(QStringLiteral("?GCS*"), &Probe::clock__get_auto_datetime__callback);
}

void Probe::clock__set_auto_datetime(bool enabled, float offset)
{
    // Written this way round so that a NaN offset is dropped too.
    if (!(offset >= -kMaxOffsetHours && offset <= kMaxOffsetHours))
        return;
    const QString setting = enabled ? QStringLiteral("A") + QString::asprintf("%f", double(offset)) : QStringLiteral("M");
    post_talk(QStringLiteral("SGCS") + setting + QLatin1Char('*'), &Probe::clock__set_auto_datetime__callback);
}

bool Probe::clock__get_datetime__callback()
{
    // The separators are not tested: the device has sent more than one kind.
    if (!reply_search("#[BS]M CLK=([0-9]{2}).([0-9]{2}).([0-9]{2});([0-9]{2}).([0-9]{2}).([0-9]{2})\\*"))
        return false;
    int hour = 0, minute = 0, second = 0, day = 0, month = 0, year = 0;
    if (!reply_int(1, hour) || !reply_int(2, minute) || !reply_int(3, second) || !reply_int(4, day)
        || !reply_int(5, month) || !reply_int(6, year))
        return false;
    year += year < kFirstYearOf1900s ? 2000 : 1900;
    month = qBound(1, month, kLastMonth);

    const QDate date(year, month, day);
    const QTime time(hour, minute, second, 0);
    // An impossible time must give an invalid date-time, not midnight.
    const QDateTime dt = date.isValid() && time.isValid() ? QDateTime(date, time, Qt::LocalTime) : QDateTime();
    emit clock__got_datetime(dt);
    return true;
}

bool Probe::clock__set_date__callback()
{
    return check_accept(&Probe::clock__date_set);
}

bool Probe::clock__set_time__callback()
{
    return check_accept(&Probe::clock__time_set);
}

bool Probe::clock__get_auto_datetime__callback()
{
    if (reply_search("#[BS]M GCS=M")) {
        emit clock__got_auto_datetime(false, 0);
        return true;
    }
    float offset = 0;
    if (reply_search("#[BS]M GCS=A:(-?[0-9]{1,2})") && reply_float(1, offset)) {
        emit clock__got_auto_datetime(true, std::trunc(offset));
        return true;
    }
    return false;
}

bool Probe::clock__set_auto_datetime__callback()
{
    return check_accept(&Probe::clock__auto_datetime_set);
}
