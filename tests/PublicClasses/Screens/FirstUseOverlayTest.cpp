#include "support/LaunchOnBothHeights.h"

#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "platform/DeviceScreen.h"
#include "platform/ImageView.h"
#include "platform/PhoneWindow.h"
#include "platform/ViewTags.h"

#include <QImage>

// The first main screen after installing, on both screen heights.
using FirstUseOverlay = LaunchOnBothHeights;

TEST_P(FirstUseOverlay, thePlayMusicPictureCirclesTheHomePagesMusicIcon)
{
    rememberLogin(QStringLiteral("1024"));
    UserInfoDetailModel me;
    me.setUser_id(QStringLiteral("1024"));
    CoreDataManager::manager()->addIntoDataSource(me);
    launch();
    ASSERT_NE(mainScreen(), nullptr);
    QWidget* overlay = ViewTags::viewWithTag(window(), AllControlViewController::kInstructionsTag);
    ASSERT_NE(overlay, nullptr);

    auto* picture = child<ImageView>(overlay, QStringLiteral("instructionsMusicPicture"));
    ASSERT_NE(picture, nullptr);
    // Drawn at twice its size, read at the size it is shown.
    EXPECT_EQ(picture->image().size(), picture->size() * window()->devicePixelRatioF());
    QWidget* icon = child(mainScreen(), QStringLiteral("playMudictImageView"));
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(icon->isVisible());

    const QRect iconFrame(icon->mapTo(window(), QPoint()), icon->size());
    const QRect pictureFrame(picture->mapTo(window(), QPoint()), picture->size());
    EXPECT_TRUE(pictureFrame.contains(iconFrame.center()));
    // The picture's dashed circle (centred at three quarters of its width and
    // three tenths of its height) lies on the icon.
    const QPoint circleCentre(pictureFrame.x() + pictureFrame.width() * 3 / 4,
                              pictureFrame.y() + pictureFrame.height() * 3 / 10);
    EXPECT_LE((circleCentre - iconFrame.center()).manhattanLength(), 4)
        << "circle at " << circleCentre.x() << "," << circleCentre.y() << ", icon at " << iconFrame.center().x()
        << "," << iconFrame.center().y();
    saveScreenshot(shot("main_first_use"));
}

INSTANTIATE_TEST_SUITE_P(BothHeights, FirstUseOverlay, bothHeights(), heightName);
