#include "pty_rig.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>

#include <atomic>
#include <memory>

// Random and mutated replies to every command slot, on real
// pseudo-terminals: truncated, duplicated, with NUL bytes and invalid UTF-8,
// blown up to tens of kilobytes, in random chunks. Every round must end
// within the exchange's own bound with a signal, and nothing may crash (the
// CI runs this under AddressSanitizer). Several probes run side by side, each
// with its own seeded generator.
//
//   ORVEL_FUZZ_SEED     seed of the run (printed; a failure names its round)
//   ORVEL_FUZZ_SECONDS  how long new rounds are started (default 60)

namespace {

// A slot and a reply that it takes; `value` is the text a value slot sends.
struct Slot
{
    const char *name;
    std::function<void(Probe &, const QString &value)> call;
    QByteArray good;
};

#define SLOT0(slot, reply) Slot{#slot, [](Probe &p, const QString &) { p.slot(); }, reply}
#define SLOT1(slot, reply) Slot{#slot, [](Probe &p, const QString &v) { p.slot(v); }, reply}

const QByteArray kOk = "#BM OK*\r\n";
const QByteArray kAtOk = "#BM ATT=\r\nOK\r\n*\r\n";

const QVector<Slot> &all_slots()
{
    static const QVector<Slot> table{
        Slot{"security__hide_gpr", [](Probe &p, const QString &) { p.security__hide_gpr(true); }, kOk},
        SLOT1(security__change_pwd, "#BM PSW0=OK*\r\n"),
        SLOT0(battery__get_status, "#BM BAT=3.95; (4.10) 1.20*\r\n"),
        SLOT0(device__get_connection_mode, "#BM COM=M*\r\n"),
        Slot{"device__set_connection_mode",
             [](Probe &p, const QString &) { p.device__set_connection_mode(Probe::ModemType::Wifi); }, kOk},
        SLOT0(alarms__get_mask, "#BM MSK=AWLVPTCawlvp SMS*\r\n"),
        Slot{"alarms__set_mask", [](Probe &p, const QString &) { p.alarms__set_mask(AlarmMask(0x3FFF)); }, kOk},
        SLOT0(clock__get_datetime, "#BM CLK=12.30.45;01.03.21*\r\n"),
        Slot{"clock__set_date", [](Probe &p, const QString &) { p.clock__set_date(QDate(2021, 3, 1)); }, kOk},
        Slot{"clock__set_time", [](Probe &p, const QString &) { p.clock__set_time(QTime(8, 5, 9)); }, kOk},
        SLOT0(clock__get_auto_datetime, "#BM GCS=A:-3*\r\n"),
        Slot{"clock__set_auto_datetime", [](Probe &p, const QString &) { p.clock__set_auto_datetime(true, 2); }, kOk},
        SLOT0(wifi__enable, "#BM WIF=OK*\r\n"),
        SLOT0(wifi__disable, "#BM MDM=OK*\r\n"),
        SLOT0(wifi__get_ssid, "#BM GPR6=lab net*\r\n"),
        SLOT1(wifi__set_ssid, "#BM GPR6=lab*\r\n"),
        SLOT0(wifi__get_password, "#BM GPR7=pw*\r\n"),
        SLOT1(wifi__set_password, "#BM GPR7=pw*\r\n"),
        SLOT0(wifi__get_ip, "#BM GPR8=10.0.0.7*\r\n"),
        SLOT1(wifi__set_ip, "#BM GPR8=10.0.0.7*\r\n"),
        SLOT0(wifi__get_port, "#BM GPR9=2000*\r\n"),
        SLOT1(wifi__set_port, "#BM GPR9=2000*\r\n"),
        SLOT0(wifi__check_connection_status, "#BM ATT=SSID=lab\r\nAssoc=OK\r\nAuth=FAIL\r\n<4.41> "),
        SLOT0(wifi__trigger_signal_update, "#BM ATT=RSSI=(-45) dBm*\r\n"),
        SLOT0(ftp__enable, kOk),
        SLOT0(ftp__connect_now, kOk),
        SLOT0(ftp__get_username, "#BM GPR3=user*\r\n"),
        SLOT1(ftp__set_username, "#BM GPR3=user*\r\n"),
        SLOT0(ftp__get_password, "#BM GPR4=pw*\r\n"),
        SLOT1(ftp__set_password, "#BM GPR4=pw*\r\n"),
        SLOT0(ftp__get_ip, "#BM GPR5=ftp.example.org*\r\n"),
        SLOT1(ftp__set_ip, "#BM GPR5=ftp.example.org*\r\n"),
        SLOT0(modem__enable, "#BM MDM=OK*\r\n"),
        SLOT0(modem__disable, "#BM MDM=OK*\r\n"),
        SLOT0(modem__get_status, "#BM MDM=6*\r\n"),
        SLOT0(modem__get_signal_quality, "#BM CSQ= 18,0*\r\n"),
        SLOT0(mobile__check_sim_presence, "#BM CPIN=+CPIN: NOT INSERTED*\r\n"),
        SLOT0(mobile__check_sim_pin_presence, "#BM CPIN=+CPIN: SIM PIN*\r\n"),
        SLOT1(mobile__send_sim_pin, kAtOk),
        Slot{"mobile__send_sim_puk", [](Probe &p, const QString &v) { p.mobile__send_sim_puk(v, v); }, kAtOk},
        SLOT1(mobile__enable_pin, kAtOk),
        SLOT1(mobile__disable_pin, kAtOk),
        SLOT0(mobile__trigger_cpin_update, kAtOk),
        SLOT0(mobile__trigger_signal_update, kAtOk),
        SLOT0(_mobile__get_pin_remaining_attempts, "#BM ATT=\r\n+CPINC: 3,2,10,0\r\n\r\nOK"),
        SLOT0(_mobile__get_registration_status, "#BM ATT=\r\n+CGREG: 0,5\r\n\r\nOK"),
        SLOT0(mobile__get_operator, "222013456789012\r\nOK\r\n"),
        SLOT0(mobile__get_apn, "#BM GPR0=internet.it*\r\n"),
        SLOT1(mobile__set_apn, "#BM GPR0=internet.it*\r\n"),
        SLOT0(mobile__get_username, "#BM GPR1=web*\r\n"),
        SLOT1(mobile__set_username, "#BM GPR1=web*\r\n"),
        SLOT0(mobile__get_password, "#BM GPR2=pw*\r\n"),
        SLOT1(mobile__set_password, "#BM GPR2=pw*\r\n"),
        SLOT1(mobile__set_sms, "#BM TDS0=VOID*\r\n"),
        SLOT0(mobile__enable_report, "#BM TSS=ON*\r\n"),
        SLOT0(mobile__disable_report, "#BM TSS=OFF*\r\n"),
        Slot{"mobile__UC20__configure_pdp",
             [](Probe &p, const QString &v) { p.mobile__UC20__configure_pdp(v, v, v); }, kAtOk},
        SLOT0(mobile__UC20__enable_pdp, kAtOk),
        SLOT0(mobile__UC20__disable_pdp, kAtOk),
        SLOT0(mobile__TC63i__init_gprs, kAtOk),
        SLOT1(mobile__TC63i__set_apn, kAtOk),
        SLOT1(mobile__TC63i__set_user, kAtOk),
        SLOT1(mobile__TC63i__set_pwd, kAtOk),
        SLOT0(mobile__TC63i__init_socket_listener, kAtOk),
        SLOT0(mobile__TC63i__link_socket_listener, kAtOk),
        SLOT0(mobile__TC63i__bind_socket_listener, kAtOk),
        SLOT0(mobile__TC63i__enable_service, kAtOk),
    };
    return table;
}

#undef SLOT0
#undef SLOT1

// An exchange gives up after at most 3 tries of 5 sends, each waiting out an
// idle limit of at most 3 s plus one 200 ms step; the chunk pauses and the
// machine's load come on top.
constexpr qint64 kRoundBoundMs = 3 * 5 * 3400 + 5000;
constexpr int kRigs = 8;
// Answers scripted per round: enough for every send of the worst round.
constexpr int kAnswersPerRound = 15;

class Fuzzer
{
public:
    explicit Fuzzer(quint32 seed) : random(seed) {}

