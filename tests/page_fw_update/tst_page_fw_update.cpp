#include "fw_page_rig.h"

#include <QtTest>

// A whole update of a device with firmware 2.03 from the bundle 2.04: every
// step's text, the bar for every notification, Back held while it runs, and
// the device back with the new firmware, read by the clock page.
class TestPageFwUpdate : public QObject
{
    Q_OBJECT

private slots:
    void device_updated();
};

void TestPageFwUpdate::device_updated()
{
    devsim::DeviceState state;
    state.firmware = QStringLiteral("2.03");
    FwPageRig r(state);
    QVERIFY(r.ready());
    const QByteArray image = FwPageRig::image(state.model, QStringLiteral("2.04"));
    QVERIFY(r.writeBundle(QStringLiteral("4417_2.04"), image));

    // Entered twice: the second visit must not add a second set of reactions.
    r.rig.wizard().back();
    r.rig.wizard().next();
    QCOMPARE(r.rig.wizard().currentId(), 3);
    QVERIFY(r.button(QWizard::BackButton)->isEnabled());
    QVERIFY(!r.button(QWizard::NextButton)->isEnabled());

    r.pressUpgrade();
    QTRY_VERIFY(!r.button(QWizard::BackButton)->isEnabled());
    QVERIFY(!r.upgradeButton()->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(r.page->isComplete(), 40000);

    QCOMPARE(r.steps->texts, QStringList({"start: ", "validation_begin: Validating bundled FW files...",
                                          "validation_success: FW files correctly checksumed.",
                                          "upload_begin: Uploading FW to the Area Monitor...",
                                          "upload_success: FW file correctly uploaded.",
                                          "flash_begin: Uploading FW to the Area Monitor...",
                                          "flash_success: FW file flashed correctly in memory."}));
    QVERIFY(!r.steps->backEnabled.contains(true));
    QCOMPARE(r.enteredStates().last(), QStringLiteral("upgraded"));

    // Validation, 128 blocks: 5 × fraction. Upload, four pages: 50 × 0.25,
    // 0.5, 0.75, 1 + 5. Flashing, dots 2 to 128 of 128: 35 × fraction + 55,
    // which passes every value up to 90. Then 100.
    QList<int> bar{1, 2, 3, 4, 5, 17, 30, 42, 55};
    for (int value = 56; value <= 90; ++value)
        bar << value;
    bar << 100;
    QCOMPARE(r.barValues, bar);

    QCOMPARE(r.status(), QStringLiteral("FW file flashed correctly in memory."));
    QCOMPARE(r.statusColour(), QColor(0, 0, 0));
    QVERIFY(r.button(QWizard::BackButton)->isEnabled());
    QVERIFY(r.button(QWizard::NextButton)->isEnabled());
    QVERIFY(!r.upgradeButton()->isEnabled());

    QCOMPARE(r.dev.flashes(), 1);
    QVERIFY(r.dev.uploadedImage().startsWith(image));
    QCOMPARE(r.dev.state().firmware, QStringLiteral("2.04"));

    // Next leads to the clock page, which reads the restarted device through
    // the reopened port; its replies reach the head monitors again.
    const int seen = r.monitor->seen;
    QTest::mouseClick(r.button(QWizard::NextButton), Qt::LeftButton);
    QCOMPARE(r.rig.wizard().currentId(), 4);
    QTRY_VERIFY_WITH_TIMEOUT(r.rig.page(4)->isComplete(), 10000);
    QVERIFY(r.monitor->seen > seen);
}

QTEST_MAIN(TestPageFwUpdate)
#include "tst_page_fw_update.moc"
