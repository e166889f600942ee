#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

#include <gtest/gtest.h>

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

} // namespace PictureChecks
