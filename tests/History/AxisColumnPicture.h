#pragma once

#include "History/ChartCanvas.h"
#include "support/PictureChecks.h"

#include <QImage>
#include <QList>
#include <QPushButton>
#include <QRect>
#include <QWidget>

#include <cmath>

#include <gtest/gtest.h>

// A chart's axis column as the window shows it: the figures of its labels,
// read from the window's pixels with the previous arrow hidden, and what the
// arrow's chevron adds over them.
struct AxisColumnPicture {
    QList<QRect> labels; // each label's letters, top to bottom, in the chart's points
    QRect chevron;       // the pixels the previous arrow paints

    // The column `width` points wide from the chart's left edge.
    static AxisColumnPicture read(QWidget* window, ChartCanvas* chart, int width)
    {
        auto* arrow = chart->findChild<QPushButton*>(QStringLiteral("chartLeftBtn"));
        EXPECT_NE(arrow, nullptr);
        const QPoint origin = chart->mapTo(window, QPoint());
        if (arrow)
            arrow->hide();
        const QImage bare = window->grab().toImage();
        if (arrow)
            arrow->show();
        const QImage shown = window->grab().toImage();
        const qreal scale = bare.width() / qreal(window->width());

        AxisColumnPicture picture;
        // The plot's height, and half a label beyond it at both ends.
        const QRect column(origin + QPoint(0, 24), QSize(width, chart->height() - 38));
        for (const QRect& label : PictureChecks::inkBands(bare, window, column,
                                                          [](const QColor& seen) { return seen.lightness() < 235; }))
            picture.labels.append(label.translated(-origin));
        for (int y = column.top(); y <= column.bottom(); ++y) {
            for (int x = column.left(); x <= column.right(); ++x) {
                const QPoint at = QPoint(x, y) * scale;
                if (shown.pixel(at) != bare.pixel(at))
                    picture.chevron |= QRect(x - origin.x(), y - origin.y(), 1, 1);
            }
        }
        return picture;
    }

    // Two rows or two columns of background between the chevron and every
    // label's letters, so that it does not read as part of one.
    void expectClearOfChevron() const
    {
        for (const QRect& label : labels)
            EXPECT_FALSE(label.intersects(chevron.adjusted(-2, -2, 2, 2)))
                << "letters at (" << label.left() << ", " << label.top() << ") " << label.width() << " x "
                << label.height() << " touch the chevron at (" << chevron.left() << ", " << chevron.top() << ") "
                << chevron.width() << " x " << chevron.height();
    }

    // Every label's letters are centred on one of `centres`, apart from the
    // other labels', and no chevron pixel lies among them.
    void expectOnLines(const QList<qreal>& centres) const
    {
        for (const QRect& label : labels) {
            SCOPED_TRACE(QStringLiteral("letters at %1..%2").arg(label.top()).arg(label.bottom()).toStdString());
            EXPECT_LE(label.height(), 12) << "two labels run together";
            const qreal middle = (label.top() + label.bottom() + 1) / 2.0;
            bool onALine = false;
            for (qreal centre : centres)
                onALine = onALine || std::abs(middle - centre) <= 1.5;
            EXPECT_TRUE(onALine) << "centred at " << middle;
            EXPECT_FALSE(label.intersects(chevron)) << "the chevron crosses it";
        }
    }
};
