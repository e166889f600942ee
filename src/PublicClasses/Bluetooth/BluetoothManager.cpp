/*
 * Runs the user's search for a scale. A separate central only watches power. connectCBManager
 * starts a transport scan, shows a dimmed overlay and starts a time limit. setPeripheralArray
 * filters finds by name into a picker list. Choosing a row connects and closes the overlay.
 * closeView and the limit timer end a search, and failures are posted as notifications. Also holds
 * the process-wide ScaleLinkDisplay, which stays silent until one is installed.
 */
#include "PublicClasses/Bluetooth/BluetoothManager.h"

#include "PublicClasses/Bluetooth/BLEModel.h"
#include "PublicClasses/Bluetooth/ScaleLinkDisplay.h"
#include "PublicClasses/Bluetooth/ScaleWeighingScreen.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "platform/ImageView.h"
#include "platform/LogCategories.h"
#include "platform/NotificationCenter.h"
#include "platform/ViewStyle.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

const QString kScalePrefix = QStringLiteral("QEMV");

// Shows nothing: the link before the composition root handed its display in.
class SilentScaleLinkDisplay : public ScaleLinkDisplay {
public:
    void autoDisappearTipview(const QString&) override {}
    void autoDisappearBlockingview(const QString&) override {}
    void showNoBlockingLoadingview(const QString&) override {}
    void showLabelLoadingview(const QString&) override {}
    void directlyDisappear() override {}
    // The silent display still returns a colour because the picker header is painted with it.
    QColor getGreenColor() const override { return QColor(117, 184, 38); }
};

std::shared_ptr<ScaleLinkDisplay>& installedScaleLinkDisplay()
{
    // The holder is created on first use and shared by the whole process. install replaces what it
    // holds.
    static std::shared_ptr<ScaleLinkDisplay> display = std::make_shared<SilentScaleLinkDisplay>();
    return display;
}

void postSearchFailure()
{
    NotificationCenter::defaultCenter().postNotificationName(
        QString::fromLatin1(BLUETOOTHMANAGER_LJSBSBBLUETOOTHMANAGER_LJSBSB), QStringLiteral("1"));
}

} // namespace

ScaleLinkDisplay& ScaleLinkDisplay::current()
{
    return *installedScaleLinkDisplay();
}

void ScaleLinkDisplay::install(std::shared_ptr<ScaleLinkDisplay> display)
{
    // Installing null puts the silent display back, so current() always has an object to return.
    installedScaleLinkDisplay() = display ? std::move(display) : std::make_shared<SilentScaleLinkDisplay>();
}

void BluetoothManager::setDisplay(std::shared_ptr<ScaleLinkDisplay> display)
{
    ScaleLinkDisplay::install(std::move(display));
}

BluetoothManager::BluetoothManager(QObject* parent)
    : QObject(parent)
    , m_timeoutTimer(this)
{
    // The model gets this manager as its owner so that discoveries reach setPeripheralArray
    // through it.
    m_bleModel = new BLEModel(this);
    m_bleModel->setBluetoothManager(this);
    connect(&m_timeoutTimer, &PlatformTimer::timeout, this, &BluetoothManager::searchLimitReached);
    makeCBManager();
}

BluetoothManager::~BluetoothManager()
{
    m_timeoutTimer.stop();
    // The overlay belongs to a screen's view, which may outlive the link.
    delete m_mainView.data();
}

bool BluetoothManager::isScaleName(const QString& name)
{
    // A name must start with the prefix and be longer than it: "QEMV" alone is rejected, while
    // "QEMV1" is accepted.
    return name.size() > kScalePrefix.size() && name.startsWith(kScalePrefix, Qt::CaseSensitive);
}

QWidget* BluetoothManager::showInBaseView() const
{
    if (m_showInBaseView)
        return m_showInBaseView.data();
    // Without an explicit base view, the parent is used when it is a widget. Otherwise the result
    // is null and showOverlay gives up.
    return qobject_cast<QWidget*>(parent());
}

// --- Power state ---------------------------------------------------------------

void BluetoothManager::makeCBManager()
{
    // Replacing the central is how a search retries when power is not on. Deleting the old one
    // also drops its connection, so only the new central's state reports arrive.
    delete m_CBManager;
    m_CBManager = BleCentral::create(this);
    connect(m_CBManager, &BleCentral::stateUpdated, this, &BluetoothManager::centralManagerDidUpdateState);
}

