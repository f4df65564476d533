#include "log_handler.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRegExp>
#include <QTextStream>
#include <QTime>

#include <cstdio>

QFile logFile;

namespace {

QString sourceName(const char *file)
{
    QString name = file ? QString::fromUtf8(file) : QString();
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    name = name.mid(name.lastIndexOf(QLatin1Char('\\')) + 1);
    name.chop(4); // the point and the three-letter extension
    return name;
}

} // namespace

QString formatLogEntry(const QString &time, const char *file, int line, const QString &msg)
{
    QString head = time + QLatin1Char(' ')
                   + QStringLiteral("(%1@%2)").arg(sourceName(file)).arg(line)
                   + QStringLiteral(": ");

    QString text = msg;
    // A line break right before the closing quote of a string value goes.
    text.replace(QStringLiteral("\\n\""), QStringLiteral("\""));
    // An escaped line break after any character but a backslash becomes a
    // real one, aligned under the text column.
    static const QString breakAndIndent = QStringLiteral("\\1\n") + QString(kLogHeadWidth, QLatin1Char(' '));
    text.replace(QRegExp(QStringLiteral("([^\\\\]{1})\\\\n")), breakAndIndent);

    if (head.size() < kLogHeadWidth)
        head.append(QString(kLogHeadWidth - head.size(), QLatin1Char(' ')));
    return head + text.trimmed() + QLatin1Char('\n');
}

void messageHandler(QtMsgType, const QMessageLogContext &context, const QString &msg)
{
    static QMutex lock;
    QMutexLocker locker(&lock);

    const QString entry = formatLogEntry(QTime::currentTime().toString(QStringLiteral("HH:mm:ss:zzz")),
                                         context.file, context.line, msg);

    // Writing to a closed device would make Qt log a warning, which would come
    // straight back here while the lock is held: skip the file part instead.
    if (logFile.isOpen()) {
        QTextStream stream(&logFile);
        stream << entry;
        stream.flush();
        logFile.flush();
    }
    const QByteArray utf8 = entry.toUtf8();
    std::fwrite(utf8.constData(), 1, static_cast<size_t>(utf8.size()), stdout);
    std::fflush(stdout);
}
