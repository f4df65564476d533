// The demo's firmware bundles pass the program's own check under the names
// the firmware update builds.
#include "driver/probe.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestDemoBundle : public QObject
{
    Q_OBJECT

private slots:
    void bundle_valid_data();
    void bundle_valid();
    void refused_arguments_data();
    void refused_arguments();
};

namespace {

// Runs the bundle tool and returns its exit code, or -1 if it does not finish within 30 s or does
// not exit normally.
int fwbundle(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(ORVEL_FWBUNDLE_PATH), arguments);
    return tool.waitForFinished(30000) && tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

} // namespace

void TestDemoBundle::bundle_valid_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("image_size");
    // The name is the model's digits plus the version with two minor digits ("2.4" becomes
    // "2.04"). The image is 20 bytes plus the optional third argument, which defaults to 8192.
    QTest::newRow("QTR-4417 2.04") << QStringList{"QTR-4417", "2.04"} << "4417_2.04" << qint64(20 + 8192);
    QTest::newRow("QTK-4419 1.43") << QStringList{"QTK-4419", "1.43"} << "4419_1.43" << qint64(20 + 8192);
    QTest::newRow("uneven last block") << QStringList{"QTR-4417", "2.4", "1001"} << "4417_2.04" << qint64(20 + 1001);
}

void TestDemoBundle::bundle_valid()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, name);
    QFETCH(qint64, image_size);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("firmwares"));
    // The output folder does not exist yet; the tool must create it.
    QCOMPARE(fwbundle(QStringList{folder} + arguments), 0);
    const QString image = folder + QLatin1Char('/') + name + QStringLiteral(".17I");
    QCOMPARE(QFileInfo(image).size(), image_size);
    // Both files must pass the program's own check; the progress callback is ignored and 0 means
    // they passed.
    QCOMPARE(Probe::validate_firmware(image, folder + QLatin1Char('/') + name + QStringLiteral(".17C"),
                                      [](float) {}),
             0);
    // A device flashing it reports the version from its identification text.
    QFile file(image);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The raw arguments are used here, so the third row looks for "Ovek,QTR-4417; 2.4 ".
    QVERIFY(file.readAll().contains("Ovek," + arguments.at(0).toLatin1() + "; " + arguments.at(1).toLatin1() + " "));
}

void TestDemoBundle::refused_arguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Rows cover a missing version, a model containing a path, a three-digit minor version, and a
    // size of 10.
    QTest::newRow("no version") << QStringList{"f", "QTR-4417"};
    QTest::newRow("model") << QStringList{"f", "../4417", "2.04"};
    QTest::newRow("version") << QStringList{"f", "QTR-4417", "2.004"};
    QTest::newRow("size") << QStringList{"f", "QTR-4417", "2.04", "10"};
}

void TestDemoBundle::refused_arguments()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir dir;
    // The folder argument is placed inside the temporary folder.
    arguments[0] = dir.filePath(arguments.at(0));
    QCOMPARE(fwbundle(arguments), 2);
    // When the tool refuses its arguments (exit code 2), it creates no output folder.
    QVERIFY(!QFileInfo::exists(arguments.at(0)));
}

QTEST_GUILESS_MAIN(TestDemoBundle)
#include "tst_demo_bundle.moc"
