/*
 * Tests that selecting a listed probe checks its firmware version and battery level before the
 * wizard may move on. select waits for the scan to end, lists a probe on the simulated device and
 * clicks its row. version then presses Next and compares the page the wizard reaches. battery
 * reads the warning label for either the ready text or a refusal. The data rows pair each model
 * with a version or level and the outcome expected, including values right at a limit.
 */
#include "search_page.h"

#include <QtTest>

// The firmware version and battery checks of the selection chain, on a
// device the searcher has reported.
class TestSearchChecks : public QObject
{
    Q_OBJECT

private slots:
    void version_data();
    void version();
    void battery_data();
    void battery();

private:
    // Lists a probe of `model` and `version` on `dev` as the searcher does
    // and clicks its row.
    void select(SearchPage &search, devsim::SimDevice &dev, const QString &model, const QString &version);
};

void TestSearchChecks::select(SearchPage &search, devsim::SimDevice &dev, const QString &model,
                              const QString &version)
{
    QVERIFY(search.waitForSearchEnd());
    search.page->addProbeToList(probeOn(dev, model, version), true);
    search.clickRow(0);
}

void TestSearchChecks::version_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("version");
    // The wizard page id expected after pressing Next: 3 where the version is refused, 4 where it
    // passes.
    QTest::addColumn<int>("next");

    // For QTR-4417 the limit lies between 2.03 and 2.04: 2.03 gives page 3, while 2.04 and 2.4
    // give page 4.
    QTest::newRow("4417 2.03") << "QTR-4417" << "2.03" << 3;
    QTest::newRow("4417 2.04") << "QTR-4417" << "2.04" << 4;
    QTest::newRow("4417 2.4 reads as 2.04") << "QTR-4417" << "2.4" << 4;
    QTest::newRow("4417-01 1.99") << "QTR-4417-01" << "1.99" << 3;
    QTest::newRow("4419 1.42") << "QTK-4419" << "1.42" << 3;
    QTest::newRow("4419 1.43") << "QTK-4419" << "1.43" << 4;
    // No version limit holds back an unlisted model, even at 0.01.
    QTest::newRow("unknown model 0.01") << "QTX-5000" << "0.01" << 4;
    // A version with no point counts as whole units: "2" stays below 2.04, "3" passes it.
    QTest::newRow("no point 2 reads as 2.00") << "QTR-4417" << "2" << 3;
    QTest::newRow("no point 3 reads as 3.00") << "QTR-4417" << "3" << 4;
}

void TestSearchChecks::version()
{
    QFETCH(QString, model);
    QFETCH(QString, version);
    QFETCH(int, next);

    // Charged enough for every model's limit.
    devsim::DeviceState s;
    // 12.0 is above the highest battery limit in battery_data, the 11.75 of QTK-4419.
    s.batteryLevel = 12.0;
    devsim::SimDevice dev(s);
    WizardRig rig;
    QVERIFY2(dev.isValid(), qPrintable(dev.errorString()));
    SearchPage search(rig);
    select(search, dev, model, version);
    QVERIFY(search.waitForComplete());
    search.press(QWizard::NextButton);
    QCOMPARE(rig.wizard().currentId(), next);
}

void TestSearchChecks::battery_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<double>("level");
    QTest::addColumn<bool>("charging");
    QTest::addColumn<QString>("refusal");

    // The QTR-4417 models get the USB refusal; QTK-4419 gets the power supply one.
    const QString usb = "Low battery level. Please power the device thru the USB port and retry.";
    const QString supply = "Low battery level. Please power the device thru the power supply and retry.";
    QTest::newRow("4417 3.85") << "QTR-4417" << 3.85 << false << usb;
    // A level equal to the limit passes: 3.90 is accepted where 3.85 is refused.
    QTest::newRow("4417 3.90 equal") << "QTR-4417" << 3.90 << false << QString();
    QTest::newRow("4417-01 3.50") << "QTR-4417-01" << 3.5 << false << usb;
    QTest::newRow("4417-02 3.50") << "QTR-4417-02" << 3.5 << false << QString();
    QTest::newRow("4417-00 2.99") << "QTR-4417-00" << 2.99 << false << usb;
    QTest::newRow("4417-00 3.00 equal") << "QTR-4417-00" << 3.0 << false << QString();
    QTest::newRow("4419 11.70") << "QTK-4419" << 11.7 << false << supply;
    QTest::newRow("4419 11.75 equal") << "QTK-4419" << 11.75 << false << QString();
    // While charging, the level is not checked.
    QTest::newRow("4417 charging 0.50") << "QTR-4417" << 0.5 << true << QString();
    QTest::newRow("4419 charging 5.00") << "QTK-4419" << 5.0 << true << QString();
    QTest::newRow("unknown model 0.50") << "QTX-5000" << 0.5 << false << QString();
    // Unlike -01 and -00, QTR-4417-03 passes at 0.5.
    QTest::newRow("4417-03 compared whole") << "QTR-4417-03" << 0.5 << false << QString();
}

void TestSearchChecks::battery()
{
    QFETCH(QString, model);
    QFETCH(double, level);
    QFETCH(bool, charging);
    QFETCH(QString, refusal);

    devsim::DeviceState s;
    s.batteryLevel = level;
    s.batteryCharging = charging;
    // Starting hidden lets the test see whether the chain reached its last step and cleared the
    // hiding.
    s.registersHidden = true;
    devsim::SimDevice dev(s);
    WizardRig rig;
    QVERIFY2(dev.isValid(), qPrintable(dev.errorString()));
    SearchPage search(rig);
    // 2.04 clears the version check for every model here, so only the battery decides.
    select(search, dev, model, QStringLiteral("2.04"));

    if (refusal.isEmpty()) {
        QVERIFY(search.waitForComplete());
        QCOMPARE(search.warning->styleSheet(), QStringLiteral("color:rgb(0, 180, 0);"));
        QCOMPARE(search.warning->text(), QStringLiteral("Now you can proceed with the configuration."));
        QVERIFY(!dev.state().registersHidden);
        QVERIFY(search.table->isEnabled());
        return;
    }
    // The refusal comes only after several exchanges with the device, hence the 15 s wait.
    QTRY_COMPARE_WITH_TIMEOUT(search.warning->text(), refusal, 15000);
    QCOMPARE(search.warning->styleSheet(), QStringLiteral("color:rgb(238, 0, 0);"));
    // The chain stops there: the hiding stays on, Next and the table stay off.
    QTest::qWait(500);
    QVERIFY(dev.state().registersHidden);
    // The command that clears the hiding was never sent.
    QVERIFY(!dev.commands().contains("#BMSHFTP0*"));
    QVERIFY(!search.page->isComplete());
    QVERIFY(!rig.wizard().button(QWizard::NextButton)->isEnabled());
    QVERIFY(!search.table->isEnabled());
}

QTEST_MAIN(TestSearchChecks)
#include "tst_search_checks.moc"
