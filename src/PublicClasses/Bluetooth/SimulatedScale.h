#pragma once

#include "PublicClasses/Bluetooth/ScaleMeasurement.h"
#include "platform/SimulatedBle.h"

#include <array>
#include <optional>

// How a simulated scale looks and weighs.
struct SimulatedScaleConfig {
    QString name = QStringLiteral("QEMV-SIM01");
    QString identifier = QStringLiteral("5A1E0000-0000-4000-8000-00000000A001");
    int rssi = -58;
    quint16 service = 0x18F0;             // or 0xFF12
    quint16 writeCharacteristic = 0x2AF1; // or 0xFF01
    quint16 notifyCharacteristic = 0x2AF0;
    float weight = 62.5f;
    // Impedances 1-5 of the first frame, then 1-5 of the second.
    std::array<float, 10> impedances{480.5f, 470.25f, 455.0f, 430.75f, 420.0f,
                                     410.5f, 400.0f, 395.25f, 380.0f, 375.5f};
    quint8 firstMarker = 0x04; // byte 4 of each measurement frame
    quint8 secondMarker = 0x04;
    int chunkSize = 20; // 1 to 20
    qint64 chunkIntervalMs = 10;
    // Steps on by itself this long after a central subscribed; negative:
    // only when stepOn() is called.
    qint64 stepOnAfterMs = 2000;
    // From the profile frame to the first measurement chunk.
    qint64 measuringMs = 1500;
};

// The body-composition scale's side of the link, in process. It advertises a
// "QEMV…" name, offers the scale service with a notify and a write
// characteristic, and weighs like the real one:
//   stepped on -> sends the profile request (CMD 0x02)
//   profile frame received (16 bytes, CMD 0x02) -> measures, then sends the
//   two measurement frames (CMD 0x08) in chunks of at most 20 bytes
//   result frame received (CMD 0x17) -> shows the value; done.
// Frames are ScaleFrame's: 0x64 0x95, LEN, CMD, payload, XOR of all bytes before it.
class SimulatedScale : public SimulatedPeripheral {
    Q_OBJECT
public:
    using Config = SimulatedScaleConfig;

    enum class Phase { Idle, AwaitingProfile, Measuring, AwaitingResult };

    explicit SimulatedScale(QObject* parent = nullptr);
    explicit SimulatedScale(const Config& config, QObject* parent = nullptr);

    const Config& config() const { return m_config; }
    Phase phase() const { return m_phase; }

    // Someone stepped on: ask for the profile.
    void stepOn();

    // Whole, well-checked frames written to the write characteristic, in order.
    const QList<QByteArray>& receivedFrames() const { return m_frames; }
    // The last value a result frame showed.
    std::optional<float> shownResult() const { return m_shownResult; }

    // What it weighs: the weight and the ten impedances of its configuration.
    ScaleMeasurement measurement() const;
    // The frames this scale sends (ScaleFrame's).
    static QByteArray profileRequest();
    QByteArray measurementFrame(int which) const; // 0 first, 1 second
    // Sends bytes on the notify characteristic in chunks, chunkIntervalMs apart.
    void sendInChunks(const QByteArray& bytes);

protected:
    void linkOpened() override;
    void linkClosed() override;
    void received(const Write& write) override;
    void subscribed(const QBluetoothUuid& characteristic) override;

private:
    void takeFrame(const QByteArray& frame);
    void sendMeasurement();

    Config m_config;
    Phase m_phase = Phase::Idle;
    QByteArray m_inbox;
    QList<QByteArray> m_frames;
    std::optional<float> m_shownResult;
    qint64 m_sendQueueEnd = 0;
};
