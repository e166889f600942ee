/*
 * Tests the settings tab, the page shown by the main screen's fourth tab button. Each row pushes
 * its screen and comes back, a broken session makes two rows alert instead of opening, and
 * reselecting the tab neither rebuilds the page nor fetches again. The tab also reflects this
 * login's stored reminder switch, the hotline comes from the version answer or falls back, and the
 * call row dials only the number part. SettingsRows drives a bare page with a delegate that
 * records every call. SettingsLayouts checks the family and coach layouts on both screen heights.
 */
#include "support/LaunchOnBothHeights.h"
#include "support/LaunchTestCase.h"
#include "support/LogCapture.h"
#include "support/BackendTestCase.h"

#include "History/UserTestHistoryViewController.h"
#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/Screens/MainScreenParts.h"
#include "PublicClasses/Screens/SetingMainView.h"
#include "PublicClasses/State/AppScreens.h"
#include "PublicClasses/State/CustomerHotline.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "PublicClasses/Widgets/MyCustomTabBar.h"
#include "platform/AlertView.h"
#include "platform/Dialer.h"
#include "platform/LocalNotifications.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/ScrollView.h"
#include "platform/UserDefaults.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

const QString kLoginId = QStringLiteral("1024");
const QString kVersionPath = QString::fromLatin1(BackendPath::System_GetVersion);
const QString kHasMessagePath = QString::fromLatin1(BackendPath::Message_HasMessage);

// The hotline value can be any JSON type, so the cases can send numbers, arrays and text.
StubReply hotlineReply(const QJsonValue& hotline, int status = 0)
{
    return StubReply::envelope(status, QJsonObject{{QStringLiteral("customerhotline"), hotline}});
}

// Each reminder fires now, repeats weekly and carries its marker under "key", so later checks can
// tell which login's reminders survived.
void scheduleReminder(const QString& marker)
{
    LocalNotification reminder;
    reminder.fireDate = QDateTime::currentDateTime();
    reminder.repeatsWeekly = true;
    reminder.userInfo = {{QStringLiteral("key"), marker}};
    LocalNotifications::scheduleLocalNotification(reminder);
}

QString titleOf(const QWidget* screen)
{
    // The first navigation bar found inside the screen supplies the title; without a bar or a
    // title label the result is empty.
    const auto* bar = screen ? screen->findChild<MyCustomNavBar*>() : nullptr;
    return bar && bar->getTitleLabel() ? bar->getTitleLabel()->text() : QString();
}

// The colour a label's text is drawn in: its darkest opaque pixel (the label
// itself is transparent).
QColor inkOf(QLabel* label)
{
    const QImage picture = label->grab().toImage();
    // The search starts at white, so only darker opaque pixels count; a label with no opaque
    // pixels reads as white.
    QColor darkest = Qt::white;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            if (pixel.alpha() == 255 && pixel.lightness() < darkest.lightness())
                darkest = pixel;
        }
    }
    return darkest;
}

bool isNear(const QColor& a, const QColor& b)
{
    // Each channel may differ by up to 16; for example (52,170,160) is near (41,182,155), with
    // differences of 11, 12 and 5.
    return qAbs(a.red() - b.red()) <= 16 && qAbs(a.green() - b.green()) <= 16 && qAbs(a.blue() - b.blue()) <= 16;
}

// The main screen of a remembered login: a coach's or another account's.
void storeAccount(bool coach)
{
    UserInfoDetailModel me;
    me.setUser_id(kLoginId);
    me.setUser_name(QStringLiteral("张三"));
    // A coach is stored with user type "1" and any other account with "0". The layout test instead
    // switches coach mode through the session flag.
    me.setUser_userType(coach ? QStringLiteral("1") : QStringLiteral("0"));
    CoreDataManager::manager()->addIntoDataSource(me);
}

} // namespace

class SettingsTab : public LaunchTestCase {
protected:
    void SetUp() override
    {
        LaunchTestCase::SetUp();
        rememberLogin(kLoginId);
        // This value is set before every launch in these tests.
        setDefault(USER_FIRST_USING_APP_MASK, QStringLiteral("12"));
        storeAccount(false);
    }

    void launchMain()
    {
        launch();
        ASSERT_NE(mainScreen(), nullptr);
    }

