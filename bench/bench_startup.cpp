// Start-up: from starting the process to the first frame of its window, the
// program's wizard against an empty QWizard built the same way, alternating
// round by round; and against the same empty QWizard made to load the
// program's shared libraries, which leaves the program's own share. Both run under the offscreen platform with Qt's painting
// log on; the first flush of the top-level window ("Flushing top level") is
// the first shown frame. The program writes its log file as usual (into a
// scratch home) and copies every entry to its standard output, where the
// benchmark reads it.
#include "bench_common.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Milliseconds from start to the first frame, or a negative value.
double first_frame_ms(const QString &program, const QString &scratch)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), scratch);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), scratch + QStringLiteral("/.config"));
    env.insert(QStringLiteral("ORVEL_SERIAL_PORTS"), QString());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.widgets.painting=true"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(scratch);
    process.setProcessChannelMode(QProcess::MergedChannels);

    QElapsedTimer clock;
    clock.start();
    process.start(program, QStringList());
    QByteArray out;
    double result = -1;
    while (clock.elapsed() < 30000 && process.state() != QProcess::NotRunning) {
        if (!process.waitForReadyRead(1000))
            continue;
        out += process.readAll();
        if (out.contains("Flushing top level")) {
            result = clock.nsecsElapsed() / 1e6;
            break;
        }
    }
    process.kill();
    process.waitForFinished(5000);
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::Output output;
    const int rounds = bench::count_argument(argc, argv, 1, 20);
    QTemporaryDir scratch;
    const QStringList programs{QStringLiteral(ORVEL_INSTALLER_PATH), QStringLiteral(ORVEL_EMPTY_WIZARD_PATH),
                               QStringLiteral(ORVEL_EMPTY_WIZARD_LINKED_PATH)};

    // One unmeasured start of each warms the page cache.
    for (const QString &program : programs)
        first_frame_ms(program, scratch.path());
    QVector<double> times[3];
    for (int i = 0; i < rounds; ++i) {
        for (int p = 0; p < programs.size(); ++p) {
            const double ms = first_frame_ms(programs.at(p), scratch.path());
            if (ms < 0) {
                output.note(programs.at(p) + QStringLiteral(": no first frame within 30 s"));
                return 1;
            }
            times[p] << ms;
        }
    }
    const QString what = QStringLiteral("start-up, process start to the wizard's first frame");
    output.compare(what, times[0], QStringLiteral("empty QWizard, same build"), times[1]);
    output.compare(what, times[0],
                   QStringLiteral("empty QWizard, same build, loading the program's libraries "
                                  "(Qt Serial Port, libcurl)"),
                   times[2]);
    return 0;
}
