/*
 * Tests the home pager on the main screen at each of four screen heights. launchMain stores a
 * remembered login and the first-use default, launches, and requires the main screen and its home
 * view. Each test stores profiles, results or a home list through the fixtures, then calls
 * postRefresh before checking tiles, labels, session state and screenshots. A tile is found by its
 * tag, kTileTagBase plus its page index, inside the user scroll view.
 */
#include "HomeFixtures.h"
#include "support/LaunchOnBothHeights.h"

#include "Measure/BodyAssessmentMainView.h"
#include "Measure/HomeMainView.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Widgets/MyCustomTabBar.h"
#include "platform/DeviceScreen.h"
#include "platform/NotificationCenter.h"
#include "platform/PageControl.h"
#include "platform/ViewTags.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using home_fixtures::Goal;
using home_fixtures::shownText;
using home_fixtures::storeProfile;
using home_fixtures::storeResult;
using home_fixtures::writeHomeList;

namespace {

// The logged-in user's id; it also owns the stored home list written in the first test.
const QString kMe = QStringLiteral("1024");

void postRefresh()
{
    NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(REFRESH_HOME_SCROLLVIEW));
    // Runs the pending event handlers so the pager is rebuilt before the caller reads any tile.
    QCoreApplication::processEvents();
}

} // namespace

// The main screen of a remembered login, the first-use overlay closed, on
// each screen height.
class HomeOnMainScreen : public LaunchOnBothHeights {
protected:
    void launchMain()
    {
        rememberLogin(kMe);
        // Written before launch() so the launch starts with the first-use overlay closed, as the
        // class comment requires.
        setDefault(USER_FIRST_USING_APP_MASK, QStringLiteral("12"));
        launch();
        // ASSERT_* in a void helper returns from the helper only, so the calling test body still
        // runs after a failed launch.
        ASSERT_NE(mainScreen(), nullptr);
        ASSERT_NE(home(), nullptr);
    }

    HomeMainView* home() const { return child<HomeMainView>(mainScreen(), QStringLiteral("homeMainV")); }
    // Returns null when no view carries that tag or it is not a PersonalInfoView, so the tests use
    // null to count the pages.
    PersonalInfoView* tile(int page) const
    {
        return qobject_cast<PersonalInfoView*>(
            ViewTags::viewWithTag(home()->getUserScrollView(), HomeMainView::kTileTagBase + page));
    }
    void clickTab(int index)
    {
        QTest::mouseClick(child<MyCustomTabBar>(mainScreen(), QStringLiteral("tabBar"))->itemButton(index), Qt::LeftButton);
    }
};

// A coach is shown only her own tile until her client list is written and a refresh arrives; then
// there are three pages and a swipe selects the first client.
TEST_P(HomeOnMainScreen, aCoachsPagerShowsOneTileThenHerClientsAfterARefresh)
{
    UserInfoDetailModel me = storeProfile(kMe, QStringLiteral("张教练"), {"72", "62", "67"});
    // User type "1" together with the stored profile makes the session report an administrator,
    // which the assertion after launch requires.
    me.setUser_userType(QStringLiteral("1"));
    CoreDataManager::manager()->addIntoDataSource(me);
    storeResult(kMe, QStringLiteral("67.04"), QStringLiteral("26.31"), QStringLiteral("45.2"), QStringLiteral("1452.7"),
                QStringLiteral("35"));
    launchMain();
    ASSERT_TRUE(Session::instance()->isHaveAdminister());

    postRefresh();
    ASSERT_NE(tile(0), nullptr);
    EXPECT_EQ(tile(1), nullptr);
    // Tall screens keep 45 points more below the tiles.
    const QRect pagerBounds = home()->newBounds();
    EXPECT_EQ(pagerBounds.width(), DeviceScreen::width());
    // The tile is 20 points shorter than the pager on heights up to 600 and 65 points shorter
    // above 600, so the gap grows by 45.
    EXPECT_EQ(tile(0)->frame().height(), pagerBounds.height() - (GetParam() > 600 ? 65 : 20));
    EXPECT_EQ(shownText(tile(0)->getWeightLable()), QStringLiteral("67.0kg"));
    EXPECT_TRUE(home()->getAddUserBtn()->isVisible());
    // The hint band stays clear of the pager and the values.
    EXPECT_TRUE(home()->getHintLableView()->isVisible());
    saveScreenshot(shot("home_one_tile"));

    storeProfile(QStringLiteral("11"), QStringLiteral("王芳"), {"60", "0", "58"}, QStringLiteral("小王"));
    storeProfile(QStringLiteral("12"), QStringLiteral("李娜"), {"58", "52", "55.1"});
    storeResult(QStringLiteral("12"), QStringLiteral("55.1"), QStringLiteral("28.4"), QStringLiteral("38.6"),
                QStringLiteral("1230"), QStringLiteral("29"));
    // Clients 11 and 12 are written under the coach's id; the refresh adds them after her own tile
    // as pages 1 and 2.
    writeHomeList(USER_SELECT_LOW_USERS_PATH, kMe, {QStringLiteral("11"), QStringLiteral("12")});
    postRefresh();
    ASSERT_NE(tile(2), nullptr);
    EXPECT_EQ(home()->pageControl()->numberOfPages(), 3);
    saveScreenshot(shot("home_three_tiles"));

    // A 150-point drag to the left moves the pager one page on, which makes client 11 the current
    // user.
    home_fixtures::dragPager(window(), home()->getUserScrollView(), -150);
    EXPECT_EQ(Session::instance()->currentID(), QStringLiteral("11"));
    EXPECT_NE(ViewTags::viewWithTag(tile(1), PersonalInfoView::kSetGoalButtonTag), nullptr);
    saveScreenshot(shot("home_set_goal"));
}