    void openSettings() { QTest::mouseClick(mainScreen()->getTabBar()->itemButton(3), Qt::LeftButton); }
    SetingMainView* page() const { return mainScreen()->getSetingMainView(); }
    QPushButton* row(const char* name) const { return child<QPushButton>(page(), QLatin1String(name)); }

    // The hotline fetched again, as the page fetches it when it is made.
    void refetchTheHotline(const StubReply& reply)
    {
        // The fetch under way (the page's own, or the last case's) lands first.
        waitUntilAnswered();
        backend().clearScripts();
        backend().on(kVersionPath, reply);
        // The label is cleared first so the wait below ends only when this reply's text, or the
        // fallback, has been written.
        page()->phoneLabel->clear();
        page()->getPhoneNumber();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !page()->phoneLabel->text().isEmpty(); }, 5000));
    }
};

TEST_F(SettingsTab, eachRowOpensWhatTheMainScreenAnswers)
{
    launchMain();
    openSettings();
    struct Case {
        const char* row;
        const char* screen; // class of the screen pushed
        const char* title;
    };
    const Case cases[] = {
        {"weightRemindBtn", "WeightRememberViewController", "测量提醒"},
        {"aboutUsBtn", "AboutUsViewController", "关于我们"},
        {"modifyPasswordBtn", "ModifyPasswordViewController", "修改密码"},
        {"notificationBtn", "NotificationCenterViewController", "消息中心"},
        {"usingHelpBtn", "HelpViewController", "使用帮助"},
        {"cancelTheAccountBtn", "CancelAccountViewController", "注销账号"},
        {"testHistoryBtn", "UserTestHistoryViewController", "历史测量数据"},
        {"gotoFamilyMemberBtn", "MyFamiliesController", "家庭成员"},
        {"feedBackBtn", "FeedBackViewController", "意见反馈"},
    };
    NavigationController* navigation = mainScreen()->navigationController();
    // The refresh flag starts at 0, and it is 1 after the loop because the reminder screen was
    // among those opened.
    EXPECT_EQ(mainScreen()->getNeedRefreshTheSettingView(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        QTest::mouseClick(row(c.row), Qt::LeftButton);
        // Waiting 600 ms lets the push animation finish before the stack is read.
        advance(600);
        ASSERT_EQ(navigation->viewControllers().size(), 2);
        ViewController* top = navigation->viewControllers().last();
        EXPECT_STREQ(top->metaObject()->className(), c.screen);
        EXPECT_EQ(titleOf(top), QString::fromUtf8(c.title));
        saveScreenshot(QStringLiteral("settings_opens_%1").arg(QLatin1String(c.screen)));
        // The history screen opened from settings is given the login's id and is marked as coming
        // from settings.
        if (auto* history = qobject_cast<UserTestHistoryViewController*>(top)) {
            EXPECT_EQ(history->userID(), kLoginId);
            EXPECT_TRUE(history->isSettingComing());
        }
        // Each comes back by its back button.
        auto* bar = top->findChild<MyCustomNavBar*>();
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(bar->leftBtn->isVisibleTo(top));
        QTest::mouseClick(bar->leftBtn, Qt::LeftButton);
        advance(600);
        EXPECT_EQ(navigation->viewControllers().size(), 1);
        // What the opened screens ask the stub for themselves fails; not ours here.
        dismissAlerts();
    }
    // Once the reminder screen was opened, every return refreshes the reminders.
    EXPECT_EQ(mainScreen()->getNeedRefreshTheSettingView(), 1);

    // The rows that ask first.
    QTest::mouseClick(page()->logoutBtn, Qt::LeftButton);
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("确认退出当前账号？")});
    // After the second button of the confirmation, the stack still holds only the main screen.
    AlertView::lastAlert()->clickButtonAtIndex(1);
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}

TEST_F(SettingsTab, aBrokenSessionAlertsOnThePasswordAndProfileRowsInsteadOfOpening)
{
    launchMain();
    openSettings();
    // A login id of "(null)" makes both rows show the data-error alert and push nothing.
    Session::instance()->setCurrentLoginID(QStringLiteral("(null)"));
    for (const char* name : {"modifyPasswordBtn", "changeUserInfoBtn"}) {
        SCOPED_TRACE(name);
        QTest::mouseClick(row(name), Qt::LeftButton);
        advance(600);
        EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("程序数据异常！请退出程序再试！")});
        EXPECT_EQ(rootStack().size(), 1);
        dismissAlerts();
    }
}

