// Sharing and printing the main screen's home, assessment and plan pages
// through the share sheet, against the stub backend.
#include "Measure/PlanOnMainScreen.h"

#include "PublicClasses/Screens/MainScreenParts.h"
#include "PublicClasses/Screens/ShareFlow.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/State/ShareMessages.h"
#include "Social/PrintAndShareMainView.h"
#include "Social/PrintViewController.h"
#include "Social/SocialFolderScreens.h"
#include "platform/ScrollView.h"
#include "platform/ShareKits.h"

#include <QLabel>

namespace {

QString sharePath()
{
    return QString::fromLatin1(BackendPath::Share_Invoke);
}

// Adds errorcode 0 to the figures; a share counts as a page only with that code and a url, as the
// failure table below shows.
StubReply shared(const QJsonObject& figures)
{
    QJsonObject data = figures;
    data.insert(QStringLiteral("errorcode"), 0);
    return StubReply::envelope(0, data);
}

QJsonObject figures()
{
    // Traced into the texts checked below: daycount 12 becomes "D12" in the title; 1.5, -0.8 and 0
    // become "+1.5kg", "-0.8%" and "+0.0", each with its sign and one decimal.
    return {{QStringLiteral("url"), QStringLiteral("https://share.example/p/7")},
            {QStringLiteral("daycount"), 12},
            {QStringLiteral("weightchg"), 1.5},
            {QStringLiteral("bfrchg"), -0.8},
            {QStringLiteral("bagechg"), 0}};
}

// The app's own makers, noting what the print preview is made from while
// the page is still prepared for the picture.
class PrintNotingScreens : public SocialFolderScreens {
public:
    ViewController* makePrintViewController(const QImage& printImage) override
    {
        // Kept in call order, one image for each print.
        images.append(printImage);
        // One entry a print; a page not built yet counts as clipping and shown.
        auto* scroll = main ? main->findChild<ScrollView*>(QStringLiteral("myScrollView")) : nullptr;
        // True when the scroll view is missing or still clips; the print test expects false only
        // for the assessment page.
        clipsWhilePrinted.append(!scroll || scroll->clipsToBounds());
        auto* goal = main ? main->findChild<QPushButton*>(QStringLiteral("setObjWeightBtn")) : nullptr;
        goalShownWhilePrinted.append(!goal || !goal->isHidden());
        // Hands over to the base maker so the print screen still opens.
        return SocialFolderScreens::makePrintViewController(printImage);
    }
    // A QPointer becomes null if the main screen is deleted, and the lookups above then count as a
    // page not built.
    QPointer<QWidget> main;
    QList<QImage> images;
    QList<bool> clipsWhilePrinted;
    QList<bool> goalShownWhilePrinted;
};

} // namespace

