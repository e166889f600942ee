#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

// Checks on a saved screenshot of a window, in the window's points.
namespace PictureChecks {

inline QRect inWindow(const QWidget* widget, const QWidget* window)
{
    return QRect(widget->mapTo(window, QPoint()), widget->size());
}

inline qreal scaleOf(const QImage& picture, const QWidget* window)
{
    return picture.width() / qreal(window->width());
}

// A dark box (seen just inside its rounded corner) with white text in it.
inline void expectWhiteTextOnADarkBox(const QImage& picture, const QWidget* window, const QWidget* box,
                                      const QWidget* text)
{
    const qreal scale = scaleOf(picture, window);
    const QRect frame = inWindow(box, window);
    const QColor corner = picture.pixelColor((frame.topLeft() + QPoint(12, 12)) * scale);
    EXPECT_LT(corner.lightness(), 80) << corner.name().toStdString();
    const QRect area = inWindow(text, window);
    int light = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            light += picture.pixelColor(QPoint(x, y) * scale).lightness() > 220 ? 1 : 0;
    }
    EXPECT_GT(light, 20) << "no white text";
}

// The runs of rows of `area` (in the window's points) that hold ink, each
// the bounds of its ink: the lines of a text, the labels down a column.
inline QList<QRect> inkBands(const QImage& picture, const QWidget* window, const QRect& area,
                             const std::function<bool(const QColor&)>& isInk)
{
    const qreal scale = scaleOf(picture, window);
    QList<QRect> bands;
    QRect band;
    for (int y = area.top(); y <= area.bottom() + 1; ++y) {
        QRect row;
        for (int x = area.left(); y <= area.bottom() && x <= area.right(); ++x) {
            if (isInk(picture.pixelColor(QPoint(x, y) * scale)))
                row |= QRect(x, y, 1, 1);
        }
        if (!row.isNull()) {
            band |= row;
        } else if (!band.isNull()) {
            bands.append(band);
            band = QRect();
        }
    }
    return bands;
}

} // namespace PictureChecks