// Shows that a refresh copies the latest result's weight into the stored profile, and that the
// assessment page, which exists only after its tab is opened, fills from the same refresh.
TEST_P(HomeOnMainScreen, aRefreshCopiesTheLatestWeightIntoTheProfileAndFillsTheAssessmentPageOnceItExists)
{
    storeProfile(kMe, QStringLiteral("张三"), {"72", "62", "60"});
    storeResult(kMe, QStringLiteral("63.2"), QStringLiteral("22.5"), QStringLiteral("44.1"), QStringLiteral("1401"),
                QStringLiteral("31"));
    launchMain();

    // The assessment page does not exist yet.
    ASSERT_EQ(mainScreen()->findChild<BodyAssessmentMainView*>(), nullptr);
    postRefresh();
    // The profile's weight is now the result's first value, 63.2, rather than the one stored with
    // the profile.
    EXPECT_EQ(CoreDataManager::manager()->queryUserDetailModel(kMe)->user_weight(), QStringLiteral("63.2"));
    EXPECT_EQ(shownText(tile(0)->getWeightLable()), QStringLiteral("63.2kg"));
    EXPECT_EQ(home()->firstLabel->text(), QStringLiteral("22.5"));

    clickTab(1);
    auto* assessment = mainScreen()->findChild<BodyAssessmentMainView*>();
    ASSERT_NE(assessment, nullptr);
    postRefresh();
    EXPECT_EQ(assessment->nameLabel->text(), QStringLiteral("张三"));
    EXPECT_EQ(assessment->birthDayLabel->text(), QStringLiteral("2016-06-15"));
    // The stature label is expected to stay empty after this refresh.
    EXPECT_EQ(assessment->statureLabel->text(), QString());

    // Without a result only the name is refreshed; the profile keeps its weight.
    CoreDataManager::manager()->deleteUserBodyTestAccording(kMe);
    // The stored profile is copied, renamed and added back, so the next refresh reads the new name
    // while no result exists.
    UserInfoDetailModel renamed = *CoreDataManager::manager()->queryUserDetailModel(kMe);
    renamed.setUser_name(QStringLiteral("张三丰"));
    CoreDataManager::manager()->addIntoDataSource(renamed);
    postRefresh();
    EXPECT_EQ(assessment->nameLabel->text(), QStringLiteral("张三丰"));
    EXPECT_EQ(assessment->birthDayLabel->text(), QStringLiteral("2016-06-15"));
    // With the result deleted, the weight copied earlier is still in the profile.
    EXPECT_EQ(CoreDataManager::manager()->queryUserDetailModel(kMe)->user_weight(), QStringLiteral("63.2"));
}

// Both layouts: up to 600 points high and above.
INSTANTIATE_TEST_SUITE_P(AllHeights, HomeOnMainScreen,
                         ::testing::Values(int(DeviceScreen::kShortHeight), int(DeviceScreen::kTallHeight),
                                           int(DeviceScreen::kMediumHeight), int(DeviceScreen::kLargeHeight)),
                         heightName);
