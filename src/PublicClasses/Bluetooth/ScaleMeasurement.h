#pragma once

#include <QString>
#include <QStringList>

#include <array>

// One measurement of the scale: the scale sends it as two measurement frames
// (ScaleFrame), the scan reads it back, and BLEModel hands it to the screens
// that listen (ScaleMeasurementListeners). Its texts are what the uploads send.
struct ScaleMeasurement {
    // Kilograms: bytes 5-8 of the second frame.
    float weight = 0.0f;
    // Impedances 1-5 of the first frame ("ZL0x1"), then 1-5 of the second ("ZL0x7").
    std::array<float, 10> impedances{};

    // The scale's texts: every value formatted "%f" (62.5 gives 62.500000).
    static QString text(float value) { return QString::asprintf("%f", double(value)); }
    QString weightText() const { return text(weight); }
    // Five texts of one frame's impedances: 0 the first frame, 1 the second.
    QStringList impedanceTexts(int frame) const
    {
        QStringList texts;
        for (std::size_t k = 0; k < 5; ++k)
            texts.append(text(impedances.at(std::size_t(frame != 0 ? 5 : 0) + k)));
        return texts;
    }
};
