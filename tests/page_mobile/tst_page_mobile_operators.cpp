#include "mobile_road.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

// The operator proposals of one page visit: the set-up runs once to the end
// of the read of a SIM whose country the table does not know, on a device
// with no access point stored; the technician types one by hand and sends
// it. Then the device reports one SIM code after another and the page
// proposes what the operator table holds for each.

using namespace road;

class TestPageMobileOperators : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void unknown_country_typed_by_hand();
    void proposals_data();
    void proposals();
    void cleanupTestCase();

private:
    std::unique_ptr<WizardRig> rig;
    PageMobileConf *page = nullptr;
};

namespace {

const QString kCountryFallback =
    QStringLiteral("Unkown SIM operator. Here is a list of operators available in your country.");
const QString kUnknownCountry = QStringLiteral("999011234567890");
// Typed by the technician: access point, user name, password.
const QStringList kTyped = {QStringLiteral("hand.apn"), QStringLiteral("hand.user"), QStringLiteral("hand.pw")};

QList<QLineEdit *> credentialFields(QWidget *page)
{
    return {widget<QLineEdit>(page, "field_apn"), widget<QLineEdit>(page, "field_username"),
            widget<QLineEdit>(page, "field_password")};
}

} // namespace

void TestPageMobileOperators::initTestCase()
{
    rig = std::make_unique<WizardRig>();
    devsim::DeviceState s;
    s.simStatus = devsim::SimStatus::Ready;
    s.simLockEnabled = false;
    s.imsi = kUnknownCountry;
    s.gpr[1] = QStringLiteral("stored.user");
    devsim::SimDevice &dev = rig->addDevice(s);
    QVERIFY2(dev.isValid(), qPrintable(dev.errorString()));
    page = open(*rig, dev);
    QVERIFY(page);
    QVERIFY2(waitForLog(*rig, entered("SMS_ask_number"), kToSimChecksMs), qPrintable(rig->log()));
    click(page, "button_Load_Number");
    QVERIFY2(waitForLog(*rig, enteredFinal("password_read"), kToSignalMs + 10000), qPrintable(rig->log()));
}

void TestPageMobileOperators::unknown_country_typed_by_hand()
{
    QVERIFY(page);
    QCOMPARE(widget<QLabel>(page, "Label_Operator_name")->text(), kCountryFallback);
    QCOMPARE(widget<QComboBox>(page, "APNComboBox")->count(), 0);
    auto *send = widget<QPushButton>(page, "button_apn_credentials");
    QCOMPARE(widget<QLineEdit>(page, "field_apn")->text(), QString());
    QCOMPARE(widget<QLineEdit>(page, "field_username")->text(), QStringLiteral("stored.user"));
    QVERIFY(!send->isEnabled());

    // Nothing to choose: the technician types all three.
    for (QLineEdit *edit : credentialFields(page))
        QVERIFY(!edit->isReadOnly());
    typeCredentials(page, kTyped);
    QVERIFY(send->isEnabled());
    sendCredentials(*rig, page, kTyped);
}

void TestPageMobileOperators::proposals_data()
{
    QTest::addColumn<QString>("imsi");            // empty: the device reports no operator
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("fields");      // APN, user name, password; empty: as they were
    QTest::addColumn<bool>("editable");
    QTest::addColumn<int>("choose");
    QTest::addColumn<QStringList>("chosen");

    // Rows run in order on one page. The first repeats the visit's own read:
    // a country outside the table keeps what was typed, editable.
    QTest::newRow("unknown country") << kUnknownCountry << kCountryFallback << QStringList() << kTyped << true << -1
                                     << QStringList();
    QTest::newRow("operator in the table")
        << "294013456789012" << "Select your operator"
        << QStringList{"T-Mobile MK Internet", "T-Mobile MK Internet"} << QStringList{"", "", ""} << true << 1
        << QStringList{"internet", "internet", "t-mobile"};
    QTest::newRow("unknown operator of a known country")
        << "270551234567890" << kCountryFallback << QStringList{"LUXGSM WAP", "Tango WAP", "Orange"}
        << QStringList{"wap.pt.lu", "wap", "wap"} << true << 2 << QStringList{"orange.lu", "", ""};
    QTest::newRow("unknown country after proposals")
        << kUnknownCountry << kCountryFallback << QStringList() << QStringList() << true << -1 << QStringList();
    QTest::newRow("no operator") << "" << "No operator Found." << QStringList() << QStringList() << true << -1
                                 << QStringList();
}

void TestPageMobileOperators::proposals()
{
    QFETCH(QString, imsi);
    QFETCH(QString, label);
    QFETCH(QStringList, names);
    QFETCH(QStringList, fields);
    QFETCH(bool, editable);
    QFETCH(int, choose);
    QFETCH(QStringList, chosen);
    QVERIFY(page);
    const QSharedPointer<Probe> probe = OrvelWizardPage::getProbe();
    QVERIFY(probe);

    auto *operatorLabel = widget<QLabel>(page, "Label_Operator_name");
    // Every look-up sets the label; clearing it shows when one has run.
    operatorLabel->clear();
    if (imsi.isEmpty()) {
        // The driver only hands over a reply that holds the modem's "OK", so
        // no device answer leads here; the signal stands in for one.
        emit probe->mobile__got_no_operator();
    } else {
        rig->device().modify([imsi](devsim::DeviceState &s) { s.imsi = imsi; });
        probe->mobile__get_operator();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!operatorLabel->text().isEmpty(), 10000);
    QCOMPARE(operatorLabel->text(), label);

    auto *combo = widget<QComboBox>(page, "APNComboBox");
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown << combo->itemText(i);
    QCOMPARE(shown, names);
    const QList<QLineEdit *> edits = credentialFields(page);
    const auto texts = [&edits] {
        return QStringList{edits[0]->text(), edits[1]->text(), edits[2]->text()};
    };
    if (!fields.isEmpty())
        QCOMPARE(texts(), fields);
    for (QLineEdit *edit : edits)
        QCOMPARE(!edit->isReadOnly(), editable);
    if (choose >= 0) {
        combo->setCurrentIndex(choose);
        QCOMPARE(texts(), chosen);
    }
}

void TestPageMobileOperators::cleanupTestCase()
{
    rig.reset();
}

QTEST_MAIN(TestPageMobileOperators)
#include "tst_page_mobile_operators.moc"
