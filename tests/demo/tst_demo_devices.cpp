// The demo's devices, started as scripts/demo starts them (the devsim command
// with the lines of scripts/demo-devices), are each selected in the real
// wizard: the search page's checks pass and Next leads where the device's
// firmware says.
#include "search_page.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The option lines of the demo's devices file, as scripts/demo reads them.
QList<QStringList> demoDevices()
{
    QList<QStringList> devices;
    QFile file(QStringLiteral(ORVEL_DEMO_DEVICES));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return devices;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            devices << line.split(blanks);
    }
    return devices;
}

// The devsim command running the demo's devices, linked at ttyAM<n> in a
// folder of its own; ended (and its links removed) when this goes.
class DemoDevsim
{
public:
    DemoDevsim()
    {
        QStringList arguments;
        const QList<QStringList> devices = demoDevices();
        for (int n = 0; n < devices.size(); ++n) {
            links << dir.filePath(QStringLiteral("ttyAM%1").arg(n));
            arguments << QStringLiteral("--link") << links.last() << devices.at(n);
        }
        process.start(QStringLiteral(ORVEL_DEVSIM_PATH), arguments);
        while (!output.contains("devsim: ready\n") && process.waitForReadyRead(5000))
            output += process.readAllStandardOutput();
    }
    ~DemoDevsim()
    {
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    DemoDevsim(const DemoDevsim &) = delete;
    DemoDevsim &operator=(const DemoDevsim &) = delete;

    bool ready() const { return output.contains("devsim: ready\n"); }

    QTemporaryDir dir;
    QProcess process;
    QStringList links;
    QByteArray output;
};

} // namespace

class TestDemoDevices : public QObject
{
    Q_OBJECT

private slots:
    void selectable_data();
    void selectable();
};

void TestDemoDevices::selectable_data()
{
    QTest::addColumn<int>("device");        // line of the devices file, from 0
    QTest::addColumn<QString>("identity");  // as devsim describes the device
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<int>("next");

    QTest::newRow("QTR-4417 2.03 at B, firmware page")
        << 0 << "letter B, QTR-4417, serial 1417000042, firmware 2.03" << "1417000042" << "QTR-4417" << "2.03" << 3;
    QTest::newRow("QTK-4419 1.43 at S, clock page")
        << 1 << "letter S, QTK-4419, serial 1419000007, firmware 1.43" << "1419000007" << "QTK-4419" << "1.43" << 4;
}

void TestDemoDevices::selectable()
{
    QFETCH(int, device);
    QFETCH(QString, identity);
    QFETCH(QString, serial);
    QFETCH(QString, model);
    QFETCH(QString, firmware);
    QFETCH(int, next);

    // Made before the rig, so that the wizard lets the device go before the
    // device goes.
    DemoDevsim devsim;
    QVERIFY2(devsim.ready(), devsim.output.constData());
    QCOMPARE(devsim.links.size(), 2);
    const QString link = devsim.links.at(device);
    QVERIFY2(devsim.output.contains(QStringLiteral("devsim: %1 -> ").arg(link).toLocal8Bit())
                 && devsim.output.contains(QStringLiteral("(%1)\n").arg(identity).toLocal8Bit()),
             devsim.output.constData());

    WizardRig rig;
    qputenv("ORVEL_SERIAL_PORTS", devsim.links.join(QDir::listSeparator()).toLocal8Bit());
    SearchPage search(rig);
    QVERIFY(search.waitForSearchEnd());
    const QAbstractItemModel *table = search.table->model();
    QCOMPARE(table->rowCount(), devsim.links.size());
    int row = 0;
    while (row < table->rowCount() && table->index(row, 0).data().toString() != serial)
        ++row;
    QVERIFY2(row < table->rowCount(), qPrintable(serial));
    QCOMPARE(table->index(row, 2).data().toString(), firmware);
    QCOMPARE(table->index(row, 3).data().toString(), model);
    QCOMPARE(table->index(row, 4).data().toString(), link);

    search.clickRow(row);
    QVERIFY2(search.waitForComplete(), qPrintable(search.warning->text()));
    QCOMPARE(search.warning->text(), QLatin1String(kReadyText));
    search.press(QWizard::NextButton);
    QCOMPARE(rig.wizard().currentId(), next);
}

QTEST_MAIN(TestDemoDevices)
#include "tst_demo_devices.moc"