void BluetoothManager::centralManagerDidUpdateState(BlePowerState state)
{
    // Power-on with no link starts a scan without an overlay. Every other state, including
    // unknown, posts the search failure.
    if (state == BlePowerState::PoweredOn) {
        if (!m_bleModel->bleManager()->isConnected())
            searchDevice();
        return;
    }
    postSearchFailure();
}

void BluetoothManager::searchDevice()
{
    BLElib* transport = m_bleModel->bleManager();
    // Stopping first makes the scan restart even when one is already running.
    transport->stopScanning();
    transport->startScanningForUUIDString(QString());
}

// --- A search ------------------------------------------------------------------

void BluetoothManager::connectCBManager()
{
    // When power is not on, the central is only recreated. There is no overlay and no timer, and
    // any scan comes later from its power-on report.
    if (m_CBManager->state() != BlePowerState::PoweredOn) {
        makeCBManager();
        return;
    }
    searchDevice();
    showOverlay();
    m_timeoutTimer.start(kSearchLimitMs, false);
}

void BluetoothManager::showOverlay()
{
    m_peripheralArray.clear();
    // A search still shown (its view was swapped) gives way to the new one.
    delete m_mainView.data();
    // When the table lay inside the overlay deleted above, its guarded pointer is already null
    // here, so this deletes nothing.
    delete m_mainTable.data();
    QWidget* base = showInBaseView();
    if (!base) {
        qCWarning(lcBle) << "no view to show the device search on";
        return;
    }
    auto* overlay = new QWidget(base);
    overlay->setObjectName(QStringLiteral("bluetoothSearchView"));
    ViewStyle::pinToEdges(overlay);
    auto* dim = new QWidget(overlay);
    dim->setObjectName(QStringLiteral("bluetoothSearchDim"));
    ViewStyle::setBackgroundColor(dim, QColor(0, 0, 0, qRound(0.7 * 255)));
    ViewStyle::pinToEdges(dim);
    // The transparent button covers the whole overlay under the picker panel, which is raised
    // above it later. A tap anywhere outside the panel therefore ends the search.
    auto* closeArea = new QPushButton(overlay);
    closeArea->setObjectName(QStringLiteral("bluetoothSearchCloseArea"));
    closeArea->setFlat(true);
    closeArea->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    ViewStyle::pinToEdges(closeArea);
    connect(closeArea, &QPushButton::clicked, this, &BluetoothManager::closeView);
    overlay->show();
    overlay->raise();
    m_mainView = overlay;
    ScaleLinkDisplay::current().showNoBlockingLoadingview(QStringLiteral("搜索蓝牙设备"));
    m_isSearchingDevice = true;
}

void BluetoothManager::setPeripheralArray(const QList<BlePeripheral*>& peripherals)
{
    // Finds that arrive with no overlay shown are dropped. Each call replaces the list instead of
    // adding to it.
    if (peripherals.isEmpty() || !m_mainView)
        return;
    // Any find ends the limit, scale or not.
    m_timeoutTimer.stop();
    // Even when no find carries a scale name, the loading notice goes and an empty picker is
    // shown.
    ScaleLinkDisplay::current().directlyDisappear();
    m_peripheralArray.clear();
    for (BlePeripheral* peripheral : peripherals) {
        if (peripheral && isScaleName(peripheral->name()))
            m_peripheralArray.append(peripheral);
    }
    if (!m_mainTable)
        buildPicker();
    reloadData();
}

