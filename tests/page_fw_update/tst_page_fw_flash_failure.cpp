#include "fw_page_rig.h"

#include <QtTest>

namespace {

const QStringList kWholeRun{"start",        "validation_begin", "validation_success", "upload_begin",
                            "upload_success", "flash_begin",    "flash_success",      "upgraded"};

// One reply of the device, heard through the probe: shown to the head
// monitors only while monitoring is on.
bool readClock(FwPageRig &r)
{
    const int before = r.heard->count(QStringLiteral("clock__got_datetime"));
    r.probe->clock__get_datetime();
    return r.heard->wait_for(QStringLiteral("clock__got_datetime"), before + 1, 5000);
}

} // namespace

// A flashing that fails: the red text, the device's late fw_upgraded()
// changes nothing, the head monitoring stays off; "Upgrade now" then runs the
// whole update again, which ends well and turns the monitoring back on.
class TestPageFwFlashFailure : public QObject
{
    Q_OBJECT

private slots:
    void failure_then_whole_update_again();
};

void TestPageFwFlashFailure::failure_then_whole_update_again()
{
    devsim::DeviceState state;
    state.firmware = QStringLiteral("2.03");
    state.flashDotShortfall = 2; // 126 dots for 128 blocks
    FwPageRig r(state);
    QVERIFY(r.ready());
    const QByteArray image = FwPageRig::image(state.model, QStringLiteral("2.04"));
    QVERIFY(r.writeBundle(QStringLiteral("4417_2.04"), image));

    r.pressUpgrade();
    QTRY_COMPARE_WITH_TIMEOUT(r.status(),
                              QStringLiteral("Failure while copying FW files in the system memory. Please try again, "
                                             "and if the problem persists, contact the support."),
                              20000);
    QCOMPARE(r.statusColour(), QColor(255, 0, 0));
    QVERIFY(r.upgradeButton()->isEnabled());
    QVERIFY(r.button(QWizard::BackButton)->isEnabled());
    QVERIFY(!r.steps->backEnabled.contains(true));
    const int bar = r.bar();
    QVERIFY2(bar >= 55 && bar < 90, qPrintable(QString::number(bar)));

    // The device restarts and the probe reopens its port after the pause.
    QVERIFY(r.heard->wait_for(QStringLiteral("fw_upgraded"), 1, 15000));
    QCoreApplication::processEvents();
    QVERIFY(r.status().startsWith(QStringLiteral("Failure while copying")));
    QCOMPARE(r.bar(), bar);
    QVERIFY(!r.page->isComplete());
    QVERIFY(!r.button(QWizard::NextButton)->isEnabled());
    QVERIFY(!r.enteredStates().contains(QStringLiteral("upgraded")));
    const int seen = r.monitor->seen;
    QVERIFY(readClock(r));
    QCOMPARE(r.monitor->seen, seen);

    // Again, with a device that flashes well: validation, upload, flashing.
    r.dev.modify([](devsim::DeviceState &s) { s.flashDotShortfall = 0; });
    r.dev.clearLogs();
    const int firstRun = r.enteredStates().size();
    const int firstTexts = r.steps->texts.size();
    const int firstBars = r.barValues.size();
    r.pressUpgrade();
    // The red text goes and the bar empties as the run starts. The blank
    // text lasts only until the device's first notification, a few
    // milliseconds: read when the first step is left, not by polling.
    QTRY_VERIFY(r.steps->texts.size() > firstTexts);
    QCOMPARE(r.steps->texts.at(firstTexts), QStringLiteral("start: "));
    QVERIFY(r.barValues.size() > firstBars);
    QCOMPARE(r.barValues.at(firstBars), 0);
    QTRY_VERIFY_WITH_TIMEOUT(r.page->isComplete(), 40000);
    QCOMPARE(r.statusColour(), QColor(0, 0, 0));
    QCOMPARE(r.bar(), 100);
    QCOMPARE(r.enteredStates().mid(firstRun), kWholeRun);
    QVERIFY(r.dev.received().startsWith("#BM$STN*"));
    QCOMPARE(r.dev.flashes(), 2);
    QCOMPARE(r.dev.state().firmware, QStringLiteral("2.04"));
    QVERIFY(r.button(QWizard::NextButton)->isEnabled());
    QVERIFY(readClock(r));
    QVERIFY(r.monitor->seen > seen);
}

QTEST_MAIN(TestPageFwFlashFailure)
#include "tst_page_fw_flash_failure.moc"
