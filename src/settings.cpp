/*
 * Each accessor reads one key from the program's QSettings store through value(), which returns
 * the stored text or the given default when the key is absent.
 */
#include "settings.h"

#include <QSettings>

namespace {

QString value(const char *key, const char *fallback)
{
    // Built anew on every call, so no value is cached between reads.
    const QSettings settings(QStringLiteral("OrvelSafety"), QStringLiteral("OrvelKQInstaller"));
    return settings.value(QLatin1String(key), QString::fromLatin1(fallback)).toString();
}

} // namespace

namespace Settings {

QString devicePassword() { return value("device_password", "TOMBRAX"); }
QString demoFtpAddress() { return value("demo_ftp_address", ""); }
QString demoFtpUser() { return value("demo_ftp_user", "4415"); }
QString demoFtpPassword() { return value("demo_ftp_password", "kvz3261"); }
QString webAddress() { return value("web_address", ""); }
QString tutorialAddress() { return value("tutorial_address", ""); }
QString supportAddress() { return value("support_address", ""); }

} // namespace Settings
