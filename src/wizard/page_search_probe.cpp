#include "wizard/page_search_probe.h"

#include "ui_page_search_probe.h"
#include "wizard/orvel_wizard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDebug>
#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QStyle>

namespace {

const char kStyleFailure[] = "color:rgb(238, 0, 0);";
const char kStyleSuccess[] = "color:rgb(0, 180, 0);";
const char kStyleWorking[] = "color:rgb(0, 0, 0);";

// Column 6 (hidden) holds whether the device's measuring head answered.
constexpr int kHeadColumn = 5;
constexpr int kPresentColumn = 6;
constexpr int kColumns = 7;

// The firmware that comes with the program, by model number, as
// 100 x major + minor; an older device is sent to the firmware page first.
struct BundledFirmware
{
    const char *modelNumber;
    int version;
};
const BundledFirmware kBundledFirmware[] = {
    {"4417", 204},
    {"4419", 143},
};

// A device that is not charging needs at least this level to be configured.
struct BatteryLimit
{
    const char *model;
    float level;
    const char *text;
};
const char kPowerThruUsb[] = QT_TRANSLATE_NOOP(
    "PageSearchProbe", "Low battery level. Please power the device thru the USB port and retry.");
const char kPowerThruSupply[] = QT_TRANSLATE_NOOP(
    "PageSearchProbe", "Low battery level. Please power the device thru the power supply and retry.");
const BatteryLimit kBatteryLimits[] = {
    {"QTR-4417", 3.9f, kPowerThruUsb},
    {"QTR-4417-01", 3.9f, kPowerThruUsb},
    {"QTR-4417-00", 3.0f, kPowerThruUsb},
    {"QTR-4417-02", 3.0f, kPowerThruUsb},
    {"QTK-4419", 11.75f, kPowerThruSupply},
};

// "2.04" and "2.4" are both 204; a part that is no number counts as 0, and a
// version without a point reads as its major number alone.
int versionNumber(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    return 100 * parts.value(0).toInt() + parts.value(1).toInt();
}

bool firmwareOutdated(const QString &model, const QString &version)
{
    const QString modelNumber = model.mid(4, 4);
    for (const BundledFirmware &bundled : kBundledFirmware) {
        if (modelNumber == QLatin1String(bundled.modelNumber))
            return versionNumber(version) < bundled.version;
    }
    return false;
}

const BatteryLimit *batteryLimit(const QString &model)
{
    for (const BatteryLimit &limit : kBatteryLimits) {
        if (model == QLatin1String(limit.model))
            return &limit;
    }
    return nullptr;
}

QStandardItem *centredItem(const QString &text = QString())
{
    auto *item = new QStandardItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

} // namespace

Qt::ItemFlags CustomItemModel::flags(const QModelIndex &index) const
{
    const int present = this->index(index.row(), kPresentColumn, index.parent()).data(Qt::CheckStateRole).toInt();
    return present != 0 ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void CustomItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.column() != kHeadColumn) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // Background, selection and focus as for any cell, without the icon.
    QStyleOptionViewItem plain(option);
    initStyleOption(&plain, index);
    plain.icon = QIcon();
    plain.features &= ~QStyleOptionViewItem::HasDecoration;
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &plain, painter, plain.widget);

    const QRect cell = option.rect;
    const QIcon icon = qvariant_cast<QIcon>(index.data(Qt::DecorationRole));
    const QPixmap pixmap =
        icon.pixmap(QSize(qRound(0.6 * cell.width()), qRound(0.6 * cell.height())), QIcon::Normal, QIcon::On);
    // Centred by its size on screen, also where a pixmap has more pixels than that.
    const int width = qRound(pixmap.width() / pixmap.devicePixelRatio());
    const int height = qRound(pixmap.height() / pixmap.devicePixelRatio());
    painter->drawPixmap(cell.left() + (cell.width() - width) / 2, cell.top() + (cell.height() - height) / 2, pixmap);
}

// One link of the selection chain: runs `step` once, for the chain that
// awaited it.
template <typename... Args> struct PageSearchProbe::ChainStep
{
    PageSearchProbe *page;
    quint64 token;
    void (PageSearchProbe::*step)(Args...);

    void operator()(Args... args) const
    {
        if (page->takeAck(token))
            (page->*step)(args...);
    }
};

