/*
 * Starts the application: reads the skip flag from the arguments, routes every Qt message through
 * messageHandler into the opened log file, installs the translators, then runs the wizard's event
 * loop and closes the log before deleting objects.
 */
#include "log_handler.h"
#include "startup.h"
#include "wizard/orvel_wizard.h"

#include <QApplication>
#include <QDateTime>
#include <QDebug>
#include <QTranslator>

int main(int argc, char **argv)
{
    // Qt applies this attribute only when it is set before the QApplication is created.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    auto *app = new QApplication(argc, argv);

    const bool allow_skip = allowSkipRequested(QCoreApplication::arguments());

    openLogFile(QDateTime::currentDateTime());
    qInstallMessageHandler(messageHandler);
    qInfo("%s", kVersionBanner);

    auto *base_translator = new QTranslator();
    auto *translator = new QTranslator();
    installTranslators(*base_translator, *translator);

    auto *wizard = new OrvelWizard();
    wizard->allowSkip = allow_skip;
    wizard->show();

    const int result = QApplication::exec();

    // Detached before the log closes, so messages logged during the deletions below bypass
    // messageHandler.
    qInstallMessageHandler(nullptr);
    logFile.close();

    delete wizard;
    delete translator;
    delete base_translator;
    delete app;
    return result;
}
