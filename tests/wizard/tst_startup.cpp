// The real executable started as the technician starts it: command line, log
// file name and first line. Each run gets its own HOME (so its own Documents
// folder) and working folder.
#include "startup.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The expected end of the log's first line, and the whole text of its first entry once time and
// prefix are stripped.
const QString kBanner = QStringLiteral("OrvelKQInstaller v1.3.3 2021-08-26 (dd9a7de)");

// One start of OrvelKQInstaller in a home of its own.
class Run
{
public:
    // The same locale goes to LC_ALL, LANG and LANGUAGE, so no variable of the system picks
    // another language.
    explicit Run(const QString &locale = QStringLiteral("en_US.UTF-8"))
    {
        // HOME and XDG_CONFIG_HOME lead into the temporary home, so settings and the Documents log
        // folder belong to this run and go when the Run is destroyed.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("ORVEL_SERIAL_PORTS"), QString());
        // A fixed zone keeps the clock the program reads, and so the log name, independent of the
        // machine's zone.
        env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        for (const char *name : {"LC_ALL", "LANG", "LANGUAGE"})
            env.insert(QLatin1String(name), locale);
        // A frozen wall clock only; Qt's timers run on the monotonic one.
        env.insert(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
        // libfaketime is preloaded before the sanitizer runtime.
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
        process.setProcessEnvironment(env);
        // Files written by relative path also land in the temporary home.
        process.setWorkingDirectory(home.path());
    }

    // Members are destroyed in reverse order, so the process is killed and reaped here before its
    // home folder is removed.
    ~Run()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    // Starts the program, at `frozenAt` (libfaketime's format) when given.
    void start(const QStringList &arguments, const QString &frozenAt = QString())
    {
        // Adds to the environment set by the constructor; without a frozen time the program runs
        // on the real clock.
        if (!frozenAt.isEmpty()) {
            QProcessEnvironment env = process.processEnvironment();
            env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(ORVEL_LIBFAKETIME_PATH));
            env.insert(QStringLiteral("FAKETIME"), frozenAt);
            process.setProcessEnvironment(env);
        }
        // Returns at once; callers wait with waitForWelcomePage or waitForFinished.
        process.start(QStringLiteral(ORVEL_INSTALLER_PATH), arguments);
    }

    // Waits until the wizard has shown its first page, then ends the run.
    bool waitForWelcomePage()
    {
        // Reads standard output in slices of 200 ms into `out` until "PAGE  1" appears, 30 s pass
        // or the program exits.
        QElapsedTimer clock;
        clock.start();
        while (!out.contains(QStringLiteral("PAGE  1")) && clock.elapsed() < 30000
               && process.state() != QProcess::NotRunning) {
            process.waitForReadyRead(200);
            out += QString::fromUtf8(process.readAllStandardOutput());
        }
        // The run always ends here, page shown or not.
        process.kill();
        process.waitForFinished(5000);
        return out.contains(QStringLiteral("PAGE  1"));
    }

    QDir logFolder() const
    {
        return QDir(home.filePath(QStringLiteral("Documents/OrvelSafety/OrvelKQInstaller")));
    }

    // The log files the run left, by name.
    QStringList logNames() const { return logFolder().entryList(QDir::Files); }

    QString log(const QString &name) const
    {
        QFile file(logFolder().filePath(name));
        // An empty string when the file is missing or unreadable.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir home;
    QProcess process;
    QString out;
};

// A log's entries without their times, up to the welcome page.
QStringList untimedStart(const QString &log)
{
    // Strips a leading time such as "09:05:03:123 ". Static, so it is built once for every call.
    static const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d:\\d\\d\\d "));
    QStringList lines;
    // Each line is a copy, so removing the time leaves `log` untouched. Lines after the first one
    // holding "PAGE  1" are dropped; without it the whole log is returned.
    for (QString line : log.split(QLatin1Char('\n'))) {
        lines << line.remove(time);
        if (line.contains(QStringLiteral("PAGE  1")))
            break;
    }
    return lines;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void log_file_name_data();
    void log_file_name();
    void banner_first_and_g_changes_no_log_line();
    void g_requested();
    void refused_command_line_data();
    void refused_command_line();
};

void TestStartup::log_file_name_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("frozen_at");
    QTest::addColumn<QString>("name");
    // 2025-12-04 is a Thursday: the locale's short day and month in lower case, the day unpadded,
    // the time with dashes.
    QTest::newRow("English") << "en_US.UTF-8" << "2025-12-04 09:05:03" << "thu_dec_4_09-05-03_2025.log";
    // The same moment under the Italian locale gives Italian abbreviations.
    QTest::newRow("Italian") << "it_IT.UTF-8" << "2025-12-04 09:05:03" << "gio_dic_4_09-05-03_2025.log";
    QTest::newRow("two-digit day, afternoon") << "en_US.UTF-8" << "2026-03-21 17:45:09"
                                              << "sat_mar_21_17-45-09_2026.log";
}

