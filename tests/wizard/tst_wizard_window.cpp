/*
 * Drives the wizard in process through WizardRig: page titles and names, logging of page changes,
 * closing with and without confirmation, Escape, loss of the probe head, texts under each locale
 * and the info dialog. BoxCounter answers message boxes by polling the active modal widget and
 * records the text of every box shown through an application-wide event filter. runEventLoop runs
 * the application's loop until the program quits it, or returns 99 when its guard expires first.
 * Device tests add a simulated device, select it to get a Probe, then show a page; afterwards they
 * check whether the shared Probe is finished and still connected to connection_aborted.
 */
#include "wizard_rig.h"

#include "startup.h"
#include "wizard/info_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTranslator>
#include <QtTest>

namespace {

// Answers every message box that shows while it lives, and keeps the text of
// each box shown (a box shown over another counts too).
class BoxCounter : public QObject
{
public:
    explicit BoxCounter(QMessageBox::StandardButton button)
    {
        // Installed on the application, the filter sees the Show event of every box, a box opened
        // over another included.
        qApp->installEventFilter(this);
        QObject::connect(&poll, &QTimer::timeout, [button]() {
            // Only the box asked about: a page may show a box of its own meanwhile.
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // Clicks only when the active modal box has the button asked for; any other box stays
            // open.
            if (box && box->isVisible() && box->button(button))
                box->button(button)->click();
        });
        // Every 20 ms. Destroying the counter stops the timer, and Qt removes a destroyed filter,
        // so both end with its scope.
        poll.start(20);
    }
    QStringList texts;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (box && event->type() == QEvent::Show)
            texts << box->text();
        // Never consumes the event; the box shows as usual.
        return false;
    }

private:
    QTimer poll;
};

// Runs the application's event loop as main does, until the program quits it
// (or `ms` pass, which ends it with 99).
int runEventLoop(int ms)
{
    QTimer guard;
    guard.setSingleShot(true);
    // 99 marks a run that the program never ended; a test expecting the program to quit looks for
    // 0.
    QObject::connect(&guard, &QTimer::timeout, []() { QCoreApplication::exit(99); });
    guard.start(ms);
    // Returns the code the loop was exited with; the guard is destroyed on return.
    return QApplication::exec();
}

const QString kConfirmation = QStringLiteral(
    "Are you sure? Any communication with the area monitor and the configuration procedures will be "
    "interrupted and the configuration may be incomplete.");

} // namespace

class TestWizardWindow : public QObject
{
    Q_OBJECT

public slots:
    // A public slot, so QDesktopServices can call it by name for each URL opened.
    void openUrl(const QUrl &url) { opened << url; }

private slots:
    void page_titles_data();
    void page_titles();
    void page_change_logged();
    void close_data();
    void close();
    void escape_ends_run();
    void head_loss_ends_run_data();
    void head_loss_ends_run();
    void texts_follow_locale_data();
    void texts_follow_locale();
    void info_dialog();

private:
    QList<QUrl> opened;
};

void TestWizardWindow::page_titles_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("object_name");
    QTest::addColumn<QString>("title");
    QTest::newRow("1") << 1 << "page_intro" << "Orvel Vek QTR4417/QTK4419 area monitor installer";
    QTest::newRow("2") << 2 << "page_probe_search" << "Area monitor selection";
    QTest::newRow("3") << 3 << "page_fw_update" << "Firmware Update";
    QTest::newRow("4") << 4 << "page_set_date_time" << "On-board clock configuration";
    QTest::newRow("5") << 5 << "page_conn_choice" << "Choice of the connection mode";
    QTest::newRow("6") << 6 << "page_mobile_conf" << "Modem connection configuration";
    QTest::newRow("7") << 7 << "page_wifi_conf" << "WiFi connection configuration";
    QTest::newRow("8") << 8 << "page_ftp_conf" << "Ftp configuration";
    QTest::newRow("9") << 9 << "page_security_conf" << "Security settings";
    QTest::newRow("10") << 10 << "page_end" << "Congratulations!";
}

void TestWizardWindow::page_titles()
{
    QFETCH(int, id);
    QFETCH(QString, object_name);
    QFETCH(QString, title);
    WizardRig rig;
    QWizardPage *page = rig.wizard().page(id);
    QVERIFY(page);
    QCOMPARE(page->objectName(), object_name);
    QCOMPARE(page->title(), title);
    rig.showPage(id);
    // The welcome page has an empty window title; every other page has the program's name.
    QCOMPARE(rig.wizard().windowTitle(), id == 1 ? QString() : QStringLiteral("OrvelKQInstaller"));
}

void TestWizardWindow::page_change_logged()
{
    WizardRig rig;
    rig.showPage(2);
    // With no device selected, Next on page 2 skips the firmware page and lands on 4.
    rig.wizard().next();
    // Without a selected device the search page leads to the clock page.
    QCOMPARE(rig.wizard().currentId(), 4);
    QVERIFY2(rig.log().contains(QStringLiteral("PAGE  4\n")), qPrintable(rig.log()));
    QCOMPARE(rig.wizard().windowTitle(), QStringLiteral("OrvelKQInstaller"));
}

