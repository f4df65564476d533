#ifndef PAGE_SEARCH_PROBE_H
#define PAGE_SEARCH_PROBE_H

#include "driver/alarm_mask.h"
#include "serial_discovery.h"
#include "wizard/orvel_wizard_page.h"

#include <QHash>
#include <QModelIndex>
#include <QSharedPointer>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVector>

#include <atomic>

namespace Ui {
class PageSearchProbe;
}

// The table of found devices: a row can be selected only when the device's
// measuring head answered, which column 6 holds as its check state.
class CustomItemModel : public QStandardItemModel
{
public:
    using QStandardItemModel::QStandardItemModel;

    Qt::ItemFlags flags(const QModelIndex &index) const override;
};

// Draws the head column (5) as its icon alone, centred, at 0.6 of the cell.
class CustomItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// Page 2: scans the serial ports for area monitors, lists them, and on a
// click selects one and runs the chain that prepares it for configuration
// (alarms saved and switched off, bare commands, firmware version, battery,
// connection parameters shown). Next is enabled when the chain has ended.
class PageSearchProbe : public OrvelWizardPage
{
    Q_OBJECT

public:
    explicit PageSearchProbe(QWidget *parent = nullptr);
    ~PageSearchProbe() override;

    void initializePage() override;
    bool isComplete() const override;
    int nextId() const override;

public slots:
    void startProbeSearch();
    void endProbeSearch();
    void addProbeToList(QSharedPointer<Probe> p, bool present);
    void selectProbe(QModelIndex idx);
    void selectProbe(uint idx);
    void deselectProbe();
    void backupAlarms();
    void disableAlarms(AlarmMask m);
    void check_version();
    void check_charge(bool charging, float lvl);
    void end_sequence();
    void setProbeSelected(bool status);
    void reset() override;

private:
    template <typename... Args> struct ChainStep;

    // Awaits the selected device's `ack` for `step`, once: an
    // acknowledgement that is no longer awaited (a later step's, or one of a
    // chain that failed) does nothing. Then `call` makes the device's command.
    template <typename... Args, typename Call>
    void awaitAck(void (Probe::*ack)(Args...), void (PageSearchProbe::*step)(Args...), Call call);
    // Takes the acknowledgement awaited under `token`; false when it is stale.
    bool takeAck(quint64 token);
    // No acknowledgement awaited any more.
    void dropChain();
    // The awaited acknowledgement will not come: the chain ends with `text`
    // and the technician gets the table back to retry.
    void failChain(const QString &text);
    void showStatus(const char *styleSheet, const QString &text);
    void clearModel();
    // A row reported by the searcher; rows of a scan overtaken by a new
    // search request are not listed.
    void addFoundRow(const QSharedPointer<Probe> &p, bool present);

    Ui::PageSearchProbe *ui;
    ProbeSearcher searcher;
    QVector<QSharedPointer<Probe>> probes;
    CustomItemModel model;
    bool fwUpdateNeeded = false;

    bool scanning = false;
    std::atomic<int> scansEnded{0};
    // A search asked for while a scan still runs starts when that scan ends.
    bool searchAgain = false;
    bool reactionsMade = false;
    // A step of the chain awaits its acknowledgement.
    bool chainRunning = false;
    quint64 ackToken = 0;
    // The mask each device (by serial number) had at its first selection in
    // this run: a later chain reads the all-off mask the first one left, and
    // the end page must restore the technician's real alarms.
    QHash<QString, AlarmMask> firstMasks;
};

#endif // PAGE_SEARCH_PROBE_H
