/*
 * Tests for the home view. First comes the pure completion calculation. Then the HomeView fixture
 * places a HomeMainView in the phone window and acts as its delegate, recording every callback
 * name and sender. Each test stores profiles, results and home-list files through home_fixtures,
 * then builds the view and calls refeshTheScrollViewShow (or the visitor variant in guest mode) to
 * rebuild the pager. Assertions then cover tiles, page dots, the four value labels, the session's
 * current id, swipe locking, tap routing and the music icon animation. A parameterised subclass
 * repeats the guest layout checks at the short and tall screen heights.
 */
#include "HomeFixtures.h"
#include "support/UiTestCase.h"

#include "Measure/BluetoothConnectingView.h"
#include "Measure/HomeMainView.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/DeviceScreen.h"
#include "platform/ImageView.h"
#include "platform/PageControl.h"
#include "platform/ScrollView.h"
#include "platform/ViewTags.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

#include <optional>
#include <string>

using home_fixtures::Goal;
using home_fixtures::shownText;
using home_fixtures::storeProfile;
using home_fixtures::storeResult;
using home_fixtures::writeHomeList;

namespace {

// Used as both the login id and the current id. Home-list files are named by prefix plus this id,
// as the removed files show.
const QString kMe = QStringLiteral("1024");

} // namespace

// Completion is the share of the way from init to object that current has covered, clamped to
// 0..1. For 80, 70, 75: (80 - 75) / (80 - 70) = 0.5. For a gain from 60 to 65 at 61: (61 - 60) / 5
// = 0.2. When init equals object, the result is 1 only if current equals them too. Any of the
// three values below 1 gives 0.
TEST(ShapingCompletion, runsFromTheInitialWeightToTheTarget)
{
    struct Case {
        float init, object, current, completion;
    };
    const Case cases[] = {
        {80, 70, 75, 0.5f},   // losing, half way
        {80, 70, 68, 1},      // past the target
        {80, 70, 90, 0},      // heavier than at the start
        {80, 70, 80, 0},      // not started
        {60, 65, 61, 0.2f},   // gaining
        {60, 65, 66, 1},
        {60, 65, 59, 0},
        {70, 70, 70, 1},      // target is the start
        {70, 70, 71, 0},
        {0.5f, 70, 75, 0},    // a weight below 1 kg counts as none
        {80, 0.9f, 75, 0},
        {80, 70, 0, 0},
    };
    // Printing the three inputs on failure shows which case broke.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(HomeMainView::getThePercentAccordInitWeight(c.init, c.object, c.current), c.completion)
            << c.init << " " << c.object << " " << c.current;
}

// The home view alone in the phone window, above where the tab bar would
// be; the fixture is its delegate and the account 1024 is logged in.
class HomeView : public UiTestCase, public HomeMainViewDelegate {
protected:
    // The height is a parameter so GuestHomeView can run the same fixture on both screens; plain
    // HomeView tests use the tall one.
    explicit HomeView(int screenHeight = DeviceScreen::kTallHeight)
        : m_screenHeight(screenHeight)
    {
    }

    void SetUp() override
    {
        // Set before UiTestCase::SetUp, so the base setup already runs at the chosen height.
        ASSERT_TRUE(DeviceScreen::setHeight(m_screenHeight));
        UiTestCase::SetUp();
        Session::instance()->setCurrentLoginID(kMe);
        Session::instance()->setCurrentID(kMe);
    }
    void TearDown() override
    {
        // After the base teardown the height goes back to tall, so the next test starts from the
        // default.
        UiTestCase::TearDown();
        DeviceScreen::setHeight(DeviceScreen::kTallHeight);
    }

    // The view leaves 49 px free at the bottom for the tab bar. Events are processed so the view's
    // first layout has run before the test inspects it.
    HomeMainView* makeView(uint typeOfView = 0)
    {
        m_view = new HomeMainView(window());
        m_view->setTypeOfView(typeOfView);
        m_view->setDelegate(this);
        m_view->setGeometry(0, 0, window()->width(), window()->height() - 49);
        m_view->show();
        QCoreApplication::processEvents();
        return m_view;
    }