class MainScreenShare : public PlanOnMainScreen {
protected:
    void SetUp() override
    {
        // Stores a weight of 66.0 for "1024", so only the goal value decides the plan page's goal
        // check in the tests that follow.
        PlanOnMainScreen::SetUp();
        auto me = CoreDataManager::manager()->queryUserDetailModel(QStringLiteral("1024"));
        me->setUser_weight(QStringLiteral("66.0"));
        CoreDataManager::manager()->update(*me, *me);
        backend().on(planPath(), plan(1800, 2100));
        // The start-up registers the kits again with the build's keys.
    }
    void TearDown() override
    {
        dismissAlerts();
        PlanOnMainScreen::TearDown();
    }
    // The noting makers are installed after launch, so they point at the screen that was just
    // launched; start-up alerts are cleared.
    void launchAndInstall()
    {
        launchMain();
        m_screens = std::make_shared<PrintNotingScreens>();
        m_screens->main = mainScreen();
        ScreenSeams::setSocial(m_screens);
        dismissAlerts();
    }
    // The tab (0 home, 1 assessment, 2 plan) and its share button.
    void openTheSheetOn(int tab)
    {
        // Tab 0 is clicked only when the home page is hidden, because a click on home while it
        // shows changes nothing.
        if (tab != 0 || mainScreenParts()->home()->view()->isHidden())
            clickTab(tab);
        waitForAnswer();
        dismissAlerts();
        // The home page shares through its add-user button; the other two pages have a share
        // button in their own container.
        if (tab == 0) {
            QTest::mouseClick(child<QPushButton>(mainScreen()->getHomeMainV(), QStringLiteral("addUserBtn")), Qt::LeftButton);
        } else {
            QWidget* container = tab == 1 ? mainScreen()->getBodyAssessmentBgView() : mainScreen()->getBodyThinPlanBgView();
            QTest::mouseClick(child<QPushButton>(container, QStringLiteral("shareBtn")), Qt::LeftButton);
        }
    }
    // Null when no sheet is shown, or when the widget found is not a PrintAndShareMainView.
    PrintAndShareMainView* sheet() const { return dynamic_cast<PrintAndShareMainView*>(ShareFlow::sheetIn(mainScreen())); }
    void tapItem(int item)
    {
        // An ASSERT in a void helper returns only from the helper; the calling test carries on.
        ASSERT_NE(sheet(), nullptr);
        QTest::mouseClick(child<QPushButton>(sheet(), QStringLiteral("shareItem%1").arg(item)), Qt::LeftButton);
    }
    // Items as the tests use them: 0 posts to moments, 1 sends to a friend, 2 goes to Weibo, 3
    // prints. Printing is checked straight after tapItem, with no answer to wait for.
    void shareThrough(int item)
    {
        tapItem(item);
        waitForAnswer();
    }

    std::shared_ptr<PrintNotingScreens> m_screens;
};

TEST_F(MainScreenShare, thePlanPageAsksForAGoalFirstTheOtherPagesNever)
{
    const struct {
        const char* what;
        QString viewed;
        QString goal;
        QString weight;
    } refused[] = {{"a goal of 0", QStringLiteral("1024"), QStringLiteral("0"), QStringLiteral("66.0")},
                   {"a weight of 0.6", QStringLiteral("1024"), QStringLiteral("58.0"), QStringLiteral("0.6")},
                   {"no stored profile", QStringLiteral("555"), QStringLiteral("58.0"), QStringLiteral("66.0")}};
    launchAndInstall();
    for (const auto& c : refused) {
        // The profile of "1024" is edited in every case, even in the one where the viewed id is
        // "555".
        auto me = CoreDataManager::manager()->queryUserDetailModel(QStringLiteral("1024"));
        me->setUser_weightObject(c.goal);
        me->setUser_weight(c.weight);
        CoreDataManager::manager()->update(*me, *me);
        Session::instance()->setCurrentID(c.viewed);
        // Each refusal sends the user to the goal screen with one alert and opens no sheet; the
        // loop pops back to the root before the next case.
        openTheSheetOn(2);
        EXPECT_EQ(sheet(), nullptr) << c.what;
        EXPECT_EQ(topScreen()->objectName(), QStringLiteral("SettingWeightObjectViewController")) << c.what;
        EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("请先设置您的塑形目标！")}) << c.what;
        dismissAlerts();
        mainScreen()->navigationController()->popToRootViewControllerAnimated(false);
    }
    // Without a goal the home page opens the sheet all the same.
    openTheSheetOn(0);
    // The last case leaves the viewed id at "555", and the home page still opens the sheet, as a
    // child of the main screen.
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet()->parentWidget(), mainScreen());
    saveScreenshot(QStringLiteral("share_sheet_home"));
}

