#pragma once

#include <QColor>
#include <QEasingCurve>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QWidget>

// One run of a text in its own font and colour ("62.3" big, "kg" small).
struct ChartTextRun {
    QString text;
    QFont font;
    QColor color;
};

// One thing the canvas paints. The frame is in the coordinates of the view
// the drawing puts it in (the bar, the plot area...), whose top-left lies at
// `origin` on the canvas, so tests read the numbers the drawing gives.
struct ChartItem {
    enum class Kind { Rect, Polygon, Disc, Polyline, Text, Image };
    enum Corner { TopLeft = 1, TopRight = 2, BottomLeft = 4, BottomRight = 8, AllCorners = 15 };

    Kind kind = Kind::Rect;
    QString role; // what it is: "segment", "tick", "halo", "valueTip"...
    qint64 tag = 0;
    QPointF origin;
    QRectF frame;
    QColor color;
    qreal opacity = 1;
    qreal cornerRadius = 0;
    int corners = 0;
    // Polygon and polyline points, relative to the frame's top-left.
    QPolygonF points;
    qreal lineWidth = 1;
    qreal strokeEnd = 1; // the part of the line's length drawn
    QString text;
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QList<ChartTextRun> runs; // when set, they make the text
    QImage image;
    qreal translationX = 0;
    bool hidden = false;

    QRectF canvasFrame() const { return frame.translated(origin + QPointF(translationX, 0)); }
};

// Paints ordered items with QPainter: what is added later lies above. The
// stage bar and the history chart are drawn on it; what takes taps stays a
// widget of its own.
class ChartCanvas : public QWidget {
    Q_OBJECT
public:
    explicit ChartCanvas(QWidget* parent = nullptr);

    // Index of the new item.
    int add(const ChartItem& item);
    // For a change of an item: the pictures of its fades are made again.
    ChartItem& item(int index)
    {
        m_fadeLayers.clear();
        return m_items[index];
    }
    const QList<ChartItem>& items() const { return m_items; }
    QList<ChartItem> itemsWithRole(const QString& role) const;
    const ChartItem* itemWithTag(qint64 tag) const;
    // Ends running fades and slides, then forgets every item.
    void clear();

    void setBackground(const QColor& color) { m_background = color; update(); }

    // Animations through the platform clock; each repaints as it steps.
    void fade(const QList<int>& indexes, qreal from, qreal to, qint64 ms);
    void slide(const QList<int>& indexes, qreal fromX, qreal toX, qint64 ms, QEasingCurve curve);
    void drawStroke(int index, qint64 ms, QEasingCurve curve);

    static void paintItem(QPainter& painter, const ChartItem& item);
    // Where the letters of a plain text item lie on the canvas (its ink, not
    // its line box): empty for any other item.
    static QRectF lettersOf(const ChartItem& item);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The items of one fade, painted once into a picture that each frame
    // draws at the fade's opacity: hundreds of markers cost one image a frame.
    struct FadeLayer {
        QList<int> indexes; // ascending
        QImage picture;     // null: not made yet
        QList<qreal> translations;
        bool usable = false; // no other item between them overlaps a later one
    };
    static void paintItem(QPainter& painter, const ChartItem& item, qreal opacity);
    static QRectF paintedArea(const ChartItem& item);
    void makeLayer(FadeLayer& layer, qreal pixelRatio) const;
    bool layerFits(const FadeLayer& layer, qreal pixelRatio) const;

    QList<ChartItem> m_items;
    QColor m_background;
    QList<FadeLayer> m_fadeLayers;
};
