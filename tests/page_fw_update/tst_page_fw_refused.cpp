/*
 * Checks, case by case, update runs that are refused before any flashing. Each case prepares the
 * bundle files and an optional page fault in the simulated device, presses "Upgrade now", and
 * waits for the red failure text. It then checks the buttons, the bar value at which the run
 * stopped, and whether anything was sent to the device.
 */
#include "fw_page_rig.h"

#include <QtTest>

namespace {

const QString kValidationFailure = QStringLiteral(
    "Failure while validating bundle FW files. Please reinstall this software and ensure that no installation file "
    "is replaced.");
const QString kUploadFailure = QStringLiteral(
    "Failure while uploading FW files. Please try again,and if the problem persists, contact the support.");

enum class Bundle { Sound, LastSumWrong, Missing };

} // namespace

// Needed so that a Bundle value can be stored in a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(Bundle)

// Runs that end before the flashing: a bundle that does not pass its check,
// a model without bundled firmware, a page the device refuses. Each ends in
// red with "Upgrade now" and Back enabled again and Next disabled.
class TestPageFwRefused : public QObject
{
    Q_OBJECT

private slots:
    void run_refused_data();
    void run_refused();
};

void TestPageFwRefused::run_refused_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("bundle_name");
    QTest::addColumn<Bundle>("bundle");
    QTest::addColumn<int>("sum_page");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bar");
    // Says whether the device received anything, which must start with "#BM$STN*", or nothing at
    // all.
    QTest::addColumn<bool>("handed_over");

    // The last block fails after 127 blocks checked: 5 × 0.997 gives 4.
    QTest::newRow("damaged bundle") << "QTR-4417" << "4417_2.04" << Bundle::LastSumWrong << -1 << kValidationFailure
                                    << 4 << false;
    QTest::newRow("no bundle") << "QTR-4417" << "4417_2.04" << Bundle::Missing << -1 << kValidationFailure << 0
                               << false;
    QTest::newRow("bundle of another version") << "QTR-4417" << "4417_2.4" << Bundle::Sound << -1
                                               << kValidationFailure << 0 << false;
    QTest::newRow("model without bundled firmware") << "QTR-4420" << "4420_2.04" << Bundle::Sound << -1
                                                    << kValidationFailure << 0 << false;
    // Page 0 taken (50 × 0.25 + 5), page 1 answered SUM.
    QTest::newRow("page answered SUM") << "QTR-4417" << "4417_2.04" << Bundle::Sound << 1 << kUploadFailure << 17
                                       << true;
    // The 4419 bundle is 1.43; its first page is refused.
    QTest::newRow("QTK-4419, first page answered SUM") << "QTK-4419" << "4419_1.43" << Bundle::Sound << 0
                                                       << kUploadFailure << 5 << true;
}

void TestPageFwRefused::run_refused()
{
    QFETCH(QString, model);
    QFETCH(QString, bundle_name);
    QFETCH(Bundle, bundle);
    QFETCH(int, sum_page);
    QFETCH(QString, text);
    QFETCH(int, bar);
    QFETCH(bool, handed_over);

    devsim::DeviceState state;
    state.model = model;
    state.firmware = QStringLiteral("1.00");
    FwPageRig r(state);
    QVERIFY(r.ready());
    QByteArray image = FwPageRig::image(model, QStringLiteral("9.99"));
    if (bundle != Bundle::Missing)
        QVERIFY(r.writeBundle(bundle_name, image));
    if (bundle == Bundle::LastSumWrong) {
        QFile sums(r.rig.folderPath() + QStringLiteral("/firmwares/") + bundle_name + QStringLiteral(".17C"));
        QVERIFY(sums.open(QIODevice::ReadWrite));
        QVERIFY(sums.seek(127));
        // peek(1) reads the byte at offset 127 without moving the position, so putChar overwrites
        // that same byte with its value plus one.
        QVERIFY(sums.putChar(char(sums.peek(1).at(0) + 1)));
    }
    // A sum_page of -1 injects no fault; any other value makes the device answer SUM for that
    // page.
    if (sum_page >= 0)
        r.dev.failPage(sum_page, devsim::PageFault::Sum);
    // Clears what the selection already sent, so received() holds only this run's traffic.
    r.dev.clearLogs();

    r.pressUpgrade();
    QTRY_COMPARE_WITH_TIMEOUT(r.status(), text, 15000);
    QCOMPARE(r.statusColour(), QColor(255, 0, 0));
    QVERIFY(r.upgradeButton()->isEnabled());
    QVERIFY(r.button(QWizard::BackButton)->isEnabled());
    QVERIFY(!r.button(QWizard::NextButton)->isEnabled());
    QVERIFY(!r.page->isComplete());
    // Back stays disabled at every step left during the run; it is enabled again only once the run
    // has failed.
    QVERIFY(!r.steps->backEnabled.contains(true));
    // For example, a refused page 1 leaves 50 × 0.25 + 5 = 17.5, which shows as 17 on the integer
    // bar.
    QCOMPARE(r.bar(), bar);
    // Nothing reaches the device before its bundle has passed the check.
    if (handed_over)
        QVERIFY(r.dev.received().startsWith("#BM$STN*"));
    else
        QCOMPARE(r.dev.received(), QByteArray());
    // No case reaches the flashing, so the device counts no flash.
    QCOMPARE(r.dev.flashes(), 0);
}

QTEST_MAIN(TestPageFwRefused)
#include "tst_page_fw_refused.moc"
