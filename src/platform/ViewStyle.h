#pragma once

#include <QColor>
#include <QMargins>

#include <functional>

class QPixmap;
class QRect;
class QWidget;

// View properties the screens rely on that Qt widgets lack as such: pinning a
// child to its parent, alpha, corner radius and border.
namespace ViewStyle {

// Keeps the child's geometry computed from its parent's rect, now and on
// every resize of the parent.
void pin(QWidget* child, std::function<QRect(const QRect& parentRect)> geometry);
// Fills the parent, inset by the margins.
void pinToEdges(QWidget* child, const QMargins& margins = QMargins());

// For a layout drawn with fixed frames for a screen `designWidth` points
// wide: whenever `content` gets another width, its children are laid out
// again as a phone's resizing masks would: a wide child across the middle
// widens with it (both margins kept), a child at the right edge (less than
// 45 points from it) keeps its right margin, one in the middle stays
// centred, any other keeps its place; the children of a widened child follow it the same way. Children
// placed by pin() or by a Qt layout keep their own rules. Call it once the
// builder has placed the children.
void followWidth(QWidget* content, int designWidth);

void bringToFront(QWidget* view);
void insertBelow(QWidget* view, QWidget* sibling);

// Opacity 0..1 through an opacity effect; 1 removes the effect.
void setAlpha(QWidget* view, qreal alpha);
qreal alpha(const QWidget* view);
// Fades from the alpha shown to `to`, then calls done. A new fade of the same
// view replaces the running one, whose done then never runs.
void animateAlpha(QWidget* view, qreal to, qint64 durationMs, std::function<void()> done = {});

// Lays a still picture over the whole of `over` and fades it from one alpha
// to another, then removes it. The picture takes no touches. A view with
// children fades as one picture this way: under an opacity effect its moving
// children are repainted piecewise and leave stale copies behind.
QWidget* fadePicture(QWidget* over, const QPixmap& picture, qreal from, qreal to, qint64 durationMs,
                     std::function<void()> done = {});

void setBackgroundColor(QWidget* view, const QColor& color);
void setCornerRadius(QWidget* view, qreal radius);
// 0 when none was set. Image views clip their picture to it.
qreal cornerRadius(const QWidget* view);
// Clips the view, children included, to its bounds rounded by its corner
// radius, now and whenever it is resized.
void setMasksToBounds(QWidget* view, bool masks);
void setBorder(QWidget* view, qreal width, const QColor& color);
// 0 and an invalid colour when none was set. Image views draw it over their picture.
qreal borderWidth(const QWidget* view);
QColor borderColor(const QWidget* view);

} // namespace ViewStyle