    HomeMainView* view() const { return m_view; }
    ScrollView* pager() const { return m_view->getUserScrollView(); }
    // Tiles are found by tag inside the pager: page n has kTileTagBase + n. A page past the last
    // gives null.
    PersonalInfoView* tile(int page) const
    {
        return qobject_cast<PersonalInfoView*>(ViewTags::viewWithTag(pager(), HomeMainView::kTileTagBase + page));
    }
    // Counts tiles from page 0 until a tag is missing, so it relies on the pages being numbered
    // without gaps.
    int pageCount() const
    {
        int count = 0;
        while (tile(count))
            ++count;
        return count;
    }
    // Reads each tile's name label as plain text, so styled names compare as text.
    QStringList tileNames() const
    {
        QStringList names;
        for (int page = 0; page < pageCount(); ++page)
            names << shownText(qobject_cast<QLabel*>(ViewTags::viewWithTag(tile(page), PersonalInfoView::kNameLabelTag)));
        return names;
    }
    PageControl* dots() const
    {
        return qobject_cast<PageControl*>(ViewTags::viewWithTag(m_view, HomeMainView::kPageControlTag));
    }
    // The four value labels in order: first, second, third, four.
    QStringList values() const
    {
        return {m_view->firstLabel->text(), m_view->secondLabel->text(), m_view->thirdLabel->text(),
                m_view->fourLabel->text()};
    }

    void dragPager(int dx) { home_fixtures::dragPager(window(), pager(), dx); }

    // Each delegate callback only records its name and sender; the music callbacks are recorded
    // under shorter names.
    void addUser(QObject* sender) override { record("addUser", sender); }
    void setFinalWeightNew(QObject* sender) override { record("setFinalWeightNew", sender); }
    void firstViewTap(QObject* sender) override { record("firstViewTap", sender); }
    void secondViewTap(QObject* sender) override { record("secondViewTap", sender); }
    void thirdViewTap(QObject* sender) override { record("thirdViewTap", sender); }
    void fourViewTap(QObject* sender) override { record("fourViewTap", sender); }
    // With rebuildOnHeadTap set, the pager is rebuilt from inside the tap's own callback while the
    // tapped tile is still handling it.
    void headImageViewTap(QObject* sender) override
    {
        record("headImageViewTap", sender);
        if (rebuildOnHeadTap)
            m_view->refeshTheScrollViewShow();
    }
    void gotoTheHistoryWeight(QObject* sender) override { record("gotoTheHistoryWeight", sender); }
    void scrollViewEndScrolling(QObject* sender) override { record("scrollViewEndScrolling", sender); }
    void gotoTheAddNewWaistLinesData(QObject* sender) override { record("gotoTheAddNewWaistLinesData", sender); }
    void bleBeginConnecting(QObject* sender) override { record("bleBeginConnecting", sender); }
    void startPlayMusicImageViews_HomeMain_Version_2_5(QObject* sender) override { record("startPlayMusic", sender); }
    void stopPlayMusicImageViews_HomeMain_Version_2_5(QObject* sender) override { record("stopPlayMusic", sender); }

    // calls and senders grow together, so an index in one matches the same index in the other.
    void record(const char* call, QObject* sender)
    {
        calls << QLatin1String(call);
        senders << sender;
    }

    QStringList calls;
    QList<QObject*> senders;
    bool rebuildOnHeadTap = false;

private:
    int m_screenHeight;
    HomeMainView* m_view = nullptr;
};

