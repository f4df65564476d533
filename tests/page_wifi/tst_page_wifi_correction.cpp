#include "wifi_fixture.h"

#include <QLabel>
#include <QtTest>

namespace {

const QString kCorrection = QStringLiteral(
    "It seems that you have provided incorrect parameters for WiFi network access. Please check and try again, "
    "contact your network admin if the problem persists.");
const int kFtpPageId = 8;
const int kMobilePageId = 6;

} // namespace

// The incorrect-parameters text shows on the visit that follows a failed
// first connection, and on no other visit of the page.
class TestPageWifiCorrection : public QObject
{
    Q_OBJECT

private slots:
    void shown_on_the_return_only();
    void correction_of_the_mobile_page_leaves_a_later_visit_plain();
};

void TestPageWifiCorrection::shown_on_the_return_only()
{
    WifiFixture fx(WifiFixture::device("Lab", "pw", "10.0.0.9", "5000"));
    QVERIFY(fx.enter());
    auto *top = fx.widget<QLabel>("label_top");
    const QString usual = top->text();
    QVERIFY(usual.contains(QStringLiteral("Please provide the right credentials")));

    // What the FTP page does when the first connection fails: the request,
    // then Back to the connection page.
    fx.next();
    QCOMPARE(fx.rig.wizard().currentId(), kFtpPageId);
    fx.rig.wizard().require_conn_param_connection();
    fx.back();
    QCOMPARE(top->text(), kCorrection);
    QCOMPARE(fx.status(), QString());

    // Any later visit opens with the usual text: after Next and Back ...
    fx.next();
    fx.back();
    QCOMPARE(fx.rig.wizard().currentId(), 7);
    QCOMPARE(top->text(), usual);
    // ... and on a visit set up afresh.
    fx.next();
    fx.rig.wizard().require_conn_param_connection();
    fx.back();
    QCOMPARE(top->text(), kCorrection);
    fx.back();
    fx.next();
    QCOMPARE(top->text(), usual);
}

void TestPageWifiCorrection::correction_of_the_mobile_page_leaves_a_later_visit_plain()
{
    WifiFixture fx(WifiFixture::device("Lab", "pw", "10.0.0.9", "5000"));
    QVERIFY(fx.enter());
    auto *top = fx.widget<QLabel>("label_top");
    const QString usual = top->text();

    // Back, then the mobile road, whose first connection fails.
    fx.back();
    fx.rig.wizard().connPageId = kMobilePageId;
    fx.rig.wizard().require_conn_param_connection();
    QCOMPARE(top->text(), usual);

    fx.next();
    QCOMPARE(fx.rig.wizard().currentId(), 7);
    QCOMPARE(top->text(), usual);
}

QTEST_MAIN(TestPageWifiCorrection)
#include "tst_page_wifi_correction.moc"
