#include "support/LaunchTestCase.h"

#include "Account/LoginMainView.h"
#include "Account/LoginViewController.h"
#include "App/AppStartup.h"
#include "PublicClasses/Screens/GuideMainView.h"
#include "platform/PlatformClock.h"
#include "platform/ScrollView.h"

#include <QGraphicsEffect>
#include <QImage>
#include <QPushButton>
#include <QTest>

namespace {

// Widgets of the window drawn through an effect: each is drawn as a cached
// picture, which a real screen repaints piecewise (the stale copies).
QStringList widgetsWithEffects(QWidget* window)
{
    QStringList names;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->graphicsEffect() && widget->isVisible())
            names << widget->objectName();
    }
    return names;
}

QList<QWidget*> fadingPictures(QWidget* window)
{
    QList<QWidget*> found;
    for (QWidget* widget : window->findChildren<QWidget*>(QStringLiteral("fadingPicture"))) {
        if (widget->isVisible())
            found << widget;
    }
    return found;
}

} // namespace

class GuideFade : public LaunchTestCase {};

TEST_F(GuideFade, theGuideFadesAsOnePictureAndTheLoginScreenReturnsWithoutEffects)
{
    launch();
    ScrollView* guide = appStartup()->guideScrollView();
    ASSERT_NE(guide, nullptr);
    for (int i = 0; i < AppStartup::kGuidePages - 1; ++i)
        guide->dragBy(-200);
    const QImage guidePicture = guide->grab().toImage();
    auto pages = guide->contentView()->findChildren<GuideMainView*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(pages.size(), AppStartup::kGuidePages);

    PlatformClock::instance().setAnimationsInstant(false);
    QTest::mouseClick(pages.last()->getBottomBtn(), Qt::LeftButton);

    // Half way through the guide's 0.5 s: one picture over the login screen,
    // the guide itself gone, nothing drawn through an effect.
    advance(250);
    EXPECT_EQ(appStartup()->guideScrollView(), nullptr);
    EXPECT_EQ(fadingPictures(window()).size(), 1);
    EXPECT_TRUE(widgetsWithEffects(window()).isEmpty()) << widgetsWithEffects(window()).join(u' ').toStdString();
    const QImage mid(saveScreenshot(QStringLiteral("guide_mid_fade")));
    const QImage below = loginScreen()->grab().toImage();
    // The guide's picture at half strength over the login screen: a dark
    // spot of the guide shows as the mean of the two.
    const qreal scale = mid.width() / qreal(window()->width());
    QPoint darkest;
    int darkestLightness = 256;
    for (int y = 0; y < 100; y += 4) {
        for (int x = 0; x < window()->width(); x += 4) {
            const int lightness = guidePicture.pixelColor(QPoint(x, y) * scale).lightness();
            if (lightness < darkestLightness) {
                darkestLightness = lightness;
                darkest = QPoint(x, y);
            }
        }
    }
    const int expected = (darkestLightness + below.pixelColor(darkest * scale).lightness()) / 2;
    EXPECT_NEAR(mid.pixelColor(darkest * scale).lightness(), expected, 12);

    // Then the login screen comes back from half alpha while its controls
    // move in: still no effect on any widget.
    advance(400);
    EXPECT_EQ(fadingPictures(window()).size(), 1);
    EXPECT_TRUE(widgetsWithEffects(window()).isEmpty()) << widgetsWithEffects(window()).join(u' ').toStdString();
    saveScreenshot(QStringLiteral("guide_login_returning"));

    advance(1000);
    EXPECT_TRUE(fadingPictures(window()).isEmpty());
    LoginMainView* form = loginScreen()->getMainView();
    EXPECT_TRUE(form->loginBtn->isVisible());
    EXPECT_EQ(form->loginBtn->property("entranceOffset").toInt(), 0);
}
