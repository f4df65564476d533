// Firmware update of a small image on the simulated device, against the waits
// that the upload protocol imposes on the program: each page's answer is read
// until 200 ms of silence, the read that ends the flashing waits 20 + 400 ms
// for a character that does not come, the port is reopened 8000 ms after the
// flashing and every open settles for 200 ms. The device's own pace (its
// answer latency, the pause before the first dot, one dot per 32-byte block)
// is added to the reference, as the program can only wait for it.

#include "bench_common.h"

#include "bundle.h"
#include "flash_rig.h"

#include <QCoreApplication>

#include <cmath>

namespace {

constexpr int kDefaultPages = 3;
constexpr int kDefaultRounds = 3;
constexpr double kPageSilenceMs = 200;
constexpr double kLastReadMs = 20 + 400;
constexpr double kRestartPauseMs = 8000;
constexpr double kOpenPauseMs = 200;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int pages = bench::count_argument(argc, argv, 1, kDefaultPages);
    const int rounds = bench::count_argument(argc, argv, 2, kDefaultRounds);
    bench::Output out;

    // An image of exactly `pages` pages; its length field covers the payload.
    const QByteArray image = bundle::image(bundle::pattern(pages * 1024 - 20));
    const double blocks = std::ceil((image.size() - 20) / 32.0);
    devsim::DeviceState state;
    state.firmware = QStringLiteral("2.03");
    state.flashVersion = QStringLiteral("2.04");

    const double upload_waits = pages * kPageSilenceMs;
    const double upload_device = (pages + 1) * state.replyLatencyMs;
    const double flash_device = state.flashStartMs + (blocks - 1) * state.flashDotMs;
    const double whole_waits = upload_waits + kLastReadMs + kRestartPauseMs + kOpenPauseMs;

    QVector<double> upload, upload_reference, whole, whole_reference;
    int failures = 0;
    for (int i = 0; i < rounds; ++i) {
        FirmwareFolder folder;
        if (!folder.write(QStringLiteral("2.04"), image)) {
            ++failures;
            continue;
        }
        FlashRig rig(state, folder.path() + QStringLiteral("/ttyAM0"));
        if (!rig.start()) {
            ++failures;
            continue;
        }
        rig.recorder.reset();
        rig.update(2, 4);
        if (!rig.wait_for(QStringLiteral("fw_upgraded"), 60000) || rig.device.uploadedPages() != pages
            || rig.recorder.count(QStringLiteral("fw_flash_success")) != 1) {
            ++failures;
            continue;
        }
        upload << rig.between(QStringLiteral("fw_upload_begin"), QStringLiteral("fw_upload_success"));
        upload_reference << upload_waits + upload_device;
        const QList<qint64> times = rig.recorder.times();
        whole << times.at(rig.recorder.names().indexOf(QStringLiteral("fw_upgraded")));
        whole_reference << whole_waits + upload_device + flash_device;
    }

    out.compare(QStringLiteral("firmware upload, %1 pages (fw_upload_begin → fw_upload_success)").arg(pages), upload,
                QStringLiteral("protocol waits: %1 × 200 ms read silence, + device latency").arg(pages),
                upload_reference);
    out.compare(QStringLiteral("firmware update, %1 pages, whole (firmware__update → fw_upgraded)").arg(pages), whole,
                QStringLiteral("protocol waits %1 (pages, last read 420 ms, 8 s pause, open) + device's flashing "
                               "pace %2 (%3 dots)")
                    .arg(bench::duration(whole_waits), bench::duration(flash_device))
                    .arg(blocks),
                whole_reference);
    return failures ? 1 : 0;
}
