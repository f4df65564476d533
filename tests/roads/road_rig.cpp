/*
 * Drives the real wizard through a whole road of pages against simulated devices and an FTP
 * server, then checks what the device, the server files and the log hold. Each step checks with
 * atPage that the expected page is shown, acts through clicks and typing as a technician would,
 * and waits with waitFor up to a bound taken from the constants. On a miss it returns false with
 * the cause in failure, and road1 chains the steps with && so the first false stops the road.
 * Password-like values gathered by addSecret let checkLog assert that none reaches the log or the
 * FTP trace. shoot calls the onPage hook, when one is set, once a page's input is in place.
 */
#include "road_rig.h"

#include "log_handler.h"
#include "mobile_road.h"
#include "page_support.h"
#include "settings.h"
#include "startup.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include <cstdio>

#ifndef ORVEL_FWBUNDLE
#error "ORVEL_FWBUNDLE must name the fwbundle tool"
#endif

namespace {

// Bounds of the waits: the product's own timings (see each page's tests)
// with room for a loaded machine and the sanitizers. None shortens them.
constexpr int kScanMs = 60000;            // one device ~3 s
constexpr int kChainMs = 20000;           // selection chain ~0.3 s
constexpr int kFlashMs = 120000;          // upload, flashing, 8 s pause, restart
constexpr int kClockMs = 20000;
constexpr int kToSimCodeMs = 120000;      // mode switch, reboot, 20 s, 10 s
constexpr int kCodeMs = 60000;            // code sent, 4 s + 4 s, SIM checks
constexpr int kToSignalMs = 180000;       // 20 s, 35 s, 5 s
constexpr int kStepMs = 40000;
constexpr int kFtpRunMs = 180000;         // ~32 s
constexpr int kToWifiReadMs = 120000;     // mode switch, reboot, 20 s, four reads
constexpr int kWifiWriteMs = 180000;      // module off 20 s, four writes, 15 s per status query

// Credentials of the simulated FTP server. The password is also registered as a secret in the
// constructor.
const QString kFtpUser = QStringLiteral("roadtech");
const QString kFtpPassword = QStringLiteral("Ftp-Road-8841");

// Returns an empty array when the file cannot be opened, so checks on a missing file fail on their
// size or content comparisons.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

const QString RoadRig::road1Password = QStringLiteral("Quarzo-7319");

RoadRig::RoadRig() : server(kFtpUser, kFtpPassword)
{
    // The program's start: its log file under Documents, the banner first,
    // then the catalogues and the window.
    logFile.close();
    // Closes any log file already open, then opens one for the current time as the program does at
    // its start. The destructor deletes that file by name when the test passed.
    openLogFile(QDateTime::currentDateTime());
    qInstallMessageHandler(messageHandler);
    qInfo("%s", kVersionBanner);
    installTranslators(baseTranslator, ownTranslator);
    // The device password from the settings and the FTP password are secrets from the start,
    // before any step can log them.
    addSecret(Settings::devicePassword());
    addSecret(kFtpPassword);
    // Measures the whole run for report.
    since.start();
}

RoadRig::~RoadRig()
{
    // A passed road leaves nothing behind; a failed one keeps its log.
    if (!QTest::currentTestFailed())
        QFile::remove(logFile.fileName());
}

void RoadRig::addSecret(const QString &secret)
{
    // Empty strings are skipped because every log contains the empty string, which would fail
    // checkLog every time. Duplicates are kept out so each secret is checked once.
    if (!secret.isEmpty() && !secrets.contains(secret))
        secrets << secret;
}

devsim::SimDevice &RoadRig::addDevice(const devsim::DeviceState &state)
{
    // The device's password and registers 2, 4 and 7 are treated as secrets.
    for (const QString &secret : {state.password, state.gpr[2], state.gpr[4], state.gpr[7]})
        addSecret(secret);
    return rig.addDevice(state);
}

bool RoadRig::addBundle(const QString &model, const QString &version)
{
    const QString folder = QDir(rig.folderPath()).filePath(QStringLiteral("firmwares"));
    // QProcess::execute returns -2 when the tool cannot start and -1 when it crashes. Only exit
    // code 0 counts as a bundle added.
    return QProcess::execute(QStringLiteral(ORVEL_FWBUNDLE), {folder, model, version}) == 0;
}

// --- small moves ---

bool RoadRig::atPage(int page)
{
    if (rig.wizard().currentId() == page)
        return true;
    failure = QStringLiteral("expected page %1, the wizard shows %2").arg(page).arg(rig.wizard().currentId());
    return false;
}

bool RoadRig::waitFor(const std::function<bool()> &ready, int ms, const QString &what)
{
    if (QTest::qWaitFor(ready, ms))
        return true;
    failure = QStringLiteral("page %1: no %2 within %3 ms").arg(rig.wizard().currentId()).arg(what).arg(ms);
    return false;
}

bool RoadRig::waitForLog(const QString &text, int ms, int count)
{
    // Re-reads the whole log on each poll and needs `count` occurrences of the text, not just one.
    return waitFor([&] { return rig.log().count(text) >= count; }, ms, text);
}

bool RoadRig::next(int page)
{
    QAbstractButton *button = rig.wizard().button(QWizard::NextButton);
    // Waits up to kStepMs for Next to become enabled, then clicks it with the mouse instead of
    // calling QWizard::next, so the button's own enabled state is part of the test.
    if (!waitFor([button] { return button->isEnabled(); }, kStepMs, QStringLiteral("Next enabled")))
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return atPage(page);
}

void RoadRig::type(int page, const char *field, const QString &text)
{
    auto *edit = widget<QLineEdit>(page, field);
    // Clearing first stops leftover text from being kept. keyClicks then passes each character
    // through the field's validator and length limit as real typing does.
    edit->clear();
    QTest::keyClicks(edit, text);
}

void RoadRig::click(int page, const char *button)
{
    QTest::mouseClick(widget<QAbstractButton>(page, button), Qt::LeftButton);
}

void RoadRig::shoot(int page)
{
    if (onPage)
        onPage(page);
}

// --- steps ---

bool RoadRig::welcome()
{
    if (!atPage(Welcome))
        return false;
    shoot(Welcome);
    return next(Search);
}

bool RoadRig::search(const devsim::SimDevice &dev)
{
    if (!atPage(Search))
        return false;
    auto *searchButton = widget<QPushButton>(Search, "button_search");
    auto *table = widget<QTableView>(Search, "tableView");
    // The scan that starts with the page, then the technician's own.
    const auto scanned = [searchButton] { return searchButton->isEnabled(); };
    if (!waitFor(scanned, kScanMs, QStringLiteral("end of the first scan")))
        return false;
    QTest::mouseClick(searchButton, Qt::LeftButton);
    if (!waitFor(scanned, kScanMs, QStringLiteral("end of the scan")))
        return false;

    const QString serial = dev.state().serial;
    const QAbstractItemModel *model = table->model();
    QModelIndex cell;
    // Looks for the serial in every column. The outer loop stops at the first matching row, whose
    // column 0 is the cell that gets clicked.
    for (int row = 0; row < model->rowCount() && !cell.isValid(); ++row)
        for (int column = 0; column < model->columnCount(); ++column)
            if (model->index(row, column).data().toString() == serial)
                cell = model->index(row, 0);
    if (!cell.isValid()) {
        failure = QStringLiteral("search: no row for %1").arg(serial);
        return false;
    }
    // The click goes to the viewport at the centre of the cell's visual rectangle, which is in
    // viewport coordinates.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(cell).center());
    if (!waitFor([this] { return rig.page(Search)->isComplete(); }, kChainMs, QStringLiteral("selection")))
        return false;
    // Keeps the alarm mask saved on selection; checkDevice later requires the device to hold it.
    selectedMask = quint32(rig.wizard().savedAlarmMask.value());
    shoot(Search);
    // Follows the page's own nextId rather than a fixed page.
    return next(rig.page(Search)->nextId());
}

bool RoadRig::firmware()
{
    if (!atPage(Firmware))
        return false;
    click(Firmware, "button_update");
    if (!waitFor([this] { return rig.page(Firmware)->isComplete(); }, kFlashMs, QStringLiteral("update")))
        return false;
    shoot(Firmware);
    return next(Clock);
}

bool RoadRig::clock()
{
    if (!atPage(Clock))
        return false;
    // Its read on entry shows the device's clock; "Apply" writes the PC's,
    // which announces the write and the read after it.
    auto *page = rig.page(Clock);
    auto *shown = widget<QLabel>(Clock, "label_cur_date_time");
    if (!waitFor([shown] { return !shown->text().isEmpty(); }, kClockMs, QStringLiteral("clock read")))
        return false;
    QSignalSpy announced(page, &QWizardPage::completeChanged);
    shoot(Clock);
    click(Clock, "button_datetime_apply");
    // At least two completeChanged signals are needed, one for the write and one for the read
    // after it, with the page complete at the end.
    if (!waitFor([&] { return announced.count() >= 2 && page->isComplete(); }, kClockMs,
                 QStringLiteral("clock write and read")))
        return false;
    return next(page->nextId());
}

bool RoadRig::choice(bool mobile)
{
    if (!atPage(Choice))
        return false;
    // The page's mode query preselects the device's mode; the click is the technician's.
    const char *button = mobile ? "radio_mobile" : "radio_wifi";
    // The probe is settled before the click, so the click, not the preselection, decides the
    // choice.
    settle(*OrvelWizardPage::getProbe());
    clickIndicator(widget<QAbstractButton>(Choice, button));
    shoot(Choice);
    return next(mobile ? Mobile : Wifi);
}

bool RoadRig::mobile(const MobileInput &in)
{
    if (!atPage(Mobile))
        return false;
    // The SIM codes and the APN password become secrets before any of them is typed.
    for (const QString &secret : {in.pin, in.puk, in.newPin, in.apnPassword})
        addSecret(secret);
    // The device reboots into mobile mode; on this system the cable must be
    // plugged in again, which the page asks for in a box.
    rig.answerNextBox(QMessageBox::Ok, kToSimCodeMs);
    // A non-empty PUK selects the PUK route, which types the PUK and a new PIN; otherwise only the
    // PIN is typed.
    const bool puk = !in.puk.isEmpty();
    if (!waitForLog(road::entered(puk ? QStringLiteral("first_puk") : QStringLiteral("first_pin")), kToSimCodeMs))
        return false;
    if (puk) {
        type(Mobile, "field_puk_code", in.puk);
        type(Mobile, "field_new_pin_code", in.newPin);
    } else {
        type(Mobile, "field_pin_code", in.pin);
    }
    click(Mobile, puk ? "button_unlock_puk" : "button_unlock_sim");
    // Doubled, since sending the code and checking the SIM may each take up to kCodeMs.
    if (!waitForLog(road::entered(QStringLiteral("SMS_ask_number")), kCodeMs + kCodeMs))
        return false;
    type(Mobile, "Sms_line_edit", in.sms);
    click(Mobile, "button_Load_Number");
    // Two final states in turn: the signal check, then the password read that fills the APN
    // fields.
    if (!waitForLog(road::enteredFinal(QStringLiteral("signal_checked")), kToSignalMs)
        || !waitForLog(road::enteredFinal(QStringLiteral("password_read")), kStepMs))
        return false;
    type(Mobile, "field_apn", in.apn);
    type(Mobile, "field_username", in.apnUser);
    type(Mobile, "field_password", in.apnPassword);
    shoot(Mobile);
    click(Mobile, "button_apn_credentials");
    if (!waitForLog(road::enteredFinal(QStringLiteral("connection_tested")), kStepMs))
        return false;
    return next(Ftp);
}

bool RoadRig::ftpStart(const QString &address)
{
    if (!atPage(Ftp))
        return false;
    auto *bar = widget<QProgressBar>(Ftp, "progress_ftp");
    auto *ip = widget<QLineEdit>(Ftp, "field_ip");
    if (!waitFor([bar, ip] { return bar->value() == 100 && ip->isEnabled(); }, kStepMs,
                 QStringLiteral("read of the FTP settings")))
        return false;
    // An empty address types the simulated server's own address.
    type(Ftp, "field_ip", address.isEmpty() ? server.address() : address);
    type(Ftp, "field_username", server.user());
    type(Ftp, "field_password", server.password());
    shoot(Ftp);
    click(Ftp, "button_ftp_credentials");
    // Returns right after the click. ftp() then waits for the page to complete, and ftpFails waits
    // for the wizard to go back to the connection page.
    return true;
}

bool RoadRig::ftp()
{
    if (!ftpStart()
        || !waitFor([this] { return rig.page(Ftp)->isComplete(); }, kFtpRunMs, QStringLiteral("first connection")))
        return false;
    return next(Security);
}

bool RoadRig::ftpFails(int connPage)
{
    return ftpStart()
           && waitFor([this, connPage] { return rig.wizard().currentId() == connPage; }, kFtpRunMs,
                      QStringLiteral("return to page %1 after the failed first connection").arg(connPage));
}

bool RoadRig::wifiRead()
{
    if (!atPage(Wifi))
        return false;
    auto *bar = widget<QProgressBar>(Wifi, "progress_wifi");
    auto *box = widget(Wifi, "box_wifi_params");
    return waitFor([bar, box] { return bar->value() == 100 && box->isEnabled(); }, kToWifiReadMs,
                   QStringLiteral("read of the Wi-Fi settings"));
}

bool RoadRig::wifiWrite(const WifiInput &in)
{
    if (!atPage(Wifi))
        return false;
    // The password is registered before it is typed, so an echo in the log is caught.
    addSecret(in.password);
    type(Wifi, "field_ssid", in.ssid);
    type(Wifi, "field_pwd", in.password);
    type(Wifi, "field_ip_addr", in.ip);
    type(Wifi, "field_tcp_port", in.port);
    shoot(Wifi);
    click(Wifi, "button_wifi_params");
    if (!waitFor([this] { return rig.page(Wifi)->isComplete(); }, kWifiWriteMs, QStringLiteral("Wi-Fi write")))
        return false;
    // After a Wi-Fi write the road goes on to the FTP page.
    return next(Ftp);
}

bool RoadRig::skip(int page)
{
    // Next with no input at all, so the page must be complete without any.
    return next(page);
}

bool RoadRig::security(const QString &password, bool hide)
{
    if (!atPage(Security))
        return false;
    addSecret(password);
    type(Security, "field_pwd", password);
    auto *check = widget<QCheckBox>(Security, "check_hide_params");
    // Clicked only when the state differs, so the box ends up as `hide` asks whatever its initial
    // state.
    if (check->isChecked() != hide)
        clickIndicator(check);
    shoot(Security);
    click(Security, "button_protect");
    return next(End);
}

bool RoadRig::end()
{
    if (!atPage(End))
        return false;
    QAbstractButton *finish = rig.wizard().button(QWizard::FinishButton);
    if (!waitFor([finish] { return finish->isEnabled(); }, kStepMs, QStringLiteral("Finish enabled")))
        return false;
    shoot(End);
    QTest::mouseClick(finish, Qt::LeftButton);
    // Finish must close the wizard; a visible wizard counts as a failed road.
    if (rig.wizard().isVisible()) {
        failure = QStringLiteral("the wizard stays after Finish");
        return false;
    }
    return true;
}

// --- road 1 ---

devsim::DeviceState RoadRig::road1Device()
{
    devsim::DeviceState s;
    s.model = QStringLiteral("QTR-4417");
    s.firmware = QStringLiteral("2.03");
    s.alarmMask = 0x2A53;
    // -90000 s, over a day behind, so the clock step has a clear error to correct. checkDevice
    // then requires the offset to be within 5 s.
    s.clockOffsetSeconds = -25 * 3600;
    // Starting in Wi-Fi mode makes the mobile choice switch the device's mode.
    s.mode = devsim::ConnectionMode::Wifi;   // the technician chooses mobile
    s.cellular = devsim::Cellular::UC20;
    s.simStatus = devsim::SimStatus::PinRequired;
    s.simLockEnabled = true;
    // Matches the PIN that road1Mobile types.
    s.simPin = QStringLiteral("5930");
    s.radioBootQueries = 0;
    // Old values that the mobile and FTP steps must overwrite; registers 2, 4 and 7 become secrets
    // in addDevice.
    s.gpr[2] = QStringLiteral("old-apn-pw");
    s.gpr[3] = QStringLiteral("olduser");
    s.gpr[4] = QStringLiteral("oldpass");
    s.gpr[5] = QStringLiteral("10.9.8.7");
    s.gpr[7] = QStringLiteral("old-wlan-pw");
    return s;
}

RoadRig::MobileInput RoadRig::road1Mobile()
{
    MobileInput in;
    in.pin = QStringLiteral("5930");
    in.sms = QStringLiteral("+393331234567");
    in.apn = QStringLiteral("ibox.tim.it");
    in.apnUser = QStringLiteral("fieldtech");
    in.apnPassword = QStringLiteral("Apn-Pw-4471");
    return in;
}

bool RoadRig::road1(const devsim::SimDevice &dev)
{
    // Adds a bundle one version above the device's 2.03, which the firmware step installs, then
    // runs every step in page order.
    return addBundle(dev.state().model, QStringLiteral("2.04")) && welcome() && search(dev) && firmware() && clock()
           && choice(true) && mobile(road1Mobile()) && ftp() && security(road1Password, true) && end();
}

// --- end checks ---

void RoadRig::expectMobileAndFtp(devsim::DeviceState &expected, const MobileInput &in) const
{
    // Writes these six values into registers 0 to 5 in this order: APN, APN user, APN password,
    // FTP user, FTP password, FTP address. The other registers keep what the caller set.
    const QString values[] = {in.apn, in.apnUser, in.apnPassword, server.user(), server.password(), server.address()};
    std::copy(std::begin(values), std::end(values), expected.gpr.begin());
}

void RoadRig::checkDevice(const devsim::SimDevice &dev, const devsim::DeviceState &expected) const
{
    const devsim::DeviceState s = dev.state();
    // Checks all ten registers and names each one that differs, together with its content.
    for (int i = 0; i < 10; ++i)
        QVERIFY2(s.gpr[i] == expected.gpr[i], qPrintable(QStringLiteral("GPR%1 holds \"%2\"").arg(i).arg(s.gpr[i])));
    QCOMPARE(s.password, expected.password);
    QCOMPARE(s.registersHidden, expected.registersHidden);
    // The mask must match both what the selection saved and what the caller expects.
    QCOMPARE(s.alarmMask, selectedMask);
    QCOMPARE(s.alarmMask, expected.alarmMask);
    QVERIFY(!s.autoTime);
    QVERIFY2(qAbs(s.clockOffsetSeconds) <= 5, qPrintable(QString::number(s.clockOffsetSeconds)));
}

void RoadRig::checkServerFiles(const devsim::SimDevice &dev) const
{
    const devsim::DeviceState s = dev.state();
    QCOMPARE(dev.ftpResult(), devsim::FtpResult::Succeeded);
    // The first run of four digits in the model names both files: "QTR-4417" gives 4417.CFG and
    // 4417FLD.TXT.
    const QString number = QRegularExpression(QStringLiteral("\\d{4}")).match(s.model).captured();
    const QDir folder(server.root().filePath(s.serial));
    const QByteArray cfg = readFile(folder.filePath(number + QStringLiteral(".CFG")));
    const QByteArray fld = readFile(folder.filePath(number + QStringLiteral("FLD.TXT")));
    QCOMPARE(cfg.size(), 512);
    // The configuration file is 512 bytes, with the device name at offset 2 padded with zero bytes
    // to 32.
    QCOMPARE(cfg.mid(2, 32), s.name.toUtf8().leftJustified(32, '\0'));
    QVERIFY(!fld.isEmpty());
    // The server's files must be byte-equal to what the device fetched.
    QCOMPARE(dev.fetchedConfig(), cfg);
    QCOMPARE(dev.fetchedTimeFile(), fld);
}

QList<int> RoadRig::pageChanges() const
{
    // Matches lines ending in ": PAGE" and a number, which may be negative. MultilineOption makes
    // $ match at each line end, and the pages come back in log order.
    static const QRegularExpression change(QStringLiteral(": +PAGE +(-?\\d+)$"), QRegularExpression::MultilineOption);
    QList<int> pages;
    for (auto it = change.globalMatch(rig.log()); it.hasNext();)
        pages << it.next().captured(1).toInt();
    return pages;
}

void RoadRig::checkLog(const QList<int> &pages, const QStringList &states) const
{
    const QString log = rig.log();
    // The first log line must end with the banner, which the constructor writes before anything
    // else.
    QVERIFY2(log.section(QLatin1Char('\n'), 0, 0).endsWith(QLatin1String(kVersionBanner)),
             qPrintable(log.left(200)));
    QCOMPARE(pageChanges(), pages);
    for (const QString &state : states)
        QVERIFY2(log.contains(QStringLiteral("state: ") + state + QLatin1Char('"')), qPrintable(state));
    const QByteArray trace = readFile(QDir(rig.folderPath()).filePath(QStringLiteral("ftp.log")));
    // A USER line in the trace shows the FTP session was traced at all, so the secret checks on it
    // mean something.
    QVERIFY(trace.contains("USER " + server.user().toUtf8()));
    for (const QString &secret : secrets) {
        QVERIFY2(!log.contains(secret), qPrintable(QStringLiteral("log holds a secret: ") + secret));
        QVERIFY2(!trace.contains(secret.toUtf8()), qPrintable(QStringLiteral("FTP trace holds: ") + secret));
    }
}

void RoadRig::report(const QString &road) const
{
    const GuiWatchdog &w = rig.watchdog();
    std::printf("%s: longest GUI gap %lld ms at %s\n", qPrintable(road), static_cast<long long>(w.longestGapMs()),
                qPrintable(w.longestGapWhere()));
    std::printf("%s: %.1f s from the program's start to the end checks\n", qPrintable(road), since.elapsed() / 1000.0);
    // Lists every GUI gap over 100 ms after the single longest one.
    for (const QString &gap : w.gapsOver(100))
        std::printf("%s: GUI gap %s\n", qPrintable(road), qPrintable(gap));
    std::fflush(stdout);
}
