#include "log_handler.h"
#include "wizard/orvel_wizard.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QStandardPaths>
#include <QTranslator>

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    auto *app = new QApplication(argc, argv);

    // No help or version option: anything but "g" ends the run here, before
    // any log file exists.
    auto *parser = new QCommandLineParser();
    const QCommandLineOption skip(QStringLiteral("g"),
                                  QCoreApplication::translate("main", "Allow skipping steps"));
    parser->addOption(skip);
    parser->process(*app);
    const bool allow_skip = parser->isSet(skip);

    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = QDir::toNativeSeparators(QStringLiteral("OrvelSafety/OrvelKQInstaller"));
    QDir(documents).mkpath(folder);
    const QString name = QDateTime::currentDateTime()
                             .toString(Qt::TextDate)
                             .replace(QLatin1Char(':'), QLatin1Char('-'))
                             .replace(QLatin1Char(' '), QLatin1Char('_'))
                             .append(QStringLiteral(".log"))
                             .toLower();
    logFile.setFileName(QDir::toNativeSeparators(documents + QLatin1Char('/') + folder + QLatin1Char('/') + name));
    logFile.open(QIODevice::WriteOnly);

    qInstallMessageHandler(messageHandler);
    qInfo(kVersionBanner);

    initResources();
    auto *base_translator = new QTranslator();
    auto *translator = new QTranslator();
    base_translator->load(QStringLiteral(":lang_base"));
    QCoreApplication::installTranslator(base_translator);
    translator->load(QStringLiteral(":lang"));
    QCoreApplication::installTranslator(translator);

    auto *wizard = new OrvelWizard();
    wizard->allowSkip = allow_skip;
    wizard->show();

    const int result = QApplication::exec();

    qInstallMessageHandler(nullptr);
    logFile.close();

    delete wizard;
    delete translator;
    delete base_translator;
    delete parser;
    delete app;
    return result;
}