TEST_F(MainScreenShare, eachPageSharesItsTypeForTheViewedUserAndTheFriendGetsTheReply)
{
    backend().on(sharePath(), shared(figures()));
    launchAndInstall();
    // Share types by tab: home "1", plan "2", assessment "3".
    const std::pair<int, const char*> pages[] = {{0, "1"}, {1, "3"}, {2, "2"}};
    for (const auto& [tab, type] : pages) {
        openTheSheetOn(tab);
        // Item 1 is the friend share: the texts land in WeChatKit's window and the record has
        // scene 0.
        shareThrough(1);
        const RecordedRequest request = backend().requestsTo(sharePath()).last();
        EXPECT_EQ(request.method, QStringLiteral("POST"));
        EXPECT_EQ(request.formValue(QStringLiteral("shareType")), QLatin1String(type)) << tab;
        EXPECT_EQ(request.formValue(QStringLiteral("userId")), QStringLiteral("1024"));
        QWidget* weChat = WeChatKit::shared().appWindow();
        ASSERT_NE(weChat, nullptr) << tab;
        EXPECT_EQ(child<QLabel>(weChat, QStringLiteral("titleLabel"))->text(), QStringLiteral("一起悦衡 精彩人生 D12"));
        EXPECT_EQ(child<QLabel>(weChat, QStringLiteral("descriptionLabel"))->text(),
                  QStringLiteral("体重+1.5kg\n体脂率-0.8%\n身体年龄+0.0"));
        EXPECT_EQ(child<QLabel>(weChat, QStringLiteral("linkLabel"))->text(), QStringLiteral("https://share.example/p/7"));
        EXPECT_EQ(WeChatKit::shared().sentRecords().last().value(QStringLiteral("scene")).toInt(), 0);
    }
}

TEST_F(MainScreenShare, repliesOtherThanASharePageShowTheirTextAndShareNothing)
{
    const QString failed = QStringLiteral("加载数据错误，请稍候再试！");
    const struct {
        const char* what;
        StubReply reply;
        QStringList alerts;
    } cases[] = {
        {"status 3, no re-login", StubReply::envelope(3), {failed}},
        {"status 5", StubReply::envelope(5, QJsonValue::Undefined, QStringLiteral("x")), {failed}},
        {"no goal date", StubReply::envelope(0, QJsonObject{{QStringLiteral("errorcode"), 9}}), {QStringLiteral("没有设置完成时间！")}},
        {"unknown", StubReply::envelope(0, QJsonObject{{QStringLiteral("errorcode"), 10}}), {QStringLiteral("抱歉，未知错误！")}},
        {"another code", StubReply::envelope(0, QJsonObject{{QStringLiteral("errorcode"), 12}}), {}},
        {"no code at all", StubReply::envelope(0, QStringLiteral("ok")), {failed}},
        {"a page without its address", StubReply::envelope(0, QJsonObject{{QStringLiteral("errorcode"), 0}}), {failed}},
        {"no answer", StubReply::dropConnection(), {QStringLiteral("网络请求失败，请检查您的网络设置！")}},
    };
    launchAndInstall();
    Session::instance()->setSharedURLStr(QStringLiteral("https://earlier/"));
    for (const auto& c : cases) {
        backend().clearScripts();
        backend().on(sharePath(), c.reply);
        // Counts taken before each case so that its own requests can be told apart.
        const int logins = backend().countTo(loginPath());
        const int asked = backend().countTo(sharePath());
        openTheSheetOn(0);
        for (int item : {0, 1, 2}) {
            // A failed share may have closed the sheet; it is reopened before the next item.
            if (!sheet())
                openTheSheetOn(0);
            shareThrough(item);
            EXPECT_EQ(alertMessages(), c.alerts) << c.what << item;
            dismissAlerts();
            EXPECT_EQ(ViewTags::viewWithTag(mainScreen(), LoadingView::kTag), nullptr);
        }
        // One share request for each of the three items, whatever the reply.
        EXPECT_EQ(backend().countTo(sharePath()), asked + 3) << c.what;
        EXPECT_EQ(backend().countTo(loginPath()), logins) << c.what;
        EXPECT_TRUE(WeChatKit::shared().sentRecords().isEmpty()) << c.what;
        EXPECT_TRUE(WeiboKit::shared().sentRecords().isEmpty()) << c.what;
        EXPECT_EQ(Session::instance()->sharedURLStr(), QStringLiteral("https://earlier/")) << c.what;
    }
}