void TestWizardWindow::close_data()
{
    QTest::addColumn<int>("id");
    for (int id = 1; id <= 10; ++id)
        QTest::addRow("page %d", id) << id;
}

// Closing asks after the search page; No changes nothing; closing aborts the
// selected device on every device page and restores the default handler.
void TestWizardWindow::close()
{
    QFETCH(int, id);
    // Pages 3 to 10 ask before closing; pages 1 and 2 close without a question.
    const bool asks = id > 2;
    WizardRig rig;
    devsim::SimDevice &dev = rig.addDevice();
    QVERIFY2(dev.isValid(), qPrintable(dev.errorString()));
    QSharedPointer<Probe> probe;
    // On page 2 the page is shown first and the device selected on it; on every other page the
    // device is selected before the page is shown.
    if (id == 2) {
        rig.showPage(2);
        probe = rig.select(dev);
    } else {
        probe = rig.select(dev);
        rig.showPage(id);
    }
    QVERIFY(probe);

    if (asks) {
        BoxCounter no(QMessageBox::No);
        // With No the close is refused, and the window, page and connection stay as they were.
        QVERIFY(!rig.wizard().close());
        // A page may show a box of its own (the mobile page's reboot notice).
        QCOMPARE(no.texts.count(kConfirmation), 1);
        QVERIFY(rig.wizard().isVisible());
        QCOMPARE(rig.wizard().currentId(), id);
        QVERIFY(probe->is_connected());
        QVERIFY(!probe->isFinished());
    }

    // A new counter answers Yes to the box that this close shows.
    BoxCounter yes(QMessageBox::Yes);
    QVERIFY(rig.wizard().close());
    QCOMPARE(yes.texts.count(kConfirmation), asks ? 1 : 0);
    QVERIFY(!rig.wizard().isVisible());
    const bool device_page = id > 1;
    // Pages 2 to 10 finish the probe on closing; the welcome page leaves it running.
    QCOMPARE(probe->isFinished(), device_page);
    // Only connection_aborted() runs the reaction that removes every connection.
    QCOMPARE(QObject::disconnect(probe.data(), &Probe::connection_aborted, nullptr, nullptr), !device_page);

    qInfo() << "after closing";
    // An entry made after closing must not reach the rig's log.
    QVERIFY(!rig.log().contains(QStringLiteral("after closing")));
}

void TestWizardWindow::escape_ends_run()
{
    WizardRig rig;
    rig.showPage(5);
    BoxCounter boxes(QMessageBox::No);
    // The key is sent from inside the running loop, so quitting it can be observed.
    QTimer::singleShot(0, &rig.wizard(), [&rig]() { QTest::keyClick(&rig.wizard(), Qt::Key_Escape); });
    // 0 means the program quit by itself before the 10 s guard.
    QCOMPARE(runEventLoop(10000), 0);
    QVERIFY(boxes.texts.isEmpty());
    QVERIFY(!rig.wizard().isVisible());
    // Escape leaves no current page, logged as "PAGE  -1".
    QVERIFY2(rig.log().contains(QStringLiteral("PAGE  -1\n")), qPrintable(rig.log()));
}

void TestWizardWindow::head_loss_ends_run_data()
{
    QTest::addColumn<int>("selections");
    QTest::newRow("selected once") << 1;
    QTest::newRow("selected, dropped, selected again") << 2;
}

// Each selection adds a head monitor, and each reports the loss; the first
// report aborts the device and ends the run after one message box.
void TestWizardWindow::head_loss_ends_run()
{
    QFETCH(int, selections);
    WizardRig rig;
    devsim::SimDevice &dev = rig.addDevice();
    QVERIFY2(dev.isValid(), qPrintable(dev.errorString()));
    const QSharedPointer<Probe> probe = rig.select(dev);
    QVERIFY(probe);
    for (int i = 1; i < selections; ++i) {
        // Each extra round drops the probe and sets the same one on page 2 again, adding one more
        // head monitor.
        OrvelWizardPage::clearProbe();
        rig.page(2)->setProbe(probe);
    }
    // The security page sends nothing on entry, so only the one command
    // below carries the report to the monitors.
    rig.showPage(9);

    // Head 0 of the simulated device is lost; the wait ensures the "Check Probe" command has gone
    // out within 3 s.
    dev.loseHead(0);
    QVERIFY(dev.waitForSent("Check Probe", 3000));
    BoxCounter boxes(QMessageBox::Close);
    // Queued, so the battery request is sent once the loop runs below.
    QTimer::singleShot(0, probe.data(), [probe]() { probe->battery__get_status(); });
    QCOMPARE(runEventLoop(20000), 0);

    // Exactly one box, with exactly this text, although every monitor reports.
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("The probe head has been disconnected.")});
    QVERIFY(probe->isFinished());
    QVERIFY(!QObject::disconnect(probe.data(), &Probe::connection_aborted, nullptr, nullptr));
    // One "Probe head lost" entry per selection: two for two selections.
    QCOMPARE(rig.log().count(QStringLiteral("Probe head lost")), selections);
    qInfo() << "after the end";
    QVERIFY(!rig.log().contains(QStringLiteral("after the end")));
}

