/*
 * Connects the BLE transport to the app. As BLElib's delegate, it adds found peripherals to the
 * BluetoothManager's list, posts link events through NotificationCenter and shows the link tips.
 * Received bytes feed both a measurement scan, whose results go to the measurement listeners, and
 * a frame buffer that answers the scale's profile command with the weighed user's profile. The
 * weighed user comes from an injected provider, from guest mode as "0", or from the viewed user.
 */
#include "PublicClasses/Bluetooth/BLEModel.h"

#include "PublicClasses/Bluetooth/BluetoothManager.h"
#include "PublicClasses/Bluetooth/ScaleLinkDisplay.h"
#include "PublicClasses/Bluetooth/ScaleLinkSeams.h"
#include "PublicClasses/Bluetooth/ScaleWeighingScreen.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "platform/LogCategories.h"
#include "platform/NotificationCenter.h"
#include "platform/PlatformClock.h"
#include "platform/TextValue.h"

#include <QPointer>

BLEModel::BLEModel(QObject* parent)
    : QObject(parent)
{
    // The model owns the transport as its parent and receives the transport's callbacks as its
    // delegate.
    m_bleManager = new BLElib(this);
    m_bleManager->setBLEDelegate(this);
}

BLEModel::~BLEModel()
{
    // The delegate is cleared first, so nothing the transport does while it is deleted reaches
    // this model through it.
    m_bleManager->setBLEDelegate(nullptr);
    delete m_bleManager;
}

BluetoothManager* BLEModel::bluetoothManager() const
{
    return m_bluetoothManager.data();
}

void BLEModel::setBluetoothManager(BluetoothManager* manager)
{
    m_bluetoothManager = manager;
}

void BLEModel::setVistorObject(QObject* screen)
{
    // Drops the watch on the previous guest screen, so that screen's later destruction no longer
    // ends guest mode.
    disconnect(m_vistorGone);
    m_vistorObject = screen;
    // A guest screen that is gone weighs nobody: what follows is the main screen's.
    if (screen)
        m_vistorGone = connect(screen, &QObject::destroyed, this, [this] { m_isVistorTest = false; });
}

// --- Transport events --------------------------------------------------------

void BLEModel::didFoundPeripheral(BlePeripheral* peripheral, const QVariantMap& advertisementData, int RSSI)
{
    Q_UNUSED(advertisementData);
    Q_UNUSED(RSSI);
    // Ignored while a peripheral is connected or while no manager is set.
    if (!peripheral || m_bleManager->isConnected() || !m_bluetoothManager)
        return;
    QList<BlePeripheral*> peripherals = m_bluetoothManager->peripheralArray();
    // Matched by identifier, so a device reported again during the scan is listed once.
    for (const BlePeripheral* known : peripherals) {
        if (known && known->identifier() == peripheral->identifier())
            return;
    }
    peripherals.append(peripheral);
    // The list is extended locally and then set back whole.
    m_bluetoothManager->setPeripheralArray(peripherals);
}

void BLEModel::didConnectPeripheral(BlePeripheral* peripheral)
{
    // A link that went with the radio sent no disconnection: start clean here too.
    resetReceiveState();
    // A peripheral without a name keeps its link but posts no event.
    if (!peripheral || peripheral->name().isEmpty())
        return;
    const QVariantMap userInfo{{QStringLiteral("name"), peripheral->name()}};
    // connectedService decides the outcome: when present, the link event is posted and the tip
    // vanishes; when absent, the failure event is posted, a tip shows and the link is dropped.
    if (m_bleManager->connectedService()) {
        if (postLinkEvent(BLUETOOTHMANAGER_LJSBCGBLUETOOTHMANAGER_LJSBCG, userInfo))
            ScaleLinkDisplay::current().directlyDisappear();
        return;
    }
    // Held by QPointer because an observer of the failure event may delete the peripheral;
    // disconnectPeripheral then receives null rather than a freed pointer.
    QPointer<BlePeripheral> held(peripheral);
    if (!postLinkEvent(BLUETOOTHMANAGER_LJSBSBBLUETOOTHMANAGER_LJSBSB, userInfo))
        return;
    ScaleLinkDisplay::current().autoDisappearTipview(QStringLiteral("连接失败，请重试！"));
    m_bleManager->disconnectPeripheral(held.data());
}

void BLEModel::didFailToConnectPeripheral(BlePeripheral* peripheral, const QString& error)
{
    Q_UNUSED(peripheral);
    Q_UNUSED(error);
    ScaleLinkDisplay::current().autoDisappearTipview(QStringLiteral("连接失败"));
    postLinkEvent(BLUETOOTHMANAGER_LJSBSBBLUETOOTHMANAGER_LJSBSB);
}

void BLEModel::didDisconnectPeripheral(BlePeripheral* peripheral)
{
    Q_UNUSED(peripheral);
    resetReceiveState();
    ScaleLinkDisplay::current().autoDisappearTipview(QStringLiteral("设备断开连接"));
    postLinkEvent(BLUETOOTHMANAGER_LJSBSBBLUETOOTHMANAGER_LJSBSB);
}