TEST_F(HomeView, thePagerShowsTheAccountFirstThenItsHomeListOfStoredProfiles)
{
    storeProfile(kMe, QStringLiteral("张教练"), {}, QStringLiteral("我"));
    storeProfile(QStringLiteral("11"), QStringLiteral("王芳"), {}, QStringLiteral("小王"));
    storeProfile(QStringLiteral("12"), QStringLiteral("李娜"));
    storeProfile(QStringLiteral("13"), QStringLiteral("赵敏"), {}, QStringLiteral("赵姐"));
    storeProfile(QStringLiteral("21"), QStringLiteral("张小妹"), {}, QStringLiteral("妹妹"));

    // One case gives the coach flag, the selection-file and family-file ids, the tile names
    // expected in page order and the id expected as current afterwards. Coach cases read the
    // selection file and show remark names where one is stored; the account's tile shows its name.
    // The other cases read the family file with plain names. The account leads unless it is
    // already listed, and the first page's user becomes current.
    struct Case {
        const char* what;
        bool coach;
        QStringList selection;
        QStringList family;
        QStringList names;
        const char* firstId;
    };
    const Case cases[] = {
        {"a coach's clients, the coach not listed", true, {"11", "12", "13"}, {"21"},
         {"张教练", "小王", "李娜", "赵姐"}, "1024"},
        {"a coach listed second keeps the order", true, {"11", "1024", "12"}, {},
         {"小王", "张教练", "李娜"}, "11"},
        {"no coach: the family file, names as they are", false, {"11"}, {"21", "1024"},
         {"张小妹", "张教练"}, "21"},
        {"ids without a stored profile get no page", true, {"99", "12", "98"}, {},
         {"张教练", "李娜"}, "1024"},
        {"no file: the account alone", false, {}, {}, {"张教练"}, "1024"},
    };
    makeView();
    // The pager's bounds from its first layout: a page is the screen's width.
    EXPECT_EQ(view()->newBounds(), QRect(0, 0, 320, 200));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case resets the coach flag, the current id and the page, and removes both
        // home-list files, so no list leaks from one case into the next.
        Session::instance()->setIsHaveAdminister(c.coach);
        Session::instance()->setCurrentID(kMe);
        view()->setRealCurrentPage(0);
        QFile::remove(documentsFile(QStringLiteral("USER_SELECT_LOW_USERS_PATH1024")));
        QFile::remove(documentsFile(QStringLiteral("USER_FAMILY_USERS_PATH1024")));
        if (!c.selection.isEmpty())
            writeHomeList(USER_SELECT_LOW_USERS_PATH, kMe, c.selection);
        if (!c.family.isEmpty())
            writeHomeList(USER_FAMILY_USERS_PATH, kMe, c.family);

        view()->refeshTheScrollViewShow();
        QCoreApplication::processEvents();

        EXPECT_EQ(tileNames(), c.names);
        EXPECT_EQ(view()->personDetailInfoArr.size(), c.names.size());
        EXPECT_EQ(dots()->numberOfPages(), c.names.size());
        EXPECT_EQ(dots()->currentPage(), 0);
        // The content is one 320-wide page per name, e.g. 4 names give 1280 x 200.
        EXPECT_EQ(pager()->contentSize(), QSize(320 * int(c.names.size()), 200));
        EXPECT_EQ(Session::instance()->currentID(), QLatin1String(c.firstId));
        // Each tile of side 180 in the middle of its page.
        for (int page = 0; page < c.names.size(); ++page)
            EXPECT_EQ(tile(page)->frame().translated(-pager()->contentOrigin()), QRect(page * 320 + 70, 0, 180, 180));
    }
}

// Account 80/70/75 gets a completion label reading 50%. User 11 has target "0" and gets the
// set-goal button and no completion label.
TEST_F(HomeView, aProfileWithATargetOfZeroGetsTheSetGoalButton)
{
    Session::instance()->setIsHaveAdminister(true);
    storeProfile(kMe, QStringLiteral("张三"), {"80", "70", "75"});
    storeProfile(QStringLiteral("11"), QStringLiteral("王芳"), {"60", "0", "58"});
    writeHomeList(USER_SELECT_LOW_USERS_PATH, kMe, {QStringLiteral("11")});
    makeView();
    view()->refeshTheScrollViewShow();

    EXPECT_EQ(ViewTags::viewWithTag(tile(0), PersonalInfoView::kSetGoalButtonTag), nullptr);
    EXPECT_EQ(shownText(qobject_cast<QLabel*>(ViewTags::viewWithTag(tile(0), PersonalInfoView::kCompletionValueTag))),
              QStringLiteral("50%"));
    EXPECT_NE(ViewTags::viewWithTag(tile(1), PersonalInfoView::kSetGoalButtonTag), nullptr);
    EXPECT_EQ(ViewTags::viewWithTag(tile(1), PersonalInfoView::kCompletionValueTag), nullptr);
}

TEST_F(HomeView, theTilesAndTheFourValuesComeFromTheLatestStoredResults)
{
    storeProfile(kMe, QStringLiteral("张三"));
    storeProfile(QStringLiteral("21"), QStringLiteral("张小妹"));
    writeHomeList(USER_FAMILY_USERS_PATH, kMe, {QStringLiteral("21")});
    storeResult(kMe, QStringLiteral("62.46"), QStringLiteral("23.456"), QStringLiteral("41"), QStringLiteral("1402.6"),
                QStringLiteral("30.4"));
    makeView();
    // Before any refresh the four values read "0".
    EXPECT_EQ(values(), (QStringList{"0", "0", "0", "0"}));

    view()->refeshTheScrollViewShow();
    // From the stored result 23.456, 41, 1402.6 and 30.4: fat and muscle show one decimal,
    // metabolism and age none. The tile's weight rounds 62.46 to 62.5kg.
    EXPECT_EQ(values(), (QStringList{"23.5", "41.0", "1403", "30"}));
    EXPECT_EQ(shownText(tile(0)->getWeightLable()), QStringLiteral("62.5kg"));
    // No result yet: weight 0 on the tile, and "0" for the values once current.
    EXPECT_EQ(shownText(tile(1)->getWeightLable()), QStringLiteral("0.0kg"));
    // Moving to page 1 and refreshing makes 21 current; with no result stored, all four values
    // fall back to "0".
    view()->setRealCurrentPage(1);
    view()->refeshTheScrollViewShow();
    EXPECT_EQ(Session::instance()->currentID(), QStringLiteral("21"));
    EXPECT_EQ(values(), (QStringList{"0", "0", "0", "0"}));
}

