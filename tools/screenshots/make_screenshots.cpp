// The README's screenshots, drawn by the program's own widgets under the
// offscreen platform:
//   QT_QPA_PLATFORM=offscreen make_screenshots docs
// writes docs/welcome_page.png and docs/info_dialog.png. The information
// dialog's addresses are settings; the picture shows example values.
//   make_screenshots --screen FILE
// grabs the whole screen instead (a demo running on a virtual display).
#include "startup.h"
#include "wizard/info_dialog.h"
#include "wizard/orvel_wizard.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

bool save(QWidget &widget, const QDir &folder, const QString &name)
{
    widget.show();
    QApplication::processEvents();
    const QString path = folder.filePath(name);
    if (!widget.grab().save(path))
        return false;
    QTextStream(stdout) << path << "\n";
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Settings and the wizard's trace file stay in a scratch folder.
    QTemporaryDir scratch;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratch.path()));
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("--screen"))
        return QGuiApplication::primaryScreen()->grabWindow(0).save(args.at(2)) ? 0 : 1;
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: make_screenshots FOLDER | --screen FILE\n";
        return 2;
    }
    const QDir folder(QDir(args.at(1)).absolutePath());
    QDir::setCurrent(scratch.path());
    initResources();

    QSettings settings(QStringLiteral("OrvelSafety"), QStringLiteral("OrvelKQInstaller"));
    settings.setValue(QStringLiteral("web_address"), QStringLiteral("www.example.com"));
    settings.setValue(QStringLiteral("tutorial_address"), QStringLiteral("https://www.example.com/tutorial"));
    settings.setValue(QStringLiteral("support_address"), QStringLiteral("support@example.com"));
    settings.sync();

    OrvelWizard wizard;
    InfoDialog dialog;
    dialog.setWindowTitle(QString::fromLatin1(kVersionBanner));
    return save(wizard, folder, QStringLiteral("welcome_page.png"))
                   && save(dialog, folder, QStringLiteral("info_dialog.png"))
               ? 0
               : 1;
}
