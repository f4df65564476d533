/*
 * Helpers run at program start: registering the embedded resources, reading the command line,
 * naming and opening the log file under the Documents folder, and installing the two translation
 * catalogues.
 */
#include "startup.h"

#include "log_handler.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QStandardPaths>
#include <QTranslator>

const char kVersionBanner[] = "OrvelKQInstaller v1.3.3 2021-08-26 (dd9a7de)";

void initResources()
{
    // A function-local static runs the lambda exactly once, even when first calls race, which is
    // what makes repeated calls of initResources harmless.
    static const bool done = [] {
        Q_INIT_RESOURCE(orvel);
        return true;
    }();
    Q_UNUSED(done)
}

bool allowSkipRequested(const QStringList &arguments)
{
    // No help or version option is declared: the parser refuses them too.
    QCommandLineParser parser;
    const QCommandLineOption skip(QStringLiteral("g"),
                                  QCoreApplication::translate("main", "Allow skipping steps"));
    parser.addOption(skip);
    parser.process(arguments);
    return parser.isSet(skip);
}

QString logFileName(const QDateTime &start)
{
    return start.toString(Qt::TextDate)
        .replace(QLatin1Char(':'), QLatin1Char('-'))
        .replace(QLatin1Char(' '), QLatin1Char('_'))
        .append(QStringLiteral(".log"))
        .toLower();
}

void openLogFile(const QDateTime &start)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = QDir::toNativeSeparators(QStringLiteral("OrvelSafety/OrvelKQInstaller"));
    // mkpath creates every missing level and also succeeds when the folder already exists, so
    // later runs reuse it; its result is not checked.
    QDir(documents).mkpath(folder);
    logFile.setFileName(QDir::toNativeSeparators(documents + QLatin1Char('/') + folder + QLatin1Char('/')
                                                 + logFileName(start)));
    logFile.open(QIODevice::WriteOnly);
}

void installTranslators(QTranslator &base, QTranslator &own)
{
    // The resources must be registered before the ":lang_base" and ":lang" paths can be found.
    initResources();
    base.load(QStringLiteral(":lang_base"));
    QCoreApplication::installTranslator(&base);
    own.load(QStringLiteral(":lang"));
    QCoreApplication::installTranslator(&own);
}
