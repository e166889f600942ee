/*
 * Static view helpers that screens reach through Unity. Most add a child widget, mark it with a
 * numeric tag through ViewTags and pin it with ViewStyle, so later calls can find it again by that
 * tag: the loading view, the dimming view, the navigation bar and the main content.
 * UIViewControllerAddMainView reads the bar's tag to place the main view below it, so a screen
 * adds the bar first. The rest measure text, render snapshots, build thumbnail URLs and describe
 * the shared animations.
 */
#include "PublicClasses/Widgets/ViewHelpers.h"

#include "PublicClasses/Widgets/LoadingView.h"
#include "PublicClasses/Widgets/MyBaseMainView.h"
#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "PublicClasses/Widgets/Theme.h"
#include "platform/DeviceInfo.h"
#include "platform/DeviceScreen.h"
#include "platform/ImageLoader.h"
#include "platform/ImageView.h"
#include "platform/LayoutLoader.h"
#include "platform/ScrollView.h"
#include "platform/ViewController.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>

#include <cmath>

namespace {

constexpr qint64 kBlackBgTag = 102;

MyCustomNavBar* makeBar(QWidget* view, const QString& title, bool hiddenTheBackBtn, MyCustomNavBarDelegate* delegate)
{
    auto* bar = new MyCustomNavBar(view);
    bar->setDelegate(delegate);
    ViewTags::setTag(bar, MyCustomNavBar::kTag);
    bar->setTitle(title);
    if (!hiddenTheBackBtn)
        bar->setLeftBtnHiddenNO();
    // Pinned to the top edge at full width and kHeight tall. raise keeps it over siblings added
    // earlier.
    ViewStyle::pin(bar, [](const QRect& r) { return QRect(0, 0, r.width(), MyCustomNavBar::kHeight); });
    bar->show();
    bar->raise();
    return bar;
}

} // namespace

QWidget* ViewHelpers::addBlackBgView(QWidget* view, QWidget* belowSubView)
{
    if (!view)
        return nullptr;
    auto* dim = new QWidget(view);
    ViewTags::setTag(dim, kBlackBgTag);
    // Alpha 153 of 255 is the 0.6 black. Without belowSubView the dim stays on top, as the newest
    // child.
    ViewStyle::setBackgroundColor(dim, QColor(0, 0, 0, 153));
    ViewStyle::pinToEdges(dim);
    dim->show();
    if (belowSubView)
        ViewStyle::insertBelow(dim, belowSubView);
    return dim;
}

qreal ViewHelpers::getLabelHeightWithWidth(qreal width, qreal defaultHeight, qreal fontSize, const QString& text)
{
    const QFontMetricsF metrics(Theme::getSystemFont(fontSize));
    // Word-wraps into the given width inside a 10000-pixel tall box, so height never limits the
    // result. Empty text measures 0, and defaultHeight is the floor.
    const qreal height =
        text.isEmpty() ? 0 : metrics.boundingRect(QRectF(0, 0, width, 10000), Qt::TextWordWrap, text).height();
    return qMax(height, defaultHeight);
}

qreal ViewHelpers::getLabelSingleLineWidth(const QString& text, float fontSize)
{
    return QFontMetricsF(Theme::getSystemFont(fontSize)).horizontalAdvance(text);
}

QImage ViewHelpers::captureScreenShot(QWidget* view)
{
    if (!view)
        return QImage();
    QWidget* source = view;
    QSize size = view->size();
    // A QScrollArea renders its content widget instead, at that widget's full size rather than
    // just the visible viewport.
    if (auto* scroll = qobject_cast<QScrollArea*>(view); scroll && scroll->widget()) {
        source = scroll->widget();
        size = source->size();
    } else if (auto* phoneScroll = qobject_cast<ScrollView*>(view)) {
        // The whole content, also what is scrolled out of sight.
        source = phoneScroll->contentView();
        size = source->size();
    }
    QImage image;
    // On a 2x screen the image has twice the pixels and a device pixel ratio of 2, so painting
    // stays in points. Otherwise it is as wide as the screen and as tall as the source.
    if (DeviceInfo::screenScale() == 2.0) {
        image = QImage(size * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2.0);
    } else {
        image = QImage(QSize(DeviceScreen::width(), size.height()), QImage::Format_ARGB32_Premultiplied);
    }
    image.fill(Qt::transparent);
    QPainter painter(&image);
    source->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter.end();
    return image;
}

QString ViewHelpers::headImageThumbnailURL(const QString& url)
{
    // For example, "a/b.png" loses ".png" and becomes "a/b_x1.jpg". Four or fewer characters give
    // a null string, which setHeaderImageURL tests.
    return url.size() >= 5 ? QStringLiteral("%1_x1.jpg").arg(url.left(url.size() - 4)) : QString();
}