    QString value()
    {
        static const char *const values[] = {"1234", "lab net", "", "ä€☕", "a\"b,c", "x*#BMSREBOOT", "p\r\nw", "%1%2"};
        if (random.bounded(4) != 0)
            return QString::fromUtf8(values[random.bounded(int(std::size(values)))]);
        return QString::fromUtf8(bytes(random.bounded(1, 40)));
    }

    // A reply made from `good`, another slot's reply or noise, then mutated.
    QByteArray reply(const QByteArray &good)
    {
        const QVector<Slot> &table = all_slots();
        const int kind = random.bounded(10);
        QByteArray text = kind < 7 ? good : kind < 9 ? table[random.bounded(table.size())].good : bytes(random.bounded(1, 300));
        for (int i = random.bounded(4); i > 0; --i)
            text = mutate(text);
        return text;
    }

    // The reply in 1 to 6 pieces with pauses of up to 150 ms.
    std::vector<PtyDevice::Step> chunks(const QByteArray &text)
    {
        std::vector<PtyDevice::Step> steps;
        int at = 0;
        for (int left = random.bounded(1, 7); left > 0 && at < text.size(); --left) {
            const int size = left == 1 ? text.size() - at : random.bounded(1, text.size() - at + 1);
            steps.push_back({random.bounded(4) == 0 ? random.bounded(150) : 0, text.mid(at, size)});
            at += size;
        }
        if (at < text.size())
            steps.push_back({0, text.mid(at)});
        return steps;
    }

