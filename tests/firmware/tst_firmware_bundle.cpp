/*
 * Tests firmware validation and bundle lookup. For each pair of image and checksum file it checks
 * the result code, the progress fractions and the logged validation error. It also checks the
 * signal order fw_validate emits, and which file names an update finds from the device model and
 * the requested version. init makes a temporary folder the working directory before each row, and
 * cleanup restores the old one and empties the folder, so rows do not see each other's files.
 */
#include "bundle.h"
#include "log_capture.h"
#include "scripted_interface.h"
#include "signal_recorder.h"

#include "driver/probe.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using Fractions = QList<float>;
// Registered so that the data tables can carry a list of fractions in a column.
Q_DECLARE_METATYPE(Fractions)

namespace {

// Probe with the validation step reachable from the test.
class ValidatingProbe : public Probe
{
public:
    // No transport by default, which is enough for validation; the model's number after the dash
    // (4417 here) picks the bundle name, as bundle_names shows with 4419.
    explicit ValidatingProbe(QSharedPointer<BaseInterface> transport = QSharedPointer<BaseInterface>(),
                             const QString &model = QStringLiteral("QTR-4417"))
        : Probe(nullptr, std::move(transport), 'B', QStringLiteral("AM-LAB"), QStringLiteral("1417000042"), model,
                QStringLiteral("2.00"))
    {
    }
    using Probe::fw_validate;
};

QByteArray repeated(int count, char byte)
{
    return QByteArray(count, byte);
}

// Header and a payload of three full blocks (sums 0x20, 0x40, 0x60) and a
// last block of five bytes (sum 0x14): 121 bytes in all.
QByteArray four_block_image()
{
    // Length field 101 = 3 × 32 + 5, so it matches the payload.
    return bundle::header(101) + repeated(32, 1) + repeated(32, 2) + repeated(32, 3) + repeated(5, 4);
}

// A null array: the tests write no file for it, unlike QByteArray(""), which writes an empty file.
const QByteArray kMissing;

} // namespace

class TestFirmwareBundle : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void validation_data();
    void validation();
    void validation_signals_data();
    void validation_signals();
    void bundle_names_data();
    void bundle_names();

private:
    QTemporaryDir dir;
    QString previous_dir;

    QString path(const QString &name) const { return dir.filePath(name); }
};

void TestFirmwareBundle::init()
{
    QVERIFY(dir.isValid());
    previous_dir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
}

void TestFirmwareBundle::cleanup()
{
    // Restores the directory before removing the folder, then recreates it empty so that the same
    // path serves the next row.
    QDir::setCurrent(previous_dir);
    QDir(dir.path()).removeRecursively();
    QDir().mkpath(dir.path());
}

