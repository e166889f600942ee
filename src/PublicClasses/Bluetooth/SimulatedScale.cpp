/*
 * Plays the scale's side of the link in process by driving a small phase machine from link events
 * and timers. Subscribing to the notify characteristic schedules a step-on. Stepping on sends the
 * profile request in timed chunks and waits for a profile frame. Bytes written by the central are
 * gathered in an inbox and cut into checked frames. A profile frame starts the measuring timer,
 * which sends both measurement frames. A result frame records the shown value and returns the
 * scale to Idle. Closing the link cancels this object's pending calls and resets the phase, the
 * send queue and the inbox.
 */
#include "PublicClasses/Bluetooth/SimulatedScale.h"

// The frame format is the codec's: one implementation builds and checks
// frames on both ends of the simulated link.
#include "PublicClasses/Bluetooth/ScaleFrame.h"

#include <algorithm>

SimulatedScale::SimulatedScale(QObject* parent)
    : SimulatedScale(Config(), parent)
{
}

SimulatedScale::SimulatedScale(const Config& config, QObject* parent)
    : SimulatedPeripheral(config.name, config.identifier, parent)
    , m_config(config)
{
    // Keeps the chunk size between 1 and 20, so the loop in sendInChunks always advances and no
    // chunk exceeds 20 bytes. For example, 0 becomes 1 and 64 becomes 20.
    m_config.chunkSize = std::clamp(m_config.chunkSize, 1, 20);
    setRssi(config.rssi);
    setServices({Service{QBluetoothUuid(config.service),
                         {Characteristic{QBluetoothUuid(config.notifyCharacteristic), true, {}},
                          Characteristic{QBluetoothUuid(config.writeCharacteristic), true, {}}}}});
}

QByteArray SimulatedScale::profileRequest()
{
    return ScaleFrame::profileRequestFrame();
}

ScaleMeasurement SimulatedScale::measurement() const
{
    return ScaleMeasurement{m_config.weight, m_config.impedances};
}

QByteArray SimulatedScale::measurementFrame(int which) const
{
    // A `which` of 0 takes firstMarker; any other value takes secondMarker.
    return ScaleFrame::measurementFrame(measurement(), which, which != 0 ? m_config.secondMarker : m_config.firstMarker);
}

void SimulatedScale::stepOn()
{
    // The phase is set first, because takeFrame acts on a profile frame only in AwaitingProfile.
    m_phase = Phase::AwaitingProfile;
    sendInChunks(profileRequest());
}

void SimulatedScale::sendInChunks(const QByteArray& bytes)
{
    PlatformClock& clock = PlatformClock::instance();
    // Chunks queue behind what is still being sent.
    qint64 at = std::max(clock.elapsedMs(), m_sendQueueEnd);
    // Example: 25 bytes with a chunk size of 20 give a 20-byte chunk at `at` and a 5-byte chunk 10
    // ms later. Empty input schedules nothing.
    for (qsizetype offset = 0; offset < bytes.size(); offset += m_config.chunkSize) {
        const QByteArray chunk = bytes.mid(offset, m_config.chunkSize);
        const QBluetoothUuid characteristic(m_config.notifyCharacteristic);
        // callAfter takes a delay from now, so the absolute time is turned back into one. Each
        // lambda holds its own chunk.
        clock.callAfter(at - clock.elapsedMs(), this, [this, characteristic, chunk] { notify(characteristic, chunk); });
        at += m_config.chunkIntervalMs;
    }
    // The next call starts after this one's last chunk. This is why the second measurement frame
    // follows the first.
    m_sendQueueEnd = at;
}

void SimulatedScale::linkOpened()
{
    // Drops partial bytes left over from an earlier link.
    m_inbox.clear();
}

void SimulatedScale::linkClosed()
{
    // Whatever was under way stops with the link.
    PlatformClock::instance().cancelCalls(this);
    // Zero lets the next link's first send start from now.
    m_sendQueueEnd = 0;
    m_phase = Phase::Idle;
    m_inbox.clear();
}

void SimulatedScale::subscribed(const QBluetoothUuid& characteristic)
{
    // Only a subscription to the notify characteristic, with a non-negative delay, while Idle,
    // schedules the automatic step-on.
    if (characteristic != QBluetoothUuid(m_config.notifyCharacteristic) || m_config.stepOnAfterMs < 0
        || m_phase != Phase::Idle)
        return;
    PlatformClock::instance().callAfter(m_config.stepOnAfterMs, this, [this] {
        // Checked again when the timer fires, since the link may have closed or stepOn may have
        // been called meanwhile.
        if (isConnected() && m_phase == Phase::Idle)
            stepOn();
    });
}

void SimulatedScale::received(const Write& write)
{
    // Writes to any other characteristic are ignored.
    if (write.characteristic != QBluetoothUuid(m_config.writeCharacteristic))
        return;
    m_inbox.append(write.bytes);
    for (;;) {
        // Resynchronise on the header; a bad check byte costs one byte.
        static constexpr char kHeader[] = {char(ScaleFrame::kHeader1), char(ScaleFrame::kHeader2)};
        const qsizetype start = m_inbox.indexOf(QByteArrayView(kHeader, 2));
        if (start < 0) {
            // A trailing first header byte is kept because the next write may bring the second.
            // Everything else without a header is dropped.
            m_inbox = m_inbox.endsWith(kHeader[0]) ? QByteArray(1, kHeader[0]) : QByteArray();
            return;
        }
        // Drops any bytes before the header.
        m_inbox.remove(0, start);
        const ScaleFrame::Check check = ScaleFrame::check(m_inbox);
        // Waits for the next write to complete the frame, keeping the inbox as it is.
        if (check == ScaleFrame::Check::Incomplete)
            return;
        if (check == ScaleFrame::Check::BadCheck) {
            // Dropping one byte makes the next search skip this header and find the next one.
            m_inbox.remove(0, 1);
            continue;
        }
        const qsizetype length = ScaleFrame::frameSize(m_inbox);
        const QByteArray candidate = m_inbox.left(length);
        m_inbox.remove(0, length);
        takeFrame(candidate);
    }
}

void SimulatedScale::takeFrame(const QByteArray& frame)
{
    // Every checked frame is recorded, even one that changes nothing.
    m_frames.append(frame);
    const quint8 command = ScaleFrame::command(frame);
    // A profile frame of the wrong size or in the wrong phase is not acted on here; it falls
    // through to the result check.
    if (command == ScaleFrame::kProfileCommand && frame.size() == ScaleFrame::kProfileFrameSize
        && m_phase == Phase::AwaitingProfile) {
        m_phase = Phase::Measuring;
        PlatformClock::instance().callAfter(m_config.measuringMs, this, [this] { sendMeasurement(); });
    } else if (const std::optional<float> value = ScaleFrame::resultValue(frame)) {
        // The value is stored in any phase, but only AwaitingResult returns to Idle.
        m_shownResult = value;
        if (m_phase == Phase::AwaitingResult)
            m_phase = Phase::Idle;
    }
}

void SimulatedScale::sendMeasurement()
{
    m_phase = Phase::AwaitingResult;
    // Both frames are queued at once; m_sendQueueEnd places the second one's chunks after the
    // first's.
    sendInChunks(measurementFrame(0));
    sendInChunks(measurementFrame(1));
}
