#ifndef TESTS_MOBILE_ROAD_H
#define TESTS_MOBILE_ROAD_H

// The mobile page on its road against a simulated device: the page opened on
// a selected device, waits on what the log and the wire show, and the
// technician's few moves. Every wait is bounded by the product's own timings
// plus a margin; none of them is shortened.

#include "wizard/page_mobile_conf.h"
#include "wizard_rig.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>

using DeviceChange = std::function<void(devsim::DeviceState &)>;
Q_DECLARE_METATYPE(DeviceChange)

namespace road {

// From the page's entry to the PIN question: the mode switch, the reboot
// (the device's port is away for seconds), 20 s before the mode check, 10 s
// between the SIM refresh and the SIM checks.
constexpr int kToSimChecksMs = 60000;
// A code sent, then 4 s to the SIM refresh and 4 s to the lock check.
constexpr int kCodeAnswerMs = 20000;
// The PIN lock removed, 1 s + 1 s, the SIM checks again (10 s).
constexpr int kToSmsStepMs = 30000;
// 20 s before the modem is enabled, 35 s to the first status query, 5 s to
// the signal check.
constexpr int kToSignalMs = 90000;
// A modem still booting at the fourth answer: 35 s + 3 x 15 s after enabling.
constexpr int kToBootGiveUpMs = 120000;

inline QString entered(const QString &state)
{
    return QStringLiteral("Entered state: ") + state + QLatin1Char('"');
}

inline QString enteredFinal(const QString &state)
{
    return QStringLiteral("Entered final state: ") + state + QLatin1Char('"');
}

// Waits until the log holds `text` at least `count` times.
inline bool waitForLog(const WizardRig &rig, const QString &text, int ms, int count = 1)
{
    return QTest::qWaitFor([&] { return rig.log().count(text) >= count; }, ms);
}

// How often the device heard the command with this body (any letter).
inline int heard(const devsim::SimDevice &dev, const QByteArray &body)
{
    int n = 0;
    for (const QByteArray &c : dev.commands())
        n += c.mid(3) == body ? 1 : 0;
    return n;
}

// The bodies the device heard, in order.
inline QList<QByteArray> bodies(const devsim::SimDevice &dev)
{
    QList<QByteArray> out;
    for (const QByteArray &c : dev.commands())
        out << c.mid(3);
    return out;
}

template <class W = QWidget>
W *widget(QWidget *page, const char *name)
{
    return page->findChild<W *>(QString::fromLatin1(name));
}

inline QString progressText(QWidget *page)
{
    return widget<QLabel>(page, "label_progress")->text();
}

// The device selected as the search page leaves it, then the mobile page
// shown as if reached from the page before.
inline PageMobileConf *open(WizardRig &rig, devsim::SimDevice &dev)
{
    if (!rig.select(dev))
        return nullptr;
    rig.showPage(6);
    return rig.page<PageMobileConf>(6);
}

// The device selected and the connection-choice page shown, once it has
// chosen the device's mode; the pages after it are reached with Next, so
// their Back leads there.
inline bool openChoice(WizardRig &rig, devsim::SimDevice &dev)
{
    if (!rig.select(dev))
        return false;
    rig.showPage(5);
    const int chosen = dev.state().mode == devsim::ConnectionMode::Mobile ? 6 : 7;
    return QTest::qWaitFor([&rig, chosen] { return rig.wizard().page(5)->nextId() == chosen; }, 10000);
}

// Types into a field as the technician does.
inline void type(QWidget *page, const char *field, const QString &text)
{
    auto *edit = widget<QLineEdit>(page, field);
    edit->clear();
    QTest::keyClicks(edit, text);
}

inline void click(QWidget *page, const char *button)
{
    QTest::mouseClick(widget<QAbstractButton>(page, button), Qt::LeftButton);
}

// The access point, user name and password typed as the technician does.
inline void typeCredentials(QWidget *page, const QStringList &values)
{
    const char *fields[] = {"field_apn", "field_username", "field_password"};
    for (int i = 0; i < 3; ++i) {
        type(page, fields[i], values[i]);
        QCOMPARE(widget<QLineEdit>(page, fields[i])->text(), values[i]);
    }
}

// The three values typed and sent with "Send parameters" to a UC20 device:
// the write ends, the page is complete, and the device holds them in its
// registers and its data context.
inline void sendCredentials(WizardRig &rig, PageMobileConf *page, const QStringList &values)
{
    const int ended = rig.log().count(enteredFinal("connection_tested"));
    typeCredentials(page, values);
    click(page, "button_apn_credentials");
    QVERIFY2(waitForLog(rig, enteredFinal("connection_tested"), 20000, ended + 1), qPrintable(rig.log()));
    QVERIFY(page->isComplete());
    const devsim::DeviceState s = rig.device().state();
    QCOMPARE((QStringList{s.gpr[0], s.gpr[1], s.gpr[2]}), values);
    QCOMPARE((QStringList{s.pdpApn, s.pdpUser, s.pdpPassword}), values);
    QVERIFY(s.pdpActive);
}

// A set-up that ends in one of its failures: the device as it starts, the
// SMS step passed (or never reached), a change of the device once it heard
// one command, and what the page shows at the end.
inline void failureColumns()
{
    QTest::addColumn<DeviceChange>("initial");
    QTest::addColumn<bool>("passSms");
    QTest::addColumn<QByteArray>("after");        // body the change waits for
    QTest::addColumn<DeviceChange>("change");
    QTest::addColumn<QString>("finalState");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("logLines");    // in this order
    QTest::addColumn<int>("minMs");               // from `after` to the end
    QTest::addColumn<int>("maxMs");
}

inline void runFailure()
{
    QFETCH(DeviceChange, initial);
    QFETCH(bool, passSms);
    QFETCH(QByteArray, after);
    QFETCH(DeviceChange, change);
    QFETCH(QString, finalState);
    QFETCH(QString, text);
    QFETCH(QStringList, logLines);
    QFETCH(int, minMs);
    QFETCH(int, maxMs);

    WizardRig rig;
    devsim::DeviceState s;
    initial(s);
    devsim::SimDevice &dev = rig.addDevice(s);
    QVERIFY2(dev.isValid(), qPrintable(dev.errorString()));
    PageMobileConf *page = open(rig, dev);
    QVERIFY(page);
    if (passSms) {
        QVERIFY2(waitForLog(rig, entered("SMS_ask_number"), kToSimChecksMs), qPrintable(rig.log()));
        click(page, "button_Load_Number");
    }
    QElapsedTimer sinceChange;
    if (!after.isEmpty()) {
        QVERIFY2(QTest::qWaitFor([&] { return heard(dev, after) > 0; }, kToSignalMs), qPrintable(rig.log()));
        sinceChange.start();
        dev.modify(change);
    }
    QVERIFY2(waitForLog(rig, enteredFinal(finalState), kToSimChecksMs + kToBootGiveUpMs), qPrintable(rig.log()));
    if (sinceChange.isValid()) {
        const qint64 ms = sinceChange.elapsed();
        qInfo() << "Failure" << ms << "ms after" << after;
        QVERIFY2(ms >= minMs && ms <= maxMs, qPrintable(QString::number(ms)));
    }

    QCOMPARE(progressText(page), text);
    auto *bar = widget<QProgressBar>(page, "progress_modem_restart");
    QCOMPARE(bar->value(), 100);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        QCOMPARE(bar->palette().color(group, QPalette::Highlight), QColor(255, 0, 0));
    QVERIFY(!widget(page, "panel_pin")->isVisible());
    QVERIFY(!page->isComplete());
    // Nobody answered the reboot's box: the page closed it.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    const QString log = rig.log();
    int from = 0;
    for (const QString &line : logLines) {
        from = log.indexOf(line, from);
        QVERIFY2(from >= 0, qPrintable(line));
    }
}

} // namespace road

#endif // TESTS_MOBILE_ROAD_H
