#ifndef TESTS_STALLING_FTP_SERVER_H
#define TESTS_STALLING_FTP_SERVER_H

// An FTP server that logs in any account and then stops answering, at the
// stage a test names (tests/common/stalling_ftp_server.py), on 127.0.0.1
// with a free port; started by the constructor and ended by the destructor.

#include <QByteArray>
#include <QProcess>
#include <QString>

#ifndef ORVEL_TESTS_COMMON_DIR
#error "ORVEL_TESTS_COMMON_DIR must name tests/common"
#endif

class StallingServer
{
public:
    explicit StallingServer(const QString &stage)
    {
        process.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral(ORVEL_TESTS_COMMON_DIR "/stalling_ftp_server.py"), stage});
        if (!process.waitForStarted(10000))
            return;
        // A loaded machine may take a while to start Python.
        while (number == 0 && process.state() == QProcess::Running) {
            if (!process.canReadLine()) {
                if (!process.waitForReadyRead(30000))
                    break;
                continue;
            }
            const QByteArray line = process.readLine().trimmed();
            if (line.startsWith("PORT "))
                number = line.mid(5).toInt();
        }
    }
    ~StallingServer()
    {
        process.kill();
        process.waitForFinished(5000);
    }
    StallingServer(const StallingServer &) = delete;
    StallingServer &operator=(const StallingServer &) = delete;

    QByteArray address() const { return "127.0.0.1:" + QByteArray::number(number); }
    bool isRunning() const { return number != 0; }

private:
    QProcess process;
    int number = 0;
};

#endif // TESTS_STALLING_FTP_SERVER_H
