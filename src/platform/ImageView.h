#pragma once

#include <QList>
#include <QMargins>
#include <QPixmap>
#include <QWidget>

class PlatformTimer;

// Shows an image scaled to fit (aspect kept), optionally turned about its
// centre; or, with cap insets, stretched over the whole view like a nine-patch:
// the corners as they are, the edges stretched along, the middle both ways.
// The picture is clipped to the view's corner radius (ViewStyle).
class ImageView : public QWidget {
    Q_OBJECT
public:
    explicit ImageView(QWidget* parent = nullptr);

    QPixmap image() const { return m_image; }
    void setImage(const QPixmap& image);

    // Shown instead of the image while highlighted (when there is one).
    QPixmap highlightedImage() const { return m_highlightedImage; }
    void setHighlightedImage(const QPixmap& image);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);

    qreal rotation() const { return m_rotation; }
    void setRotation(qreal radians);

    // Frame animation: the frames shown in turn, one cycle per duration,
    // repeated the given number of times (0: until stopped), on the platform
    // clock. While it runs the frames take the place of the image.
    void setAnimationImages(const QList<QPixmap>& frames) { m_frames = frames; }
    const QList<QPixmap>& animationImages() const { return m_frames; }
    void setAnimationDuration(qint64 ms) { m_cycleMs = ms; }
    qint64 animationDuration() const { return m_cycleMs; }
    void setAnimationRepeatCount(int count) { m_repeatCount = count; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const;
    // The frame shown now; -1 when not animating.
    int currentFrame() const { return isAnimating() ? m_frame : -1; }

    // The image's borders (in its points) kept unstretched; none (the
    // default) shows the image scaled to fit.
    QMargins capInsets() const { return m_capInsets; }
    void setCapInsets(const QMargins& capInsets);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void nextFrame();

    QPixmap m_image;
    QList<QPixmap> m_frames;
    qint64 m_cycleMs = 0;
    int m_repeatCount = 0;
    int m_frame = 0;
    int m_framesLeft = 0; // < 0: for ever
    PlatformTimer* m_frameTimer = nullptr;
    QPixmap m_highlightedImage;
    bool m_highlighted = false;
    qreal m_rotation = 0;
    QMargins m_capInsets;
};

// Images that come with the app, by the names the screens use; the extension
// may be given or left out (SVG or PNG).
namespace ImageResources {
QPixmap named(const QString& name);
// Read no larger than fits in `pixels` (aspect kept): a picture shown smaller
// than it is drawn costs only what is shown.
QPixmap named(const QString& name, const QSize& pixels);
bool exists(const QString& name);
} // namespace ImageResources
