#include "mobile_road.h"

#include <QtTest>

// The set-up's failures once the modem is enabled again: a modem that keeps
// booting (taken as a missing SIM after the fourth answer) and one that
// reports itself off.

using namespace road;

class TestPageMobileModemFaults : public QObject
{
    Q_OBJECT

private slots:
    void failure_data();
    void failure();
};

void TestPageMobileModemFaults::failure_data()
{
    failureColumns();
    const DeviceChange unlocked = [](devsim::DeviceState &s) {
        s.simStatus = devsim::SimStatus::Ready;
        s.simLockEnabled = false;
    };
    // 35 s to the first status query, then three more 15 s apart.
    QTest::newRow("modem keeps booting")
        << unlocked << true << QByteArray("$MDM1*") << DeviceChange([](devsim::DeviceState &s) {
               s.radioPower = devsim::RadioPower::Booting;
               s.radioBootLeft = 100;
           })
        << "failure_no_sim"
        << QStringLiteral("SIM not inserted. Please ensure you have correctly inserted the SIM and try again.")
        << QStringList{"Boot timeout", "Boot counter: 3", "Boot timeout", "Boot counter: 2", "Boot timeout",
                       "Boot counter: 1", "Boot timeout", "Boot counter: 0", "No sim"}
        << 76000 << 90000;
    QTest::newRow("modem reports off")
        << unlocked << true << QByteArray("$MDM1*")
        << DeviceChange([](devsim::DeviceState &s) { s.radioPower = devsim::RadioPower::Off; }) << "failure"
        << QStringLiteral("Failed to activate modem\nThe procedure has entered a failure state. Please retry and "
                          "contact the support service if the problem persists.")
        << QStringList{"Boot timeout"} << 33000 << 40000;
}

void TestPageMobileModemFaults::failure()
{
    runFailure();
}

QTEST_MAIN(TestPageMobileModemFaults)
#include "tst_page_mobile_modem_faults.moc"