void BluetoothManager::buildPicker()
{
    // The panel is 40 pixels narrower than the base: a 375-pixel base gives 335. The pin centres
    // it on every resize, using the width fixed here.
    const int width = showInBaseView() ? showInBaseView()->width() : m_mainView->width();
    const int panelWidth = width - 40;

    auto* panel = new QWidget(m_mainView);
    panel->setObjectName(QStringLiteral("bluetoothPickerPanel"));
    ViewStyle::setBackgroundColor(panel, Qt::white);
    ViewStyle::setCornerRadius(panel, 4);
    ViewStyle::pin(panel, [panelWidth](const QRect& r) {
        return QRect((r.width() - panelWidth) / 2, (r.height() - kPickerHeight) / 2, panelWidth, kPickerHeight);
    });

    auto* header = new QWidget(panel);
    header->setObjectName(QStringLiteral("bluetoothPickerHeader"));
    ViewStyle::setBackgroundColor(header, ScaleLinkDisplay::current().getGreenColor());
    header->setGeometry(0, 0, panelWidth, kPickerHeaderHeight);
    auto* icon = new ImageView(header);
    icon->setImage(ImageResources::named(QStringLiteral("home_ble_icon.png")));
    icon->setGeometry(12, 6, 25, 25); // 6.5 in whole pixels
    auto* title = new QLabel(QStringLiteral("选择蓝牙设备"), header);
    title->setObjectName(QStringLiteral("bluetoothPickerTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    title->setFont(bold);
    title->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    title->setGeometry(45, 0, panelWidth - 45 - 40, kPickerHeaderHeight);
    auto* close = new QPushButton(header);
    close->setObjectName(QStringLiteral("bluetoothPickerClose"));
    close->setFlat(true);
    close->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    close->setGeometry(panelWidth - 40, 0, 40, 40);
    auto* closeImage = new ImageView(close);
    closeImage->setImage(ImageResources::named(QStringLiteral("home_close_ble.png")));
    closeImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    closeImage->setGeometry(9, 9, 22, 22); // content insets of 9
    connect(close, &QPushButton::clicked, this, &BluetoothManager::closeView);

    auto* table = new QListWidget(panel);
    table->setObjectName(QStringLiteral("mainTable"));
    table->setFrameShape(QFrame::NoFrame);
    table->setGeometry(0, kPickerHeaderHeight, panelWidth, kPickerHeight - kPickerHeaderHeight);
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->setStyleSheet(QStringLiteral(
        "QListWidget { background: white; color: #333333; font-size: 16px; }"
        "QListWidget::item { height: 44px; padding-left: 15px; border-bottom: 1px solid #e0e0e0; }"));
    // The row index maps straight into m_peripheralArray, because reloadData adds rows in the same
    // order.
    connect(table, &QListWidget::itemClicked, this,
            [this, table](QListWidgetItem* item) { tableViewDidSelectRowAtIndexPath(table->row(item)); });
    m_mainTable = table;
    panel->show();
    panel->raise();
}

void BluetoothManager::reloadData()
{
    if (!m_mainTable)
        return;
    m_mainTable->clear();
    // The list has one section, and it is rebuilt from scratch on each reload.
    for (int row = 0; row < tableViewNumberOfRowsInSection(0); ++row)
        m_mainTable->addItem(tableViewCellForRowAtIndexPath(row));
}

int BluetoothManager::tableViewNumberOfRowsInSection(int) const
{
    return int(m_peripheralArray.size());
}

QListWidgetItem* BluetoothManager::tableViewCellForRowAtIndexPath(int row) const
{
    // An out-of-range row yields a null entry from value() and an empty row text.
    return new QListWidgetItem(m_peripheralArray.value(row) ? m_peripheralArray.value(row)->name() : QString());
}

void BluetoothManager::tableViewDidSelectRowAtIndexPath(int row)
{
    BlePeripheral* peripheral = m_peripheralArray.value(row);
    BLElib* transport = m_bleModel->bleManager();
    // Nothing happens when the transport already holds a link or the chosen peripheral is already
    // connected. The overlay then stays open.
    if (!peripheral || transport->isConnected() || peripheral->state() == BlePeripheral::State::Connected)
        return;
    transport->connectPeripheral(peripheral);
    closeView();
    ScaleLinkDisplay::current().showLabelLoadingview(QStringLiteral("连接中..."));
    // Whatever happened by then; a link dismisses it earlier.
    PlatformClock::instance().callAfter(kConnectingNoticeMs, this,
                                        [] { ScaleLinkDisplay::current().directlyDisappear(); });
}

void BluetoothManager::closeView()
{
    m_timeoutTimer.stop();
    ScaleLinkDisplay::current().directlyDisappear();
    // Closing works with or without an overlay, so the timer, the picker and the close buttons can
    // all call it.
    if (m_mainView) {
        m_mainView->hide();
        // Deleted later: the overlay's own button may be what called.
        m_mainView->deleteLater();
    }
    m_mainView = nullptr;
    m_mainTable = nullptr;
    // Listeners of the cancel notification may destroy this manager, so the flag is written only
    // if it still exists.
    QPointer<BluetoothManager> alive(this);
    NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(CANCLESEARCHBLUETOOTH));
    if (alive)
        m_isSearchingDevice = false;
}

void BluetoothManager::searchLimitReached()
{
    // closeView posts the cancel notification first, so listeners see a cancel followed by the
    // search failure.
    closeView();
    ScaleLinkDisplay::current().autoDisappearBlockingview(QStringLiteral("暂无可连接设备"));
    postSearchFailure();
}
