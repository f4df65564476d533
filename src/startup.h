#ifndef STARTUP_H
#define STARTUP_H

#include <QString>
#include <QStringList>

class QDateTime;
class QTranslator;

// The version banner: the first line of every log and the title of the
// information dialog.
extern const char kVersionBanner[];

// Registers the embedded resources (logo, icon, catalogues); they live in a
// static library, so nothing else pulls them into the program. Idempotent.
void initResources();

// Whether the command line asks for "g" (allow skipping steps). Anything else
// (an unknown option, -h, a value for "g") ends the process here with the
// parser's message and exit code 1, before any log file exists.
bool allowSkipRequested(const QStringList &arguments);

// The log file's name for a run started at `start`: the text date (day and
// month names of the system locale) with ":" as "-" and blanks as "_",
// ".log", all in lower case.
QString logFileName(const QDateTime &start);

// Creates "OrvelSafety/OrvelKQInstaller" below the Documents folder and names
// and opens logFile there for a run started at `start`. Failures are ignored:
// the entries then reach the standard output only.
void openLogFile(const QDateTime &start);

// Loads and installs the framework's catalogue ":lang_base", then ours,
// ":lang", which is so consulted first. Both are tagged Italian, so under any
// other locale they stay empty and the English texts show.
void installTranslators(QTranslator &base, QTranslator &own);

#endif // STARTUP_H
