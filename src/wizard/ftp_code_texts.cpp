/*
 * Maps a progress code to display text through three fixed tables, one per radio module. Each
 * table holds 30 code/text pairs whose texts are only marked for translation where they are
 * defined; the lookup translates the chosen text in that same context. ftpCodeText walks the
 * module list in its order, stops at the first table whose name matches, scans all 30 pairs of
 * that table and returns at once.
 */
#include "wizard/ftp_code_texts.h"

#include <QCoreApplication>

#include <array>

namespace {

struct CodeText
{
    int code = 0;
    // Points at a string literal that lives for the whole run; a default-built pair keeps the
    // empty literal rather than a null pointer.
    const char *text = "";
};

// Every table has 30 pairs; the pairs after the listed ones are code 0 with an
// empty text, which is what code 0 itself then shows.
using CodeTable = std::array<CodeText, 30>;

// 14 of the 30 slots are used. Example: code 27 gives "FTP timeout", and codes 126 and 1 both give
// "FTP closing".
const CodeTable uc20Codes = {{
    {2, QT_TRANSLATE_NOOP("PageFtpConf", "Start sequence")},
    {17, QT_TRANSLATE_NOOP("PageFtpConf", "Running")},
    {18, QT_TRANSLATE_NOOP("PageFtpConf", "Successful mobile network service access")},
    {21, QT_TRANSLATE_NOOP("PageFtpConf", "Running")},
    {19, QT_TRANSLATE_NOOP("PageFtpConf", "Ended successfully")},
    {22, QT_TRANSLATE_NOOP("PageFtpConf", "Folder check")},
    {23, QT_TRANSLATE_NOOP("PageFtpConf", "Successful FTP service access")},
    {24, QT_TRANSLATE_NOOP("PageFtpConf", "Successful reading")},
    {125, QT_TRANSLATE_NOOP("PageFtpConf", "Opening log file on the server")},
    {127, QT_TRANSLATE_NOOP("PageFtpConf", "Writing file")},
    {126, QT_TRANSLATE_NOOP("PageFtpConf", "FTP closing")},
    {14, QT_TRANSLATE_NOOP("PageFtpConf", "Log out and end sequence")},
    {27, QT_TRANSLATE_NOOP("PageFtpConf", "FTP timeout")},
    {1, QT_TRANSLATE_NOOP("PageFtpConf", "FTP closing")},
}};

// 25 slots are used. A number can mean another step than on the other modules: 125 is "Writing
// file" here but "End byte packet" on the TC63i.
const CodeTable wiflyCodes = {{
    {2, QT_TRANSLATE_NOOP("PageFtpConf", "Start sequence")},
    {34, QT_TRANSLATE_NOOP("PageFtpConf", "Running")},
    {36, QT_TRANSLATE_NOOP("PageFtpConf", "Running")},
    {35, QT_TRANSLATE_NOOP("PageFtpConf", "Starting writing phase")},
    {129, QT_TRANSLATE_NOOP("PageFtpConf", "Opening log file on the server")},
    {125, QT_TRANSLATE_NOOP("PageFtpConf", "Writing file")},
    {127, QT_TRANSLATE_NOOP("PageFtpConf", "Closing log file")},
    {56, QT_TRANSLATE_NOOP("PageFtpConf", "Checking file")},
    {57, QT_TRANSLATE_NOOP("PageFtpConf", "Checking the file")},
    {126, QT_TRANSLATE_NOOP("PageFtpConf", "Starting close sequence")},
    {14, QT_TRANSLATE_NOOP("PageFtpConf", "Close request")},
    {1, QT_TRANSLATE_NOOP("PageFtpConf", "FTP closing")},
    {16, QT_TRANSLATE_NOOP("PageFtpConf", "New FTP start sequence")},
    {39, QT_TRANSLATE_NOOP("PageFtpConf", "WIFI configuration")},
    {41, QT_TRANSLATE_NOOP("PageFtpConf", "WIFI configuration")},
    {43, QT_TRANSLATE_NOOP("PageFtpConf", "WIFI configuration")},
    {61, QT_TRANSLATE_NOOP("PageFtpConf", "WIFI configuration")},
    {28, QT_TRANSLATE_NOOP("PageFtpConf", "WIFI configuration")},
    {29, QT_TRANSLATE_NOOP("PageFtpConf", "WIFI configuration")},
    {30, QT_TRANSLATE_NOOP("PageFtpConf", "WIFI configuration")},
    {38, QT_TRANSLATE_NOOP("PageFtpConf", "WIFI configuration")},
    {37, QT_TRANSLATE_NOOP("PageFtpConf", "WIFI configuration")},
    {31, QT_TRANSLATE_NOOP("PageFtpConf", "WIFI configuration")},
    {32, QT_TRANSLATE_NOOP("PageFtpConf", "WIFI configuration")},
    {33, QT_TRANSLATE_NOOP("PageFtpConf", "WIFI configuration")},
}};

// 17 slots are used. A code missing here, for example 99, falls back to this table's first pair,
// "Start sequence".
const CodeTable tc63iCodes = {{
    {2, QT_TRANSLATE_NOOP("PageFtpConf", "Start sequence")},
    {3, QT_TRANSLATE_NOOP("PageFtpConf", "Running")},
    {4, QT_TRANSLATE_NOOP("PageFtpConf", "Running")},
    {5, QT_TRANSLATE_NOOP("PageFtpConf", "Running")},
    {6, QT_TRANSLATE_NOOP("PageFtpConf", "Running")},
    {100, QT_TRANSLATE_NOOP("PageFtpConf", "Successful mobile network service access")},
    {112, QT_TRANSLATE_NOOP("PageFtpConf", "Read file on remote server request")},
    {113, QT_TRANSLATE_NOOP("PageFtpConf", "Opening file on the server")},
    {114, QT_TRANSLATE_NOOP("PageFtpConf", "Fetching file")},
    {122, QT_TRANSLATE_NOOP("PageFtpConf", "Write file on remote server request")},
    {123, QT_TRANSLATE_NOOP("PageFtpConf", "Opening log file on the server")},
    {124, QT_TRANSLATE_NOOP("PageFtpConf", "Writing byte packet")},
    {125, QT_TRANSLATE_NOOP("PageFtpConf", "End byte packet")},
    {127, QT_TRANSLATE_NOOP("PageFtpConf", "Closing file")},
    {126, QT_TRANSLATE_NOOP("PageFtpConf", "closing FTP")},
    {14, QT_TRANSLATE_NOOP("PageFtpConf", "Log out and end sequence")},
    {1, QT_TRANSLATE_NOOP("PageFtpConf", "closing FTP")},
}};

struct ModuleTable
{
    const char *module;
    // Points at one of the namespace-level tables above, which exist for the whole run.
    const CodeTable *codes;
};

// In the order the names are compared.
const ModuleTable moduleTables[] = {
    {"Cinterion TC63i", &tc63iCodes},
    {"Quectel UC20", &uc20Codes},
    {"WiFly-EZX RN-171", &wiflyCodes},
};

} // namespace

QString ftpCodeText(const QString &moduleName, int code)
{
    for (const ModuleTable &table : moduleTables) {
        // The comparison is case-sensitive, so a name such as "quectel uc20" matches no table.
        if (moduleName != QLatin1String(table.module))
            continue;
        // A code the table does not list shows the first pair's text; where a
        // code stood twice the later pair would win.
        const CodeText *chosen = &table.codes->front();
        // The loop keeps going after a match, so every slot is visited, the padding included.
        for (const CodeText &pair : *table.codes)
            if (pair.code == code)
                chosen = &pair;
        // The context must equal the one given to QT_TRANSLATE_NOOP in the tables; with any other
        // context no translation is found and the English text comes back.
        return QCoreApplication::translate("PageFtpConf", chosen->text);
    }
    // Example: an empty module name with code 27 gives "FTP code: 27".
    return QStringLiteral("FTP code: %1").arg(code);
}