TEST_F(SettingsTab, selectingTheTabAgainWhileItShowsChangesNothing)
{
    backend().on(kVersionPath, hotlineReply(QStringLiteral("400-820-8820")));
    launchMain();
    AllControlViewController* main = mainScreen();
    backend().on(kHasMessagePath, StubReply::envelope(0, 0));
    openSettings();
    ASSERT_TRUE(backend().waitForRequestsTo(kVersionPath, 1));
    ASSERT_TRUE(backend().waitForRequestsTo(kHasMessagePath, 1));
    // The home part's canScale reads 0 both after the first opening and after coming back to the
    // tab.
    EXPECT_EQ(mainScreenParts()->home()->canScale(), 0);
    QWidget* built = main->getSetBgView();

    // Selecting the tab that is already showing sends no new unread check and keeps the same page.
    openSettings();
    QTest::qWait(100);
    EXPECT_EQ(backend().countTo(kHasMessagePath), 1);
    EXPECT_EQ(main->getSetBgView(), built);

    // Back from another tab the page is shown again, not built again.
    QTest::mouseClick(main->getTabBar()->itemButton(0), Qt::LeftButton);
    EXPECT_TRUE(built->isHidden());
    openSettings();
    // Coming back from another tab sends the unread check again, but the hotline is fetched only
    // once in all, when the page was built.
    ASSERT_TRUE(backend().waitForRequestsTo(kHasMessagePath, 2));
    EXPECT_FALSE(built->isHidden());
    EXPECT_EQ(main->getSetBgView(), built);
    EXPECT_EQ(mainScreenParts()->home()->canScale(), 0);
    QTest::qWait(100);
    EXPECT_EQ(backend().countTo(kVersionPath), 1);
}

// Whatever the phone has scheduled, the tab ends up showing (and
// rescheduling from) this login's stored switch.
TEST_F(SettingsTab, theSwitchShowsThisLoginsStoredSwitch)
{
    launchMain();
    struct Case {
        QStringList markers;
        const char* stored; // nullptr: never stored
        bool on;
    };
    // The cases are this login's marker with the switch stored on, the same with it stored off,
    // other logins' markers including one that merely begins with this login's marker, and nothing
    // stored at all, which reads as off.
    const Case cases[] = {
        {{QStringLiteral("plovanterix1024")}, "1", true},
        {{QStringLiteral("plovanterix1024")}, "0", false},
        {{QStringLiteral("plovanterix77"), QStringLiteral("plovanterix10245")}, "1", true},
        {{}, nullptr, false},
    };
    const QString switchKey = kLoginId + QLatin1String(USER_SET_NOTIFY_ON_OFF);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markers.join(u',').toStdString());
        LocalNotifications::cancelAllLocalNotifications();
        for (const QString& marker : c.markers)
            scheduleReminder(marker);
        if (c.stored)
            UserDefaults::standard().setObject(QString::fromLatin1(c.stored), switchKey);
        else
            UserDefaults::standard().removeObjectForKey(switchKey);
        // Each case returns to the main screen and selects the tab again, so the page shows the
        // switch just stored.
        AppScreens::showMainScreen();
        openSettings();
        EXPECT_EQ(page()->remindBtn->isChecked(), c.on);
        // The labels are given text so there is ink to measure: teal-green when the switch is on,
        // grey when it is off.
        page()->timeLabel->setText(QStringLiteral("8:00"));
        page()->weekLabel->setText(QStringLiteral("每天"));
        const QColor expected = c.on ? QColor(41, 182, 155) : QColor(153, 153, 153);
        for (QLabel* label : {page()->timeLabel, page()->weekLabel})
            EXPECT_TRUE(isNear(inkOf(label), expected)) << inkOf(label).name().toStdString();
        // Only this login's reminders are left, and only when on.
        for (const LocalNotification& n : LocalNotifications::scheduledLocalNotifications())
            EXPECT_EQ(n.userInfo.value(QStringLiteral("key")).toString(), QStringLiteral("plovanterix1024"));
        // When on, exactly seven reminders are left, all carrying this login's marker; when off,
        // none are left.
        EXPECT_EQ(LocalNotifications::scheduledLocalNotifications().size(), c.on ? 7 : 0);
    }
}

