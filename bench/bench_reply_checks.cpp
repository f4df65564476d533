// The worst time one reply check takes on hostile replies of up to 64 KB:
// every TALK command's check against a corpus of replies built to make
// pattern searches backtrack (the pieces of the checks' own patterns repeated
// to the size limit, with and without the end marks they wait for), the
// replies that once crashed or froze the worker, and random bytes. Each pair
// is timed a few times and its median kept; the slowest pair is the figure,
// against the goal of 50 ms.

#include "bench_common.h"

#include "check_runner.h"
#include "hostile_replies.h"

#include <QCoreApplication>
#include <QRandomGenerator>

namespace {

constexpr int kMaxReply = 64 * 1024;
constexpr int kRuns = 5;
constexpr double kGoalMs = 50;

struct Reply
{
    QString name;
    QByteArray bytes;
};

// What the checks look for, piece by piece.
const char *const kPieces[] = {
    "#BM ", "#SM", "GPR6=", "GPR0=", "N", "NOT INSERTE", "NOTINSERTED", "M", "MDM=", "MD", "=", "=1", "1",
    "Assoc=", "Auth=", "Assoc=OK\r", "Auth=", "CPINC: ", "1,", "CPINC: 1,2,3,", "+CGREG: ", "0,", "BAT=",
    "3.95;", "BAT=3.95; (", "(4.10) ", "COM=", "CLK=", "12.", "12.12.12;", ";", "GCS=A:", "-1", "MSK=", "-",
    "A", "TDS0=VOI", "D", "CSQ= ", "CSQ= 1", "RSSI=(", "RSSI=(-", ") dBm", "*", "\r", "\r\n", "OK", "PSW0",
    "CPIN: SIM P", "ATT=*** OF", "x", "\xff", "\xe2\x82\xac",
};

// A piece as the table can show it: control and non-ASCII bytes escaped.
QString visible(const QByteArray &bytes)
{
    QString text;
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if (byte == '\r')
            text += QStringLiteral("\\r");
        else if (byte == '\n')
            text += QStringLiteral("\\n");
        else if (byte == '|')
            text += QStringLiteral("\\|");
        else if (code < 0x20 || code >= 0x7f)
            text += QStringLiteral("\\x%1").arg(code, 2, 16, QLatin1Char('0'));
        else
            text += QLatin1Char(byte);
    }
    return text;
}

QByteArray filled(const QByteArray &piece, const QByteArray &tail)
{
    QByteArray bytes;
    const int room = kMaxReply - tail.size();
    while (bytes.size() + piece.size() <= room)
        bytes += piece;
    return bytes + tail;
}

QVector<Reply> corpus()
{
    QVector<Reply> replies{
        {QStringLiteral("register of 4 KB of 0xFF"), hostile::register_of_ff()},
        {QStringLiteral("register of 10 KB of A"), hostile::register_of_a()},
        {QStringLiteral("Wi-Fi status of 100 KB"), hostile::wifi_status_100k()},
        {QStringLiteral("identification of 30 KB"), hostile::identification_30k()},
        {QStringLiteral("NOT INSERTE x 16"), hostile::sim_not_inserte()},
        {QStringLiteral("MDM= x 150"), hostile::mdm_150()},
    };
    const QByteArray tails[] = {QByteArray(), QByteArray("*"), QByteArray("\r*"), QByteArray("1*<>")};
    for (const char *piece : kPieces) {
        for (const QByteArray &tail : tails)
            replies.append({QStringLiteral("\"%1\" repeated, then \"%2\"").arg(visible(piece), visible(tail)),
                            filled(piece, tail)});
    }
    // Two pieces in turn: a piece that starts a pattern followed by one that
    // almost completes it.
    for (const char *first : kPieces) {
        for (const char *second : {"*", "\r", "=", "1", "Auth=", "D"}) {
            const QByteArray pair = QByteArray(first) + second;
            replies.append({QStringLiteral("\"%1\" repeated").arg(visible(pair)), filled(pair, QByteArray())});
        }
    }
    QRandomGenerator random(19);
    for (int i = 0; i < 8; ++i) {
        QByteArray bytes(kMaxReply, '\0');
        for (char &byte : bytes)
            byte = static_cast<char>(random.bounded(256));
        replies.append({QStringLiteral("random bytes %1").arg(i), bytes});
    }
    return replies;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::Output out;
    CheckRunner runner;
    const QVector<Reply> replies = corpus();

    QVector<double> medians;
    double worst = 0;
    QString worst_pair;
    for (const Reply &reply : replies) {
        // The reply as the worker stores it; only the checks are timed.
        runner.hear(reply.bytes);
        for (const CheckRunner::Check &check : CheckRunner::checks()) {
            QVector<double> runs;
            for (int i = 0; i < kRuns; ++i) {
                const double start = bench::now_ms();
                runner.run(check);
                runs << bench::now_ms() - start;
            }
            const double median = bench::Stats(runs).median();
            medians << median;
            if (median > worst) {
                worst = median;
                worst_pair = QStringLiteral("%1 on %2").arg(QLatin1String(check.name), reply.name);
            }
        }
    }
    const bench::Stats all(medians);
    out.row({QStringLiteral("reply check, hostile replies up to 64 KB (%1 checks × %2 replies)")
                 .arg(CheckRunner::checks().size())
                 .arg(replies.size()),
             QString::number(all.count()), bench::median_cell(all), bench::spread_cell(all),
             QStringLiteral("goal: no check over %1").arg(bench::duration(kGoalMs)),
             QStringLiteral("worst %1 (%2)").arg(bench::duration(worst), worst_pair),
             QString::number(worst / kGoalMs, 'f', 2) + QStringLiteral(" of the goal")});
    return worst <= kGoalMs ? 0 : 1;
}
