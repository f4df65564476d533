#ifndef SETTINGS_H
#define SETTINGS_H

#include <QString>

// The program's few settings. Each is read through QSettings (organisation
// "OrvelSafety", application "OrvelKQInstaller") and falls back to its
// built-in default when absent, so no settings file is needed.
namespace Settings {

QString devicePassword();    // device_password
QString demoFtpAddress();    // demo_ftp_address
QString demoFtpUser();       // demo_ftp_user
QString demoFtpPassword();   // demo_ftp_password
QString webAddress();        // web_address
QString tutorialAddress();   // tutorial_address
QString supportAddress();    // support_address

} // namespace Settings

#endif // SETTINGS_H