PageSearchProbe::PageSearchProbe(QWidget *parent) : OrvelWizardPage(parent), ui(new Ui::PageSearchProbe)
{
    ui->setupUi(this);
    connect(ui->button_search, &QAbstractButton::clicked, this, &PageSearchProbe::startProbeSearch);
    connect(&searcher, &QThread::finished, this, &PageSearchProbe::endProbeSearch);
    // Last on finished(), so every step of the scan comes before it.
    connect(&searcher, &QThread::finished, this, [this]() { scansEnded.fetch_add(1, std::memory_order_release); },
            Qt::DirectConnection);
    connect(&searcher, &ProbeSearcher::found_device_with_probe, this,
            [this](QSharedPointer<Probe> p) { addFoundRow(p, true); });
    connect(&searcher, &ProbeSearcher::found_device_but_no_probe, this,
            [this](QSharedPointer<Probe> p) { addFoundRow(p, false); });
}

PageSearchProbe::~PageSearchProbe()
{
    // The window may be closed while the ports are scanned.
    searcher.wait();
    // QThread::wait() orders nothing that ThreadSanitizer can see; the
    // scan's end, released in its thread, does. The rows still queued are
    // dropped with the searcher.
    (void)scansEnded.load(std::memory_order_acquire);
    delete ui;
}

void PageSearchProbe::initializePage()
{
    startProbeSearch();
    if (!reactionsMade) {
        reactionsMade = true;
        connect(ui->tableView, &QAbstractItemView::clicked, this,
                QOverload<QModelIndex>::of(&PageSearchProbe::selectProbe));
        // The wizard connected its own Back first, so this runs once the
        // wizard has gone back.
        connect(wizard()->button(QWizard::BackButton), &QAbstractButton::clicked, this, [this]() {
            if (wizard()->currentPage() == this)
                reset();
        });
        ui->tableView->setItemDelegate(new CustomItemDelegate(ui->tableView));
    }
    ui->tableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ui->tableView->setModel(&model);
    clearModel();
}

bool PageSearchProbe::isComplete() const
{
    return complete;
}

int PageSearchProbe::nextId() const
{
    return fwUpdateNeeded ? 3 : 4;
}

void PageSearchProbe::reset()
{
    startProbeSearch();
}

void PageSearchProbe::startProbeSearch()
{
    qInfo() << "Area monitor search start";
    ui->tableView->setEnabled(false);
    ui->button_search->setEnabled(false);
    ui->progressBar->setMaximum(0);
    ui->progressBar->setValue(-1);
    ui->label_warning->clear();
    deselectProbe();
    probes.clear();
    clearModel();
    // A scan still running may already have passed ports: it is overtaken,
    // and the new one starts when it ends.
    if (scanning) {
        searchAgain = true;
        return;
    }
    scanning = true;
    searcher.start();
}

void PageSearchProbe::endProbeSearch()
{
    if (searchAgain) {
        searchAgain = false;
        searcher.start();
        return;
    }
    scanning = false;
    qInfo() << "Area monitor search end";
    ui->progressBar->setMaximum(100);
    ui->progressBar->setValue(100);
    ui->tableView->setEnabled(true);
    ui->button_search->setEnabled(true);
}

void PageSearchProbe::addFoundRow(const QSharedPointer<Probe> &p, bool present)
{
    if (!searchAgain)
        addProbeToList(p, present);
}

void PageSearchProbe::addProbeToList(QSharedPointer<Probe> p, bool present)
{
    qInfo() << "Adding area monitor";
    probes.append(p);

    QList<QStandardItem *> row;
    for (const QString &text : {p->serial(), p->name(), p->fw_version(), p->model(), p->port_name()})
        row.append(centredItem(text));
    QStandardItem *head = centredItem();
    head->setIcon(style()->standardIcon(present ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton));
    if (!present)
        head->setForeground(QBrush(QColor(120, 0, 0, 200)));
    row.append(head);
    auto *presence = new QStandardItem();
    presence->setCheckState(present ? Qt::Checked : Qt::Unchecked);
    row.append(presence);
    model.appendRow(row);
}

void PageSearchProbe::clearModel()
{
    model.clear();
    model.setHorizontalHeaderLabels({tr("ID"), tr("Name"), tr("FW Version"), tr("Model"), tr("Port"), tr("Probe")});
    model.setColumnCount(kColumns);
    ui->tableView->setColumnHidden(kPresentColumn, true);
}

void PageSearchProbe::selectProbe(QModelIndex idx)
{
    if (model.index(idx.row(), kPresentColumn).data(Qt::CheckStateRole).toInt() == Qt::Checked)
        selectProbe(uint(idx.row()));
}

