/*
 * Exercises the coach's client list, pushed by the main screen after it fetches the clients from
 * the stub backend. The fixture opens the list with given client records, reaches its table and
 * rows, and reads the loading view, the shared progress hud and the stored selection file. The
 * tests cover the opening layout and confirm button, the ten-id selection limit and its file, a
 * list of 1001 clients, when coming back refetches, session expiry and failures during that
 * refetch, a deleted client account, and the layout at both screen heights.
 */
#include "CoachFixture.h"

#include "support/RecordingScreens.h"

#include "Account/RegisterViewController.h"
#include "Coach/AddOffLineViewController.h"
#include "Coach/UserAccountManageViewController.h"
#include "Coach/VistorInfoViewController.h"
#include "PublicClasses/Screens/MainScreenParts.h"
#include "PublicClasses/Screens/ScreenSeams.h"
#include "PublicClasses/State/Session.h"
#include "platform/DeviceScreen.h"
#include "platform/ImageView.h"
#include "platform/ProgressHud.h"

#include <QFile>

namespace {

// Compares the rendered images, so the test passes only if the view shows exactly the named
// resource.
bool showsImage(const ImageView* view, const char* name)
{
    return view->image().toImage() == ImageResources::named(QString::fromLatin1(name)).toImage();
}

// The client list as the main screen opens it after a verification, for the
// coach 1024 on the stub backend.
class ClientList : public CoachLaunch {
protected:
    static QString recordsPath() { return NetworkURLManager::getUserTestHistoryListURL().path(); }
    static QString profilePath() { return NetworkURLManager::getUserInfoURL().path(); }
    static QString girthsPath() { return NetworkURLManager::getAllLinesDataURL().path(); }
    static inline const QString kNetworkText = QStringLiteral("网络请求失败，请检查您的网络设置！");

    void SetUp() override
    {
        CoachLaunch::SetUp();
        launchAs(true);
    }

    // The main screen fetches the clients and pushes the list with them.
    UserAccountManageViewController* openList(const QJsonArray& users)
    {
        // The reply is set before the main screen asks. Counting first lets the wait below look
        // for one new fetch, whatever came before.
        backend().replace(customersPath(), StubReply::envelope(0, users));
        const int before = backend().countTo(customersPath());
        // Sets the coach flag and replays the main screen's appearance, which is what starts the
        // fetch that pushes the list.
        mainScreenParts()->coach()->setIsGotoTheUserManagerController(1);
        mainScreen()->viewDidAppear(false);
        EXPECT_TRUE(backend().waitForRequestsTo(customersPath(), before + 1));
        settle();
        // The 600 ms let the push finish. The cast gives null if another screen ended on top, so
        // callers assert on it.
        advance(600);
        return qobject_cast<UserAccountManageViewController*>(top());
    }
    static TableView* table(UserAccountManageViewController* list) { return list->getMainView()->myTableView; }
    static UserAccountManageCell* rowOf(UserAccountManageViewController* list, int r) { return row(table(list), 0, r); }
    static QStringList ids(const QList<UserInfoDetailModel>& users)
    {
        QStringList out;
        for (const UserInfoDetailModel& user : users)
            out.append(user.user_id());
        return out;
    }
    static QString tip()
    {
        ProgressHud* hud = ProgressHud::shared();
        // Empty when the hud is missing or hidden, so a tip shown briefly and then hidden also
        // reads as empty.
        return hud && hud->isVisible() ? hud->text() : QString();
    }
    static QString selectionFile() { return SaveFileManager::getFileDocumentPath(QStringLiteral("USER_SELECT_LOW_USERS_PATH1024")); }
    // Back on the list from whatever was pushed over it.
    void comeBackTo(UserAccountManageViewController* list)
    {
        // Pops without animation; processing events lets the list's coming-back handling,
        // including any refetch, start before the test checks.
        navigation()->popToViewController(list, false);
        QCoreApplication::processEvents();
    }
    QString loadingText(QWidget* over) const
    {
        auto* loading = qobject_cast<LoadingView*>(ViewTags::viewWithTag(over, LoadingView::kTag));
        return loading ? loading->loadingLabel->text() : QString();
    }
};

TEST_F(ClientList, opensOverTheMainScreenWithTheNameColumnAndGoesBackByConfirm)
{
    UserAccountManageViewController* list = openList(
        {client(201, QStringLiteral("王芳"), QStringLiteral("王姐")), client(202, QStringLiteral("李强"), QString(), QString())});
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(navigation()->viewControllers(), (QList<ViewController*>{mainScreen(), list}));
    EXPECT_EQ(titleOf(list), QStringLiteral("客户管理"));
    EXPECT_EQ(ids(list->userArr()), (QStringList{QStringLiteral("201"), QStringLiteral("202")}));

    // The remark never shows here; a client without a phone shows none.
    UserAccountManageCell* first = rowOf(list, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->nameLabel->text(), QStringLiteral("王芳"));
    EXPECT_EQ(first->phoneLabel->text(), QStringLiteral("13900000000"));
    EXPECT_TRUE(showsImage(first->userHeadImageV, "pic_info_head_defualt"));
    EXPECT_TRUE(showsImage(first->isSelectedImageV, "btn_list_checkbox_normal"));
    EXPECT_EQ(rowOf(list, 1)->nameLabel->text(), QStringLiteral("李强"));
    EXPECT_EQ(rowOf(list, 1)->phoneLabel->text(), QString());

    // "确认": 40 by 20 in the bar's lower right corner; back to the main screen.
    QPushButton* confirm = list->getNavConfirmBtn();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->text(), QStringLiteral("确认"));
    // For a screen width W the button sits at x = W - 50, leaving 10 px on the right, with its top
    // 32 px above the bar's bottom edge.
    EXPECT_EQ(confirm->geometry(), QRect(DeviceScreen::width() - 50, MyCustomNavBar::kHeight - 32, 40, 20));
    QTest::mouseClick(confirm, Qt::LeftButton);
    advance(600);
    EXPECT_EQ(navigation()->viewControllers(), QList<ViewController*>{mainScreen()});
}