bool BLEModel::postLinkEvent(const char* name, const QVariantMap& userInfo)
{
    // An observer may delete this model while the notification is delivered; the QPointer reports
    // that, so callers stop before touching members.
    QPointer<BLEModel> alive(this);
    NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(name), QVariant(), userInfo);
    return !alive.isNull();
}

void BLEModel::didSendData(const QByteArray& data)
{
    Q_UNUSED(data);
}

void BLEModel::resetReceiveState()
{
    // Both the frame buffer and the scan start empty, so bytes from an earlier link cannot join a
    // frame on the new one.
    m_receiveData.clear();
    m_scan.reset();
}

// --- Receiving ---------------------------------------------------------------

void BLEModel::didRecieveData(const QByteArray& data)
{
    // The scan empties itself before the listeners run, so that nothing
    // they do meets a half-spent measurement.
    if (const std::optional<ScaleMeasurement> measurement = m_scan.feed(data)) {
        if (!postMeasurement(*measurement))
            return;
    }
    // A null array stops here after the scan has seen it; an empty but non-null one still goes on
    // to jyData.
    if (data.isNull())
        return;
    m_receiveData.append(data);
    jyData();
}

bool BLEModel::postMeasurement(const ScaleMeasurement& measurement)
{
    QPointer<BLEModel> alive(this);
    ScaleMeasurementListeners::deliver(measurement);
    return !alive.isNull();
}

void BLEModel::jyData()
{
    if (m_receiveData.isEmpty())
        return;
    // Bytes that cannot begin a frame empty the buffer, and the next chunk starts afresh.
    if (!ScaleFrame::canBeginFrame(m_receiveData)) {
        m_receiveData.clear();
        return;
    }
    // Fewer than 4 bytes: wait for more before checking the frame.
    if (m_receiveData.size() < 4)
        return;
    const bool whole = getDataSucess();
    if (!whole)
        return; // still arriving, or emptied by a bad check byte
    const quint8 command = ScaleFrame::command(m_receiveData);
    // Every whole frame is consumed: a command the app does not use would
    // otherwise block the buffer for good.
    m_receiveData.clear();
    if (command == ScaleFrame::kProfileCommand)
        sendUserMsg();
}

bool BLEModel::getDataSucess()
{
    // Incomplete keeps the buffer for the next chunk, while BadCheck empties it.
    switch (ScaleFrame::check(m_receiveData)) {
    case ScaleFrame::Check::Whole:
        return true;
    case ScaleFrame::Check::BadCheck:
        m_receiveData.clear();
        return false;
    case ScaleFrame::Check::Incomplete:
        break;
    }
    return false;
}

// --- Sending -----------------------------------------------------------------

void BLEModel::setWeighedUserProvider(WeighedUserProvider provider)
{
    m_weighedUser = std::move(provider);
}

QString BLEModel::weighedUserID() const
{
    // The injected provider comes first, then guest mode with the id "0", then the viewed user.
    if (m_weighedUser)
        return m_weighedUser();
    if (m_isVistorTest)
        return QStringLiteral("0");
    return ScaleLinkSeams::viewedUser();
}

void BLEModel::sendUserMsg()
{
    // Another screen or tab in front: the request is dropped, and the scale not told.
    ScaleMainScreen* main = ScaleLinkSeams::mainScreen();
    if (!main || main->canScale() == 0)
        return;
    const auto profile = CoreDataManager::manager()->queryUserDetailModel(weighedUserID());
    // A failed send still starts the weighing display: the scale may have heard.
    m_bleManager->sendData(ScaleFrame::profileFrame(profile, PlatformClock::instance().now().date().year()));
    if (m_isVistorTest) {
        if (auto* guest = dynamic_cast<ScaleWeighingScreen*>(m_vistorObject.data()))
            guest->theScaleBeginLoading();
        else
            qCWarning(lcBle) << "guest mode without a guest screen: nobody shows the weighing";
        return;
    }
    // The main screen is looked up again instead of reusing main, and the step is skipped when
    // none is current any more.
    if ((main = ScaleLinkSeams::mainScreen()))
        main->theScaleBeginLoading();
}

void BLEModel::sendDataToScale(const QVariant& unused)
{
    Q_UNUSED(unused);
    const auto result = CoreDataManager::manager()->queryUserTestDataModel(weighedUserID());
    // A user with no stored test data is sent 0.
    sendDataToScaleValue(result ? TextValue::floatValue(result->user_bodyfatrate()) : 0.0f);
}

void BLEModel::sendDataToScaleValue(float value)
{
    m_bleManager->sendData(ScaleFrame::resultFrameAddingHundredth(value));
}

void BLEModel::sendDataToScaleNull(const QVariant& unused)
{
    Q_UNUSED(unused);
    m_bleManager->sendData(ScaleFrame::nullResultFrame());
}
