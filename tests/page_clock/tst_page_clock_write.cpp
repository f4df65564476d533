/*
 * Tests how the clock page writes a simulated device's clock: from the PC's clock or the edit
 * field, with automatic time and its zone, or with an offset the device cannot take. Each test
 * enters the page, sets the source, the check box or the zone, and presses Apply. It then checks
 * the five commands heard (set date, set time, the automatic-time command, then the two read
 * queries) and the device state left behind. ClockRig::apply waits for two announcements, the
 * write's start and the following read, so the checks after it see the re-read page.
 */
#include "clock_rig.h"

#include <QMessageBox>
#include <QRadioButton>
#include <QtTest>

namespace {

constexpr qint64 kHour = 3600;

QString deviceDate(const QDate &date)
{
    // The date as the set-date command carries it: day, month and two-digit year, separated by
    // dots.
    return date.toString(QStringLiteral("dd.MM.yy"));
}

} // namespace

// Writes of the device's clock: from the PC's clock or the edit field, the
// automatic time with its zone, the zone the device cannot keep, and one
// write per click however often the page was entered.
class TestPageClockWrite : public QObject
{
    Q_OBJECT

private slots:
    void write_data();
    void write();
    void zone_beyond_device_refused();
    void one_write_per_click_after_reentering();
};

void TestPageClockWrite::write_data()
{
    QTest::addColumn<qint64>("hand_offset");   // the device's clock before
    QTest::addColumn<bool>("automatic");       // its automatic time before
    QTest::addColumn<bool>("typed");           // radio_custom, the field moved by `shift`
    QTest::addColumn<qint64>("shift");
    QTest::addColumn<bool>("check");           // check_autodatetime when applied
    QTest::addColumn<QString>("zone");         // chosen; empty: left as read
    QTest::addColumn<QString>("gcs");          // the automatic-time command
    QTest::addColumn<QString>("current_item"); // after the read that follows

    // A device 25 h behind starts incomplete; writing the PC's clock makes it complete, and the
    // manual-mode command follows.
    QTest::newRow("PC clock, device a day behind") << -25 * kHour << false << false << qint64(0) << false << QString()
                                                   << "#BMSGCSM*" << "(UTC+00) [Current configuration]";
    QTest::newRow("typed date and time") << qint64(0) << false << true << 20 * kHour << false << QString()
                                         << "#BMSGCSM*" << "(UTC+00) [Current configuration]";
    // Automatic time sends the zone's hours with six decimals, and the re-read list then names
    // that offset as the current configuration.
    QTest::newRow("automatic time in Tokyo") << qint64(0) << false << false << qint64(0) << true
                                             << "(UTC+09) Asia/Tokyo" << "#BMSGCSA9.000000*"
                                             << "(UTC+09) [Current configuration]";
    QTest::newRow("automatic time switched off") << qint64(0) << true << false << qint64(0) << false << QString()
                                                 << "#BMSGCSM*" << "(UTC+00) [Current configuration]";
}

void TestPageClockWrite::write()
{
    QFETCH(qint64, hand_offset);
    QFETCH(bool, automatic);
    QFETCH(bool, typed);
    QFETCH(qint64, shift);
    QFETCH(bool, check);
    QFETCH(QString, zone);
    QFETCH(QString, gcs);
    QFETCH(QString, current_item);

    devsim::DeviceState state;
    state.clockOffsetSeconds = hand_offset;
    state.autoTime = automatic;
    // A non-zero starting zone, so each row's expected current item can come only from what the
    // write left.
    state.autoTimeOffsetHours = 2;
    ClockRig r(state);
    QVERIFY(r.probe);
    QVERIFY(r.enter());
    // Incomplete exactly when the clock is a day or more off, as the read tests also check.
    QCOMPARE(r.page->isComplete(), qAbs(hand_offset) < 24 * kHour);

    auto *field = r.widget<QDateTimeEdit>("field_date_time");
    // The edit field stays locked until the custom source is chosen.
    QVERIFY(!field->isEnabled());
    QDateTime typedTime;
    if (typed) {
        r.widget<QRadioButton>("radio_custom")->click();
        QVERIFY(field->isEnabled());
        typedTime = QDateTime::currentDateTime().addSecs(shift);
        field->setDateTime(typedTime);
    }
    // Clicked rather than set, so the page reacts as it would to a user.
    if (r.autoTime()->isChecked() != check)
        r.autoTime()->click();
    if (!zone.isEmpty()) {
        // The zone must exist in the list read from the device.
        QVERIFY(r.zones()->findText(zone) >= 0);
        r.zones()->setCurrentIndex(r.zones()->findText(zone));
    }

    r.dev.clearLogs();
    QVERIFY(r.apply());
    const QStringList heard = r.commands();
    // Exactly five commands: set date, set time, the automatic-time command, then the two read
    // queries.
    QCOMPARE(heard.size(), 5);
    const QDate date = typed ? typedTime.date() : QDate::currentDate();
    QCOMPARE(heard.at(0), QStringLiteral("#BMSCLD %1*").arg(deviceDate(date)));
    // The time's seconds can move during the write, so only the command's prefix is checked.
    QVERIFY2(heard.at(1).startsWith(QStringLiteral("#BMSCLT ")), qPrintable(heard.at(1)));
    QCOMPARE(heard.mid(2), QStringList({gcs, "#BM?CLK*", "#BM?GCS*"}));

    const devsim::DeviceState after = r.dev.state();
    QCOMPARE(after.autoTime, check);
    if (check) {
        QCOMPARE(after.autoTimeOffsetHours, double(r.zones()->currentData().toFloat()));
    } else {
        // The hand-set clock follows the PC's clock, or the typed one.
        const qint64 off = after.clockOffsetSeconds - (typed ? shift : 0);
        // The offset from PC time, less the typed shift, must be within 2 s. For example, typing
        // 20 h ahead leaves about 72000 s.
        QVERIFY2(qAbs(off) <= 2, qPrintable(QString::number(after.clockOffsetSeconds)));
    }
    QCOMPARE(r.autoTime()->isChecked(), check);
    QCOMPARE(r.zones()->currentText(), current_item);
    QVERIFY(r.widget<QWidget>("datetime_box")->isEnabled());
    QVERIFY(r.page->isComplete());
    QVERIFY(r.rig.wizard().button(QWizard::NextButton)->isEnabled());
}

