/*
 * Tests the transient overlays. LoadingFrameView drives the single shared ProgressHud with tips
 * that hide themselves after a delay and loading states that stay, while Unity adds and removes
 * tagged LoadingView covers on a view. Time moves only through advance, so timers are checked to
 * the millisecond. The sequence relies on each call replacing what the HUD showed before and
 * cancelling or restarting any pending dismissal. A final test renders a titled screen with a
 * loading view and an alert, then checks a colour, the dimming and Chinese glyph support.
 */
#include "PublicClasses/Widgets/LoadingFrameView.h"
#include "PublicClasses/Widgets/LoadingView.h"
#include "PublicClasses/Widgets/MyBaseViewController.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/AlertView.h"
#include "platform/NavigationController.h"
#include "platform/ProgressHud.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"
#include "support/UiTestCase.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Counts visible descendants at any depth that carry LoadingView's tag, so hidden leftovers are
// not counted.
int loadingViewsIn(QWidget* view)
{
    int count = 0;
    for (QWidget* child : view->findChildren<QWidget*>()) {
        if (ViewTags::tag(child) == LoadingView::kTag && child->isVisible())
            ++count;
    }
    return count;
}

QString loadingText(QWidget* view)
{
    QWidget* loading = ViewTags::viewWithTag(view, LoadingView::kTag);
    // Empty when no tagged view is found; otherwise the text of its loadingLabel child.
    return loading ? child<QLabel>(loading, QStringLiteral("loadingLabel"))->text() : QString();
}

} // namespace

using Overlays = UiTestCase;

TEST_F(Overlays, tipsAndLoadingStatesShareOneDismissal)
{
    ProgressHud* hud = ProgressHud::shared();

    // A tip, then a loading state 0.5 s later: the tip's timer no longer ends it.
    LoadingFrameView::autoDisappearTipview(QStringLiteral("已连接"));
    EXPECT_TRUE(hud->isShown());
    EXPECT_FALSE(hud->blocksTouches());
    advance(500);
    LoadingFrameView::showLabelLoadingview(QStringLiteral("连接中..."));
    // At 2.5 s in, well after the 1 s that ends a tip, the loading state is still shown and still
    // blocks touches.
    advance(2000);
    EXPECT_TRUE(hud->isShown());
    EXPECT_EQ(hud->text(), QStringLiteral("连接中..."));
    EXPECT_TRUE(hud->blocksTouches());

    // Two tips 0.5 s apart: gone 1.0 s after the second.
    LoadingFrameView::autoDisappearTipview(QStringLiteral("一"));
    advance(500);
    LoadingFrameView::autoDisappearTipview(QStringLiteral("二"));
    // At 999 ms after the second tip the HUD is still up, and it goes at exactly 1000 ms; the
    // first tip's timer, due 500 ms earlier, did not hide it.
    advance(999);
    EXPECT_TRUE(hud->isShown());
    advance(1);
    EXPECT_FALSE(hud->isShown());

    // Dismissed at once right after a tip; nothing fires later.
    LoadingFrameView::autoDisappearBlockingview(QStringLiteral("失败"));
    EXPECT_TRUE(hud->blocksTouches());
    LoadingFrameView::directlyDisappear();
    EXPECT_FALSE(hud->isShown());
    // The blocking tip's timer is gone too, so the untimed loading state shown next is still up 5
    // s later.
    EXPECT_FALSE(LoadingFrameView::hasPendingDismissal());
    LoadingFrameView::showNoBlockingLoadingview(QStringLiteral("搜索中"));
    advance(5000);
    EXPECT_TRUE(hud->isShown());
}

TEST_F(Overlays, theBlockingOverlayTakesTouchesAndThePassingOneDoesNot)
{
    // A button filling the window below the overlay counts any taps that get through.
    QWidget* page = new QWidget(window());
    page->setGeometry(window()->rect());
    auto* button = new QPushButton(QStringLiteral("x"), page);
    button->setGeometry(0, 0, 320, 568);
    page->show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });

    LoadingFrameView::showLabelLoadingview(QStringLiteral("blocking"));
    tapWindowAt(QPoint(10, 10));
    EXPECT_EQ(clicks, 0);
    LoadingFrameView::showNoBlockingLoadingview(QStringLiteral("passing"));
    // The non-blocking overlay replaces the blocking one, and a tap then reaches the button.
    tapWindowAt(QPoint(60, 500));
    EXPECT_EQ(clicks, 1);
    LoadingFrameView::directlyDisappear();
}

