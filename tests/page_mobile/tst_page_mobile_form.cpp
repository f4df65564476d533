/*
 * Each slot builds its own WizardRig and shows page 6 through showAlone, so no state carries from
 * one row to the next. The data slots supply what is typed and what should follow, and the checks
 * find widgets by object name with road::widget. Typing goes through QTest key clicks, so each
 * field's own input rules filter the text before the test reads it back. The PIN and PUK rows call
 * the page's present callback before typing, and sms_number calls load_number first; replug_rule
 * needs no page at all.
 */
#include "mobile_road.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

// The mobile page's form rules, which need no device: the code fields and
// their buttons, the SMS number check, the access-point fields, completion
// and the next page. The page is shown without a selected device, so its
// machines do not run.

using namespace road;

class TestPageMobileForm : public QObject
{
    Q_OBJECT

private slots:
    void unlock_buttons_data();
    void unlock_buttons();
    void sms_number_data();
    void sms_number();
    void device_text_fields_data();
    void device_text_fields();
    void apn_field_rule();
    void completion_and_next_page();
    void replug_rule_data();
    void replug_rule();
};

namespace {

// The page shown on its own, without a device.
PageMobileConf *showAlone(WizardRig &rig)
{
    rig.showPage(6);
    return rig.page<PageMobileConf>(6);
}

} // namespace

void TestPageMobileForm::unlock_buttons_data()
{
    QTest::addColumn<bool>("puk");
    QTest::addColumn<QString>("first");    // PIN, or PUK
    QTest::addColumn<QString>("second");   // new PIN with a PUK
    QTest::addColumn<QString>("shown");    // what the first field holds
    QTest::addColumn<bool>("enabled");
    // The PIN field keeps digits only and at most four of them, so "1a2b3" shows as "123" and
    // "12345" as "1234"; the button turns on only with exactly four digits.
    QTest::newRow("PIN of three digits") << false << "123" << "" << "123" << false;
    QTest::newRow("PIN of four digits") << false << "1234" << "" << "1234" << true;
    QTest::newRow("letters refused") << false << "1a2b3" << "" << "123" << false;
    QTest::newRow("fifth digit cut") << false << "12345" << "" << "1234" << true;
    // With a PUK, the button needs an eight-digit code and a four-digit new PIN; seven PUK digits
    // or a three-digit new PIN leave it off.
    QTest::newRow("PUK without new PIN") << true << "12345678" << "" << "12345678" << false;
    QTest::newRow("PUK of seven digits") << true << "1234567" << "1234" << "1234567" << false;
    QTest::newRow("PUK and new PIN") << true << "12345678" << "1234" << "12345678" << true;
    QTest::newRow("PUK and short new PIN") << true << "12345678" << "123" << "12345678" << false;
}

void TestPageMobileForm::unlock_buttons()
{
    QFETCH(bool, puk);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, shown);
    QFETCH(bool, enabled);
    WizardRig rig;
    PageMobileConf *page = showAlone(rig);
    const char *button = puk ? "button_unlock_puk" : "button_unlock_sim";
    // The callback that matches the code being asked for is called first, and the button must
    // still be disabled before anything is typed.
    if (puk)
        page->puk_present_callback();
    else
        page->pin_present_callback();
    QVERIFY(!widget<QPushButton>(page, button)->isEnabled());

    // type() clears the field before its key clicks, so only this row's text is judged.
    type(page, puk ? "field_puk_code" : "field_pin_code", first);
    if (puk)
        type(page, "field_new_pin_code", second);
    QCOMPARE(widget<QLineEdit>(page, puk ? "field_puk_code" : "field_pin_code")->text(), shown);
    QCOMPARE(widget<QPushButton>(page, button)->isEnabled(), enabled);
}

void TestPageMobileForm::sms_number_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("accepted");
    // An empty number is taken as none; a leading plus must be followed by digits only, so a lone
    // plus, blanks, letters or a second plus are refused.
    QTest::newRow("empty: no number") << "" << "" << true;
    QTest::newRow("digits") << "0039333123" << "0039333123" << true;
    QTest::newRow("plus and digits") << "+39333123" << "+39333123" << true;
    QTest::newRow("plus alone") << "+" << "+" << false;
    QTest::newRow("blank inside") << "39 333" << "39 333" << false;
    QTest::newRow("blank after plus") << "+39 333" << "+39 333" << false;
    QTest::newRow("letter") << "3933a" << "3933a" << false;
    QTest::newRow("letter after plus") << "+39a" << "+39a" << false;
    QTest::newRow("second plus") << "+39+333" << "+39+333" << false;
    // '*' and '#' are dropped while typing, so "39*33#3" shows as "39333" and passes as digits.
    QTest::newRow("frame markers cannot be typed") << "39*33#3" << "39333" << true;
}

