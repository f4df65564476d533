// The README's screenshots, drawn by the program's own widgets under the
// offscreen platform:
//   make_screenshots FOLDER
// walks road 1 of the road tests (a QTR-4417 with firmware 2.03 updated, its
// clock set, its SIM unlocked with the PIN, its FTP account written, its
// password set) against simulated area monitors and a local FTP server, and
// writes one picture of every page it passes, at the moment the technician
// acts on it (page_01_welcome.png to page_10_end.png); then the Wi-Fi page,
// which that road does not pass, once it has read the device
// (page_07_wifi.png), and the information dialog (info_dialog.png, with
// example addresses, which are settings). Every picture is in the language
// of the locale, as the program itself would be: Italian under an Italian
// locale (LANG=it_IT.UTF-8), English under any other. It takes some
// minutes: the device's reboots, modem and first connection run at their
// own pace.
//   make_screenshots --screen FILE
// grabs the whole screen instead (a demo running on a virtual display).
#include "road_rig.h"
#include "startup.h"
#include "wifi_fixture.h"
#include "wizard/info_dialog.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTranslator>

namespace {

const char *const kPageNames[] = {"",     "welcome", "search",   "firmware", "clock", "connection",
                                  "mobile", "wifi",  "ftp",      "security", "end"};

// Pictures of flat widgets keep their look in 256 colours at a third of the size.
bool save(QWidget &widget, const QDir &folder, const QString &name)
{
    widget.show();
    QApplication::processEvents();
    const QString path = folder.filePath(name);
    const QImage picture = widget.grab().toImage().convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    if (!picture.save(path, "PNG", 0)) {
        QTextStream(stderr) << "make_screenshots: cannot write " << path << "\n";
        return false;
    }
    QTextStream(stderr) << path << "\n";
    return true;
}

QString pageFile(int page)
{
    return QStringLiteral("page_%1_%2.png").arg(page, 2, 10, QLatin1Char('0')).arg(QLatin1String(kPageNames[page]));
}

bool road1(const QDir &folder)
{
    RoadRig road;
    devsim::SimDevice &dev = road.addDevice(RoadRig::road1Device());
    bool saved = true;
    road.onPage = [&](int page) { saved = save(road.rig.wizard(), folder, pageFile(page)) && saved; };
    if (!road.road1(dev)) {
        QTextStream(stderr) << "make_screenshots: road 1 stopped: " << road.failure << "\n";
        return false;
    }
    return saved;
}

bool wifiPage(const QDir &folder)
{
    devsim::DeviceState state = WifiFixture::device(QStringLiteral("Station-North"), QStringLiteral("wlan-pw-5521"),
                                                    QStringLiteral("192.168.10.24"), QStringLiteral("5000"));
    state.model = QStringLiteral("QTR-4417-01");
    WifiFixture fx(state);
    if (!fx.enter() || !fx.waitForRead()) {
        QTextStream(stderr) << "make_screenshots: the Wi-Fi page did not read the device\n";
        return false;
    }
    return save(fx.rig.wizard(), folder, pageFile(RoadRig::Wifi));
}

} // namespace

int main(int argc, char **argv)
{
    // Settings, the log and the wizard's trace files stay in a scratch folder.
    QTemporaryDir scratch;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratch.path()));
    qputenv("HOME", QFile::encodeName(scratch.path()));
    const bool screen = argc == 3 && qstrcmp(argv[1], "--screen") == 0;
    if (!screen)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (screen)
        return QGuiApplication::primaryScreen()->grabWindow(0).save(args.at(2)) ? 0 : 1;
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: make_screenshots FOLDER | --screen FILE\n";
        return 2;
    }
    const QDir folder(QDir(args.at(1)).absolutePath());
    initResources();
    // For the whole run: the dialog and the Wi-Fi page are drawn outside the road's rig.
    QTranslator baseTranslator, ownTranslator;
    installTranslators(baseTranslator, ownTranslator);

    QSettings settings(QStringLiteral("OrvelSafety"), QStringLiteral("OrvelKQInstaller"));
    settings.setValue(QStringLiteral("web_address"), QStringLiteral("www.example.com"));
    settings.setValue(QStringLiteral("tutorial_address"), QStringLiteral("https://www.example.com/tutorial"));
    settings.setValue(QStringLiteral("support_address"), QStringLiteral("support@example.com"));
    settings.sync();

    InfoDialog dialog;
    dialog.setWindowTitle(QString::fromLatin1(kVersionBanner));
    const bool dialogSaved = save(dialog, folder, QStringLiteral("info_dialog.png"));
    dialog.hide();
    return dialogSaved && road1(folder) && wifiPage(folder) ? 0 : 1;
}
