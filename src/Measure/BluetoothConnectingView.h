#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class Animation;
class ImageView;
class QLabel;

// The scale hint in the home view's hint area: a turning icon while the app
// links to a scale (type 0), or a wobbling phone asking the user to shake it
// and then step on the scale (type 2).
class BluetoothConnectingView : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kTag = 993;
    static constexpr qint64 kBackdropTag = 8;

    explicit BluetoothConnectingView(QWidget* parent = nullptr);
    // The hint over a home view's hint area, filling it, asking for a shake.
    static BluetoothConnectingView* addTo(QWidget* hintArea);

    uint viewType() const { return m_viewType; }
    // Takes effect on the next refreshTheView().
    void setViewType(uint type) { m_viewType = type; }
    void refreshTheView();
    QString hintText() const;

    ImageView* circleImageV = nullptr;
    QLabel* titleLabel = nullptr;

private:
    // Shows an icon and a text, and turns the icon by rotationAt(ms into the
    // round), round after round, in place of any earlier animation.
    void showLook(const QString& icon, const QString& text, qint64 roundMs,
                  std::function<qreal(qint64 ms)> rotationAt);

    uint m_viewType = 0;
    QPointer<Animation> m_animation;
};