TEST_F(HomeView, afterThePagerShrinksTheValuesAreThoseOfTheUserOnTheVisibleTile)
{
    const QStringList family{QStringLiteral("21"), QStringLiteral("22"), QStringLiteral("23")};
    storeProfile(kMe, QStringLiteral("张三"));
    storeResult(kMe, QStringLiteral("60"), QStringLiteral("20"), QStringLiteral("40"), QStringLiteral("1400"), QStringLiteral("30"));
    for (int i = 0; i < family.size(); ++i) {
        storeProfile(family[i], QStringLiteral("家人%1").arg(i + 1));
        // Family member i stores fat and muscle "3i", metabolism "120i" and age "4i". The third
        // member (i = 2) therefore shows 32.0, 32.0, 1202, 42.
        storeResult(family[i], QStringLiteral("50"), QStringLiteral("3%1").arg(i), QStringLiteral("3%1").arg(i),
                    QStringLiteral("120%1").arg(i), QStringLiteral("4%1").arg(i));
    }
    writeHomeList(USER_FAMILY_USERS_PATH, kMe, family);
    makeView();
    view()->refeshTheScrollViewShow();
    view()->setRealCurrentPage(3);
    view()->refeshTheScrollViewShow();
    ASSERT_EQ(Session::instance()->currentID(), QStringLiteral("23"));
    ASSERT_EQ(values(), (QStringList{"32.0", "32.0", "1202", "42"}));

    // The list shrinks to one family member, so page 3 no longer exists.
    writeHomeList(USER_FAMILY_USERS_PATH, kMe, {QStringLiteral("21")});
    view()->refeshTheScrollViewShow();

    EXPECT_EQ(pageCount(), 2);
    // The refresh falls back to page 0: offset, dots and current id all return to the account, and
    // the values are the account's.
    EXPECT_EQ(view()->realCurrentPage(), 0);
    EXPECT_EQ(pager()->contentOffset(), QPoint(0, 0));
    EXPECT_EQ(dots()->currentPage(), 0);
    EXPECT_EQ(Session::instance()->currentID(), kMe);
    EXPECT_EQ(values(), (QStringList{"20.0", "40.0", "1400", "30"}));
}