TEST_F(SettingsTab, theHotlineIsTheBackendsTextOrTheDefaultNumber)
{
    backend().on(kVersionPath, hotlineReply(QStringLiteral("400-820-8820")));
    launchMain();
    openSettings();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page()->phoneLabel->text().isEmpty(); }, 5000));
    EXPECT_EQ(page()->phoneLabel->text(), QStringLiteral("400-820-8820"));

    const QString fallback = CustomerHotline::defaultNumber();
    struct Case {
        const char* what;
        StubReply reply;
        QString shown;
    };
    // A numeric hotline is shown as its whole digits. Any non-zero status (3 included), missing
    // data, a wrong type, a dropped connection or an HTML page all show the fallback, and none of
    // them alerts.
    const Case cases[] = {
        {"a number", hotlineReply(4008208820.0), QStringLiteral("4008208820")},
        {"a text kept as sent", hotlineReply(QStringLiteral("+86 400 820 8820")), QStringLiteral("+86 400 820 8820")},
        {"another status", hotlineReply(QStringLiteral("111"), 5), fallback},
        {"status 3", hotlineReply(QStringLiteral("111"), 3), fallback},
        {"no hotline", StubReply::envelope(0, QJsonObject{}), fallback},
        {"a hotline of another type", hotlineReply(QJsonArray{QStringLiteral("111")}), fallback},
        {"no data", StubReply::envelope(0), fallback},
        {"no answer", StubReply::dropConnection(), fallback},
        {"not JSON", StubReply::html("<html>busy</html>", 502), fallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        refetchTheHotline(c.reply);
        EXPECT_EQ(page()->phoneLabel->text(), c.shown);
        EXPECT_TRUE(alertMessages().isEmpty());
    }
    // The fallback number is ten characters long.
    EXPECT_EQ(fallback.size(), 10);

    // Without network the call row dials the default number.
    QTest::mouseClick(row("connectCustomerServiceBtn"), Qt::LeftButton);
    ASSERT_NE(AlertView::lastAlert(), nullptr);
    EXPECT_EQ(AlertView::lastAlert()->title(), fallback);
    AlertView::lastAlert()->clickButtonAtIndex(1);
    EXPECT_EQ(Dialer::dialledNumbers(), QStringList{fallback});
}

TEST_F(SettingsTab, theCallRowAsksWithOnlyTheNumberPartOfTheHotline)
{
    launchMain();
    openSettings();
    struct Case {
        QString hotline;
        QString dialled; // empty: nothing opened
    };
    // The examples show the rule: dashes and a leading plus are kept, spaces are dropped, and text
    // from ";" on is cut off. A hotline with no digits opens no prompt at all.
    const Case cases[] = {
        {QStringLiteral("400-820-8820"), QStringLiteral("400-820-8820")},
        {QStringLiteral("+86 400 820 8820"), QStringLiteral("+864008208820")},
        {QStringLiteral("4008208820;x"), QStringLiteral("4008208820")},
        {QStringLiteral("abc"), QString()},
    };
    QStringList dialled;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hotline.toStdString());
        refetchTheHotline(hotlineReply(c.hotline));
        ASSERT_EQ(page()->phoneLabel->text(), c.hotline);
        QTest::mouseClick(row("connectCustomerServiceBtn"), Qt::LeftButton);
        if (c.dialled.isEmpty()) {
            EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
            continue;
        }
        ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
        AlertView* prompt = AlertView::lastAlert();
        EXPECT_EQ(prompt->title(), c.dialled);
        EXPECT_EQ(prompt->buttonTitles(), (QStringList{QStringLiteral("取消"), QStringLiteral("呼叫")}));
        // 取消 dials nothing; 呼叫 dials the number asked about.
        prompt->clickButtonAtIndex(0);
        EXPECT_EQ(Dialer::dialledNumbers(), dialled);
        QTest::mouseClick(row("connectCustomerServiceBtn"), Qt::LeftButton);
        AlertView::lastAlert()->clickButtonAtIndex(1);
        dialled << c.dialled;
        EXPECT_EQ(Dialer::dialledNumbers(), dialled);
    }
}

namespace {

// Hears which operation each row asks for, and how the switch stood then.
class RecordingDelegate : public SetingMainViewDelegate {
public:
    QStringList heard;
    QObject* lastSender = nullptr;
    bool switchOnWhenHeard = false;

