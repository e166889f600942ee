/*
 * Draws one centred row of page dots, each in a cell the size of the larger image, with the
 * current page's image on its dot. dotRect() gives each cell's place, and paintEvent centres each
 * image inside its cell. Every setter repaints.
 */
#include "platform/PageControl.h"

#include <QPainter>

PageControl::PageControl(QWidget* parent)
    : QWidget(parent)
{
    // Presses fall through to the widget below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PageControl::setNumberOfPages(int pages)
{
    m_pages = qMax(0, pages);
    // Re-clamps the current page to the new count.
    setCurrentPage(m_current);
    update();
}

void PageControl::setCurrentPage(int page)
{
    // Kept within 0 to pages - 1. With 5 pages, 7 becomes 4; with none, the current page is 0.
    m_current = qBound(0, page, qMax(0, m_pages - 1));
    update();
}

void PageControl::setCurrentPageImage(const QPixmap& image)
{
    m_currentImage = image;
    update();
}

void PageControl::setPageImage(const QPixmap& image)
{
    m_pageImage = image;
    update();
}

// Both images share one cell, the larger of the two.
QSize PageControl::dotSize() const
{
    return m_currentImage.size().expandedTo(m_pageImage.size());
}

QRect PageControl::dotRect(int page) const
{
    if (page < 0 || page >= m_pages)
        return QRect();
    const QSize dot = dotSize();
    // With 3 pages, 7-pixel dots and width 100: the row is 21 + 18 = 39 wide, starting at 30, so
    // page 1 sits at x = 46.
    const int rowWidth = m_pages * dot.width() + (m_pages - 1) * kDotSpacing;
    const int left = (width() - rowWidth) / 2;
    return QRect(QPoint(left + page * (dot.width() + kDotSpacing), (height() - dot.height()) / 2), dot);
}

void PageControl::paintEvent(QPaintEvent*)
{
    if (m_pages == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int page = 0; page < m_pages; ++page) {
        const QPixmap& image = page == m_current ? m_currentImage : m_pageImage;
        // A page whose image is unset is left blank, but its cell still keeps its place in the
        // row.
        if (image.isNull())
            continue;
        const QRect cell = dotRect(page);
        const QRect at(cell.topLeft() + QPoint((cell.width() - image.width()) / 2, (cell.height() - image.height()) / 2),
                       image.size());
        painter.drawPixmap(at, image);
    }
}
