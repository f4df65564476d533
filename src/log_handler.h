#ifndef LOG_HANDLER_H
#define LOG_HANDLER_H

#include <QFile>
#include <QString>
#include <QtGlobal>

// The run's log file. Created before main runs; main names and opens it.
extern QFile logFile;

// Width of an entry's head ("HH:mm:ss:zzz (name@line): " padded with blanks).
constexpr int kLogHeadWidth = 42;

// Turns each message into one aligned entry and writes it to logFile and to
// the standard output, both flushed, under one process-wide lock.
void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg);

// The entry that messageHandler writes for a message logged at the given
// time, file and line (without taking the lock). Kept apart so that the
// layout can be checked against a fixed time.
QString formatLogEntry(const QString &time, const char *file, int line, const QString &msg);

#endif // LOG_HANDLER_H