TEST_F(HomeView, withoutAnyStoredProfileThePagerIsEmptyAndNobodyBecomesCurrent)
{
    // Neither the account nor 21 has a stored profile. User 77 has a result, which must still not
    // show.
    writeHomeList(USER_FAMILY_USERS_PATH, kMe, {QStringLiteral("21")});
    storeResult(QStringLiteral("77"), QStringLiteral("60"), QStringLiteral("20"), QStringLiteral("40"),
                QStringLiteral("1400"), QStringLiteral("30"));
    Session::instance()->setCurrentID(QStringLiteral("77"));
    makeView();
    // A value set before the refresh must be reset to "0" by it.
    view()->setFirstLabelTitle(QStringLiteral("12.3"));

    view()->refeshTheScrollViewShow();

    EXPECT_EQ(pageCount(), 0);
    EXPECT_EQ(dots()->numberOfPages(), 0);
    EXPECT_TRUE(view()->personDetailInfoArr.isEmpty());
    // With no page at all the current id is left as it was.
    EXPECT_EQ(Session::instance()->currentID(), QStringLiteral("77"));
    EXPECT_EQ(values(), (QStringList{"0", "0", "0", "0"}));
    // A swipe over the empty pager changes nothing.
    dragPager(-150);
    EXPECT_EQ(Session::instance()->currentID(), QStringLiteral("77"));
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(HomeView, swipingMakesThePagesUserCurrentOnceAndLocksThePagerForHalfASecond)
{
    storeProfile(kMe, QStringLiteral("张三"));
    storeProfile(QStringLiteral("21"), QStringLiteral("张小妹"));
    storeProfile(QStringLiteral("22"), QStringLiteral("张小弟"));
    writeHomeList(USER_FAMILY_USERS_PATH, kMe, {QStringLiteral("21"), QStringLiteral("22")});
    makeView();
    view()->refeshTheScrollViewShow();

    // A drag of 150 px turns the page. The new page's user becomes current, and one
    // scrollViewEndScrolling arrives with a null sender.
    dragPager(-150);
    EXPECT_EQ(pager()->contentOffset(), QPoint(320, 0));
    EXPECT_EQ(view()->realCurrentPage(), 1);
    EXPECT_EQ(Session::instance()->currentID(), QStringLiteral("21"));
    EXPECT_EQ(calls, QStringList{QStringLiteral("scrollViewEndScrolling")});
    EXPECT_EQ(senders, QList<QObject*>{nullptr});
    EXPECT_EQ(dots()->currentPage(), 1);

    // A second swipe within half a second does not move the pager.
    advance(HomeMainView::kScrollLockMs - 10);
    dragPager(-150);
    EXPECT_EQ(pager()->contentOffset(), QPoint(320, 0));
    EXPECT_EQ(calls.size(), 1);

    // Later, a drag too short to turn the page: only the dots follow the pager.
    advance(10);
    // The dots are set out of step on purpose. The short drag snaps back to page 1, the dots
    // follow the pager again, and no callback fires.
    dots()->setCurrentPage(2);
    dragPager(-30);
    EXPECT_EQ(pager()->contentOffset(), QPoint(320, 0));
    EXPECT_EQ(calls.size(), 1);
    EXPECT_EQ(dots()->currentPage(), 1);
    EXPECT_EQ(Session::instance()->currentID(), QStringLiteral("21"));

    // Once the lock has passed, a drag the other way returns to page 0 and makes the account
    // current.
    advance(HomeMainView::kScrollLockMs);
    dragPager(150);
    EXPECT_EQ(pager()->contentOffset(), QPoint(0, 0));
    EXPECT_EQ(Session::instance()->currentID(), kMe);
    EXPECT_EQ(calls.size(), 2);
}

// The tile's styled weight and its head take taps, not drags: a drag that
// begins on them turns the page.
TEST_F(HomeView, aDragFromTheTilesWeightOrHeadTurnsThePageAndTheirTapsStayTheirs)
{
    storeProfile(kMe, QStringLiteral("张三"));
    storeProfile(QStringLiteral("21"), QStringLiteral("张小妹"));
    writeHomeList(USER_FAMILY_USERS_PATH, kMe, {QStringLiteral("21")});
    makeView();
    view()->refeshTheScrollViewShow();

    // The drag starts on the weight label, yet the pager still turns.
    dragThroughWindow(tile(0)->getWeightLable(), QPoint(-150, 0));
    EXPECT_EQ(pager()->contentOffset(), QPoint(320, 0));
    // Each turn starts the lock, so the test waits it out before the next drag or tap.
    advance(HomeMainView::kScrollLockMs);
    dragThroughWindow(tile(1)->getHeadImageV(), QPoint(150, 0));
    EXPECT_EQ(pager()->contentOffset(), QPoint(0, 0));
    EXPECT_EQ(calls, (QStringList{"scrollViewEndScrolling", "scrollViewEndScrolling"}));

    calls.clear();
    advance(HomeMainView::kScrollLockMs);
    // After the drags, taps on the same weight and head still reach their own callbacks.
    tapThroughWindow(tile(0)->getWeightLable());
    tapThroughWindow(tile(0)->getHeadImageV());
    EXPECT_EQ(calls, (QStringList{"gotoTheHistoryWeight", "headImageViewTap"}));
}

TEST_F(HomeView, twoTapsOnTheMusicIconStartThenStopItsAnimation)
{
    makeView();
    ImageView* icon = view()->getMusicImageView();
    // The test finds the icon by this object name.
    ASSERT_EQ(icon->objectName(), QStringLiteral("playMudictImageView"));
    EXPECT_FALSE(icon->isAnimating());

    tap(icon);
    EXPECT_TRUE(icon->isAnimating());
    // The animation has four frames; the last one is the home_playmusic_4.png image.
    EXPECT_EQ(icon->animationImages().size(), 4);
    EXPECT_EQ(icon->animationImages().at(3).toImage(),
              ImageResources::named(QStringLiteral("home_playmusic_4.png")).toImage());
    EXPECT_EQ(icon->currentFrame(), 0);
    // After 500 ms the animation is on frame 1.
    advance(500);
    EXPECT_EQ(icon->currentFrame(), 1);
    // Round after round until stopped.
    advance(10 * HomeMainView::kMusicCycleMs);
    EXPECT_TRUE(icon->isAnimating());
    EXPECT_EQ(icon->currentFrame(), 1);

    tap(icon);
    EXPECT_FALSE(icon->isAnimating());
    EXPECT_EQ(calls, (QStringList{"startPlayMusic", "stopPlayMusic"}));
    // Both music callbacks pass a null sender.
    EXPECT_EQ(senders, (QList<QObject*>{nullptr, nullptr}));

    // The owner stops it without a call.
    tap(icon);
    view()->stopPlayMusicImageViews();
    EXPECT_FALSE(icon->isAnimating());
    EXPECT_EQ(calls.size(), 3);
}

// The icon stays where it is: a quick second tap is a tap of its own.
TEST_F(HomeView, aQuickDoubleTapOnTheMusicIconStartsAndStopsIt)
{
    makeView();
    ImageView* icon = view()->getMusicImageView();
    // At gaps of 0, 100 and 300 ms the two taps are never merged: one starts the animation and the
    // next stops it.
    for (qint64 gap : {0, 100, 300}) {
        SCOPED_TRACE(gap);
        calls.clear();
        doubleTapThroughWindow(icon, gap);
        EXPECT_FALSE(icon->isAnimating());
        EXPECT_EQ(calls, (QStringList{"startPlayMusic", "stopPlayMusic"}));
    }
}

TEST_F(HomeView, everyTapReachesTheDelegate)
{
    Session::instance()->setIsHaveAdminister(true);
    storeProfile(kMe, QStringLiteral("张三"), {"60", "0", "58"});
    makeView();
    view()->refeshTheScrollViewShow();
    ImageView* head = tile(0)->getHeadImageV();

    // The second and fourth values are tapped through their parent areas. The set-goal button
    // exists because the target is "0".
    const std::pair<QWidget*, const char*> taps[] = {
        {view()->firstLabel, "firstViewTap"},
        {view()->secondLabel->parentWidget(), "secondViewTap"},
        {view()->thirdLabel, "thirdViewTap"},
        {view()->fourLabel->parentWidget(), "fourViewTap"},
        {head, "headImageViewTap"},
        {tile(0)->getWeightLable(), "gotoTheHistoryWeight"},
        {ViewTags::viewWithTag(tile(0), PersonalInfoView::kSetGoalButtonTag), "setFinalWeightNew"},
        {view()->getHintLableView(), "bleBeginConnecting"},
        {view()->addUserBtn, "addUser"},
        {view()->getAddUserBtn(), "gotoTheAddNewWaistLinesData"},
    };
    for (const auto& [widget, call] : taps) {
        SCOPED_TRACE(call);
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->isVisible());
        calls.clear();
        senders.clear();
        tap(widget);
        EXPECT_EQ(calls, QStringList{QLatin1String(call)});
        ASSERT_EQ(senders.size(), 1);
        // Only the head tap passes itself as sender; every other callback gets null.
        EXPECT_EQ(senders.first(), widget == head ? static_cast<QObject*>(head) : nullptr);
    }

    // Without a delegate the taps go nowhere.
    view()->setDelegate(nullptr);
    calls.clear();
    for (const auto& [widget, call] : taps)
        tap(widget);
    EXPECT_TRUE(calls.isEmpty());
}

