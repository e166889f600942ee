#include "PublicClasses/Bluetooth/BLEModel.h"

#include "PublicClasses/State/AppDelegate.h"
#include "PublicClasses/State/PublicConstants.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "platform/NotificationCenter.h"
#include "platform/PlatformClock.h"
#include "platform/TextValue.h"

#include <QPointer>

namespace {
// The notification's record of a measurement: its one dictionary form.
QVariantList measurementRecord(const ScaleMeasurement& measurement)
{
    return QVariantList{
        QVariantMap{{QStringLiteral("weight"), measurement.weightText()}},
        QVariantMap{{QStringLiteral("ZL0x1"), measurement.impedanceTexts(0)}},
        QVariantMap{{QStringLiteral("ZL0x7"), measurement.impedanceTexts(1)}},
    };
}
} // namespace

BLEModel::BLEModel(QObject* parent)
    : QObject(parent)
{
    m_bleManager = new BLElib(this);
    m_bleManager->setBLEDelegate(this);
}

BLEModel::~BLEModel()
{
    m_bleManager->setBLEDelegate(nullptr);
    delete m_bleManager;
}

// --- Transport events --------------------------------------------------------

void BLEModel::didFoundPeripheral(BlePeripheral* peripheral, const QVariantMap& advertisementData, int RSSI)
{
    Q_UNUSED(peripheral);
    Q_UNUSED(advertisementData);
    Q_UNUSED(RSSI);
}

void BLEModel::didConnectPeripheral(BlePeripheral* peripheral)
{
    Q_UNUSED(peripheral);
    // A link that went with the radio sent no disconnection: start clean here too.
    resetReceiveState();
}

void BLEModel::didFailToConnectPeripheral(BlePeripheral* peripheral, const QString& error)
{
    Q_UNUSED(peripheral);
    Q_UNUSED(error);
}

void BLEModel::didDisconnectPeripheral(BlePeripheral* peripheral)
{
    Q_UNUSED(peripheral);
    resetReceiveState();
}

void BLEModel::didSendData(const QByteArray& data)
{
    Q_UNUSED(data);
}

void BLEModel::resetReceiveState()
{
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
    if (data.isNull())
        return;
    m_receiveData.append(data);
    jyData();
}

bool BLEModel::postMeasurement(const ScaleMeasurement& measurement)
{
    QPointer<BLEModel> alive(this);
    NotificationCenter::defaultCenter().postNotificationName(
        QString::fromLatin1(BLUETOOTHMANAGER_JSSBSJBLUETOOTHMANAGER_JSSBSJ), QVariant(),
        {{QStringLiteral("data"), measurementRecord(measurement)}});
    return !alive.isNull();
}

void BLEModel::jyData()
{
    if (m_receiveData.isEmpty())
        return;
    if (!ScaleFrame::canBeginFrame(m_receiveData)) {
        m_receiveData.clear();
        return;
    }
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
    if (m_weighedUser)
        return m_weighedUser();
    return AppDelegate::getInstance()->currentID();
}

void BLEModel::sendUserMsg()
{
    const auto profile = CoreDataManager::manager()->queryUserDetailModel(weighedUserID());
    m_bleManager->sendData(ScaleFrame::profileFrame(profile, PlatformClock::instance().now().date().year()));
}

void BLEModel::sendDataToScale(const QVariant& unused)
{
    Q_UNUSED(unused);
    const auto result = CoreDataManager::manager()->queryUserTestDataModel(weighedUserID());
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
