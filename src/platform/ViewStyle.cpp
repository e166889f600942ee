/*
 * Styles and lays out plain widgets through dynamic properties and small helper objects parented
 * to them. Background, corner radius and border are stored as properties and merged by restyle
 * into one style sheet scoped to the view. Pinning, width following and bounds masks install event
 * filters that redo geometry or mask on each resize. Alpha is a QGraphicsOpacityEffect that
 * animateAlpha fades through Animation, marking fades to zero with ViewLeaving. fadePicture lays a
 * pinned picture over a view and deletes it when its fade ends.
 */
#include "platform/ViewStyle.h"

#include "platform/Animation.h"
#include "platform/ImageView.h"
#include "platform/ViewLeaving.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QPixmap>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <cstdlib>

namespace {

constexpr const char* kPinned = "_pinned";
constexpr const char* kDesignFrame = "_designFrame";
constexpr const char* kAlphaAnimation = "_alphaAnimation";

// The children of a view drawn for one width, with the frames they were
// drawn at, laid out again for the view's width.
void followWidthOf(QWidget* view, int designWidth)
{
    // A view with a layout leaves its children to that layout.
    if (view->layout())
        return;
    // extra is negative when the view is narrower than its design width.
    const int extra = view->width() - designWidth;
    const int middle = designWidth / 2;
    for (QObject* object : view->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child->isWindow() || child->property(kPinned).toBool())
            continue;
        QVariant design = child->property(kDesignFrame);
        // The design frame is recorded on a child's first visit only, so each resize starts from
        // the frame as drawn and repeated resizes never drift.
        if (!design.isValid()) {
            design = child->geometry();
            child->setProperty(kDesignFrame, design);
        }
        const QRect frame = design.toRect();
        const int centre = frame.x() + frame.width() / 2;
        // For designWidth 320 and width 375, extra is 55 and middle 160. A child at x 10, width
        // 300, spans the middle and is at least half as wide, so it stretches to 355 and its own
        // children follow a 300 design. A child centred within 2 px of 160 moves 27 right. A child
        // right of the middle whose right edge is under 45 px from the design's right edge, e.g. x
        // 280, width 30, moves 55, keeping its margin. Anything else stays put.
        if (frame.width() >= designWidth / 2 && frame.left() < middle && frame.right() >= middle) {
            child->setGeometry(frame.adjusted(0, 0, extra, 0));
            followWidthOf(child, frame.width());
        } else if (std::abs(centre - middle) <= 2) {
            child->setGeometry(frame.translated(extra / 2, 0));
        } else if (centre > middle && designWidth - 1 - frame.right() < 45) {
            child->setGeometry(frame.translated(extra, 0));
        } else {
            child->setGeometry(frame);
        }
    }
}

class WidthFollower : public QObject {
public:
    WidthFollower(QWidget* content, int designWidth)
        : QObject(content)
        , m_content(content)
        , m_designWidth(designWidth)
    {
    }

    void apply()
    {
        if (m_content && m_content->width() > 0)
            followWidthOf(m_content, m_designWidth);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && watched == m_content)
            apply();
        return false;
    }

private:
    QPointer<QWidget> m_content;
    int m_designWidth;
};

class PinFilter : public QObject {
public:
    // Parented to the child, so it goes with it, but installed on the parent, whose resizes it
    // watches. The geometry function receives the parent's rect.
    PinFilter(QWidget* child, std::function<QRect(const QRect&)> geometry)
        : QObject(child)
        , m_child(child)
        , m_geometry(std::move(geometry))
    {
    }

    void apply()
    {
        if (m_child && m_child->parentWidget())
            m_child->setGeometry(m_geometry(m_child->parentWidget()->rect()));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && m_child && watched == m_child->parentWidget())
            apply();
        return false;
    }

private:
    QPointer<QWidget> m_child;
    std::function<QRect(const QRect&)> m_geometry;
};

// Keeps a view's mask on its rounded bounds.
class BoundsMask : public QObject {
public:
    static constexpr const char* kName = "_masksToBounds";

