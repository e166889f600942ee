#include "PublicClasses/Bluetooth/SimulatedScale.h"

// The frame format is the codec's: one implementation builds and checks
// frames on both ends of the simulated link.
#include "PublicClasses/Bluetooth/BLEModel.h"

#include <algorithm>

namespace {
constexpr quint8 kProfile = 0x02;
constexpr quint8 kMeasurement = 0x08;
constexpr quint8 kResult = 0x17;
} // namespace

SimulatedScale::SimulatedScale(QObject* parent)
    : SimulatedScale(Config(), parent)
{
}

SimulatedScale::SimulatedScale(const Config& config, QObject* parent)
    : SimulatedPeripheral(config.name, config.identifier, parent)
    , m_config(config)
{
    m_config.chunkSize = std::clamp(m_config.chunkSize, 1, 20);
    setRssi(config.rssi);
    setServices({Service{QBluetoothUuid(config.service),
                         {Characteristic{QBluetoothUuid(config.notifyCharacteristic), true, {}},
                          Characteristic{QBluetoothUuid(config.writeCharacteristic), true, {}}}}});
}

QByteArray SimulatedScale::profileRequest()
{
    return BLEModel::frame(kProfile, QByteArray(1, '\0'));
}

QByteArray SimulatedScale::measurementFrame(int which) const
{
    const bool second = which != 0;
    QByteArray payload;
    payload.append(char(second ? m_config.secondMarker : m_config.firstMarker));
    // The first frame carries no weight.
    payload.append(BLEModel::floatToData(second ? m_config.weight : 0.0f));
    payload.append(char(0x02));
    for (int i = 0; i < 5; ++i)
        payload.append(BLEModel::floatToData(m_config.impedances.at(std::size_t(i + (second ? 5 : 0)))));
    return BLEModel::frame(kMeasurement, payload);
}

void SimulatedScale::stepOn()
{
    m_phase = Phase::AwaitingProfile;
    sendInChunks(profileRequest());
}

void SimulatedScale::sendInChunks(const QByteArray& bytes)
{
    PlatformClock& clock = PlatformClock::instance();
    // Chunks queue behind what is still being sent.
    qint64 at = std::max(clock.elapsedMs(), m_sendQueueEnd);
    for (qsizetype offset = 0; offset < bytes.size(); offset += m_config.chunkSize) {
        const QByteArray chunk = bytes.mid(offset, m_config.chunkSize);
        const QBluetoothUuid characteristic(m_config.notifyCharacteristic);
        clock.callAfter(at - clock.elapsedMs(), this, [this, characteristic, chunk] { notify(characteristic, chunk); });
        at += m_config.chunkIntervalMs;
    }
    m_sendQueueEnd = at;
}

void SimulatedScale::linkOpened()
{
    m_inbox.clear();
}

void SimulatedScale::linkClosed()
{
    // Whatever was under way stops with the link.
    PlatformClock::instance().cancelCalls(this);
    m_sendQueueEnd = 0;
    m_phase = Phase::Idle;
    m_inbox.clear();
}

void SimulatedScale::subscribed(const QBluetoothUuid& characteristic)
{
    if (characteristic != QBluetoothUuid(m_config.notifyCharacteristic) || m_config.stepOnAfterMs < 0
        || m_phase != Phase::Idle)
        return;
    PlatformClock::instance().callAfter(m_config.stepOnAfterMs, this, [this] {
        if (isConnected() && m_phase == Phase::Idle)
            stepOn();
    });
}

void SimulatedScale::received(const Write& write)
{
    if (write.characteristic != QBluetoothUuid(m_config.writeCharacteristic))
        return;
    m_inbox.append(write.bytes);
    for (;;) {
        // Resynchronise on the header; a bad check byte costs one byte.
        const qsizetype start = m_inbox.indexOf(QByteArrayView("\x64\x95", 2));
        if (start < 0) {
            m_inbox = m_inbox.endsWith('\x64') ? QByteArray(1, '\x64') : QByteArray();
            return;
        }
        m_inbox.remove(0, start);
        if (m_inbox.size() < 4)
            return;
        const qsizetype length = quint8(m_inbox.at(2)) + 4;
        if (m_inbox.size() < length)
            return;
        const QByteArray candidate = m_inbox.left(length);
        if (BLEModel::getYHResult(QByteArrayView(candidate).first(length - 1)) != quint8(candidate.back())) {
            m_inbox.remove(0, 1);
            continue;
        }
        m_inbox.remove(0, length);
        takeFrame(candidate);
    }
}

void SimulatedScale::takeFrame(const QByteArray& frame)
{
    m_frames.append(frame);
    const quint8 command = quint8(frame.at(3));
    if (command == kProfile && frame.size() == 16 && m_phase == Phase::AwaitingProfile) {
        m_phase = Phase::Measuring;
        PlatformClock::instance().callAfter(m_config.measuringMs, this, [this] { sendMeasurement(); });
    } else if (command == kResult && frame.size() == 9) {
        m_shownResult = BLEModel::getFloat(BLEModel::ddMsg(frame.mid(4, 4)));
        if (m_phase == Phase::AwaitingResult)
            m_phase = Phase::Idle;
    }
}

void SimulatedScale::sendMeasurement()
{
    m_phase = Phase::AwaitingResult;
    sendInChunks(measurementFrame(0));
    sendInChunks(measurementFrame(1));
}
