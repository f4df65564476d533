#ifndef TESTS_DEVSIM_LINE_CLIENT_H
#define TESTS_DEVSIM_LINE_CLIENT_H

// The program's end of a simulated device's line, for the device's own
// tests: a QSerialPort on the link, written as the program writes and read
// until a framed reply or a pause in the traffic.

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSerialPort>
#include <QTemporaryDir>

class LineClient
{
public:
    explicit LineClient(const QString &portName)
    {
        m_port.setPortName(portName);
        m_port.setBaudRate(115200);
        if (m_port.open(QIODevice::ReadWrite))
            m_port.clear();
    }

    bool isOpen() const { return m_port.isOpen(); }
    QString errorString() const { return m_port.errorString(); }

    void write(const QByteArray &bytes)
    {
        m_port.write(bytes);
        m_port.waitForBytesWritten(1000);
    }

    // Writes `command` and collects what comes back until `prefix`, any text
    // and `suffix` have arrived, or nothing new came for `idleMs`.
    QByteArray talk(const QByteArray &command, const QString &prefix = QStringLiteral("#[BS]M "),
                    const QString &suffix = QStringLiteral("\\*"), int idleMs = 1500)
    {
        const QRegularExpression reply(prefix + QStringLiteral("((.|[\\n\\r])*)") + suffix);
        if (!command.isEmpty())
            write(command);
        return readUntil(reply, idleMs);
    }

    QByteArray readUntil(const QRegularExpression &pattern, int idleMs)
    {
        QByteArray heard;
        QElapsedTimer idle;
        idle.start();
        while (idle.elapsed() < idleMs) {
            if (m_port.bytesAvailable() == 0 && !m_port.waitForReadyRead(50))
                continue;
            heard += m_port.readAll();
            idle.restart();
            if (pattern.match(QString::fromLatin1(heard.constData(), heard.size())).hasMatch())
                break;
        }
        return heard;
    }

    // Everything that arrives until the line has been quiet for `idleMs`.
    QByteArray readQuiet(int idleMs)
    {
        return readUntil(QRegularExpression(QStringLiteral("(?!)")), idleMs);
    }

    QSerialPort &port() { return m_port; }

private:
    QSerialPort m_port;
};

// Link paths for a test's devices, in a folder of the test's own.
class LinkFolder
{
public:
    QString next() { return m_dir.filePath(QStringLiteral("ttyAM%1").arg(m_count++)); }

private:
    QTemporaryDir m_dir;
    int m_count = 0;
};

#endif // TESTS_DEVSIM_LINE_CLIENT_H