    // Looked up by object name among direct children only, so a nested view's mask helper is never
    // taken for this one's.
    static BoundsMask* of(QWidget* view)
    {
        return static_cast<BoundsMask*>(view->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly));
    }

    explicit BoundsMask(QWidget* view)
        : QObject(view)
        , m_view(view)
    {
        setObjectName(QLatin1String(kName));
        view->installEventFilter(this);
        apply();
    }

    void apply()
    {
        if (!m_view)
            return;
        // The same property that kCornerRadius names below; a radius of zero or less masks to the
        // plain rectangle.
        const qreal radius = m_view->property("_cornerRadius").toReal();
        if (radius <= 0) {
            m_view->setMask(QRegion(m_view->rect()));
            return;
        }
        QPainterPath path;
        path.addRoundedRect(QRectF(m_view->rect()), radius, radius);
        // The rounded rect becomes a polygon, then a region, since a widget mask is a QRegion.
        m_view->setMask(QRegion(path.toFillPolygon().toPolygon()));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_view && event->type() == QEvent::Resize)
            apply();
        return false;
    }

private:
    QPointer<QWidget> m_view;
};

// A picture painted at an opacity of its own, with no effect on any widget.
class PictureLayer : public QWidget {
public:
    PictureLayer(QWidget* parent, const QPixmap& picture)
        : QWidget(parent)
        , m_picture(picture)
    {
        setObjectName(QStringLiteral("fadingPicture"));
        // Transparent to the mouse, so the picture never catches a press meant for the view
        // beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setOpacity(qreal opacity)
    {
        m_opacity = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setOpacity(m_opacity);
        painter.drawPixmap(rect(), m_picture);
    }

private:
    QPixmap m_picture;
    qreal m_opacity = 1.0;
};

constexpr const char* kCornerRadius = "_cornerRadius";
constexpr const char* kBorderWidth = "_borderWidth";
constexpr const char* kBorderColor = "_borderColor";
constexpr const char* kBackground = "_backgroundColor";

// One style sheet per view, scoped to its object name so it never cascades
// to the children.
void restyle(QWidget* view)
{
    // The scoped selector needs an object name. An unnamed view gets one from its address, e.g.
    // "view" followed by hex digits.
    if (view->objectName().isEmpty())
        view->setObjectName(QStringLiteral("view%1").arg(quintptr(view), 0, 16));
    QString rules;
    const QVariant background = view->property(kBackground);
    if (background.isValid())
        rules += QStringLiteral("background-color: %1;").arg(background.value<QColor>().name(QColor::HexArgb));
    // Image views clip their picture to the corners and draw the border over
    // it themselves; a style sheet for that alone only costs polish time.
    const bool drawsItsOwnFrame = qobject_cast<ImageView*>(view) != nullptr;
    const qreal radius = view->property(kCornerRadius).toReal();
    // An image view gets a radius rule only when it also has a background, so that background is
    // rounded too.
    if (radius > 0 && (!drawsItsOwnFrame || background.isValid()))
        rules += QStringLiteral("border-radius: %1px;").arg(radius);
    const qreal border = view->property(kBorderWidth).toReal();
    if (border > 0 && !drawsItsOwnFrame)
        rules += QStringLiteral("border: %1px solid %2;")
                     .arg(border)
                     .arg(view->property(kBorderColor).value<QColor>().name(QColor::HexArgb));
    // Without this attribute a plain QWidget does not paint the style sheet's background.
    view->setAttribute(Qt::WA_StyledBackground, true);
    // Empty rules clear the sheet, so removing every style leaves no styling behind.
    view->setStyleSheet(rules.isEmpty() ? QString()
                                        : QStringLiteral("#%1 { %2 }").arg(view->objectName(), rules));
}

} // namespace

namespace ViewStyle {

void pin(QWidget* child, std::function<QRect(const QRect&)> geometry)
{
    if (!child || !child->parentWidget())
        return;
    // The mark keeps followWidthOf from moving a pinned child back to its design frame.
    child->setProperty(kPinned, true);
    auto* filter = new PinFilter(child, std::move(geometry));
    child->parentWidget()->installEventFilter(filter);
    // Placed once now, so the child is right before the parent's next resize.
    filter->apply();
}

void pinToEdges(QWidget* child, const QMargins& margins)
{
    pin(child, [margins](const QRect& parent) { return parent.marginsRemoved(margins); });
}

void followWidth(QWidget* content, int designWidth)
{
    if (!content || designWidth <= 0)
        return;
    // The frames as drawn, before any width is applied.
    for (QWidget* child : content->findChildren<QWidget*>()) {
        if (!child->isWindow() && !child->property(kDesignFrame).isValid())
            child->setProperty(kDesignFrame, child->geometry());
    }
    auto* follower = new WidthFollower(content, designWidth);
    content->installEventFilter(follower);
    follower->apply();
}

void bringToFront(QWidget* view)
{
    if (view)
        view->raise();
}

void insertBelow(QWidget* view, QWidget* sibling)
{
    // stackUnder orders siblings only; views with different parents are left alone.
    if (view && sibling && view->parentWidget() == sibling->parentWidget())
        view->stackUnder(sibling);
}

void setAlpha(QWidget* view, qreal alpha)
{
    if (!view)
        return;
    // Values are clamped, so 1.3 acts as 1 and removes the effect, and -0.2 acts as 0.
    alpha = qBound<qreal>(0.0, alpha, 1.0);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
    // A fully opaque view drops its effect, so it paints as if it never had one.
    if (alpha >= 1.0) {
        if (effect)
            view->setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        effect = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(effect);
    }
    effect->setOpacity(alpha);
}

qreal alpha(const QWidget* view)
{
    const auto* effect = view ? qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect()) : nullptr;
    // A view without an opacity effect counts as fully opaque.
    return effect ? effect->opacity() : 1.0;
}