TEST_F(ClientList, tenIdsAtMostAnIdTwiceGoesWhollyAndTheFileIsWrittenOnEveryTap)
{
    // Nine picked elsewhere, one of this list's clients twice among them.
    QStringList elsewhere;
    // Seven ids, 901 to 907; with 203 twice, the session starts with nine entries.
    for (int id = 901; id <= 907; ++id)
        elsewhere.append(QString::number(id));
    Session::instance()->setSelectedUserIdArr(elsewhere + QStringList{QStringLiteral("203"), QStringLiteral("203")});
    UserAccountManageViewController* list = openList(clients(201, 4));
    ASSERT_NE(list, nullptr);
    // Only row 2, client 203, starts ticked, although its id is stored twice.
    EXPECT_EQ(list->getMainView()->userSelected, (QList<int>{0, 0, 1, 0}));

    tick(rowOf(list, 0));
    EXPECT_EQ(Session::instance()->selectedUserIdArr().size(), 10);
    EXPECT_EQ(storedSelection(), Session::instance()->selectedUserIdArr());
    EXPECT_TRUE(showsImage(rowOf(list, 0)->isSelectedImageV, "btn_list_checkbox_press"));

    // The eleventh: nothing changes, nothing is said, the file is written anyway.
    ASSERT_TRUE(QFile::remove(selectionFile()));
    tick(rowOf(list, 1));
    EXPECT_EQ(Session::instance()->selectedUserIdArr().size(), 10);
    EXPECT_FALSE(Session::instance()->selectedUserIdArr().contains(QStringLiteral("202")));
    EXPECT_TRUE(showsImage(rowOf(list, 1)->isSelectedImageV, "btn_list_checkbox_normal"));
    EXPECT_TRUE(alertMessages().isEmpty());
    EXPECT_TRUE(tip().isEmpty());
    EXPECT_EQ(storedSelection(), Session::instance()->selectedUserIdArr());

    // Unticking the doubled id takes both; then there is room again.
    tick(rowOf(list, 2));
    EXPECT_FALSE(Session::instance()->selectedUserIdArr().contains(QStringLiteral("203")));
    EXPECT_EQ(Session::instance()->selectedUserIdArr().size(), 8);
    tick(rowOf(list, 1));
    // The order follows the ticks: the seven others, then 201 from the first tick, then 202.
    EXPECT_EQ(Session::instance()->selectedUserIdArr(), (elsewhere + QStringList{QStringLiteral("201"), QStringLiteral("202")}));
    EXPECT_EQ(storedSelection(), Session::instance()->selectedUserIdArr());
    EXPECT_EQ(list->getMainView()->userSelected, (QList<int>{1, 1, 0, 0}));
}