void TestFirmwareBundle::validation_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QByteArray>("sums");
    QTest::addColumn<int>("code");
    QTest::addColumn<Fractions>("progress");
    QTest::addColumn<QString>("error");

    // 53 bytes: a block of 32 ones (sum 0x20), then a block of one byte 0x7F.
    const QByteArray two_blocks = bundle::header(33) + repeated(32, 1) + QByteArray(1, '\x7F');
    // Progress is bytes read over file size after each checked block: 20 + 32 = 52 of 53, then 53
    // of 53.
    const Fractions two_progress{52.0f / 53, 1.0f};

    QTest::newRow("two blocks, exact sums") << two_blocks << QByteArray("\x20\x7F") << 0 << two_progress << QString();
    QTest::newRow("checksum file one byte longer")
        << two_blocks << QByteArray("\x20\x7F\x33", 3) << 0 << two_progress << QString();
    // A checksum file with fewer bytes than blocks fails with code 4 before any block is checked;
    // one extra byte, as in the row above, is ignored.
    QTest::newRow("checksum file one byte shorter")
        << two_blocks << QByteArray("\x20") << 4 << Fractions() << "Validation error: incoherent size";
    // 8 × 32 = 256 wraps to 0; the explicit size keeps the zero byte in the array.
    QTest::newRow("block summing to 256 has checksum 0")
        << bundle::header(32) + repeated(32, 8) << QByteArray("\x00", 1) << 0 << Fractions{1.0f} << QString();
    QTest::newRow("block summing to 256 against checksum 0xFF")
        << bundle::header(32) + repeated(32, 8) << QByteArray("\xFF") << 5 << Fractions()
        << "Validation error: wrong checksum";
    // Blocks end at 52, 84 and 116 of 121 bytes; the failing fourth block reports no fraction.
    QTest::newRow("wrong last block after every earlier block")
        << four_block_image() << QByteArray("\x20\x40\x60\x15") << 5
        << Fractions{52.0f / 121, 84.0f / 121, 116.0f / 121} << "Validation error: wrong checksum";
    QTest::newRow("all four blocks right")
        << four_block_image() << QByteArray("\x20\x40\x60\x14") << 0
        << Fractions{52.0f / 121, 84.0f / 121, 116.0f / 121, 1.0f} << QString();
    // Only the magic is checked in the header: 16 bytes of 0xFF pass, and the 52 bytes give one
    // block.
    QTest::newRow("bytes 4 to 19 hold anything")
        << QByteArray("EM17") + repeated(16, '\xFF') + repeated(32, 1) << QByteArray("\x20") << 0 << Fractions{1.0f}
        << QString();
    // No block past the header: code 0 with no progress at all.
    QTest::newRow("header alone, empty checksum file")
        << bundle::header(0) << QByteArray("") << 0 << Fractions() << QString();
    QTest::newRow("wrong magic") << QByteArray("EM18") + two_blocks.mid(4) << QByteArray("\x20\x7F") << 3
                                 << Fractions() << "Validation error: invalid header";
    // Seven bytes: the magic alone is not enough, the file must hold a whole header.
    QTest::newRow("magic but shorter than the header")
        << QByteArray("EM17\x01\x02\x03") << QByteArray("\x00", 1) << 3 << Fractions()
        << "Validation error: invalid header";
    QTest::newRow("missing checksum file")
        << two_blocks << kMissing << 2 << Fractions() << "Validation error: checksum file not found";
    // With both files missing, the image's code 1 is the one returned.
    QTest::newRow("missing image and missing checksum file")
        << kMissing << kMissing << 1 << Fractions() << "Validation error: firmware file not found";
}

void TestFirmwareBundle::validation()
{
    QFETCH(QByteArray, image);
    QFETCH(QByteArray, sums);
    QFETCH(int, code);
    QFETCH(Fractions, progress);
    QFETCH(QString, error);

    // A null column leaves that file absent.
    if (!image.isNull())
        QVERIFY(bundle::write_file(path("fw.17I"), image));
    if (!sums.isNull())
        QVERIFY(bundle::write_file(path("fw.17C"), sums));

    LogCapture log;
    Fractions reported;
    const int result = Probe::validate_firmware(path("fw.17I"), path("fw.17C"),
                                                [&reported](float fraction) { reported.append(fraction); });
    QCOMPARE(result, code);
    QCOMPARE(reported.size(), progress.size());
    for (int i = 0; i < progress.size(); ++i)
        QVERIFY2(qFuzzyCompare(reported[i], progress[i]), qPrintable(QString::number(reported[i])));
    // Exactly the expected error line is logged, or none.
    QCOMPARE(log.starting_with(QStringLiteral("Validation error")),
             error.isEmpty() ? QStringList() : QStringList{error});
}

void TestFirmwareBundle::validation_signals_data()
{
    QTest::addColumn<QByteArray>("sums");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QStringList>("heard");

    const QString begin = QStringLiteral("fw_validation_begin");
    const QString progress = QStringLiteral("fw_validation_progress");
    const QString end = QStringLiteral("fw_validation_end");
    // One progress signal per block checked: four on success, three when the fourth block fails,
    // none when the checksum file is missing.
    QTest::newRow("valid") << QByteArray("\x20\x40\x60\x14") << true
                           << QStringList{begin, progress, progress, progress, progress, end, "fw_valid"};
    QTest::newRow("wrong last block") << QByteArray("\x20\x40\x60\x00", 4) << false
                                      << QStringList{begin, progress, progress, progress, end, "fw_invalid"};
    QTest::newRow("missing checksum file") << kMissing << false << QStringList{begin, end, "fw_invalid"};
}