void TestStartup::log_file_name()
{
    QFETCH(QString, locale);
    QFETCH(QString, frozen_at);
    QFETCH(QString, name);
    // A missing libfaketime fails the test instead of skipping it, so frozen-clock runs are never
    // silently left out.
    if (!QFileInfo::exists(QStringLiteral(ORVEL_LIBFAKETIME_PATH)))
        QFAIL("libfaketime is missing: run scripts/setup-deps");
    Run run(locale);
    run.start({}, frozen_at);
    QVERIFY2(run.waitForWelcomePage(), qPrintable(run.out + run.process.readAllStandardError()));
    // Exactly one log file, with exactly this name.
    QCOMPARE(run.logNames(), QStringList{name});
    // The first line begins with its time, so only its end is compared.
    QVERIFY(run.log(name).section(QLatin1Char('\n'), 0, 0).endsWith(kBanner));
}

void TestStartup::banner_first_and_g_changes_no_log_line()
{
    // Both runs start before either is waited for, so they run side by side, each in its own home.
    Run plain;
    plain.start({});
    Run skipping;
    skipping.start({QStringLiteral("-g")});
    QVERIFY2(plain.waitForWelcomePage(), qPrintable(plain.out));
    QVERIFY2(skipping.waitForWelcomePage(), qPrintable(skipping.out));
    QCOMPARE(plain.logNames().size(), 1);
    QCOMPARE(skipping.logNames().size(), 1);

    const QStringList lines = untimedStart(plain.log(plain.logNames().first()));
    // The first entry must be "(main@", digits, "): ", padding spaces, then the banner and nothing
    // else.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\(main@\\d+\\): +") + QRegularExpression::escape(kBanner) + "$")
                 .match(lines.first())
                 .hasMatch(),
             qPrintable(lines.first()));
    // The -g run logs the same entries up to the welcome page, so the option adds no log line.
    QCOMPARE(untimedStart(skipping.log(skipping.logNames().first())), lines);
    // Every entry also reaches the standard output.
    QCOMPARE(untimedStart(plain.out), lines);
}

void TestStartup::g_requested()
{
    const QString program = QStringLiteral("OrvelKQInstaller");
    // The list includes the program's name, as a full command line does; a repeated -g is still a
    // request.
    QCOMPARE(allowSkipRequested({program}), false);
    QCOMPARE(allowSkipRequested({program, QStringLiteral("-g")}), true);
    QCOMPARE(allowSkipRequested({program, QStringLiteral("-g"), QStringLiteral("-g")}), true);
}

void TestStartup::refused_command_line_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // Help and version options are refused like any unknown option.
    QTest::newRow("-h") << QStringList{"-h"} << "Unknown option 'h'.";
    QTest::newRow("--help") << QStringList{"--help"} << "Unknown option 'help'.";
    QTest::newRow("--version") << QStringList{"--version"} << "Unknown option 'version'.";
    QTest::newRow("unknown") << QStringList{"-x"} << "Unknown option 'x'.";
    QTest::newRow("unknown after g") << QStringList{"-g", "--skip"} << "Unknown option 'skip'.";
    // -g takes no value.
    QTest::newRow("value for g") << QStringList{"-g=1"} << "Unexpected value after '-g'.";
}

void TestStartup::refused_command_line()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    Run run;
    run.start(arguments);
    QVERIFY(run.process.waitForFinished(30000));
    // A refusal is a normal exit with code 1, not a crash.
    QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.process.exitCode(), 1);
    QVERIFY(QString::fromLocal8Bit(run.process.readAllStandardError()).contains(message));
    QVERIFY(run.process.readAllStandardOutput().isEmpty());
    // No Documents folder: the command line is refused before any log is created.
    QVERIFY(!QDir(run.home.filePath(QStringLiteral("Documents"))).exists());
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