void TestPageMobileForm::sms_number()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, accepted);
    WizardRig rig;
    PageMobileConf *page = showAlone(rig);
    // load_number opens the number step; the error label must start hidden so that its later state
    // comes from the click alone.
    page->load_number();
    QVERIFY(!widget(page, "ErrorSMS_Label")->isVisible());
    type(page, "Sms_line_edit", typed);
    QCOMPARE(widget<QLineEdit>(page, "Sms_line_edit")->text(), shown);
    click(page, "button_Load_Number");
    // Refused: the error shows and the step waits with the number; taken:
    // the number panel closes.
    QCOMPARE(widget(page, "ErrorSMS_Label")->isVisible(), !accepted);
    QCOMPARE(widget(page, "Sms_line_edit")->isVisible(), !accepted);
    QCOMPARE(widget(page, "button_Load_Number")->isVisible(), !accepted);
}

void TestPageMobileForm::device_text_fields_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("access point") << "field_apn";
    QTest::newRow("user name") << "field_username";
    QTest::newRow("password") << "field_password";
}

void TestPageMobileForm::device_text_fields()
{
    QFETCH(QString, field);
    WizardRig rig;
    PageMobileConf *page = showAlone(rig);
    auto *edit = widget<QLineEdit>(page, qPrintable(field));
    // Made writable first so the key clicks reach the field's input rule.
    edit->setReadOnly(false);
    // The frame's markers, and the quotes around the value in the modem's
    // data-context command, cannot be typed.
    QTest::keyClicks(edit, QStringLiteral("in\"ter*net#.it"));
    // Typing "in\"ter*net#.it" loses the quote, the star and the hash and leaves "internet.it",
    // the same for all three fields.
    QCOMPARE(edit->text(), QStringLiteral("internet.it"));
}

void TestPageMobileForm::apn_field_rule()
{
    WizardRig rig;
    PageMobileConf *page = showAlone(rig);
    auto *apn = widget<QLineEdit>(page, "field_apn");
    auto *note = widget<QLabel>(page, "label_3");
    auto *send = widget<QPushButton>(page, "button_apn_credentials");
    QVERIFY(!send->isEnabled());

    // The run's first change is the stored APN itself: its note stays.
    note->setText(QStringLiteral("note"));
    apn->setText(QStringLiteral("stored.apn"));
    QCOMPARE(note->text(), QStringLiteral("note"));
    QVERIFY(send->isEnabled());
    apn->setText(QStringLiteral("other.apn"));
    QCOMPARE(note->text(), QString());

    // Text made only of blanks and tabs counts as no access point, while one visible character
    // among blanks is enough to enable sending.
    apn->setText(QStringLiteral(" \t "));
    QVERIFY(!send->isEnabled());
    apn->setText(QStringLiteral(" x "));
    QVERIFY(send->isEnabled());
    apn->clear();
    QVERIFY(!send->isEnabled());
}

void TestPageMobileForm::completion_and_next_page()
{
    WizardRig rig;
    PageMobileConf *page = showAlone(rig);
    // Without a device the page still reports 8 as its next page.
    QCOMPARE(rig.wizard().connPageId, 6);
    QCOMPARE(page->nextId(), 8);
    QVERIFY(!page->isComplete());
    QVERIFY(!rig.wizard().button(QWizard::NextButton)->isEnabled());
    // Setting allowSkip on the wizard is enough on its own to make the page complete.
    rig.wizard().allowSkip = true;
    QVERIFY(page->isComplete());
}

void TestPageMobileForm::replug_rule_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("replug");
    // "10", "8.1" and "2010" need no replug; "7", "8", "XP", "Vista", "12" and an empty version
    // all do.
    QTest::newRow("10") << "10" << false;
    QTest::newRow("8.1") << "8.1" << false;
    QTest::newRow("2010") << "2010" << false;
    QTest::newRow("7") << "7" << true;
    QTest::newRow("8") << "8" << true;
    QTest::newRow("XP") << "XP" << true;
    QTest::newRow("Vista") << "Vista" << true;
    QTest::newRow("Debian 12") << "12" << true;
    QTest::newRow("empty") << "" << true;
}

void TestPageMobileForm::replug_rule()
{
    QFETCH(QString, version);
    QFETCH(bool, replug);
    // replugNeeded is static, so it is called on the class alone and the rig is never built.
    QCOMPARE(PageMobileConf::replugNeeded(version), replug);
}

QTEST_MAIN(TestPageMobileForm)
#include "tst_page_mobile_form.moc"