TEST_F(Overlays, loadingViewIsOnePerViewAndRemovalTakesTenPerCall)
{
    QWidget view(window());
    view.resize(320, 400);
    view.show();
    // Adding twice leaves one loading view, showing the second text and covering the whole view.
    Unity::addLoadingView(&view, QStringLiteral("正在加载，请稍候..."));
    Unity::addLoadingView(&view, QStringLiteral("第二次"));
    EXPECT_EQ(loadingViewsIn(&view), 1);
    EXPECT_EQ(loadingText(&view), QStringLiteral("第二次"));
    auto* loading = ViewTags::viewWithTag(&view, LoadingView::kTag);
    EXPECT_EQ(loading->geometry(), view.rect());

    // With real animation, a newly added loading view starts faded and reaches full alpha within
    // 250 ms.
    setAnimationsInstant(false);
    Unity::addLoadingView(&view, QStringLiteral("淡入"));
    loading = ViewTags::viewWithTag(&view, LoadingView::kTag);
    EXPECT_LT(ViewStyle::alpha(loading), 0.5);
    advance(250);
    EXPECT_DOUBLE_EQ(ViewStyle::alpha(loading), 1.0);

    Unity::removeLoadingView(&view);
    EXPECT_EQ(loadingViewsIn(&view), 0);
    Unity::removeLoadingView(&view); // none left: nothing happens

    // Eleven tagged views made by hand: one removal call takes at most ten, so one is left and a
    // second call clears it.
    for (int i = 0; i < 11; ++i) {
        auto* extra = new LoadingView(&view);
        ViewTags::setTag(extra, LoadingView::kTag);
        extra->show();
    }
    Unity::removeLoadingView(&view);
    EXPECT_EQ(loadingViewsIn(&view), 1);
    Unity::removeLoadingView(&view);
    EXPECT_EQ(loadingViewsIn(&view), 0);
}

namespace {
// A screen with a bar title and a main view holding a label in the app's font, for a rendered
// screenshot.
class TitledScreen : public MyBaseViewController {
public:
    void viewDidLoad() override
    {
        setVc_title(QStringLiteral("个人资料"));
        auto* main = new QWidget;
        main->setAutoFillBackground(true);
        auto* label = new QLabel(QStringLiteral("体重 65.5kg  体脂率 21.3%"), main);
        label->setGeometry(20, 20, 280, 30);
        label->setFont(Unity::getCurrentFont(17));
        Unity::UIViewControllerAddMainView(this, main);
    }
};
} // namespace

TEST_F(Overlays, aScreenWithBarLoadingViewAndAlertRendersChinese)
{
    auto* screen = new TitledScreen;
    showRoot(screen);
    QWidget* main = screen->findChildren<QLabel*>().last()->parentWidget();
    Unity::addLoadingView(main, QStringLiteral("正在加载，请稍候..."));
    const QImage beforeAlert(saveScreenshot(QStringLiteral("screen_bar_loading")));
    // The bar is the app's green.
    EXPECT_EQ(beforeAlert.pixelColor(5, 40).rgb(), QColor(117, 184, 38).rgb());
    // A message-only alert gets a fixed title and a single button, and it must be the only visible
    // alert.
    Unity::showSystemAlertWithMessage(QStringLiteral("网络请求失败，请检查您的网络设置！"), screen);
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    EXPECT_EQ(AlertView::lastAlert()->title(), QStringLiteral("提示"));
    EXPECT_EQ(AlertView::lastAlert()->buttonTitles(), QStringList{QStringLiteral("确认")});

    const QImage shot(saveScreenshot(QStringLiteral("screen_bar_loading_alert")));
    ASSERT_FALSE(shot.isNull());
    // The alert dims what lies below it.
    EXPECT_LT(qGray(shot.pixel(5, 40)), qGray(beforeAlert.pixel(5, 40)));
    // The fonts the screens ask for land on one with Chinese glyphs.
    for (const QFont& font : {Unity::getCurrentFont(17), Unity::getBoldFont(18)})
        EXPECT_TRUE(QFontMetrics(font).inFont(QChar(0x4F53))) << QFontInfo(font).family().toStdString();
}