void TestPageClockWrite::zone_beyond_device_refused()
{
    // A device that reports an offset it would not accept back.
    devsim::DeviceState state;
    state.autoTime = true;
    // 13 h lies beyond the -12 to +12 range the page will write.
    state.autoTimeOffsetHours = 13;
    ClockRig r(state);
    QVERIFY(r.probe);
    QVERIFY(r.enter());
    QCOMPARE(r.zones()->currentText(), QStringLiteral("(UTC+13) [Current configuration]"));

    r.dev.clearLogs();
    r.rig.answerNextBox(QMessageBox::Ok);
    QTest::mouseClick(r.applyButton(), Qt::LeftButton);
    // Apply is refused before any command is sent, with a box naming the allowed range.
    QVERIFY2(r.rig.lastBoxText.contains(QStringLiteral("UTC-12 to UTC+12")), qPrintable(r.rig.lastBoxText));
    // Nothing was written; the technician can choose and apply again.
    QTest::qWait(300);
    // After a 300 ms wait, still nothing has reached the device.
    QCOMPARE(r.commands(), QStringList());
    QVERIFY(r.widget<QWidget>("datetime_box")->isEnabled());
    QVERIFY(r.page->isComplete());

    r.zones()->setCurrentIndex(r.zones()->findText(QStringLiteral("(UTC+12) Pacific/Tarawa")));
    QVERIFY(r.apply());
    // The chosen zone's 12 h is now stored on the device.
    QCOMPARE(r.dev.state().autoTimeOffsetHours, 12.0);
    QCOMPARE(r.zones()->currentText(), QStringLiteral("(UTC+12) [Current configuration]"));
}

void TestPageClockWrite::one_write_per_click_after_reentering()
{
    ClockRig r;
    QVERIFY(r.probe);
    r.rig.showPage(3);
    r.rig.wizard().next();
    QCOMPARE(r.rig.wizard().currentId(), 4);
    QVERIFY(r.announcedTimes(1));

    // Back: the running clock stops with the visit.
    QTRY_VERIFY(!r.shownClock().isEmpty());
    r.rig.wizard().back();
    const QString stopped = r.shownClock();
    QTest::qWait(1300);
    QCOMPARE(r.shownClock(), stopped);

    r.dev.clearLogs();
    r.rig.wizard().next();
    // The spy counts across visits, so the second visit's read is its second announcement.
    QVERIFY(r.announcedTimes(2));
    QCOMPARE(r.commands(), QStringList({"#BM?CLK*", "#BM?GCS*"}));
    QTRY_VERIFY(r.shownClock() != stopped);

    r.dev.clearLogs();
    QVERIFY(r.apply());
    // The extra 300 ms lets a duplicate write show up before the commands are counted.
    QTest::qWait(300);
    const QStringList heard = r.commands();
    QCOMPARE(heard.size(), 5);
    // One of each set command, although the page was entered twice.
    QCOMPARE(heard.filter(QStringLiteral("SCLD")).size(), 1);
    QCOMPARE(heard.filter(QStringLiteral("SCLT")).size(), 1);
    QCOMPARE(heard.filter(QStringLiteral("SGCS")).size(), 1);
}

QTEST_MAIN(TestPageClockWrite)
#include "tst_page_clock_write.moc"