void TestWizardWindow::texts_follow_locale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("next");
    QTest::newRow("English") << "en_US" << "Orvel Vek QTR4417/QTK4419 area monitor installer" << "&Next >";
    // Every Italian locale loads the catalogue, the Swiss one included; German falls back to
    // English.
    QTest::newRow("Italian") << "it_IT" << "Installazione monitor d'area Orvel Vek QTR4417/QTK4419"
                             << "&Successivo >";
    QTest::newRow("Italian, Switzerland") << "it_CH" << "Installazione monitor d'area Orvel Vek QTR4417/QTK4419"
                                          << "&Successivo >";
    QTest::newRow("German") << "de_DE" << "Orvel Vek QTR4417/QTK4419 area monitor installer" << "&Next >";
}

// The catalogues load from the resources only for an Italian locale; then our
// texts and the framework's own buttons are Italian.
void TestWizardWindow::texts_follow_locale()
{
    QFETCH(QString, locale);
    QFETCH(QString, title);
    QFETCH(QString, next);
    const QLocale before;
    // The locale is changed only for installTranslators, then restored; the translators stay
    // installed until `base` and `own` are destroyed at the end of the test.
    QLocale::setDefault(QLocale(locale));
    QTranslator base, own;
    installTranslators(base, own);
    QLocale::setDefault(before);
    WizardRig rig;
    QCOMPARE(rig.wizard().page(1)->title(), title);
    // Next's text comes from the framework's own catalogue, so that catalogue loads too.
    QCOMPARE(rig.wizard().button(QWizard::NextButton)->text(), next);
}

void TestWizardWindow::info_dialog()
{
    QSettings settings(QStringLiteral("OrvelSafety"), QStringLiteral("OrvelKQInstaller"));
    // Markup, an ampersand and quotes test that the dialog shows these values as plain text and
    // keeps the link's address whole.
    settings.setValue(QStringLiteral("web_address"), QStringLiteral("<b>www.example.com</b>"));
    settings.setValue(QStringLiteral("tutorial_address"), QStringLiteral("https://video.example.com/a?b=1&c=\"2\""));
    settings.setValue(QStringLiteral("support_address"), QStringLiteral("support@example.com"));
    // Written to storage before the dialog reads it.
    settings.sync();
    // Routes https links to openUrl, so a click records the URL instead of opening a browser.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
    opened.clear();

    WizardRig rig;
    bool checked = false;
    // Runs inside the dialog's modal loop, because the click on Help returns only after the dialog
    // closes. A failing check only returns from the lambda, leaving `checked` false.
    QTimer::singleShot(0, this, [&]() {
        auto *dialog = qobject_cast<InfoDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("OrvelKQInstaller v1.3.3 2021-08-26 (dd9a7de)"));
        // The dialog has a fixed size of 747 by 269: a resize to 900 by 400 leaves it unchanged,
        // and its minimum equals its maximum.
        QCOMPARE(dialog->size(), QSize(747, 269));
        dialog->resize(900, 400);
        QCOMPARE(dialog->size(), QSize(747, 269));
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());

        // The addresses show as they are, not as rich text or links.
        auto *web = dialog->findChild<QLabel *>(QStringLiteral("label_3"));
        QCOMPARE(web->text(), QStringLiteral("<b>www.example.com</b>"));
        QCOMPARE(web->textFormat(), Qt::PlainText);
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("label_4"))->text(),
                 QStringLiteral("support@example.com"));

        // Clicking the link opens the tutorial and leaves the dialog open.
        auto *browser = dialog->findChild<QTextBrowser *>(QStringLiteral("tutorialLink"));
        // The link is the last block; two characters in, the cursor is inside its anchor.
        const QTextBlock link = browser->document()->lastBlock();
        QTextCursor cursor(link);
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, 2);
        QCOMPARE(cursor.charFormat().anchorHref(), QStringLiteral("https://video.example.com/a?b=1&c=\"2\""));
        // Clicks at the centre of that character's rectangle.
        const QPoint at = browser->cursorRect(cursor).center();
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        // Waits for the handler to receive exactly the tutorial's address.
        QTRY_COMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://video.example.com/a?b=1&c=\"2\""))});
        QVERIFY(dialog->isVisible());

        // Closing ends the modal loop, so the click on Help returns.
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("button_close")), Qt::LeftButton);
        checked = true;
    });
    QTest::mouseClick(rig.wizard().button(QWizard::HelpButton), Qt::LeftButton);
    // Removed before the checks below, so a failure cannot leave the handler installed.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QVERIFY(checked);
    QCOMPARE(rig.wizard().button(QWizard::HelpButton)->text(), QStringLiteral("Info"));
    // No dialog is left open after the test.
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(TestWizardWindow)
#include "tst_wizard_window.moc"