// The four values take no press themselves: a tap on one is its area's;
// the tile's styled weight keeps a tap of its own.
TEST_F(HomeView, aTapOnAValueIsItsAreasAndOnTheTilesWeightTheWeights)
{
    storeProfile(kMe, QStringLiteral("张三"), {"60", "0", "58"});
    makeView();
    view()->refeshTheScrollViewShow();
    // Taps are sent through the window, so a value label that takes no press passes its tap to the
    // area behind it.
    for (QWidget* value : {static_cast<QWidget*>(view()->firstLabel), static_cast<QWidget*>(view()->secondLabel),
                           static_cast<QWidget*>(view()->thirdLabel), static_cast<QWidget*>(view()->fourLabel),
                           static_cast<QWidget*>(tile(0)->getWeightLable())})
        tapThroughWindow(value);
    EXPECT_EQ(calls, (QStringList{"firstViewTap", "secondViewTap", "thirdViewTap", "fourViewTap", "gotoTheHistoryWeight"}));
}

// Views that animate in place keep their touches: the link hint mid-wobble
// asks for a search, the turning music icon stops, the growing ring's tile
// answers its weight.
TEST_F(HomeView, viewsAnimatingInPlaceStillTakeTaps)
{
    storeProfile(kMe, QStringLiteral("张三"), {"60", "0", "58"});
    makeView();
    // Animations run in real steps here, so the taps below arrive in the middle of them.
    setAnimationsInstant(false);
    view()->refeshTheScrollViewShow();
    // Restarts the tile's ring animation from 0 so it is still growing when tapped.
    tile(0)->reBeginTheAnimation(0);
    BluetoothConnectingView* hint = BluetoothConnectingView::addTo(view()->getHintLableView());
    hint->show();
    // After 150 ms the hint and the ring are both mid-animation.
    advance(150);

    tapThroughWindow(hint);
    tapThroughWindow(tile(0)->getWeightLable());
    EXPECT_EQ(calls, (QStringList{"bleBeginConnecting", "gotoTheHistoryWeight"}));

    ImageView* icon = view()->getMusicImageView();
    tapThroughWindow(icon);
    advance(500);
    ASSERT_TRUE(icon->isAnimating());
    tapThroughWindow(icon);
    EXPECT_FALSE(icon->isAnimating());
    // The first two calls came from the hint and the weight, so only the later ones are compared.
    EXPECT_EQ(calls.mid(2), (QStringList{"startPlayMusic", "stopPlayMusic"}));
}

