#pragma once

#include <QPixmap>
#include <QWidget>

// A row of page dots, centred: one image for the current page and one for
// the others. It draws itself and takes no touches (they reach the view
// below).
class PageControl : public QWidget {
    Q_OBJECT
public:
    // Room between two dots.
    static constexpr int kDotSpacing = 9;

    explicit PageControl(QWidget* parent = nullptr);

    int numberOfPages() const { return m_pages; }
    // Negative counts as 0; the current page stays within the pages.
    void setNumberOfPages(int pages);
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);

    QPixmap currentPageImage() const { return m_currentImage; }
    void setCurrentPageImage(const QPixmap& image);
    QPixmap pageImage() const { return m_pageImage; }
    void setPageImage(const QPixmap& image);

    // Where the dot of a page is drawn; empty for a page that is not there.
    QRect dotRect(int page) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize dotSize() const;

    int m_pages = 0;
    int m_current = 0;
    QPixmap m_currentImage;
    QPixmap m_pageImage;
};
