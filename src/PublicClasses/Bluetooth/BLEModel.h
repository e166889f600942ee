#pragma once

#include "PublicClasses/Bluetooth/BLElib.h"
#include "PublicClasses/Records/UserInfoDetailModel.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// The scale's frame protocol on top of the transport.
//
// Frame, both ways:
//   0      0x64        header
//   1      0x95        header
//   2      LEN         bytes of command plus payload
//   3      CMD         0x02 profile request (scale) / profile (app, 16 bytes)
//                      0x07 scale status, not used
//                      0x08 half a measurement (31 bytes)
//                      0x17 result shown by the scale (app, 9 bytes)
//   4..    payload     LEN - 1 bytes
//   LEN+3  check       XOR of every byte before it
//
// Measurement frame (CMD 0x08, LEN 0x1B): byte 4 a marker ending in hex 4
// or 7, bytes 5-8 the weight (little-endian float, second frame only),
// byte 9 a marker ending in hex 2, bytes 10-29 five impedances. Two such
// frames make a measurement; it is posted as
// BLUETOOTHMANAGER_JSSBSJBLUETOOTHMANAGER_JSSBSJ with user info
// {"data": [{"weight": text}, {"ZL0x1": five texts}, {"ZL0x7": five texts}]}.
//
// Received chunks take two paths: the byte path assembles one frame at a
// time, checks it and answers a profile request; the measurement scan
// searches the hexadecimal text of everything received since the last
// measurement. Both are reset when the link comes or goes, so nothing of an
// interrupted weighing mixes into the next one.
class BLEModel : public QObject, public BLElibDelegate {
    Q_OBJECT
public:
    explicit BLEModel(QObject* parent = nullptr);
    ~BLEModel() override;

    BLElib* bleManager() const { return m_bleManager; }

    // Receive state: the frame being assembled, the bytes since the last
    // measurement (only the last 31 while no first frame is held: earlier
    // ones can no longer start a frame), and the 50-digit extracts of its
    // two frames.
    const QByteArray& receiveData() const { return m_receiveData; }
    const QByteArray& receiveDataNew() const { return m_receiveDataNew; }
    const QString& firstStr() const { return m_firstStr; }
    const QString& secondStr() const { return m_secondStr; }

    // Transport events.
    void didFoundPeripheral(BlePeripheral* peripheral, const QVariantMap& advertisementData, int RSSI) override;
    void didConnectPeripheral(BlePeripheral* peripheral) override;
    void didFailToConnectPeripheral(BlePeripheral* peripheral, const QString& error) override;
    void didDisconnectPeripheral(BlePeripheral* peripheral) override;
    // One chunk from the scale: scan, then the byte path. A null chunk only scans.
    void didRecieveData(const QByteArray& data) override;
    void didSendData(const QByteArray& data) override;

    // The byte-path step over receiveData.
    void jyData();
    // receiveData holds a whole frame with a good check byte. A wrong check
    // byte empties it.
    bool getDataSucess();

    // Answers a profile request with the weighed user's stored profile.
    void sendUserMsg();
    // Result frames: the weighed user's stored body-fat rate + 0.01, a value
    // + 0.01, or exactly 0.0. The arguments of the first and last are not used.
    void sendDataToScale(const QVariant& unused = QVariant());
    void sendDataToScaleValue(float value);
    void sendDataToScaleNull(const QVariant& unused = QVariant());

    // Whose profile and stored result go to the scale; the viewed user
    // (AppDelegate currentID) until the session sets its rule.
    using WeighedUserProvider = std::function<QString()>;
    void setWeighedUserProvider(WeighedUserProvider provider);
    QString weighedUserID() const;

    // Frames the app sends.
    static QByteArray frame(quint8 command, const QByteArray& payload);
    // Missing profile: id, height and sex bytes 0, age from the year alone.
    static QByteArray profileFrame(const std::optional<UserInfoDetailModel>& profile, int currentYear);
    static QByteArray resultFrame(float value);

    // Pure byte operations.
    static quint8 getYHResult(QByteArrayView data);
    // The low 8 bits of the text's lenient integer value, as one byte.
    static QByteArray getdata(const QString& text);
    // Left-padded with zero bytes to `number` bytes.
    static QByteArray addDataNumber(int number, const QByteArray& data);
    // `end` bytes from `index` (a count, despite the name); only what lies
    // inside the data, empty when end < 1.
    static QByteArray getData(const QByteArray& data, int index, int end);
    static QByteArray ddMsg(const QByteArray& data);
    static QByteArray floatToData(float value);
    static float getFloat(const QByteArray& data);

private:
    // False when a listener of the measurement destroyed this model.
    bool scanMeasurement();
    bool postMeasurement();
    void resetReceiveState();

    BLElib* m_bleManager = nullptr;
    QByteArray m_receiveData;
    QByteArray m_receiveDataNew;
    QString m_firstStr;
    QString m_secondStr;
    WeighedUserProvider m_weighedUser;
};