    int bounded(int n) { return random.bounded(n); }

private:
    QByteArray bytes(int count)
    {
        QByteArray noise(count, '\0');
        for (char &byte : noise)
            byte = static_cast<char>(random.bounded(256));
        return noise;
    }

    QByteArray mutate(QByteArray text)
    {
        if (text.isEmpty())
            return bytes(random.bounded(1, 20));
        const int at = random.bounded(text.size() + 1);
        switch (random.bounded(7)) {
        case 0: // truncation
            return text.left(at);
        case 1: { // duplication of a stretch
            const int length = random.bounded(text.size() - at + 1);
            return text.left(at + length) + text.mid(at, length) + text.mid(at + length);
        }
        case 2: // NUL bytes
            return text.insert(at, QByteArray(random.bounded(1, 4), '\0'));
        case 3: { // invalid UTF-8: a lone continuation, a cut sequence, an overlong form, 0xFF
            static const QByteArray invalid[] = {"\x80", "\xe2\x82", "\xc0\xaf", "\xff\xfe", "\xed\xa0\x80"};
            return text.insert(at, invalid[random.bounded(int(std::size(invalid)))]);
        }
        case 4: { // a huge length: one stretch repeated to 8 to 64 KB
            const QByteArray stretch = text.mid(at, random.bounded(1, 16));
            const int size = random.bounded(8, 65) * 1024;
            return text.left(at) + stretch.repeated(qMax(1, size / qMax(1, stretch.size()))) + text.mid(at);
        }
        case 5: // line breaks and noise where the device may put them
            return text.insert(at, random.bounded(2) ? QByteArray("\r\n") : bytes(random.bounded(1, 8)));
        default: // one byte changed
            text[qMin(at, text.size() - 1)] = static_cast<char>(random.bounded(256));
            return text;
        }
    }

    QRandomGenerator random;
};

// One probe on its pseudo-terminal and the round it runs.
struct Lane
{
    explicit Lane(quint32 seed) : fuzz(seed) {}

    PtyRig rig;
    Fuzzer fuzz;
    int round = 0;
    const Slot *slot = nullptr;
    QByteArray first_reply;
    QElapsedTimer took;
    bool running = false;
};

// The exchanges' log entries are formatted as always, then dropped: a
// minute of them would drown the test's own report.
std::atomic<int> dropped_messages{0};

void drop_message(QtMsgType, const QMessageLogContext &, const QString &)
{
    ++dropped_messages;
}

} // namespace

