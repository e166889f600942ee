#include "PublicClasses/Bluetooth/BLEModel.h"

#include "PublicClasses/Bluetooth/ScaleFrame.h"
#include "PublicClasses/State/AppDelegate.h"
#include "PublicClasses/State/PublicConstants.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "platform/NotificationCenter.h"
#include "platform/PlatformClock.h"
#include "platform/TextValue.h"

#include <QPointer>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {
constexpr quint8 kHeader1 = 0x64;
constexpr quint8 kHeader2 = 0x95;
constexpr quint8 kProfileCommand = 0x02;
constexpr quint8 kResultCommand = 0x17;

constexpr int kExtractLength = 50; // bytes 5-8 and 10-30 of a measurement frame, as hex
constexpr int kFrameTailBytes = 31; // a measurement frame's length

// Eight hex digits of a little-endian float, formatted "%f".
QString floatText(const QString& digits)
{
    const float value = ScaleFrame::getFloatFromData(BLEModel::ddMsg(ScaleFrame::getDataFromString(digits)));
    return QString::asprintf("%f", double(value));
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
    m_receiveDataNew.clear();
    m_firstStr.clear();
    m_secondStr.clear();
}

// --- Receiving ---------------------------------------------------------------

void BLEModel::didRecieveData(const QByteArray& data)
{
    m_receiveDataNew.append(data);
    if (!scanMeasurement())
        return;
    // With no first frame held, no digit before the last 31 bytes can start
    // a frame any more (it would be whole, so it would have been taken):
    // dropping them changes no result and keeps status traffic between
    // weighings from growing the buffer and the rescans without end.
    if (m_firstStr.isEmpty() && m_receiveDataNew.size() > kFrameTailBytes)
        m_receiveDataNew.remove(0, m_receiveDataNew.size() - kFrameTailBytes);
    if (data.isNull())
        return;
    m_receiveData.append(data);
    jyData();
}

bool BLEModel::scanMeasurement()
{
    const QByteArray text = m_receiveDataNew.toHex();
    const qsizetype length = text.size();
    if (length < 30)
        return true;
    const char* s = text.constData();
    bool taken = false;
    for (qsizetype i = 0; i + 21 <= length; ++i) {
        const bool candidate = s[i] == '6' && s[i + 1] == '4' && s[i + 2] == '9' && s[i + 3] == '5'
            && s[i + 7] == '8' && s[i + 19] == '2' && (s[i + 9] == '4' || s[i + 9] == '7');
        if (!candidate)
            continue;
        if (i + 61 < length) {
            const QString extract = QString::fromLatin1(text.mid(i + 10, 8) + text.mid(i + 20, 42));
            if (taken) {
                if (m_firstStr.size() == kExtractLength)
                    m_secondStr = extract;
            } else {
                taken = true;
                // Already stored by an earlier chunk: this is that frame again.
                if (m_firstStr.size() != kExtractLength)
                    m_firstStr = extract;
            }
        }
        if (m_firstStr.size() == kExtractLength && m_secondStr.size() == kExtractLength && !postMeasurement())
            return false;
    }
    return true;
}

bool BLEModel::postMeasurement()
{
    QStringList first;
    QStringList second;
    for (int k = 0; k < 5; ++k) {
        first.append(floatText(m_firstStr.mid(8 + 8 * k, 8)));
        second.append(floatText(m_secondStr.mid(8 + 8 * k, 8)));
    }
    const QVariantList record{
        QVariantMap{{QStringLiteral("weight"), floatText(m_secondStr.left(8))}},
        QVariantMap{{QStringLiteral("ZL0x1"), first}},
        QVariantMap{{QStringLiteral("ZL0x7"), second}},
    };
    // Emptied before the listeners run, so that nothing they do meets a
    // half-spent measurement.
    m_receiveDataNew.clear();
    m_firstStr.clear();
    m_secondStr.clear();
    QPointer<BLEModel> alive(this);
    NotificationCenter::defaultCenter().postNotificationName(
        QString::fromLatin1(BLUETOOTHMANAGER_JSSBSJBLUETOOTHMANAGER_JSSBSJ), QVariant(),
        {{QStringLiteral("data"), record}});
    return !alive.isNull();
}