TEST_F(ClientList, aThousandAndOneClientsTheLastTickedAndTicksAgain)
{
    Session::instance()->setSelectedUserIdArr({QStringLiteral("2001")});
    // Handed over as the fetch does, without storing a thousand profiles first.
    QList<UserInfoDetailModel> users;
    // The 1001 records are parsed straight into models, and the last one is the selected 2001, as
    // flags.last() checks.
    for (const QJsonValue& record : clients(1001, 1001)) {
        users.append(UserInfoDetailModel());
        users.last().parseDataFromDataDict(record.toObject());
    }
    mainScreenParts()->coach()->openTheClientList(users);
    advance(600);
    auto* list = qobject_cast<UserAccountManageViewController*>(top());
    ASSERT_NE(list, nullptr);
    const QList<int>& flags = list->getMainView()->userSelected;
    ASSERT_EQ(flags.size(), 1001);
    EXPECT_EQ(flags.last(), 1);
    EXPECT_EQ(flags.count(1), 1);
    UserAccountManageCell* last = rowOf(list, 1000);
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(showsImage(last->isSelectedImageV, "btn_list_checkbox_press"));
    // Unticking the last row empties the selection, and ticking it again restores just 2001.
    tick(last);
    EXPECT_TRUE(Session::instance()->selectedUserIdArr().isEmpty());
    tick(rowOf(list, 1000));
    EXPECT_EQ(Session::instance()->selectedUserIdArr(), QStringList{QStringLiteral("2001")});
    EXPECT_EQ(list->getMainView()->userSelected.last(), 1);
}

TEST_F(ClientList, onlyAClientsPageRefreshesTheListAndOnlyOnce)
{
    UserAccountManageViewController* list = openList(clients(201, 3));
    ASSERT_NE(list, nullptr);
    const int fetches = backend().countTo(customersPath());

    // The three tasks: none of them refreshes on the way back.
    QTest::mouseClick(list->getMainView()->leftBtn, Qt::LeftButton);
    advance(600);
    EXPECT_NE(qobject_cast<AddOffLineViewController*>(top()), nullptr);
    comeBackTo(list);
    QTest::mouseClick(list->getMainView()->rightBtn, Qt::LeftButton);
    advance(600);
    EXPECT_NE(qobject_cast<VistorInfoViewController*>(top()), nullptr);
    comeBackTo(list);
    QTest::mouseClick(list->getMainView()->helpRegisterBtn, Qt::LeftButton);
    advance(600);
    auto* registration = qobject_cast<RegisterViewController*>(top());
    ASSERT_NE(registration, nullptr);
    EXPECT_TRUE(registration->isNotLogin());
    comeBackTo(list);
    QTest::qWait(50);
    EXPECT_EQ(backend().countTo(customersPath()), fetches);
    EXPECT_FALSE(list->isFromAddBack());

    // A client's page: three reads, then the page; back, the list is fetched again.
    auto screens = std::make_shared<RecordingAccountScreens>();
    ScreenSeams::setAccount(screens);
    backend().replace(recordsPath(), StubReply::envelope(0, QJsonArray{}));
    backend().replace(profilePath(), StubReply::envelope(0, client(202, QStringLiteral("客户202"))));
    backend().replace(girthsPath(), StubReply::envelope(0, QJsonArray{}));
    // The tap lands at (100, 30) inside row 1, which is client 202. The profile reply supplies the
    // title "客户202".
    tapThroughWindow(rowOf(list, 1), QPoint(100, 30));
    ASSERT_TRUE(waitFor([&] { return screens->opened.size() == 1; }));
    settle();
    EXPECT_EQ(screens->opened.first().userID, QStringLiteral("202"));
    EXPECT_EQ(screens->opened.first().titleName, QStringLiteral("客户202"));
    EXPECT_EQ(top()->objectName(), QStringLiteral("profilePage"));
    // Opening a client's page marks the list for one refresh on the way back.
    EXPECT_TRUE(list->isFromAddBack());

    backend().replace(customersPath(), StubReply::envelope(0, clients(201, 5)));
    comeBackTo(list);
    // Read right after the pop, while the refetch is still out.
    EXPECT_EQ(loadingText(list), QStringLiteral("正在刷新，请稍候..."));
    ASSERT_TRUE(backend().waitForRequestsTo(customersPath(), fetches + 1));
    settle();
    EXPECT_EQ(backend().requestsTo(customersPath()).last().queryValue(QStringLiteral("userid")), kLoginId);
    EXPECT_EQ(list->userArr().size(), 5);
    EXPECT_EQ(table(list)->numberOfRowsInSection(0), 5);
    EXPECT_EQ(list->getMainView()->userSelected.size(), 5);
    EXPECT_FALSE(list->isFromAddBack());
    // Client 205 exists only in the five-client reply, so finding it stored shows the refetched
    // records were saved.
    EXPECT_TRUE(CoreDataManager::manager()->queryUserDetailModel(QStringLiteral("205")).has_value());

    // The flag was cleared by the refresh, so coming back from an ordinary pushed screen does not
    // fetch again.
    navigation()->pushViewController(new ViewController, false);
    comeBackTo(list);
    QTest::qWait(50);
    EXPECT_EQ(backend().countTo(customersPath()), fetches + 1);
}