TEST_F(HomeView, aTapWhoseAnswerRebuildsThePagerLeavesTheNewTilesWorking)
{
    storeProfile(kMe, QStringLiteral("张三"));
    makeView();
    view()->refeshTheScrollViewShow();
    rebuildOnHeadTap = true;

    QPointer<PersonalInfoView> before = tile(0);
    tap(before->getHeadImageV());
    // Runs pending deferred deletions before checking whether the old tile has been destroyed by
    // the rebuild.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(before.isNull());
    ASSERT_EQ(pageCount(), 1);
    // The replacement tile has to answer a tap as the old one did.
    tap(tile(0)->getHeadImageV());
    EXPECT_EQ(calls, (QStringList{"headImageViewTap", "headImageViewTap"}));
}

TEST_F(HomeView, theGuestViewShowsTheGuestsTileWithoutTheUserControls)
{
    // Guest mode stays on for the whole test and is undone when this object goes.
    home_fixtures::GuestModeLink guestMode;
    // A current id and selection are set so the test can check that the guest view leaves both
    // untouched.
    Session::instance()->setCurrentID(QStringLiteral("77"));
    Session::instance()->setSelectedUserIdArr({QStringLiteral("11")});
    storeProfile(QStringLiteral("0"), QStringLiteral("访客"), {"60", "55", "55.5"});
    storeProfile(QStringLiteral("5"), QStringLiteral("来宾"));
    // In guest mode the home list is keyed by the guest id "0", not the account.
    writeHomeList(USER_SELECT_LOW_USERS_PATH, QStringLiteral("0"), {QStringLiteral("0"), QStringLiteral("5")});
    storeResult(QStringLiteral("0"), QStringLiteral("55.5"), QStringLiteral("18.25"), QStringLiteral("44"),
                QStringLiteral("1350.2"), QStringLiteral("26"));

    // Built at its first layout, without being asked.
    makeView(1);

    EXPECT_EQ(tileNames(), (QStringList{"访客", "来宾"}));
    EXPECT_EQ(shownText(tile(0)->getWeightLable()), QStringLiteral("55.5kg"));
    // The guest's tile shows no completion; with guest weighing on no ring fills.
    EXPECT_FALSE(ViewTags::viewWithTag(tile(0), PersonalInfoView::kCompletionCaptionTag)->isVisible());
    EXPECT_FALSE(ViewTags::viewWithTag(tile(0), PersonalInfoView::kCompletionValueTag)->isVisible());
    EXPECT_DOUBLE_EQ(tile(1)->aboveCircle()->sweep, 0);
    EXPECT_TRUE(ViewTags::viewWithTag(tile(1), PersonalInfoView::kCompletionValueTag)->isVisible());
    // The guest's result shows 18.25 as 18.3 and 1350.2 as 1350, with the same rounding as the
    // main view.
    EXPECT_EQ(values(), (QStringList{"18.3", "44.0", "1350", "26"}));
    for (QWidget* control : {static_cast<QWidget*>(view()->addUserBtn), static_cast<QWidget*>(view()->addWaistLinesBtn),
                             static_cast<QWidget*>(view()->addWaistLinesLabel),
                             static_cast<QWidget*>(view()->addWaistLinesImagV),
                             static_cast<QWidget*>(view()->waistLinesImagV), static_cast<QWidget*>(view()->homePic)})
        EXPECT_FALSE(control->isVisible()) << control->objectName().toStdString();
    EXPECT_TRUE(view()->getMusicImageView()->isVisible());
    EXPECT_EQ(Session::instance()->currentID(), QStringLiteral("77"));
    EXPECT_EQ(Session::instance()->selectedUserIdArr(), QStringList{QStringLiteral("11")});

    // Without the guest's profile the pager stays empty.
    CoreDataManager::manager()->deleteUserDetailInfo(QStringLiteral("0"));
    view()->refeshTheScrollViewShowVistor();
    EXPECT_EQ(pageCount(), 0);
    EXPECT_EQ(values(), (QStringList{"18.3", "44.0", "1350", "26"}));
    CoreDataManager::manager()->deleteUserBodyTestAccording(QStringLiteral("0"));
    view()->refeshTheScrollViewShowVistor();
    EXPECT_EQ(values(), (QStringList{"0", "0", "0", "0"}));
    EXPECT_EQ(Session::instance()->currentID(), QStringLiteral("77"));
}

