// Feeds random chunk sequences to the scale frame codec, as the transport
// would, and checks after every chunk that the receive state stays sound:
// the byte buffer holds at most one frame (LEN + 3 bytes, so 258), the
// extracts are empty or whole, every measurement handed on has a weight, and
// the measurements are exactly those of the plain reading that keeps and
// rescans every byte (the codec keeps less; it must find the same).
//
// Input: a sequence of [length byte][that many bytes]; length 0xFF stands
// for a chunk without a value.

#include "PublicClasses/Bluetooth/BLEModel.h"
#include "PublicClasses/Bluetooth/ScaleFrame.h"
#include "PublicClasses/Bluetooth/ScaleMeasurement.h"
#include "PublicClasses/Bluetooth/ScaleWeighingScreen.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "platform/AppPaths.h"
#include "platform/BleCentral.h"
#include "platform/SimulatedBle.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

BLEModel* model = nullptr;
QStringList posted;

// The measurement scan read plainly: the hex text of every byte since the
// last measurement, rescanned whole on every chunk.
struct PlainScan {
    std::string text;
    std::string first;
    std::string second;
    QStringList records;

    static QString value(const std::string& digits)
    {
        const QByteArray bytes = ScaleFrame::getDataFromString(QString::fromStdString(digits));
        return QString::asprintf("%f", double(ScaleFrame::getFloatFromData(ScaleFrame::ddMsg(bytes))));
    }

    void feed(const QByteArray& chunk)
    {
        text += chunk.toHex().toStdString();
        const std::string scanned = text;
        if (scanned.size() < 30)
            return;
        bool taken = false;
        for (size_t i = 0; i + 21 <= scanned.size(); ++i) {
            const char* c = scanned.data() + i;
            if (scanned.compare(i, 4, "6495") != 0 || c[7] != '8' || c[19] != '2' || (c[9] != '4' && c[9] != '7'))
                continue;
            if (i + 61 < scanned.size()) {
                const std::string extract = scanned.substr(i + 10, 8) + scanned.substr(i + 20, 42);
                if (taken) {
                    if (first.size() == 50)
                        second = extract;
                } else {
                    taken = true;
                    if (first.size() != 50)
                        first = extract;
                }
            }
            if (first.size() == 50 && second.size() == 50) {
                QStringList zl1;
                QStringList zl7;
                for (size_t k = 0; k < 5; ++k) {
                    zl1.append(value(first.substr(8 + 8 * k, 8)));
                    zl7.append(value(second.substr(8 + 8 * k, 8)));
                }
                records.append(value(second.substr(0, 8)) + QLatin1Char('|') + zl1.join(QLatin1Char(',')) + QLatin1Char('|')
                               + zl7.join(QLatin1Char(',')));
                text.clear();
                first.clear();
                second.clear();
            }
        }
    }
};

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "codec invariant broken: %s\n", what);
    std::abort();
}

// Takes the measurements the codec hands to the listening screens.
class MeasurementCheck : public QObject, public ScaleMeasurementReceiver {
public:
    void scaleMeasured(const ScaleMeasurement& measurement) override
    {
        const QString weight = measurement.weightText();
        if (weight.isEmpty())
            fail("empty weight");
        posted.append(weight + QLatin1Char('|') + measurement.impedanceTexts(0).join(QLatin1Char(',')) + QLatin1Char('|')
                      + measurement.impedanceTexts(1).join(QLatin1Char(',')));
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Made here and ended by the exit handler below, not by a static's
    // destructor: that would run after Qt SQL's registry is gone (it is made
    // later, so it goes first), and its clean-up would fault there.
    static QCoreApplication* app = new QCoreApplication(*argc, *argv);
    static QTemporaryDir root;
    AppPaths::setDataRoot(root.path());
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    CoreDataManager::manager()->hasStore();
    BleCentral::setConfiguredKind(BleCentral::Kind::Simulated);
    SimulatedRadio::instance().reset(); // empty air: nothing links
    model = new BLEModel(app);
    auto* check = new MeasurementCheck;
    check->setParent(model);
    ScaleMeasurementListeners::listen(model, check);
    // Registered after everything above was first made, so it runs while
    // all of that still exists: the store closes, then the application goes.
    std::atexit([] {
        delete model;
        model = nullptr;
        CoreDataManager::resetManager();
        delete app;
        app = nullptr;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Each input is a new link.
    model->didDisconnectPeripheral(nullptr);
    posted.clear();
    PlainScan plain;
    ScaleMeasurementScan scan;
    QStringList scanned;
    size_t fed = 0;
    size_t at = 0;
    while (at < size) {
        const uint8_t length = data[at++];
        QByteArray chunk;
        if (length != 0xFF) {
            const size_t take = std::min<size_t>(length, size - at);
            chunk = QByteArray(reinterpret_cast<const char*>(data + at), qsizetype(take));
            at += take;
            fed += take;
        }
        model->didRecieveData(chunk);
        if (const auto measurement = scan.feed(chunk))
            scanned.append(measurement->weightText() + QLatin1Char('|') + measurement->impedanceTexts(0).join(QLatin1Char(','))
                           + QLatin1Char('|') + measurement->impedanceTexts(1).join(QLatin1Char(',')));
        plain.feed(chunk);
        if (posted != plain.records)
            fail("measurements differ from the plain reading");
        if (scanned != plain.records)
            fail("the scan's measurements differ from the plain reading");
        if (model->firstStr() != QString::fromStdString(plain.first))
            fail("first frame differs from the plain reading");

        if (model->receiveData().size() > 258)
            fail("byte buffer holds more than one frame");
        if (size_t(model->receiveDataNew().size()) > fed)
            fail("text buffer holds more than was received");
        if (model->receiveDataNew().size() > 31)
            fail("text buffer keeps more than the last 31 bytes");
        const qsizetype first = model->firstStr().size();
        const qsizetype second = model->secondStr().size();
        if ((first != 0 && first != 50) || (second != 0 && second != 50))
            fail("partial extract");
        if (second == 50 && first != 50)
            fail("second extract without a first");
        if (first == 50 && second == 50)
            fail("a complete measurement was not posted");
    }
    return 0;
}