TEST_F(ClientList, anExpiredSessionRepeatsTheRefreshAndTheClientsPageAfterTheReLogin)
{
    auto screens = std::make_shared<RecordingAccountScreens>();
    ScreenSeams::setAccount(screens);
    UserAccountManageViewController* list = openList(clients(201, 3));
    ASSERT_NE(list, nullptr);
    backend().replace(profilePath(), StubReply::envelope(0, client(201, QStringLiteral("客户201"))));
    backend().replace(girthsPath(), StubReply::envelope(0, QJsonArray{}));
    int reads = 0;
    // The first read answers status 3, and the repeat after the re-login succeeds, so the page
    // still opens once.
    backend().replace(recordsPath(), [&](const RecordedRequest&) {
        return ++reads == 1 ? StubReply::envelope(3) : StubReply::envelope(0, QJsonArray{});
    });
    tapThroughWindow(rowOf(list, 0), QPoint(100, 30));
    ASSERT_TRUE(waitFor([&] { return screens->opened.size() == 1; }));
    settle();
    EXPECT_EQ(backend().countTo(loginPath()), 1);
    EXPECT_EQ(backend().requestsTo(recordsPath()).last().queryValue(QStringLiteral("userid")), QStringLiteral("201"));

    int fetches = 0;
    backend().replace(customersPath(), [&](const RecordedRequest&) {
        // The refetch gets status 3 first and then four clients. This means one more login, two
        // fetches in all, and no alert.
        return ++fetches == 1 ? StubReply::envelope(3) : StubReply::envelope(0, clients(201, 4));
    });
    comeBackTo(list);
    ASSERT_TRUE(waitFor([&] { return list->userArr().size() == 4; }));
    settle();
    EXPECT_EQ(fetches, 2);
    EXPECT_EQ(backend().countTo(loginPath()), 2);
    EXPECT_FALSE(list->isFromAddBack());
    EXPECT_TRUE(alertMessages().isEmpty());
}

TEST_F(ClientList, aFailedRefreshKeepsTheRowsAServerErrorTriesAgainANetworkFailureDoesNot)
{
    auto screens = std::make_shared<RecordingAccountScreens>();
    ScreenSeams::setAccount(screens);
    UserAccountManageViewController* list = openList(clients(201, 3));
    ASSERT_NE(list, nullptr);
    backend().replace(recordsPath(), StubReply::envelope(0, QJsonArray{}));
    backend().replace(profilePath(), StubReply::envelope(0, client(201, QStringLiteral("客户201"))));
    backend().replace(girthsPath(), StubReply::envelope(0, QJsonArray{}));
    tapThroughWindow(rowOf(list, 0), QPoint(100, 30));
    ASSERT_TRUE(waitFor([&] { return screens->opened.size() == 1; }));
    settle();

    const struct {
        const char* name;
        StubReply reply;
        QString alert;
        bool triesAgain;
    } cases[] = {
        {"server error", StubReply::envelope(1, QJsonValue::Undefined, QStringLiteral("服务器忙")), QStringLiteral("服务器忙"), true},
        {"no answer", StubReply::dropConnection(), kNetworkText, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = backend().countTo(customersPath());
        backend().replace(customersPath(), c.reply);
        // An empty screen is pushed so there is something to come back from. The fetch starts
        // because the flag is still set: in the first case by the page opening, in the second by
        // the first case's server error.
        navigation()->pushViewController(new ViewController, false);
        comeBackTo(list);
        ASSERT_TRUE(backend().waitForRequestsTo(customersPath(), before + 1));
        ASSERT_TRUE(waitFor([] { return !alertMessages().isEmpty(); }));
        settle();
        EXPECT_EQ(alertMessages(), QStringList{c.alert});
        // A server error keeps the flag, so the next return fetches again; a dropped connection
        // clears it.
        EXPECT_EQ(list->isFromAddBack(), c.triesAgain);
        // The three rows stay in both cases, and the loading view is removed.
        EXPECT_EQ(table(list)->numberOfRowsInSection(0), 3);
        EXPECT_EQ(ViewTags::viewWithTag(list, LoadingView::kTag), nullptr);
        dismissAlerts();
    }
}

TEST_F(ClientList, aClientWhoseAccountIsGoneIsForgottenAndTheListCloses)
{
    auto screens = std::make_shared<RecordingAccountScreens>();
    ScreenSeams::setAccount(screens);
    Session::instance()->setSelectedUserIdArr({QStringLiteral("201"), QStringLiteral("202")});
    UserAccountManageViewController* list = openList(clients(201, 3));
    ASSERT_NE(list, nullptr);
    backend().replace(recordsPath(), StubReply::envelope(0, QJsonArray{}));
    // Status 1 with error 1002 is the profile answer this test treats as a deleted account.
    backend().replace(profilePath(), StubReply::json({{QStringLiteral("status"), 1}, {QStringLiteral("error"), 1002}}));
    // The main screen shows the account itself again: its latest result.
    backend().replace(path(BackendPath::MeasureRecord_GetLastByUserId), StubReply::envelope(0));
    tapThroughWindow(rowOf(list, 0), QPoint(100, 30));
    ASSERT_TRUE(waitFor([] { return !alertMessages().isEmpty(); }));
    settle();
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("账户：客户201 已经注销！")});
    // Only 201 is dropped, from both the session and the stored file; 202 stays.
    EXPECT_EQ(Session::instance()->selectedUserIdArr(), QStringList{QStringLiteral("202")});
    EXPECT_EQ(storedSelection(), QStringList{QStringLiteral("202")});
    EXPECT_EQ(top(), mainScreen());
    EXPECT_TRUE(screens->opened.isEmpty());
    // The page is never opened, and the girths read that comes after the profile is never sent.
    EXPECT_EQ(backend().countTo(girthsPath()), 0);
}