void TestFirmwareBundle::validation_signals()
{
    QFETCH(QByteArray, sums);
    QFETCH(bool, valid);
    QFETCH(QStringList, heard);

    QVERIFY(bundle::write_file(path("fw.17I"), four_block_image()));
    if (!sums.isNull())
        QVERIFY(bundle::write_file(path("fw.17C"), sums));

    ValidatingProbe probe;
    // The recorder and the spy are attached before fw_validate runs, so they see its first signal.
    SignalRecorder recorder(&probe, &QThread::staticMetaObject);
    QSignalSpy fractions(&probe, &Probe::fw_validation_progress);
    QCOMPARE(probe.fw_validate(path("fw.17I"), path("fw.17C")), valid);
    // Runs the event loop briefly before the recorded names are compared.
    QTest::qWait(20);
    QCOMPARE(recorder.names(), heard);
    if (valid)
        QCOMPARE(fractions.last().at(0).toFloat(), 1.0f);
}

void TestFirmwareBundle::bundle_names_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<QString>("files");
    QTest::addColumn<bool>("found");

    // The minor is written with two digits, and the model's number after the dash gives the
    // prefix.
    QTest::newRow("minor 4 written 04") << "QTR-4417" << 2 << 4 << "firmwares/4417_2.04" << true;
    QTest::newRow("minor 43 written 43") << "QTK-4419" << 1 << 43 << "firmwares/4419_1.43" << true;
    QTest::newRow("minor 0 written 00") << "QTR-4417" << 3 << 0 << "firmwares/4417_3.00" << true;
    // 4417_2.4 exists, but only 4417_2.04 is looked for, so nothing is found.
    QTest::newRow("no other spelling tried") << "QTR-4417" << 2 << 4 << "firmwares/4417_2.4" << false;
    // A model of QTR-../x would point at x_2.04 in the working directory itself; the bundle there
    // must not be used.
    QTest::newRow("model from the device cannot leave the folder")
        << "QTR-../x" << 2 << 4 << "x_2.04" << false;
}

// The UPGRADE operation looks for the bundle relative to the working
// directory; with it found, the upload starts with the hand-over.
void TestFirmwareBundle::bundle_names()
{
    QFETCH(QString, model);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(QString, files);
    QFETCH(bool, found);

    // Created even for rows whose bundle lies elsewhere, so the lookup always has a folder to
    // search.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("firmwares")));
    // files is relative to the temporary folder; firmwares/4417_2.04 gives the .17I and .17C files
    // there.
    QVERIFY(bundle::write(dir.path(), files, four_block_image()));

    // The scripted line records every talk and raw write; the hand-over gets no answer from it.
    const auto line = QSharedPointer<ScriptedInterface>::create();
    ValidatingProbe probe(line, model);
    SignalRecorder recorder(&probe, &QThread::staticMetaObject);
    probe.start();
    QVERIFY(recorder.wait_for(QStringLiteral("connection_established")));
    probe.firmware__update(QStringLiteral("firmwares"), major, minor);
    // A found bundle ends at fw_upload_end, a missing one at fw_invalid.
    QVERIFY(recorder.wait_for(found ? QStringLiteral("fw_upload_end") : QStringLiteral("fw_invalid")));
    probe.stop();

    if (found) {
        QVERIFY(recorder.names().contains(QStringLiteral("fw_valid")));
        // A silent hand-over ends the upload before any page.
        QCOMPARE(recorder.names().mid(recorder.names().indexOf(QStringLiteral("fw_upload_begin"))),
                 QStringList({"fw_upload_begin", "fw_upload_failure", "fw_upload_end"}));
        // Only the hand-over command went out, and no page bytes were written.
        QCOMPARE(line->talks().size(), 1);
        QCOMPARE(line->talks().at(0).command, QStringLiteral("#BM$STN*"));
        QVERIFY(line->writes().isEmpty());
    } else {
        QVERIFY(!recorder.names().contains(QStringLiteral("fw_upload_begin")));
        // Without a bundle nothing reaches the line.
        QVERIFY(line->talks().isEmpty());
    }
}

QTEST_GUILESS_MAIN(TestFirmwareBundle)
#include "tst_firmware_bundle.moc"
