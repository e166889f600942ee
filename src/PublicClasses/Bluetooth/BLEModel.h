#pragma once

#include "PublicClasses/Bluetooth/BLElib.h"
#include "PublicClasses/Bluetooth/ScaleFrame.h"
#include "PublicClasses/Records/UserInfoDetailModel.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class BluetoothManager;
class ScaleWeighingScreen;

// The scale's frame protocol on top of the transport: the receive state of
// a link, the answers to the scale and the measurement notification. The
// frames themselves (layout, building, checking, the measurement scan and the
// byte helpers) are ScaleFrame's; BLEModel's own names for them
// forward to it.
//
// The session: discoveries go to the device search of the owning manager; a
// link made, refused (no scale service), failed or lost is posted as
// BLUETOOTHMANAGER_LJSBCG… or BLUETOOTHMANAGER_LJSBSB… with a tip; a profile
// request is answered only while the main screen says it may (canScale), for
// the weighed user, and the screen that weighs is told the weighing began.
//
// A measurement (ScaleMeasurement) goes, as it is, to the screens that
// listen for it (ScaleMeasurementListeners).
//
// Received chunks take two paths: the byte path assembles one frame at a
// time, checks it and answers a profile request; the measurement scan
// (ScaleMeasurementScan) searches the hexadecimal text of what was received
// since the last measurement. Both are reset when the link comes or goes, so
// nothing of an interrupted weighing mixes into the next one.
class BLEModel : public QObject, public BLElibDelegate {
    Q_OBJECT
public:
    explicit BLEModel(QObject* parent = nullptr);
    ~BLEModel() override;

    BLElib* bleManager() const { return m_bleManager; }
    // The owner, whose device search the discoveries feed; not owned.
    BluetoothManager* bluetoothManager() const;
    void setBluetoothManager(BluetoothManager* manager);

    // Guest mode: the profile and stored result of user "0" go to the scale,
    // and the guest screen (vistorObject, a ScaleWeighingScreen) is told
    // when a weighing begins. Guest mode ends by itself when that screen goes.
    bool isVistorTest() const { return m_isVistorTest; }
    void setIsVistorTest(bool on) { m_isVistorTest = on; }
    QObject* vistorObject() const { return m_vistorObject.data(); }
    void setVistorObject(QObject* screen);

    // Receive state: the frame being assembled, the bytes since the last
    // measurement (only the last 31: every position of the text before them
    // has been scanned whole), and the 50-digit extracts of its two frames
    // (the second is empty between chunks: it completes the measurement).
    const QByteArray& receiveData() const { return m_receiveData; }
    const QByteArray& receiveDataNew() const { return m_scan.bytes(); }
    const QString& firstStr() const { return m_scan.firstExtract(); }
    const QString& secondStr() const { return m_scan.secondExtract(); }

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

    // Answers a profile request with the weighed user's stored profile, when
    // the main screen answers the scale now; then reports the weighing's start.
    void sendUserMsg();
    // Result frames: the weighed user's stored body-fat rate + 0.01, a value
    // + 0.01, or exactly 0.0. The arguments of the first and last are not used.
    void sendDataToScale(const QVariant& unused = QVariant());
    void sendDataToScaleValue(float value);
    void sendDataToScaleNull(const QVariant& unused = QVariant());

    // Whose profile and stored result go to the scale: "0" in guest mode,
    // else the viewed user (ScaleLinkSeams). Tests may replace the rule.
    using WeighedUserProvider = std::function<QString()>;
    void setWeighedUserProvider(WeighedUserProvider provider);
    QString weighedUserID() const;

    // Frames the app sends (ScaleFrame's).
    static QByteArray frame(quint8 command, const QByteArray& payload) { return ScaleFrame::frame(command, payload); }
    // Missing profile: id, height and sex bytes 0, age from the year alone.
    static QByteArray profileFrame(const std::optional<UserInfoDetailModel>& profile, int currentYear)
    {
        return ScaleFrame::profileFrame(profile, currentYear);
    }
    static QByteArray resultFrame(float value) { return ScaleFrame::resultFrame(value); }

    // Pure byte operations (ScaleFrame's).
    static quint8 getYHResult(QByteArrayView data) { return ScaleFrame::getYHResult(data); }
    // The low 8 bits of the text's lenient integer value, as one byte.
    static QByteArray getdata(const QString& text) { return ScaleFrame::getdata(text); }
    // Left-padded with zero bytes to `number` bytes.
    static QByteArray addDataNumber(int number, const QByteArray& data) { return ScaleFrame::addDataNumber(number, data); }
    // `end` bytes from `index` (a count, despite the name); only what lies
    // inside the data, empty when end < 1.
    static QByteArray getData(const QByteArray& data, int index, int end) { return ScaleFrame::getData(data, index, end); }
    static QByteArray ddMsg(const QByteArray& data) { return ScaleFrame::ddMsg(data); }
    static QByteArray floatToData(float value) { return ScaleFrame::floatToData(value); }
    static float getFloat(const QByteArray& data) { return ScaleFrame::getFloatFromData(data); }

private:
    // False when a listener of the measurement destroyed this model.
    bool postMeasurement(const ScaleMeasurement& measurement);
    // False when a listener destroyed this model.
    bool postLinkEvent(const char* name, const QVariantMap& userInfo = QVariantMap());
    void resetReceiveState();

    BLElib* m_bleManager = nullptr;
    QByteArray m_receiveData;
    ScaleMeasurementScan m_scan;
    WeighedUserProvider m_weighedUser;
    QPointer<BluetoothManager> m_bluetoothManager;
    bool m_isVistorTest = false;
    QPointer<QObject> m_vistorObject;
    QMetaObject::Connection m_vistorGone;
};