// Both screen heights: their own layouts, the two framed buttons.
class ClientListHeights : public ClientList, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        // The height is set before the base SetUp, so the launch lays everything out at that
        // height.
        ASSERT_TRUE(DeviceScreen::setHeight(GetParam()));
        ClientList::SetUp();
    }
    void TearDown() override
    {
        ClientList::TearDown();
        // Restores the tall height so tests that run later start at the default.
        DeviceScreen::setHeight(DeviceScreen::kTallHeight);
    }
};

TEST_P(ClientListHeights, theListFillsTheScreenAboveItsButtons)
{
    Session::instance()->setSelectedUserIdArr({QStringLiteral("202")});
    UserAccountManageViewController* list = openList(
        {client(201, QStringLiteral("王芳"), QStringLiteral("王姐")), client(202, QStringLiteral("李强")),
         client(203, QStringLiteral("赵敏")), client(204, QStringLiteral("Mike"), QString(), QStringLiteral("13812345678"))});
    ASSERT_NE(list, nullptr);
    UserAccountManageMainView* view = list->getMainView();
    // Heights above 500 use the default layout name, and smaller ones use the "-3.5" variant.
    EXPECT_EQ(UserAccountManageMainView::layoutName(),
              GetParam() > 500 ? QStringLiteral("UserAccountManageMainView") : QStringLiteral("UserAccountManageMainView-3.5"));
    EXPECT_EQ(view->geometry(), QRect(0, MyCustomNavBar::kHeight, DeviceScreen::width(), GetParam() - MyCustomNavBar::kHeight));
    for (QPushButton* framed : {view->leftBtn, view->rightBtn}) {
        EXPECT_EQ(ViewStyle::borderWidth(framed), 1);
        EXPECT_EQ(ViewStyle::borderColor(framed), QColor(117, 184, 38));
        EXPECT_TRUE(framed->isVisible());
        // The top of each framed button must lie below the table's bottom edge, in the main view's
        // coordinates.
        EXPECT_GT(framed->mapTo(view, QPoint()).y(), table(list)->geometry().bottom());
    }
    EXPECT_TRUE(view->helpRegisterBtn->isVisible());
    // The bottom edge of the register button must stay inside the view at both heights.
    EXPECT_LE(view->helpRegisterBtn->mapTo(view, QPoint(0, view->helpRegisterBtn->height())).y(), view->height());
    EXPECT_EQ(table(list)->y(), 0);
    saveScreenshot(QStringLiteral("client_list_%1").arg(GetParam()));
}

// Each instance is named "h" followed by its height, which tells the two runs apart.
INSTANTIATE_TEST_SUITE_P(BothHeights, ClientListHeights,
                         ::testing::Values(int(DeviceScreen::kShortHeight), int(DeviceScreen::kTallHeight)),
                         [](const ::testing::TestParamInfo<int>& info) { return "h" + std::to_string(info.param); });

} // namespace