void animateAlpha(QWidget* view, qreal to, qint64 durationMs, std::function<void()> done)
{
    if (!view)
        return;
    // A fade to zero marks the view as leaving before it starts; a fade to anything higher lifts
    // the mark.
    ViewLeaving::setLeaving(view, to <= 0.0);
    // Read before the old fade is replaced, so a fade-out stopped at 0.4 and turned back runs from
    // 0.4 to 1.
    const qreal from = alpha(view);
    QPointer<QWidget> guard(view);
    // One fade at a time, taking over from the alpha shown: a panel brought
    // back while it faded out must not be hidden by the old fade's end.
    Animation::replace(
        view, kAlphaAnimation, durationMs,
        [guard, from, to](qreal progress) {
            if (guard)
                setAlpha(guard, from + (to - from) * progress);
        },
        [done = std::move(done)](bool) {
            // done runs whatever flag Animation passes.
            if (done)
                done();
        });
}

QWidget* fadePicture(QWidget* over, const QPixmap& picture, qreal from, qreal to, qint64 durationMs,
                     std::function<void()> done)
{
    if (!over)
        return nullptr;
    // The layer is a child of over, pinned to its edges and raised above its siblings, so it
    // covers the whole view.
    auto* layer = new PictureLayer(over, picture);
    layer->setOpacity(from);
    pinToEdges(layer);
    layer->show();
    layer->raise();
    QPointer<PictureLayer> guard(layer);
    Animation::start(
        layer, durationMs,
        [guard, from, to](qreal progress) {
            if (guard)
                guard->setOpacity(from + (to - from) * progress);
        },
        [guard, done = std::move(done)](bool) {
            // The layer hides and deletes itself at the end, so the returned pointer is valid only
            // until then.
            if (guard) {
                guard->hide();
                guard->deleteLater();
            }
            if (done)
                done();
        });
    return layer;
}

void setBackgroundColor(QWidget* view, const QColor& color)
{
    if (!view)
        return;
    view->setProperty(kBackground, color);
    restyle(view);
}

void setCornerRadius(QWidget* view, qreal radius)
{
    if (!view)
        return;
    view->setProperty(kCornerRadius, radius);
    restyle(view);
    // An existing bounds mask is redrawn for the new radius. Without one, only the style sheet
    // changes.
    if (BoundsMask* mask = BoundsMask::of(view))
        mask->apply();
}

qreal cornerRadius(const QWidget* view)
{
    return view ? view->property(kCornerRadius).toReal() : 0.0;
}

void setMasksToBounds(QWidget* view, bool masks)
{
    if (!view)
        return;
    BoundsMask* existing = BoundsMask::of(view);
    if (!masks) {
        // Deleting the helper stops the resize tracking, and clearMask drops the last mask it set.
        delete existing;
        view->clearMask();
        return;
    }
    // A second call with masks on reuses the one helper rather than adding another filter.
    if (existing)
        existing->apply();
    else
        new BoundsMask(view);
}

void setBorder(QWidget* view, qreal width, const QColor& color)
{
    if (!view)
        return;
    view->setProperty(kBorderWidth, width);
    view->setProperty(kBorderColor, color);
    restyle(view);
}

qreal borderWidth(const QWidget* view)
{
    return view ? view->property(kBorderWidth).toReal() : 0.0;
}

QColor borderColor(const QWidget* view)
{
    return view ? view->property(kBorderColor).value<QColor>() : QColor();
}

} // namespace ViewStyle