TEST_F(MainScreenShare, momentsGetTheNewValuesInOnePostAndWeiboItsMessage)
{
    backend().on(sharePath(), shared(figures()));
    launchAndInstall();
    // A local QObject serves as the observer key and goes out of scope when the test ends.
    QObject observer;
    QList<ShareDraft> posted;
    NotificationCenter::defaultCenter().addObserver(&observer, QString::fromLatin1(WXShareToFriendCircle),
                                                    [&](const Notification&) { posted.append(Session::instance()->shareDraft()); });
    openTheSheetOn(0);
    // Item 0 posts to moments: one notification, a draft holding the url and figures, and a WeChat
    // record with scene 1.
    shareThrough(0);
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0].sharedURLStr, QStringLiteral("https://share.example/p/7"));
    // The draft's title is the day count, 12.
    EXPECT_EQ(posted[0].sharedTitle, 12);
    EXPECT_FLOAT_EQ(posted[0].weightShared, 1.5f);
    EXPECT_FLOAT_EQ(posted[0].bodyFatRateShared, -0.8f);
    EXPECT_FLOAT_EQ(posted[0].bodyAgeShared, 0.f);
    EXPECT_EQ(WeChatKit::shared().sentRecords().last().value(QStringLiteral("scene")).toInt(), 1);

    openTheSheetOn(0);
    // Item 2 sends one Weibo record, with the same description as the friend share, scope "all"
    // and no token.
    shareThrough(2);
    ASSERT_EQ(WeiboKit::shared().sentRecords().size(), 1);
    const QJsonObject weibo = WeiboKit::shared().sentRecords().last();
    EXPECT_EQ(weibo.value(QStringLiteral("description")).toString(), QStringLiteral("体重+1.5kg\n体脂率-0.8%\n身体年龄+0.0"));
    EXPECT_EQ(weibo.value(QStringLiteral("scope")).toString(), QStringLiteral("all"));
    EXPECT_FALSE(weibo.value(QStringLiteral("tokenSent")).toBool());
    EXPECT_EQ(ShareFlow::messageToShare().mediaObject.title, QStringLiteral("一起悦衡 精彩人生 D12"));
}

TEST_F(MainScreenShare, eachPagePrintsItsWholeContentAndIsRestoredAfter)
{
    launchAndInstall();
    for (int tab : {0, 1, 2}) {
        openTheSheetOn(tab);
        tapItem(3);
        ASSERT_EQ(topScreen()->objectName(), QStringLiteral("PrintViewController")) << tab;
        EXPECT_FALSE(qobject_cast<PrintViewController*>(topScreen())->getPrintImage().isNull());
        mainScreen()->navigationController()->popToRootViewControllerAnimated(false);
    }
    // One image for each tab, in the order 0, 1, 2.
    ASSERT_EQ(m_screens->images.size(), 3);
    EXPECT_EQ(m_screens->images[0].height(), mainScreenParts()->home()->view()->height());
    // The assessment's whole scroll content, clipping off while drawn and on again.
    auto* scroll = mainScreen()->findChild<ScrollView*>(QStringLiteral("myScrollView"));
    ASSERT_NE(scroll, nullptr);
    // The image is in device pixels, so dividing by its ratio gives widget height; at ratio 2 an
    // 800-pixel image matches a 400-high content view.
    EXPECT_EQ(m_screens->images[1].height() / m_screens->images[1].devicePixelRatio(), scroll->contentView()->height());
    // The content is taller than the scroll view, so the picture covers more than the visible
    // part.
    EXPECT_GT(scroll->contentView()->height(), scroll->height());
    // Clipping is off only while the assessment page is drawn.
    EXPECT_EQ(m_screens->clipsWhilePrinted, (QList<bool>{true, false, true}));
    EXPECT_TRUE(scroll->clipsToBounds());
    // The plan's set-goal button is left out of its picture and back after.
    EXPECT_EQ(m_screens->goalShownWhilePrinted, (QList<bool>{true, true, false}));
    // After the plan print the goal button is shown again.
    EXPECT_FALSE(mainScreen()->findChild<QPushButton*>(QStringLiteral("setObjWeightBtn"))->isHidden());
}