void PageSearchProbe::selectProbe(uint idx)
{
    if (idx >= uint(probes.size()))
        return;
    ui->tableView->setEnabled(false);
    deselectProbe();
    const QSharedPointer<Probe> p = probes.at(int(idx));
    // Every selection runs the chain from its start, a retry of a device
    // whose chain failed included: identified until the version check.
    p->enable_auto_unlock();
    setProbe(p);
    qInfo() << "Selected probe: " << p->serial();
    ui->label_probe_selected->setText(tr("Selected probe: ") + p->serial());
    ui->tableView->selectRow(int(idx));
    // The device's reactions of this visit, made once the visit on the
    // selected device has begun: a device that stops answering, or answers
    // something else, ends the chain at any step.
    onDeviceFailure([this](const QString &text) { failChain(text); });
    // Awaited before the worker starts, so the signal cannot be missed.
    awaitAck(&Probe::connection_established, &PageSearchProbe::backupAlarms, [](Probe &probe) { probe.start(); });
}

void PageSearchProbe::deselectProbe()
{
    setProbeSelected(false);
    dropChain();
    if (const QSharedPointer<Probe> p = getProbe()) {
        p->stop();
        // The page base's reaction to an abort holds the device; a stopped
        // device aborts nothing, so it lets go here.
        disconnect(p.data(), &Probe::connection_aborted, this, nullptr);
    }
    // Ends the visit on the dropped device: nothing it still reports reaches
    // the page.
    setProbe(QSharedPointer<Probe>());
    setProbeSelected(false);
    ui->label_warning->clear();
    ui->label_probe_selected->setText(tr("No area monitor selected."));
}

void PageSearchProbe::backupAlarms()
{
    awaitAck(&Probe::alarms__mask_received, &PageSearchProbe::disableAlarms,
             [](Probe &probe) { probe.alarms__get_mask(); });
}

void PageSearchProbe::disableAlarms(AlarmMask m)
{
    const QSharedPointer<Probe> p = getProbe();
    if (!p)
        return;
    if (!firstMasks.contains(p->serial()))
        firstMasks.insert(p->serial(), m);
    getWizard()->savedAlarmMask = firstMasks.value(p->serial());
    awaitAck(&Probe::alarms__mask_set, &PageSearchProbe::check_version,
             [](Probe &probe) { probe.alarms__set_mask(AlarmMask::none()); });
}

void PageSearchProbe::check_version()
{
    const QSharedPointer<Probe> p = getProbe();
    if (!p)
        return;
    p->disable_auto_unlock();
    showStatus(kStyleWorking, tr("Checking firmware version..."));
    fwUpdateNeeded = firmwareOutdated(p->model(), p->fw_version());
    awaitAck(&Probe::battery__got_status, &PageSearchProbe::check_charge,
             [](Probe &probe) { probe.battery__get_status(); });
}

void PageSearchProbe::check_charge(bool charging, float lvl)
{
    const QSharedPointer<Probe> p = getProbe();
    if (!p)
        return;
    ui->label_warning->setText(tr("Checking battery status..."));
    const BatteryLimit *limit = batteryLimit(p->model());
    if (!charging && limit && lvl < limit->level) {
        // The technician powers the device and searches again.
        showStatus(kStyleFailure, tr(limit->text));
        return;
    }
    awaitAck(&Probe::security__gpr_hidden_set, &PageSearchProbe::end_sequence,
             [](Probe &probe) { probe.security__hide_gpr(false); });
}

void PageSearchProbe::end_sequence()
{
    ui->tableView->setEnabled(true);
    setProbeSelected(true);
    // Only now: the page is complete and Next leads on.
    showStatus(kStyleSuccess, tr("Now you can proceed with the configuration."));
}

void PageSearchProbe::failChain(const QString &text)
{
    if (!chainRunning)
        return;
    dropChain();
    // The technician selects the row again, or searches again.
    showStatus(kStyleFailure, text);
    ui->tableView->setEnabled(true);
}

void PageSearchProbe::setProbeSelected(bool status)
{
    setComplete(status);
}

void PageSearchProbe::showStatus(const char *styleSheet, const QString &text)
{
    ui->label_warning->setStyleSheet(QLatin1String(styleSheet));
    ui->label_warning->setText(text);
}

template <typename... Args, typename Call>
void PageSearchProbe::awaitAck(void (Probe::*ack)(Args...), void (PageSearchProbe::*step)(Args...), Call call)
{
    Probe *p = gate->sendTo();
    if (!p)
        return;
    chainRunning = true;
    gate->on(ack, ChainStep<Args...>{this, ++ackToken, step});
    call(*p);
}

bool PageSearchProbe::takeAck(quint64 token)
{
    if (token != ackToken)
        return false;
    dropChain();
    return true;
}

void PageSearchProbe::dropChain()
{
    ++ackToken;
    chainRunning = false;
}
