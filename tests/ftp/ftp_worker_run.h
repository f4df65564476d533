#ifndef TESTS_FTP_WORKER_RUN_H
#define TESTS_FTP_WORKER_RUN_H

// Runs an FtpWorker in a thread of its own, wired the way the FTP page wires
// it: the thread's start runs start(), ftp_worker_quit quits the thread, and
// the worker's signals reach a receiver in the test's (GUI) thread queued.

#include "ftp_worker.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QVector>

#include <memory>
#include <mutex>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// The worker writes "ftp.log" into the working directory: each test program
// runs in a temporary one, so parallel programs never share a trace.
class TempWorkDir
{
public:
    TempWorkDir() : saved(QDir::currentPath()) { QDir::setCurrent(dir.path()); }
    ~TempWorkDir() { QDir::setCurrent(saved); }
    TempWorkDir(const TempWorkDir &) = delete;
    TempWorkDir &operator=(const TempWorkDir &) = delete;
    bool isValid() const { return dir.isValid() && QDir::currentPath() == QDir(dir.path()).canonicalPath(); }

private:
    QString saved;
    QTemporaryDir dir;
};

// A port on 127.0.0.1 where no FTP server answers: Closed refuses every
// connection, Silent lets the system complete the connection and then never
// says a word.
class LocalPort
{
public:
    enum Kind { Closed, Silent };

    explicit LocalPort(Kind kind)
        : fd(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&a), size) != 0
            || ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &size) != 0
            || (kind == Silent && ::listen(fd, 8) != 0))
            return;
        number = ntohs(a.sin_port);
        if (kind == Closed) {
            ::close(fd);
            fd = -1;
        }
    }
    ~LocalPort()
    {
        if (fd >= 0)
            ::close(fd);
    }
    LocalPort(const LocalPort &) = delete;
    LocalPort &operator=(const LocalPort &) = delete;

    quint16 port() const { return number; }
    QByteArray address() const { return "127.0.0.1:" + QByteArray::number(number); }

private:
    int fd;
    quint16 number = 0;
};

class FtpWorkerRun
{
public:
    FtpWorkerRun()
        : worker(new FtpWorker)
    {
        worker->moveToThread(&thread);
        QObject::connect(&thread, &QThread::started, worker.get(), &FtpWorker::start);
        QObject::connect(worker.get(), &FtpWorker::ftp_worker_quit, &thread, [this] {
            std::lock_guard<std::mutex> lock(quitting);
            thread.quit();
        });
        // Qt orders quit()'s wake-up of the thread's event loop before the
        // thread closes that loop, with a mutex ThreadSanitizer cannot see;
        // this lock, taken in the ending thread before the loop is closed,
        // shows it that order.
        QObject::connect(
            &thread, &QThread::finished, &thread, [this] { std::lock_guard<std::mutex> lock(quitting); },
            Qt::DirectConnection);
        record(&FtpWorker::ftp_success, QStringLiteral("ftp_success"));
        record(&FtpWorker::generic_error, QStringLiteral("generic_error"));
        record(&FtpWorker::ftp_worker_quit, QStringLiteral("ftp_worker_quit"));
        record(&FtpWorker::access_denied, QStringLiteral("access_denied"));
        record(&FtpWorker::connection_failure, QStringLiteral("connection_failure"));
    }

    // As the page does: the thread ends before the worker goes.
    ~FtpWorkerRun()
    {
        thread.quit();
        thread.wait();
        worker.reset();
    }

    FtpWorkerRun(const FtpWorkerRun &) = delete;
    FtpWorkerRun &operator=(const FtpWorkerRun &) = delete;

    // One run: parameters set while the thread is stopped, then the thread
    // starts. Returns the worker's signals in order of arrival once the thread
    // has ended (or the time limit has passed).
    QStringList run(const QByteArray &ip, const QByteArray &user, const QByteArray &password,
                    const QByteArray &idn_name, const QByteArray &model, const QByteArray &serial,
                    int limitMs = 30000)
    {
        worker->set_parameters(ip, user, password, idn_name, model, serial);
        events.clear();
        arrivalMs.clear();
        QEventLoop loop;
        QObject::connect(&thread, &QThread::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
        clock.start();
        thread.start();
        loop.exec();
        finished = thread.isFinished();
        return events;
    }

    bool finished = false;
    // Milliseconds from the thread's start to the arrival of each signal.
    QVector<qint64> arrivalMs;

private:
    template <typename Signal>
    void record(Signal signal, const QString &name)
    {
        QObject::connect(worker.get(), signal, &receiver, [this, name] {
            events << name;
            arrivalMs << clock.elapsed();
        });
    }

    QObject receiver; // lives in the test's thread
    std::mutex quitting;
    QThread thread;
    std::unique_ptr<FtpWorker> worker;
    QStringList events;
    QElapsedTimer clock;
};

#endif // TESTS_FTP_WORKER_RUN_H