void ViewHelpers::setHeaderImageURL(const QString& url, ImageView* imageView)
{
    if (!imageView)
        return;
    const QString thumbnail = headImageThumbnailURL(url);
    if (thumbnail.isNull()) {
        imageView->setImage(ImageResources::named(QStringLiteral("pic_info_head_defualt")));
        return;
    }
    ImageLoader::shared().loadImage(imageView, QUrl(thumbnail));
}

AnimationSpec ViewHelpers::getStrokeBrokenLineAnimation()
{
    AnimationSpec spec;
    spec.keyPath = "strokeEnd";
    spec.from = 0;
    spec.to = 1;
    spec.durationMs = 500;
    spec.curve = QEasingCurve::InOutQuad;
    return spec;
}

AnimationSpec ViewHelpers::animaitonFromLeftToRight(float offset, float duration)
{
    AnimationSpec spec;
    spec.keyPath = "transform.translation.x";
    spec.from = offset;
    spec.to = 0;
    // Seconds become rounded milliseconds: 0.35 gives 350.
    spec.durationMs = qint64(std::lround(double(duration) * 1000.0));
    spec.curve = QEasingCurve::InQuad;
    spec.repeatCount = 1;
    spec.removedOnCompletion = true;
    return spec;
}

void ViewHelpers::setExtraCellLineHidden(QWidget* tableView)
{
    // Our lists draw no separators below their last row; the empty footer is
    // kept as a marker for list views that read it.
    if (tableView)
        tableView->setProperty("tableFooterViewEmpty", true);
}

void ViewHelpers::addLoadingView(QWidget* view, const QString& loadingTitle)
{
    if (!view)
        return;
    // Clears any earlier loading view, so repeated calls do not stack them.
    removeLoadingView(view);
    auto* loading = new LoadingView(view);
    ViewTags::setTag(loading, LoadingView::kTag);
    loading->changeLoadingLabelTitle(loadingTitle);
    ViewStyle::pinToEdges(loading);
    ViewStyle::setAlpha(loading, 0.0);
    loading->show();
    loading->raise();
    ViewStyle::animateAlpha(loading, 1.0, 200);
}

void ViewHelpers::removeLoadingView(QWidget* view)
{
    for (int round = 0; round < 10; ++round) {
        QWidget* loading = ViewTags::viewWithTag(view, LoadingView::kTag);
        // loading == view stops the loop rather than removing the view itself when the view
        // carries the tag.
        if (!loading || loading == view)
            break; // the rounds left would find none either
        loading->hide();
        // Detaching at once matters: deleteLater only deletes later, and without this the next
        // round's lookup would find the same view again.
        loading->setParent(nullptr);
        loading->deleteLater();
    }
}

MyCustomNavBar* ViewHelpers::addNavigationBar(ViewController* controller, const QString& titile, bool hiddenTheBackBtn)
{
    if (!controller)
        return nullptr;
    // The controller becomes the bar's delegate only if it implements MyCustomNavBarDelegate.
    // Otherwise dynamic_cast gives null and the bar has no delegate.
    return makeBar(controller->view(), titile, hiddenTheBackBtn, dynamic_cast<MyCustomNavBarDelegate*>(controller));
}

MyCustomNavBar* ViewHelpers::addNavigationBarInView(QWidget* view, const QString& titile, bool hiddenTheBackBtn)
{
    return view ? makeBar(view, titile, hiddenTheBackBtn, nullptr) : nullptr;
}

void ViewHelpers::UIViewControllerAddMainView(ViewController* controller, QWidget* mainView)
{
    if (!controller || !mainView)
        return;
    QWidget* view = controller->view();
    mainView->setParent(view);
    // The bar is looked up once, at this call, so a screen must add it before the main view or the
    // main view starts at the top. The QPointer lets the top fall back to 0 if the bar is deleted
    // later.
    QPointer<QWidget> bar = ViewTags::viewWithTag(view, MyCustomNavBar::kTag);
    ViewStyle::pin(mainView, [bar](const QRect& r) {
        const int top = bar ? bar->y() + bar->height() : 0;
        return QRect(0, top, r.width(), r.height() - top);
    });
    mainView->show();
}

QWidget* ViewHelpers::UIViewAddMainView(QWidget* view)
{
    if (!view)
        return nullptr;
    // The layout is looked up by the view's class name. When none is registered the result is null
    // and nothing is tagged.
    QWidget* content = LayoutLoader::load(QString::fromLatin1(view->metaObject()->className()), view);
    if (!content)
        return nullptr;
    ViewTags::setTag(content, MyBaseMainView::kContentTag);
    ViewStyle::pinToEdges(content);
    content->show();
    return content;
}
