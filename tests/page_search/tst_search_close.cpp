#include "search_page.h"

#include "log_handler.h"

#include <QElapsedTimer>
#include <QtTest>

// Closing the window while the ports are scanned: the window closes at once,
// and the page, when destroyed, waits for the scan to end.
class TestSearchClose : public QObject
{
    Q_OBJECT

private slots:
    void close_during_search();
};

void TestSearchClose::close_during_search()
{
    WizardRig rig;
    devsim::SimDevice &dev = rig.addDevice();
    QVERIFY2(dev.isValid(), qPrintable(dev.errorString()));

    auto wizard = std::make_unique<OrvelWizard>();
    wizard->show();
    QTest::mouseClick(wizard->button(QWizard::NextButton), Qt::LeftButton);
    QCOMPARE(wizard->currentId(), 2);
    // The identification has been answered; the head check still listens.
    QTRY_VERIFY_WITH_TIMEOUT(dev.sent().contains("MDM="), 10000);

    QVERIFY(wizard->close());
    // Closing put the default handler back; the scan's last entries are
    // still wanted here.
    qInstallMessageHandler(messageHandler);
    QVERIFY(!rig.log().contains(QStringLiteral("Orvel area monitors")));
    QElapsedTimer destroyed;
    destroyed.start();
    wizard.reset();
    const qint64 ms = destroyed.elapsed();
    QVERIFY2(ms >= 1000 && ms <= 6000, qPrintable(QString::number(ms)));
    QVERIFY(rig.log().contains(QStringLiteral("Found 1 Orvel area monitors")));
}

QTEST_MAIN(TestSearchClose)
#include "tst_search_close.moc"
