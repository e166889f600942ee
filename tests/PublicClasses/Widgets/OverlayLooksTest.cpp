/*
 * Checks how overlays look in saved screenshots. A two-button alert must show a hairline across
 * the top of its buttons and another between them, but none through a button. The progress overlay
 * must draw white text on a dark box. Window coordinates are turned into picture pixels with the
 * scale from PictureChecks::scaleOf.
 */
#include "PublicClasses/Widgets/LoadingFrameView.h"
#include "platform/AlertView.h"
#include "platform/ProgressHud.h"
#include "support/PictureChecks.h"
#include "support/UiTestCase.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>

namespace {

bool isHairline(const QColor& color)
{
    // A lightness below 225 out of 255 counts as part of a line; any pixel at 225 or above is
    // taken as no line.
    return color.lightness() < 225;
}

} // namespace

using OverlayLooks = UiTestCase;

TEST_F(OverlayLooks, aTwoButtonAlertHasAnUnbrokenLineAboveItsButtonsAndOneBetweenThem)
{
    auto* alert = new AlertView(QStringLiteral("提示"), QStringLiteral("确认退出当前账号？"), nullptr,
                                QStringLiteral("是"), {QStringLiteral("否")});
    alert->show();
    const QImage picture(saveScreenshot(QStringLiteral("alert_two_buttons")));
    const qreal scale = PictureChecks::scaleOf(picture, window());
    const QRect left = PictureChecks::inWindow(child<QPushButton>(alert, QStringLiteral("alertButton0")), window());
    const QRect right = PictureChecks::inWindow(child<QPushButton>(alert, QStringLiteral("alertButton1")), window());
    // Both buttons share one row, so left.top() is the y of the line above both of them.
    ASSERT_EQ(left.top(), right.top());

    // Above the buttons, across the whole box (its rounded corners aside).
    for (int x = left.left() + 10; x <= right.right() - 10; ++x)
        EXPECT_TRUE(isHairline(picture.pixelColor(QPoint(x, left.top()) * scale))) << "gap at x " << x;
    // Between the buttons, from the line above down to the box's bottom edge.
    const int between = right.left() - 1;
    // The column just left of the right button must not fall inside the left button, or it would
    // test the button rather than the divider.
    ASSERT_GE(between, left.right());
    for (int y = left.top(); y <= left.bottom() - 10; ++y)
        EXPECT_TRUE(isHairline(picture.pixelColor(QPoint(between, y) * scale))) << "gap at y " << y;
    // And nothing of a line through the middle of a button.
    EXPECT_FALSE(isHairline(picture.pixelColor(left.center() * scale + QPoint(-30, 0) * scale)));
    // Closing through button 1 removes the alert, so it does not carry into other tests.
    alert->clickButtonAtIndex(1);
}

TEST_F(OverlayLooks, theProgressOverlayShowsWhiteTextInADarkBox)
{
    // Shown through LoadingFrameView; the box and label checked below belong to the shared
    // ProgressHud.
    LoadingFrameView::showLabelLoadingview(QStringLiteral("正在连接体重秤..."));
    const QImage picture(saveScreenshot(QStringLiteral("progress_overlay")));
    QWidget* box = child(ProgressHud::shared(), QStringLiteral("progressHudBox"));
    PictureChecks::expectWhiteTextOnADarkBox(picture, window(), box, child<QLabel>(box, QStringLiteral("progressHudText")));
    // Hidden again so the shared HUD does not carry into other tests.
    LoadingFrameView::directlyDisappear();
}
