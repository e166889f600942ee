#pragma once

#include "AppTestCase.h"
#include "PublicClasses/Bluetooth/ScaleWeighingScreen.h"
#include "PublicClasses/Bluetooth/SimulatedScale.h"
#include "platform/ViewController.h"

#include <QByteArray>
#include <QList>
#include <QVariantMap>

#include <memory>
#include <string>


class BLElib;
class BlePeripheral;

// A screen that weighs, counting the weighings it was told of. As the main
// screen it answers the scale while canScale is 1.
class WeighingScreenDouble : public ViewController, public ScaleMainScreen {
public:
    qint32 canScale() const override { return answers; }
    void theScaleBeginLoading() override { ++weighingsBegun; }
    ImageView* playMudictImageView() const override { return nullptr; }

    qint32 answers = 1;
    int weighingsBegun = 0;
};

// Fixture for everything on the scale link: manual time (starting in
// mid-2016, the year of the protocol's worked examples), the simulated
// radio, empty air, and the app's central set to the simulated one.
class ScaleLinkTestCase : public AppTestCase {
protected:
    void SetUp() override;
    void TearDown() override;

    static void advance(qint64 ms);
    // Puts a scale in range (the radio owns it).
    static SimulatedScale* addScale(const SimulatedScaleConfig& config = SimulatedScaleConfig());
    // Waits for the transport's central to see `scale` and links it; true
    // once the link stands and every characteristic is subscribed.
    static bool link(BLElib& transport, SimulatedScale* scale);
    // The transport's central's object for a simulated peripheral, once seen.
    static BlePeripheral* seen(BLElib& transport, SimulatedPeripheral* peripheral);

    // Hex text of bytes, "64 95 0c ...", for readable failures.
    static std::string hex(const QByteArray& bytes);
    static QByteArray bytes(const char* hexText);

    // Stands in for the main screen (AppDelegate's), answering the scale.
    std::unique_ptr<WeighingScreenDouble> mainScreen;
};

// The measurements handed to the listening screens while it lives (it
// listens too), each written as "weight:62.500000 | ZL0x1:480.500000,... |
// ZL0x7:..." (the texts the uploads send).
class MeasurementListener : public QObject, public ScaleMeasurementReceiver {
public:
    MeasurementListener();
    ~MeasurementListener() override;
    void scaleMeasured(const ScaleMeasurement& measurement) override { records.append(describe(measurement)); }
    QStringList records;

    static QString describe(const ScaleMeasurement& measurement);
};