class TestFuzzSlots : public QObject
{
    Q_OBJECT

private slots:
    void every_round_ends_with_a_signal();
};

void TestFuzzSlots::every_round_ends_with_a_signal()
{
    const quint32 seed = qEnvironmentVariableIsSet("ORVEL_FUZZ_SEED")
                             ? quint32(qEnvironmentVariableIntValue("ORVEL_FUZZ_SEED"))
                             : 19u;
    const int seconds = qEnvironmentVariableIsSet("ORVEL_FUZZ_SECONDS") ? qEnvironmentVariableIntValue("ORVEL_FUZZ_SECONDS")
                                                                        : 60;
    qInfo("fuzz seed %u, %d s, %d probes", seed, seconds, kRigs);
    const QtMessageHandler previous = qInstallMessageHandler(drop_message);
    struct Restore
    {
        QtMessageHandler handler;
        ~Restore() { qInstallMessageHandler(handler); }
    } restore{previous};

    std::vector<std::unique_ptr<Lane>> lanes;
    for (int i = 0; i < kRigs; ++i) {
        lanes.push_back(std::make_unique<Lane>(seed * 1000u + quint32(i)));
        QVERIFY(lanes.back()->rig.start());
    }

    QElapsedTimer overall;
    overall.start();
    int rounds = 0;
    qint64 slowest = 0;
    for (;;) {
        bool any_running = false;
        for (std::size_t i = 0; i < lanes.size(); ++i) {
            Lane &lane = *lanes[i];
            const QString where = QStringLiteral("seed %1, probe %2, round %3, %4, first reply %5")
                                      .arg(seed)
                                      .arg(i)
                                      .arg(lane.round)
                                      .arg(QLatin1String(lane.slot ? lane.slot->name : "-"),
                                           QString::fromLatin1(lane.first_reply.left(120).toHex()));
            if (lane.running) {
                if (!lane.rig.probe.idle()) {
                    QVERIFY2(lane.took.elapsed() < kRoundBoundMs, qPrintable(QStringLiteral("no end: ") + where));
                    any_running = true;
                    continue;
                }
                // Queued signals were posted before the worker went idle.
                QTest::qWait(20);
                const QStringList heard = lane.rig.log.results();
                // A mask reply without a valid mask is accepted without a
                // signal: the alarm check never asks again.
                const bool quiet_mask = QLatin1String(lane.slot->name) == QLatin1String("alarms__get_mask");
                QVERIFY2(!heard.isEmpty() || quiet_mask, qPrintable(QStringLiteral("no signal: ") + where));
                lane.running = false;
                slowest = qMax(slowest, lane.took.elapsed());
                ++rounds;
            }
            if (overall.elapsed() >= seconds * 1000)
                continue;
            // The next round.
            ++lane.round;
            lane.slot = &all_slots()[lane.fuzz.bounded(all_slots().size())];
            lane.rig.device.clear_reactions();
            lane.rig.log.clear();
            for (int answer = 0; answer < kAnswersPerRound; ++answer) {
                const QByteArray text = lane.fuzz.reply(lane.slot->good);
                if (answer == 0)
                    lane.first_reply = text;
                lane.rig.device.on_next_write(lane.fuzz.chunks(text));
            }
            lane.took.start();
            lane.running = true;
            any_running = true;
            lane.slot->call(lane.rig.probe, lane.fuzz.value());
        }
        if (!any_running)
            break;
        QTest::qWait(5);
    }
    qInstallMessageHandler(previous);
    qInfo("fuzz: %d rounds in %lld ms, slowest round %lld ms, %d log entries", rounds, overall.elapsed(), slowest,
          dropped_messages.load());
    QVERIFY(rounds >= kRigs);
}

QTEST_GUILESS_MAIN(TestFuzzSlots)
#include "tst_fuzz_slots.moc"
