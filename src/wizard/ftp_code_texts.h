#ifndef FTP_CODE_TEXTS_H
#define FTP_CODE_TEXTS_H

#include <QString>

// The text of a progress code that the device reports during its first
// connection to the FTP server. The same number means different steps on
// different modules, so the module name the device reported ("Quectel UC20",
// "Cinterion TC63i", "WiFly-EZX RN-171", compared exactly) picks the table.
// Translated in the context "PageFtpConf"; a module without a table gives the
// untranslated "FTP code: <code>".
QString ftpCodeText(const QString &moduleName, int code);

#endif // FTP_CODE_TEXTS_H