void BLEModel::jyData()
{
    const qsizetype size = m_receiveData.size();
    if (size == 0)
        return;
    if (quint8(m_receiveData.at(0)) != kHeader1 || (size >= 2 && quint8(m_receiveData.at(1)) != kHeader2)) {
        m_receiveData.clear();
        return;
    }
    if (size < 4)
        return;
    const bool whole = getDataSucess();
    if (!whole)
        return; // still arriving, or emptied by a bad check byte
    const quint8 command = quint8(m_receiveData.at(3));
    // Every whole frame is consumed: a command the app does not use would
    // otherwise block the buffer for good.
    m_receiveData.clear();
    if (command == kProfileCommand)
        sendUserMsg();
}

bool BLEModel::getDataSucess()
{
    if (m_receiveData.size() < 4)
        return false;
    const qsizetype length = quint8(m_receiveData.at(2));
    if (m_receiveData.size() < length + 4)
        return false;
    if (getYHResult(QByteArrayView(m_receiveData).first(length + 3)) == quint8(m_receiveData.at(length + 3)))
        return true;
    m_receiveData.clear();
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
    m_bleManager->sendData(profileFrame(profile, PlatformClock::instance().now().date().year()));
}

void BLEModel::sendDataToScale(const QVariant& unused)
{
    Q_UNUSED(unused);
    const auto result = CoreDataManager::manager()->queryUserTestDataModel(weighedUserID());
    sendDataToScaleValue(result ? TextValue::floatValue(result->user_bodyfatrate()) : 0.0f);
}

void BLEModel::sendDataToScaleValue(float value)
{
    m_bleManager->sendData(resultFrame(float(double(value) + 0.01)));
}

void BLEModel::sendDataToScaleNull(const QVariant& unused)
{
    Q_UNUSED(unused);
    m_bleManager->sendData(resultFrame(0.0f));
}

QByteArray BLEModel::frame(quint8 command, const QByteArray& payload)
{
    QByteArray bytes;
    bytes.reserve(payload.size() + 5);
    bytes.append(char(kHeader1)).append(char(kHeader2)).append(char(payload.size() + 1)).append(char(command));
    bytes.append(payload);
    bytes.append(char(getYHResult(bytes)));
    return bytes;
}

QByteArray BLEModel::profileFrame(const std::optional<UserInfoDetailModel>& profile, int currentYear)
{
    const UserInfoDetailModel record = profile.value_or(UserInfoDetailModel());
    const int birthYear = TextValue::intValue(record.user_birthDay().section(QLatin1Char('-'), 0, 0));
    QByteArray payload = addDataNumber(8, getdata(record.user_id()));
    payload.append(getdata(record.user_stature()));
    payload.append(char(TextValue::intValue(record.user_gender()) == 2 ? 0x01 : 0x00));
    payload.append(getdata(QString::asprintf("%d", currentYear - birthYear)));
    return frame(kProfileCommand, payload);
}

QByteArray BLEModel::resultFrame(float value)
{
    return frame(kResultCommand, floatToData(value));
}

// --- Byte operations ---------------------------------------------------------

quint8 BLEModel::getYHResult(QByteArrayView data)
{
    quint8 check = 0;
    for (const char byte : data)
        check ^= quint8(byte);
    return check;
}

QByteArray BLEModel::getdata(const QString& text)
{
    return QByteArray(1, char(quint8(TextValue::intValue(text) & 0xFF)));
}

QByteArray BLEModel::addDataNumber(int number, const QByteArray& data)
{
    if (data.size() >= number)
        return data;
    return QByteArray(number - data.size(), '\0') + data;
}

QByteArray BLEModel::getData(const QByteArray& data, int index, int end)
{
    if (end < 1 || index < 0 || index >= data.size())
        return QByteArray();
    return data.mid(index, std::min<qsizetype>(end, data.size() - index));
}

QByteArray BLEModel::ddMsg(const QByteArray& data)
{
    QByteArray reversed = data;
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

QByteArray BLEModel::floatToData(float value)
{
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    QByteArray bytes(4, '\0');
    qToLittleEndian(bits, bytes.data());
    return bytes;
}

float BLEModel::getFloat(const QByteArray& data)
{
    return ScaleFrame::getFloatFromData(data);
}