// The guest view as the guest weighing screen shows it, on both heights.
class GuestHomeView : public HomeView, public ::testing::WithParamInterface<int> {
protected:
    // The screen height comes from the test parameter.
    GuestHomeView()
        : HomeView(GetParam())
    {
    }
};

TEST_P(GuestHomeView, looksRight)
{
    home_fixtures::GuestModeLink guestMode;
    storeProfile(QStringLiteral("0"), QStringLiteral("访客"), {"70", "65", "68.2"});
    storeResult(QStringLiteral("0"), QStringLiteral("68.2"), QStringLiteral("24.1"), QStringLiteral("45.3"),
                QStringLiteral("1480"), QStringLiteral("33"));
    makeView(1);
    ASSERT_EQ(pageCount(), 1);
    // The tile keeps clear of the bar, the dots and the values.
    const QRect tileInView(tile(0)->mapTo(view(), QPoint(PersonalInfoView::kOverflow, PersonalInfoView::kOverflow)),
                           tile(0)->frame().size());
    // The head must sit lower than y = 64 in the view.
    EXPECT_GT(tile(0)->getHeadImageV()->mapTo(view(), QPoint()).y(), 64);
    // The tile ends more than 10 px above the dots' bottom edge, and the dots end above the
    // values' area.
    EXPECT_LT(tileInView.bottom() + 10, dots()->mapTo(view(), QPoint()).y() + dots()->height());
    EXPECT_LT(dots()->mapTo(view(), QPoint()).y() + dots()->height(), view()->firstLabel->parentWidget()->mapTo(view(), QPoint()).y());
    saveScreenshot(QStringLiteral("home_guest_%1").arg(GetParam()));
}

// A weight of five digits keeps its unit inside the ring, on the main and
// the guest view; a usual one keeps the screen's number size.
TEST_P(GuestHomeView, aHeavyWeightKeepsItsUnitInsideTheRing)
{
    // The usual weight's font size depends on the parameter: 49 px below a height of 500,
    // otherwise 69 px.
    const QString usualSize = QStringLiteral("font-size:%1px").arg(GetParam() < 500 ? 49 : 69);
    for (const uint typeOfView : {0u, 1u}) {
        SCOPED_TRACE(typeOfView);
        // Guest mode is on only for the guest view and ends with each round.
        std::optional<home_fixtures::GuestModeLink> guestMode;
        if (typeOfView == 1)
            guestMode.emplace();
        const QString user = typeOfView == 1 ? QStringLiteral("0") : kMe;
        for (const auto& [weight, shown] : {std::pair{"260.0", "260.0kg"}, std::pair{"62.5", "62.5kg"}}) {
            storeProfile(user, QStringLiteral("张三"), {"70", "65", weight});
            storeResult(user, QString::fromLatin1(weight), QStringLiteral("24.1"), QStringLiteral("45.3"),
                        QStringLiteral("1480"), QStringLiteral("33"));
            makeView(typeOfView);
            if (typeOfView == 0)
                view()->refeshTheScrollViewShow();
            ASSERT_GE(pageCount(), 1);
            QLabel* label = tile(0)->getWeightLable();
            EXPECT_EQ(shownText(label), QLatin1String(shown));
            // Lays out the label's rich text with no margin and the label's font, so its width can
            // be compared with the label's.
            QTextDocument document;
            document.setDocumentMargin(0);
            document.setDefaultFont(label->font());
            document.setHtml(label->text());
            EXPECT_LE(document.idealWidth(), label->width()) << weight;
            if (QLatin1String(weight) == QLatin1String("62.5")) {
                EXPECT_TRUE(label->text().contains(usualSize)) << label->text().toStdString();
            }
            saveScreenshot(QStringLiteral("home_weight_%1_%2_%3").arg(typeOfView).arg(QLatin1String(weight)).arg(GetParam()));
            // The view is deleted so each weight is checked on a freshly built view.
            delete view();
        }
    }
}

// Each instance is named after its height, as h followed by the number.
INSTANTIATE_TEST_SUITE_P(BothHeights, GuestHomeView,
                         ::testing::Values(int(DeviceScreen::kShortHeight), int(DeviceScreen::kTallHeight)),
                         [](const ::testing::TestParamInfo<int>& info) { return "h" + std::to_string(info.param); });
