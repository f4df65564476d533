// The texts of the progress codes of the device's first connection, per
// radio module.
#include "wizard/ftp_code_texts.h"
#include "wizard/orvel_wizard.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>
#include <QtTest>

// Data-driven checks of ftpCodeText(module, code), plus one run under an Italian translator to
// show which texts go through the catalogue.
class TestFtpCodeTexts : public QObject
{
    Q_OBJECT

private slots:
    void text_data();
    void text();
    void translated();
};

namespace {
// The module names that select a table; the rows below show that only these exact strings do.
const QString uc20 = QStringLiteral("Quectel UC20");
const QString tc63i = QStringLiteral("Cinterion TC63i");
const QString wifly = QStringLiteral("WiFly-EZX RN-171");
} // namespace

void TestFtpCodeTexts::text_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("expected");

    // No table: the Wi-Fi module reports an empty name; names differ in case.
    QTest::newRow("empty name 125") << QString() << 125 << "FTP code: 125";
    QTest::newRow("empty name -3") << QString() << -3 << "FTP code: -3";
    QTest::newRow("empty name 0") << QString() << 0 << "FTP code: 0";
    // Lower case, upper case or a trailing blank all give the numeric fallback, so the name is
    // matched exactly, with no trimming or case folding.
    QTest::newRow("UC20 lower case") << uc20.toLower() << 125 << "FTP code: 125";
    QTest::newRow("TC63i upper case") << tc63i.toUpper() << 2 << "FTP code: 2";
    QTest::newRow("UC20 trailing blank") << uc20 + " " << 14 << "FTP code: 14";

    QTest::newRow("UC20 125") << uc20 << 125 << "Opening log file on the server";
    QTest::newRow("UC20 27") << uc20 << 27 << "FTP timeout";
    QTest::newRow("UC20 1") << uc20 << 1 << "FTP closing";
    QTest::newRow("UC20 19") << uc20 << 19 << "Ended successfully";
    QTest::newRow("UC20 14") << uc20 << 14 << "Log out and end sequence";
    // A known module with an unlisted code gets "Start sequence", not the numeric fallback that an
    // unknown module gets: UC20 with 99 or -3 gives "Start sequence".
    QTest::newRow("UC20 99 unlisted") << uc20 << 99 << "Start sequence";
    QTest::newRow("UC20 -3 unlisted") << uc20 << -3 << "Start sequence";
    // Code 0 gives an empty text for each of the three known modules.
    QTest::newRow("UC20 0 empty pairs") << uc20 << 0 << "";

    QTest::newRow("TC63i 125") << tc63i << 125 << "End byte packet";
    QTest::newRow("TC63i 1") << tc63i << 1 << "closing FTP";
    // Several codes can share one text: TC63i 1 and 126 both give "closing FTP".
    QTest::newRow("TC63i 126") << tc63i << 126 << "closing FTP";
    QTest::newRow("TC63i 4") << tc63i << 4 << "Running";
    QTest::newRow("TC63i 114") << tc63i << 114 << "Fetching file";
    QTest::newRow("TC63i 17 unlisted") << tc63i << 17 << "Start sequence";
    QTest::newRow("TC63i 0") << tc63i << 0 << "";

    QTest::newRow("WiFly 125") << wifly << 125 << "Writing file";
    QTest::newRow("WiFly 129") << wifly << 129 << "Opening log file on the server";
    QTest::newRow("WiFly 14") << wifly << 14 << "Close request";
    QTest::newRow("WiFly 16") << wifly << 16 << "New FTP start sequence";
    QTest::newRow("WiFly 40 unlisted") << wifly << 40 << "Start sequence";
    QTest::newRow("WiFly 0") << wifly << 0 << "";
    // Twelve WiFly codes share one text; addRow names each row after its code, for example "WiFly
    // 28".
    for (int code : {28, 29, 30, 31, 32, 33, 37, 38, 39, 41, 43, 61})
        QTest::addRow("WiFly %d", code) << wifly << code << "WIFI configuration";
}

void TestFtpCodeTexts::text()
{
    QFETCH(QString, module);
    QFETCH(int, code);
    QFETCH(QString, expected);
    // An exact string compare, so a stray blank or a changed case in a table text fails the row.
    QCOMPARE(ftpCodeText(module, code), expected);
}

// The table texts come from the catalogue; the fallback stays as it is.
void TestFtpCodeTexts::translated()
{
    // The catalogue is loaded from the resource path ":lang", so the resources are set up before
    // the load.
    initResources();
    // The catalogue is tagged Italian: the resource shows under that locale only.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    QTranslator italian;
    QVERIFY(italian.load(QStringLiteral(":lang")));
    QCoreApplication::installTranslator(&italian);
    // Both texts are taken while the translator is installed, and it is removed before any check,
    // so a failing QVERIFY never returns with the local translator still installed.
    const QString timeout = ftpCodeText(uc20, 27);
    const QString fallback = ftpCodeText(QString(), 27);
    QCoreApplication::removeTranslator(&italian);
    QVERIFY(!timeout.isEmpty());
    // Only a change from the English text is required, not one particular wording; on failure the
    // message shows what came back.
    QVERIFY2(timeout != QStringLiteral("FTP timeout"), qPrintable(timeout));
    QCOMPARE(fallback, QStringLiteral("FTP code: 27"));
}

QTEST_MAIN(TestFtpCodeTexts)
#include "tst_ftp_code_texts.moc"
