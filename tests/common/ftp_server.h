/*
 * Runs ftp_server.py under python3 with the temporary folder, user and password as arguments. The
 * constructor then reads the script's standard output until a "PORT <n>" line gives the port. A
 * port of zero means the server never became usable, and isRunning reports that. The destructor
 * ends the process by terminating it first and killing it if it has not finished within 5 s.
 * Copying is disabled because the object owns the process and the folder.
 */
#ifndef TESTS_FTP_SERVER_H
#define TESTS_FTP_SERVER_H

// A real FTP server (pyftpdlib) for tests, on 127.0.0.1 with a free port and
// a temporary folder, started by the constructor and stopped by the
// destructor.

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QString>

#ifndef ORVEL_TESTS_COMMON_DIR
#error "ORVEL_TESTS_COMMON_DIR must name tests/common"
#endif

class FtpTestServer
{
public:
    FtpTestServer(QString user = QStringLiteral("tech"), QString password = QStringLiteral("s3cret!pw"))
        : m_user(std::move(user)), m_password(std::move(password))
    {
        // If the temporary folder cannot be made, the script is never started and the port stays
        // 0.
        if (!m_root.isValid())
            return;
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral(ORVEL_TESTS_COMMON_DIR "/ftp_server.py"), m_root.path(), m_user, m_password});
        if (!m_process.waitForStarted(10000))
            return;
        // The loop stops once a port is read, when the process exits, or when 10 s pass with no
        // new output.
        while (m_port == 0 && m_process.state() == QProcess::Running) {
            if (!m_process.canReadLine() && !m_process.waitForReadyRead(10000))
                break;
            while (m_process.canReadLine()) {
                const QByteArray line = m_process.readLine().trimmed();
                // For example, "PORT 2121" gives 2121; a line that does not parse gives 0, so
                // reading goes on.
                if (line.startsWith("PORT "))
                    m_port = line.mid(5).toInt();
            }
        }
    }

    ~FtpTestServer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000)) {
                m_process.kill();
                m_process.waitForFinished(5000);
            }
        }
    }

    FtpTestServer(const FtpTestServer &) = delete;
    FtpTestServer &operator=(const FtpTestServer &) = delete;

    // This means a port was reported, not that the process is still alive.
    bool isRunning() const { return m_port != 0; }
    int port() const { return m_port; }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    QString user() const { return m_user; }
    QString password() const { return m_password; }
    // The folder the account sees as "/".
    QDir root() const { return QDir(m_root.path()); }
    // Reading the error output consumes it, so a later call returns only what has been written
    // since.
    QString errors() { return QString::fromLocal8Bit(m_process.readAllStandardError()); }

private:
    QString m_user;
    QString m_password;
    QTemporaryDir m_root;
    QProcess m_process;
    int m_port = 0;
};

#endif // TESTS_FTP_SERVER_H