    // Each call records the operation's name and its sender, and the test clears the list before
    // every click.
    void note(const char* operation, QObject* sender)
    {
        heard << QLatin1String(operation);
        lastSender = sender;
    }
    void logoutTheAccount(QObject* s) override { note("logoutTheAccount", s); }
    void changeTheUserInfo(QObject* s) override { note("changeTheUserInfo", s); }
    void managerTheUser(QObject* s) override { note("managerTheUser", s); }
    void weightingRemind(QObject* s) override { note("weightingRemind", s); }
    void aboutUs(QObject* s) override { note("aboutUs", s); }
    // The switch state is read during the call, which shows that the button had already toggled
    // before the delegate was told.
    void weightRemindSwitchBtnClicked(QObject* s) override
    {
        note("weightRemindSwitchBtnClicked", s);
        auto* button = qobject_cast<QPushButton*>(s);
        switchOnWhenHeard = button && button->isChecked();
    }
    void modifyThePassword(QObject* s) override { note("modifyThePassword", s); }
    void connectCustomerService_version_2_5(QObject* s) override { note("connectCustomerService_version_2_5", s); }
    void notificationCenter_version_2_5(QObject* s) override { note("notificationCenter_version_2_5", s); }
    void usingHelp_version_2_5(QObject* s) override { note("usingHelp_version_2_5", s); }
    void cancelTheAccount_version_2_5(QObject* s) override { note("cancelTheAccount_version_2_5", s); }
    void testHistory_version_2_5(QObject* s) override { note("testHistory_version_2_5", s); }
    void gotoTheFamilyMember_version_2_5(QObject* s) override { note("gotoTheFamilyMember_version_2_5", s); }
    void feedBack_version_2_5_1(QObject* s) override { note("feedBack_version_2_5_1", s); }
};

} // namespace

// This fixture builds the page directly, without launching the app, so clicks reach only the
// recording delegate.
class SettingsRows : public UiBackendTestCase {};

TEST_F(SettingsRows, eachRowTellsItsOperationAndTheSwitchFlipsBeforeItTells)
{
    struct Case {
        const char* row;
        const char* operation;
        bool senderIsView; // else none
    };
    const Case cases[] = {
        {"logoutBtn", "logoutTheAccount", false},
        {"changeUserInfoBtn", "changeTheUserInfo", false},
        {"manageUsersBtn", "managerTheUser", false},
        {"weightRemindBtn", "weightingRemind", true},
        {"aboutUsBtn", "aboutUs", false},
        {"modifyPasswordBtn", "modifyThePassword", false},
        {"connectCustomerServiceBtn", "connectCustomerService_version_2_5", false},
        {"notificationBtn", "notificationCenter_version_2_5", false},
        {"usingHelpBtn", "usingHelp_version_2_5", false},
        {"cancelTheAccountBtn", "cancelTheAccount_version_2_5", false},
        {"testHistoryBtn", "testHistory_version_2_5", false},
        {"gotoFamilyMemberBtn", "gotoTheFamilyMember_version_2_5", false},
        {"feedBackBtn", "feedBack_version_2_5_1", false},
    };
    // The page is built both with and without the family row; without it, gotoFamilyMemberBtn is
    // absent and skipped.
    for (bool family : {true, false}) {
        SCOPED_TRACE(family);
        RecordingDelegate delegate;
        SetingMainView view(window(), family);
        view.setDelegate(&delegate);
        // The page is sized to contentHeight for its layout, at a width of 320.
        view.setGeometry(0, 0, 320, SetingMainView::contentHeight(family));
        view.show();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.row);
            auto* button = child<QPushButton>(&view, QLatin1String(c.row));
            if (!family && QLatin1String(c.row) == "gotoFamilyMemberBtn") {
                EXPECT_EQ(button, nullptr);
                continue;
            }
            ASSERT_NE(button, nullptr);
            delegate.heard.clear();
            QTest::mouseClick(button, Qt::LeftButton);
            EXPECT_EQ(delegate.heard, QStringList{QLatin1String(c.operation)});
            // Only the reminder row passes the page itself as sender; the other rows pass null.
            EXPECT_EQ(delegate.lastSender, c.senderIsView ? &view : nullptr);
        }
        // The switch starts off, so the first click tells the delegate "on" and the second "off";
        // each time the sender is the switch button.
        for (bool on : {true, false}) {
            delegate.heard.clear();
            QTest::mouseClick(view.remindBtn, Qt::LeftButton);
            EXPECT_EQ(delegate.heard, QStringList{QStringLiteral("weightRemindSwitchBtnClicked")});
            EXPECT_EQ(delegate.lastSender, view.remindBtn);
            EXPECT_EQ(delegate.switchOnWhenHeard, on);
        }
    }
}

