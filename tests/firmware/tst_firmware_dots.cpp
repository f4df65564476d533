#include "bundle.h"
#include "flash_rig.h"

#include <QtTest>

// The flashing is judged by the dots: the read that brings nothing after the
// last dot is counted, so 199 dots for 200 blocks pass and 198 fail. Either
// way the port is reopened after the pause and fw_upgraded() follows.
class TestFirmwareDots : public QObject
{
    Q_OBJECT

private slots:
    void dots_counted();
};

void TestFirmwareDots::dots_counted()
{
    FirmwareFolder folder;
    // Length field 6400: 200 blocks.
    QVERIFY(folder.write(QStringLiteral("2.04"), bundle::image(bundle::pattern(6400))));

    struct Case
    {
        int shortfall;
        const char *result;
    };
    const Case cases[] = {{1, "fw_flash_success"}, {2, "fw_flash_failure"}};
    std::vector<std::unique_ptr<FlashRig>> rigs;
    for (const Case &c : cases) {
        devsim::DeviceState state;
        state.flashDotShortfall = c.shortfall;
        rigs.push_back(std::make_unique<FlashRig>(state, folder.path() + QStringLiteral("/tty%1").arg(c.shortfall)));
        QVERIFY(rigs.back()->start());
    }
    // Side by side, so that the pauses overlap.
    for (const auto &rig : rigs)
        rig->update(2, 4);
    for (const auto &rig : rigs)
        QVERIFY(rig->wait_for(QStringLiteral("fw_upgraded"), 40000));

    for (size_t i = 0; i < rigs.size(); ++i) {
        const FlashRig &rig = *rigs[i];
        const QString result = QString::fromLatin1(cases[i].result);
        const QStringList heard = rig.upload_and_flash();
        QCOMPARE(heard.mid(heard.indexOf(QStringLiteral("fw_flash_end")) - 1),
                 QStringList({result, "fw_flash_end", "fw_upgraded"}));
        const int dots = 200 - cases[i].shortfall;
        QCOMPARE(rig.flash_progress.size(), dots - 1);
        QCOMPARE(rig.flash_progress.last(), dots / 200.0f);
        const qint64 pause = rig.between(QStringLiteral("fw_flash_end"), QStringLiteral("fw_upgraded"));
        QVERIFY2(pause >= 8000 && pause < 9500, qPrintable(QString::number(pause)));
        QCOMPARE(rig.device.flashes(), 1);
    }
}

QTEST_GUILESS_MAIN(TestFirmwareDots)
#include "tst_firmware_dots.moc"
