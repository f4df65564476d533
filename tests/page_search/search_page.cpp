/*
 * Drives the wizard's search page in tests. The constructor finds the page at id 2 and its widgets
 * by object name, and presses Next when the welcome page is current, so later calls act on the
 * search page. The wait methods poll widget state through QTest::qWaitFor. waitWatching also sets
 * readyTooEarly when the ready text shows on an incomplete page. pageMessages pulls this page's
 * entries out of a log, and probeOn builds a probe over the simulated device's port.
 */
#include "search_page.h"

#include <QRegularExpression>
#include <QtTest>

SearchPage::SearchPage(WizardRig &rig) : rig(rig)
{
    OrvelWizard &wizard = rig.wizard();
    page = rig.page<PageSearchProbe>(2);
    table = page->findChild<QTableView *>(QStringLiteral("tableView"));
    search = page->findChild<QPushButton *>(QStringLiteral("button_search"));
    warning = page->findChild<QLabel *>(QStringLiteral("label_warning"));
    selected = page->findChild<QLabel *>(QStringLiteral("label_probe_selected"));
    // Next is pressed only when the welcome page (id 1) is current; a wizard already past it is
    // left where it is.
    if (wizard.currentId() == 1)
        press(QWizard::NextButton);
}

bool SearchPage::waitForSearchEnd(int ms) const
{
    return QTest::qWaitFor([this]() { return search->isEnabled(); }, ms);
}

void SearchPage::clickRow(int row, int column) const
{
    // visualRect gives viewport coordinates, so the click goes to the viewport at the cell's
    // centre.
    const QRect cell = table->visualRect(table->model()->index(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

void SearchPage::press(QWizard::WizardButton which) const
{
    QTest::mouseClick(rig.wizard().button(which), Qt::LeftButton);
}

bool SearchPage::waitForComplete(int ms) const
{
    // Both must hold: the page reports complete and the wizard's Next button is enabled.
    return QTest::qWaitFor([this]() { return page->isComplete(); }, ms)
           && rig.wizard().button(QWizard::NextButton)->isEnabled();
}

bool SearchPage::waitWatching(const std::function<bool()> &done, int ms)
{
    return QTest::qWaitFor(
        [this, &done]() {
            // This check runs on every poll, so even a brief showing of the ready text is caught.
            // The flag is never cleared here.
            if (warning->text() == QLatin1String(kReadyText) && !page->isComplete())
                readyTooEarly = true;
            return done();
        },
        ms);
}

const char kReadyText[] = "Now you can proceed with the configuration.";

QStringList pageMessages(const QString &log)
{
    // MultilineOption anchors each log line. For "x (page_search_probe@3):  hello", group 1 is
    // "hello".
    static const QRegularExpression entry(QStringLiteral("^\\S+ \\(page_search_probe@\\d+\\): *(.*)$"),
                                          QRegularExpression::MultilineOption);
    QStringList messages;
    for (auto it = entry.globalMatch(log); it.hasNext();)
        messages << it.next().captured(1);
    return messages;
}

QSharedPointer<Probe> probeOn(devsim::SimDevice &dev, const QString &model, const QString &version)
{
    const devsim::DeviceState s = dev.state();
    // Letter, name and serial come from a snapshot of the device state taken when this is called.
    const QSharedPointer<BaseInterface> port(new SerialInterface(dev.portName()));
    return QSharedPointer<Probe>::create(nullptr, port, s.letter, s.name, s.serial, model, version);
}