// The two layouts on both screen heights: a coach's and another account's.
class SettingsLayouts : public LaunchOnBothHeights {};

TEST_P(SettingsLayouts, aCoachGetsTheShorterLayoutWithoutTheFamilyRow)
{
    rememberLogin(kLoginId);
    setDefault(USER_FIRST_USING_APP_MASK, QStringLiteral("12"));
    storeAccount(false);
    launch();
    struct Case {
        bool coach;
        int height;
        const char* accountRow;
        const char* name;
    };
    // The family layout is 701 high and the coach layout 688, and the account row caption changes
    // with the layout.
    const Case cases[] = {{false, 701, "我的教练", "settings_family"}, {true, 688, "客户管理", "settings_coach"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Coach mode comes from the session flag, and showing the main screen again rebuilds the
        // page for it.
        Session::instance()->setIsHaveAdminister(c.coach);
        AppScreens::showMainScreen();
        AllControlViewController* main = mainScreen();
        QTest::mouseClick(main->getTabBar()->itemButton(3), Qt::LeftButton);
        SetingMainView* view = main->getSetingMainView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->isFamilyMember(), !c.coach);
        EXPECT_EQ(view->height(), c.height);
        EXPECT_EQ(view->width(), window()->width());
        auto* scroll = child<ScrollView>(main, QStringLiteral("setScrollView"));
        EXPECT_EQ(scroll->contentSize(), QSize(window()->width(), c.height));
        // The scroll area ends where the 49-pixel tab bar begins.
        EXPECT_EQ(scroll->geometry().bottom() + 1, main->height() - 49);
        EXPECT_EQ(titleOf(main->getSetBgView()), QStringLiteral("设置"));
        for (const char* outlet : {"weightRemindImageV", "timeLabel", "weekLabel", "remindBtn", "phoneLabel", "notificationBtn"})
            EXPECT_NE(child(view, QLatin1String(outlet)), nullptr) << outlet;
        EXPECT_EQ(child(view, QStringLiteral("gotoFamilyMemberBtn")) != nullptr, !c.coach);
        const QList<QLabel*> captions = child(view, QStringLiteral("manageUsersBtn"))->findChildren<QLabel*>();
        ASSERT_FALSE(captions.isEmpty());
        EXPECT_EQ(captions.first()->text(), QString::fromUtf8(c.accountRow));
        // Every row lies inside the content.
        EXPECT_LE(view->logoutBtn->geometry().bottom(), c.height);
        // The wait for the hotline text makes sure the screenshot shows the fetched number.
        ASSERT_TRUE(QTest::qWaitFor([view] { return !view->phoneLabel->text().isEmpty(); }, 5000));
        saveScreenshot(shot(c.name));
        // A drag that begins on a row scrolls the page and opens nothing.
        QPushButton* profileRow = view->changeUserInfoBtn;
        const auto fingerAt = [&](QPoint inScroll) { return profileRow->mapFrom(scroll, inScroll); };
        // Pressing at y 150 and dragging to y 50 in the scroll area's coordinates should scroll
        // the content by 100 and push no screen.
        QTest::mousePress(profileRow, Qt::LeftButton, Qt::NoModifier, fingerAt(QPoint(100, 150)));
        QTest::mouseMove(profileRow, fingerAt(QPoint(100, 120)));
        QTest::mouseMove(profileRow, fingerAt(QPoint(100, 50)));
        QTest::mouseRelease(profileRow, Qt::LeftButton, Qt::NoModifier, fingerAt(QPoint(100, 50)));
        EXPECT_EQ(scroll->contentOffset(), QPoint(0, 100));
        EXPECT_EQ(rootStack().size(), 1);
        // The content is scrolled to its height for a second screenshot of the page's end.
        scroll->setContentOffset(QPoint(0, c.height));
        saveScreenshot(shot((std::string(c.name) + "_end").c_str()));
    }
}

// Each layout test runs once for every height bothHeights provides, named by heightName.
INSTANTIATE_TEST_SUITE_P(BothHeights, SettingsLayouts, bothHeights(), heightName);
