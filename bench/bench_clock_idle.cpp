// CPU time while the clock page sits idle with its running clock: the real
// wizard under the offscreen platform on a selected device that runs as a
// process of its own, so that only the program's side is counted. Measured in
// one-second windows over 30 s with the clock page shown (after its read)
// against 30 s of the same process with the wizard built and the device
// selected but no page shown.

#include "bench_common.h"

#include "driver/probe.h"
#include "serial_interface.h"
#include "wizard/orvel_wizard.h"
#include "wizard/orvel_wizard_page.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

namespace {

constexpr int kWindows = 30;
constexpr int kWindowMs = 1000;
constexpr int kClockPageId = 4;

double total(const QVector<double> &windows)
{
    double sum = 0;
    for (double ms : windows)
        sum += ms;
    return sum;
}

QString share_of_core(double cpu_ms)
{
    return QStringLiteral("%1 % of a core").arg(cpu_ms / (kWindows * kWindowMs) * 100, 0, 'f', 3);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::Output out;

    // The wizard writes its FTP trace into the working directory.
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    const QString link = folder.filePath(QStringLiteral("ttyAM0"));
    QProcess device;
    if (!bench::start_device_process(device, QStringLiteral(ORVEL_DEVSIM_PATH), link)) {
        out.note(QStringLiteral("clock page idle CPU: devsim did not start"));
        return 1;
    }

    int status = 0;
    {
        OrvelWizard wizard;
        const QSharedPointer<Probe> probe = QSharedPointer<Probe>::create(
            nullptr, QSharedPointer<BaseInterface>(new SerialInterface(link)), 'B', QStringLiteral("AM-1"),
            QStringLiteral("1417000042"), QStringLiteral("QTR-4417"), QStringLiteral("2.04"));
        // Selected as the search page selects it.
        qobject_cast<OrvelWizardPage *>(wizard.page(2))->setProbe(probe);
        if (!bench::start_probe(*probe)) {
            out.note(QStringLiteral("clock page idle CPU: probe not connected"));
            status = 1;
        }

        QVector<double> hidden, shown;
        if (status == 0) {
            hidden = bench::cpu_per_window(kWindows, kWindowMs);
            wizard.setStartId(kClockPageId);
            wizard.show();
            QElapsedTimer waited;
            waited.start();
            while (!wizard.page(kClockPageId)->isComplete() && waited.elapsed() < 5000)
                bench::run_events(10);
            if (!wizard.page(kClockPageId)->isComplete()) {
                out.note(QStringLiteral("clock page idle CPU: the clock page did not read the device"));
                status = 1;
            }
        }
        if (status == 0) {
            shown = bench::cpu_per_window(kWindows, kWindowMs);
            const bench::Stats s(shown), h(hidden);
            out.row({QStringLiteral("idle CPU, clock page shown, its clock running (process, per 1 s)"),
                     QString::number(s.count()), bench::median_cell(s), bench::spread_cell(s),
                     QStringLiteral("same process, wizard built, device selected, no page shown"),
                     bench::median_cell(h) + QStringLiteral(" (") + bench::spread_cell(h) + QStringLiteral(")"),
                     share_of_core(total(shown)) + QStringLiteral(", +") + share_of_core(total(shown) - total(hidden))
                         + QStringLiteral(" over the reference")});
        }
        probe->stop();
        OrvelWizardPage::clearProbe();
    }
    device.terminate();
    device.waitForFinished(3000);
    return status;
}
