/*
 * Checks PageControl, a row of page dots. The current page is kept within the page count, and a
 * negative count becomes 0. The widget lets mouse events through. Painting draws one image for the
 * current page and another for the rest, in a row centred in the widget.
 */
#include "platform/PageControl.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// A solid 7×7 square, so the colour at a dot's centre tells which of the two images was drawn
// there.
QPixmap dot(const QColor& colour)
{
    QPixmap pixmap(7, 7);
    pixmap.fill(colour);
    return pixmap;
}

} // namespace

TEST(PageControl, keepsTheCurrentPageAmongItsPages)
{
    PageControl dots;
    EXPECT_EQ(dots.numberOfPages(), 0);
    dots.setNumberOfPages(3);
    // Out-of-range values are clamped rather than rejected: 5 with three pages gives 2, and
    // shrinking to one page pulls it to 0.
    dots.setCurrentPage(5);
    EXPECT_EQ(dots.currentPage(), 2);
    dots.setNumberOfPages(1);
    EXPECT_EQ(dots.currentPage(), 0);
    dots.setCurrentPage(-1);
    EXPECT_EQ(dots.currentPage(), 0);
    dots.setNumberOfPages(-2);
    EXPECT_EQ(dots.numberOfPages(), 0);
    EXPECT_TRUE(dots.testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(PageControl, drawsTheCurrentPagesImageAndTheOthersInACentredRow)
{
    PageControl dots;
    dots.resize(100, 14);
    dots.setCurrentPageImage(dot(Qt::red));
    dots.setPageImage(dot(Qt::blue));
    dots.setNumberOfPages(3);
    dots.setCurrentPage(1);

    // Three dots of 7 with 9 between them: 39 points wide.
    EXPECT_EQ(dots.dotRect(0), QRect(30, 3, 7, 7));
    // Derivation: (100 − 39) / 2 = 30 for the first dot's x, 30 + 2 × (7 + 9) = 62 for the third,
    // and (14 − 7) / 2 = 3 for y.
    EXPECT_EQ(dots.dotRect(2), QRect(62, 3, 7, 7));
    // A page past the last one gets an empty rect.
    EXPECT_EQ(dots.dotRect(3), QRect());

    const QImage picture = dots.grab().toImage();
    const auto colourAt = [&](int page) {
        // dotRect is in logical points while the grabbed image is in device pixels, so the centre
        // is scaled by the pixel ratio.
        return picture.pixelColor(dots.dotRect(page).center() * picture.devicePixelRatio());
    };
    EXPECT_EQ(colourAt(0), QColor(Qt::blue));
    EXPECT_EQ(colourAt(1), QColor(Qt::red));
    EXPECT_EQ(colourAt(2), QColor(Qt::blue));
}
