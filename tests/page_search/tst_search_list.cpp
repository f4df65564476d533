#include "search_page.h"

#include <QApplication>
#include <QStyle>
#include <QtTest>

// A search over three devices: one at B, one whose measuring head is
// missing, one at S. The table lists them in port order; only rows with a
// head can be selected; a second selection replaces the first.
class TestSearchList : public QObject
{
    Q_OBJECT

private slots:
    void list_and_select();
};

namespace {

devsim::DeviceState identity(char letter, const char *serial, const char *name, const char *model, const char *fw)
{
    devsim::DeviceState s;
    s.letter = letter;
    s.serial = QString::fromLatin1(serial);
    s.name = QString::fromLatin1(name);
    s.model = QString::fromLatin1(model);
    s.firmware = QString::fromLatin1(fw);
    return s;
}

QImage iconImage(const QVariant &decoration)
{
    return qvariant_cast<QIcon>(decoration).pixmap(16, 16).toImage();
}

} // namespace

void TestSearchList::list_and_select()
{
    WizardRig rig;
    devsim::SimDevice &first = rig.addDevice(identity('B', "1417000001", "AM-ONE", "QTR-4417-01", "2.04"));
    devsim::SimDevice &headless = rig.addDevice(identity('B', "1417000002", "AM-TWO", "QTR-4417", "2.03"));
    devsim::DeviceState third = identity('S', "19ABC00003", "AM-THREE", "QTK-4419", "1.43");
    third.alarmMask = 0x0104;
    third.batteryLevel = 12.5;
    devsim::SimDevice &last = rig.addDevice(third);
    for (int i = 0; i < 3; ++i)
        QVERIFY2(rig.device(i).isValid(), qPrintable(rig.device(i).errorString()));

    SearchPage search(rig);
    QCOMPARE(rig.wizard().currentId(), 2);
    QVERIFY(!search.table->isEnabled());
    // Left and entered again once the first row is listed: the running scan
    // is overtaken, its later rows are not listed, and a new scan lists all.
    QTRY_COMPARE_WITH_TIMEOUT(search.table->model()->rowCount(), 1, 20000);
    search.press(QWizard::BackButton);
    search.press(QWizard::NextButton);
    QCOMPARE(search.table->model()->rowCount(), 0);
    // The second device's head goes missing once the new scan has identified
    // it (the overtaken one did so first), so that its head check hears
    // "Check Probe".
    QTRY_COMPARE_WITH_TIMEOUT(headless.sent().count("MDM="), 2, 30000);
    headless.loseHead(300);
    QVERIFY(search.waitForSearchEnd());
    QVERIFY(search.table->isEnabled());

    const QAbstractItemModel *model = search.table->model();
    QCOMPARE(model->columnCount(), 7);
    QVERIFY(search.table->isColumnHidden(6));
    const QStringList headers = {"ID", "Name", "FW Version", "Model", "Port", "Probe"};
    for (int c = 0; c < headers.size(); ++c)
        QCOMPARE(model->headerData(c, Qt::Horizontal).toString(), headers.at(c));

    const QStringList rows[] = {
        {"1417000001", "AM-ONE", "2.04", "QTR-4417-01"},
        {"1417000002", "AM-TWO", "2.03", "QTR-4417"},
        {"19ABC00003", "AM-THREE", "1.43", "QTK-4419"},
    };
    const bool withHead[] = {true, false, true};
    QCOMPARE(model->rowCount(), 3);
    QStyle *style = search.page->style();
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c)
            QCOMPARE(model->index(r, c).data().toString(), rows[r].at(c));
        QCOMPARE(model->index(r, 4).data().toString(), rig.device(r).linkPath());
        for (int c = 0; c < 6; ++c)
            QCOMPARE(model->index(r, c).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        const QModelIndex head = model->index(r, 5);
        QVERIFY(head.data().toString().isEmpty());
        const auto icon = withHead[r] ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton;
        QCOMPARE(iconImage(head.data(Qt::DecorationRole)), style->standardIcon(icon).pixmap(16, 16).toImage());
        QCOMPARE(model->index(r, 6).data(Qt::CheckStateRole).toInt(), int(withHead[r] ? Qt::Checked : Qt::Unchecked));
        for (int c = 0; c < 7; ++c)
            QCOMPARE(model->flags(model->index(r, c)),
                     withHead[r] ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::ItemFlags());
    }
    QCOMPARE(qvariant_cast<QBrush>(model->index(1, 5).data(Qt::ForegroundRole)).color(), QColor(120, 0, 0, 200));
    QVERIFY(!model->index(0, 5).data(Qt::ForegroundRole).isValid());

    // The row without head selects nothing.
    for (int i = 0; i < 3; ++i)
        rig.device(i).clearLogs();
    search.clickRow(1);
    search.clickRow(1, 5);
    QTest::qWait(300);
    QVERIFY(!OrvelWizardPage::getProbe());
    QVERIFY(headless.received().isEmpty());
    QVERIFY(!search.page->isComplete());
    QCOMPARE(search.selected->text(), QStringLiteral("No area monitor selected."));

    search.clickRow(0);
    QVERIFY(search.waitForComplete());
    const QSharedPointer<Probe> firstProbe = OrvelWizardPage::getProbe();
    QCOMPARE(firstProbe->serial(), QStringLiteral("1417000001"));
    QCOMPARE(search.selected->text(), QStringLiteral("Selected probe: 1417000001"));
    QCOMPARE(search.table->selectionModel()->selectedRows(), QModelIndexList({model->index(0, 0)}));
    QCOMPARE(first.state().alarmMask, 0u);

    // One row each, the overtaken scan's first; the end once, before the selection.
    QCOMPARE(pageMessages(rig.log()),
             QStringList({"Area monitor search start", "Adding area monitor", "Area monitor search start",
                          "Adding area monitor", "Adding area monitor", "Adding area monitor",
                          "Area monitor search end",
                          "Selected probe:  \"1417000001\""}));

    // Another row: the first device is stopped and dropped, the chain runs
    // on the second (address letter S) until Next is enabled again.
    search.clickRow(2);
    QVERIFY(firstProbe->isFinished());
    QVERIFY(!search.page->isComplete());
    QVERIFY(search.warning->text().isEmpty());
    QVERIFY(search.waitForComplete());
    QCOMPARE(OrvelWizardPage::getProbe()->serial(), QStringLiteral("19ABC00003"));
    QCOMPARE(rig.wizard().savedAlarmMask, AlarmMask(0x0104));
    QCOMPARE(last.state().alarmMask, 0u);
    QVERIFY(last.received().startsWith("#SM?IDNF TOMBRAX*#SM?MSK*"));
}

QTEST_MAIN(TestSearchList)
#include "tst_search_list.moc"
