#ifndef DEVSIM_SIM_DEVICE_H
#define DEVSIM_SIM_DEVICE_H

// A simulated area monitor on a pseudo-terminal, for tests and the demo.
//
//     devsim::DeviceState s;            // defaults: letter B, QTR-4417, 2.04,
//     s.letter = 'S';                   // password "TOMBRAX", UC20 + Wi-Fi
//     devsim::SimDevice dev(s, dir.filePath("ttyAM0"));
//     QVERIFY2(dev.isValid(), qPrintable(dev.errorString()));
//     ... open dev.portName() with QSerialPort and talk to it ...
//     QVERIFY(dev.waitForReceived("#SM?COM*", 3000));
//     QCOMPARE(dev.state().mode, devsim::ConnectionMode::Mobile);
//
// The device answers as the real device does, from its side of the protocol:
// framed commands "#<letter>M<body>*" (several may share one write), answered
// "#<letter>M <answer>*" followed by CR LF, in the order written, and only
// for its own letter. Its identification answer ends ";*" and CR. A restart
// ("SREBOOT*", the end of flashing, restart()) closes the pseudo-terminal,
// removes the link and, after rebootDelayMs, links a new one at the same path.
//
// Every member function is thread-safe. The device runs its own thread from
// the constructor to the destructor, which ends it, closes the pseudo-terminal
// and removes the link. Use it by value, std::unique_ptr or QSharedPointer;
// it is neither copyable nor movable.

#include "device_state.h"
#include "first_connection.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace devsim {

class DeviceLogic;
class PtyLink;
struct PageOverride;

// Where the device's last connection to its FTP server ("SCGNUSBVER*",
// "SCGN*") stands.
enum class FtpResult { None, Running, Succeeded, Failed, Hung };

class SimDevice : private FirstConnection::Sink
{
public:
    // Opens the pseudo-terminal and, when linkPath is given, links it there
    // (an old symbolic link at that path is replaced; any other file makes
    // the device invalid). Check isValid().
    explicit SimDevice(const DeviceState &initial = DeviceState(), const QString &linkPath = QString());
    ~SimDevice() override;
    SimDevice(const SimDevice &) = delete;
    SimDevice &operator=(const SimDevice &) = delete;

    // --- The port ---
    bool isValid() const;               // the port was opened (and linked)
    QString errorString() const;
    QString linkPath() const;           // as given; empty without a link
    QString ptyPath() const;            // the current /dev/pts/N; empty while away
    QString portName() const;           // the link path, else the pty path
    bool isUp() const;                  // false during a restart
    bool waitUntilUp(int ms) const;
    bool waitUntilDown(int ms) const;
    int restarts() const;               // times the port came back

    // --- The device's state (see DeviceState) ---
    DeviceState state() const;
    // Runs `change` on the live state under the device's lock; it must not
    // call back into the device.
    void modify(const std::function<void(DeviceState &)> &change);

    // --- What crossed the wire ---
    QByteArray received() const;        // every byte the program wrote, in order
    QByteArray sent() const;            // every byte the device wrote
    QList<QByteArray> commands() const; // each framed command heard, any letter
    void clearLogs();
    bool waitForReceived(const QByteArray &needle, int ms) const;
    bool waitForSent(const QByteArray &needle, int ms) const;

    // --- Firmware ---
    // The pages of the last complete upload, in order, the zero padding of
    // the last page included; compare its first bytes with the image file.
    QByteArray uploadedImage() const;
    int uploadedPages() const;
    int flashes() const;                // completed flashings (each ends in a restart)

    // --- First connection to the FTP server ---
    FtpResult ftpResult() const;
    QList<int> ftpCodes() const;        // the codes of the last connection, in order
    QString ftpFailure() const;         // why the last connection failed
    QByteArray fetchedConfig() const;   // the .CFG file it fetched
    QByteArray fetchedTimeFile() const; // the FLD.TXT file it fetched
    bool waitForFtpEnd(int ms) const;   // until the last connection is no longer running

    // --- Faults and events ---
    void silenceNext(int commands);     // the next commands get no answer and do nothing
    // The next commands are answered with noise instead (a default with a NUL
    // byte and no "*" when `garbage` is empty) and do nothing.
    void garbleNext(int commands, const QByteArray &garbage = QByteArray());
    void splitNext(int replies, int chunks, int pauseMs);  // replies in pieces with pauses
    void rejectNext(int commands);      // the next commands are refused: "#<L>M ERR*"
    // Page faults and answers, by page index (0 is the first page of an
    // upload), hold for every later upload; a call replaces what an earlier
    // one set for that page, and failPage(index, PageFault::None) clears it.
    void failPage(int pageIndex, PageFault fault);
    // The page is answered with exactly `answer` (no CR LF added) instead of
    // "OK", "SUM" or "ERR". What the device does with the page is unchanged:
    // a sound page is taken (it counts in uploadedPages() and the upload goes
    // on), a broken one drops the upload, whatever `answer` says.
    void answerPage(int pageIndex, const QByteArray &answer);
    // The measuring head goes missing after `afterMs`: "Check Probe" then and
    // every headReportMs until restoreHead().
    void loseHead(int afterMs = 0);
    void restoreHead();
    void restart();                     // as if power-cycled
    void send(const QByteArray &bytes); // unsolicited output on the line now

private:
    using Clock = std::chrono::steady_clock;
    using Action = std::function<void()>;

    template <typename Read>
    auto locked(Read read) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return read();
    }
    bool waitUntil(const std::function<bool()> &condition, int ms) const;
    void run();
    void wake() const;
    void schedule(Clock::time_point due, Action action);
    void runDueActions();
    int msUntilNextAction() const;
    void handleInput(const QByteArray &bytes);
    void scheduleReply(const QByteArray &bytes);
    void writeToLine(const QByteArray &bytes);
    void writeSoon(const QByteArray &bytes);   // under m_mutex
    void forcePage(int pageIndex, const PageOverride &forced);
    void startFirstConnection(bool report);
    void flashDot(quint32 left);
    void finishFlash();
    void goAway();
    void comeBack();
    void headReport(quint64 generation);

    bool current(quint64 generation) override;
    void progressCode(quint64 generation, int code) override;
    void finished(quint64 generation, const ConnectionOutcome &outcome) override;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::unique_ptr<DeviceLogic> m_logic;
    std::unique_ptr<PtyLink> m_pty;     // device thread only, once it runs
    QString m_linkPath;
    QString m_ptyPath;
    QString m_error;
    bool m_valid = false;
    bool m_up = false;
    bool m_stop = false;
    int m_restarts = 0;
    quint64 m_generation = 1;
    int m_wakeFd = -1;

    std::map<std::pair<Clock::time_point, quint64>, Action> m_actions;
    quint64 m_actionSeq = 0;
    Clock::time_point m_replyFree {};
    int m_splitReplies = 0;
    int m_splitChunks = 1;
    int m_splitPauseMs = 0;

    QByteArray m_received;
    QByteArray m_sent;

    QByteArray m_image;
    int m_pages = 0;
    int m_flashes = 0;

    bool m_ftpReport = false;
    bool m_ftpHoldCodes = false;
    QByteArray m_ftpHeld;               // the codes held back until the connection ends
    FtpResult m_ftpResult = FtpResult::None;
    QList<int> m_ftpCodes;
    ConnectionOutcome m_ftpOutcome;

    std::unique_ptr<FirstConnection> m_ftp;
    std::thread m_thread;
};

} // namespace devsim

#endif // DEVSIM_SIM_DEVICE_H
