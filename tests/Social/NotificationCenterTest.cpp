/*
 * Exercises the message centre reached from the settings tab of a remembered login, against a stub
 * backend and a captured log. The fixture's serve() keeps rows in m_rows and answers each pager
 * request with the slice of ten for its "pi" page. open() launches, taps through to the list and
 * waits for page 1; waitForPages pairs the backend's request count with the log lines that mark a
 * page as added. The helpers below it reach rows by scrolling the table, tap and swipe them, and
 * read back the pages asked. The tests cover paging behind the load-more row, the confirm-status
 * display in reused cells, accept and delete requests, reloads on a new-message signal, the
 * settings-row dot and the loading box's opacity.
 */
#include "SocialLaunchFixture.h"
#include "support/LaunchOnBothHeights.h"
#include "support/LogCapture.h"

#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/Screens/SetingMainView.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/LoadingView.h"
#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "PublicClasses/Widgets/MyCustomTabBar.h"
#include "PublicClasses/Widgets/Unity.h"
#include "Social/NotificationCenterCell.h"
#include "Social/NotificationCenterMainView.h"
#include "Social/NotificationCenterViewController.h"
#include "platform/ImageView.h"
#include "platform/Keychain.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/ProgressHud.h"
#include "platform/UserDefaults.h"
#include "platform/ViewTags.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {
namespace message_centre_test {

// Each path is taken from BackendPath so the stub scripts and the recorded requests match the
// app's own requests.
const QString kPagerPath = QString::fromLatin1(BackendPath::Message_GetPager);
const QString kAcceptPath = QString::fromLatin1(BackendPath::Message_UpdateConfirmStatus);
const QString kDeletePath = QString::fromLatin1(BackendPath::Message_DeleteById);
const QString kHasMessagePath = QString::fromLatin1(BackendPath::Message_HasMessage);
const QString kLoginPath = QString::fromLatin1(BackendPath::User_LoginExt);
const QString kNetworkFailed = QStringLiteral("网络请求失败，请检查您的网络设置！");

// Builds one row whose title and content carry the id; confirmstatus defaults to 3, and passing
// Undefined leaves the key out of the row altogether.
QJsonObject message(int id, const QJsonValue& confirmStatus = 3)
{
    QJsonObject row{{QStringLiteral("messageid"), id},
                    {QStringLiteral("title"), QStringLiteral("消息%1").arg(id)},
                    {QStringLiteral("content"), QStringLiteral("内容%1").arg(id)},
                    {QStringLiteral("headimg"), QString()},
                    {QStringLiteral("readstatus"), 0},
                    {QStringLiteral("updated"), QStringLiteral("2026-12-10T08:00:00")}};
    if (!confirmStatus.isUndefined())
        row.insert(QStringLiteral("confirmstatus"), confirmStatus);
    return row;
}

// Rows with ids 1 to count, all with the default status 3.
QJsonArray messages(int count)
{
    QJsonArray rows;
    for (int i = 1; i <= count; ++i)
        rows.append(message(i));
    return rows;
}

// Page p holds the rows at indices (p-1)*10 to p*10-1: for 25 rows, page 3 gives indices 20 to 24,
// five rows. A page of 0 or less, or a "pi" that does not parse, gives no rows. A negative
// totalcount reports the real size.
StubReply pageOf(const QJsonArray& rows, const RecordedRequest& request, int totalcount = -1)
{
    const int page = request.queryValue(QStringLiteral("pi")).toInt();
    QJsonArray items;
    for (int i = (page - 1) * 10; i >= 0 && i < page * 10 && i < rows.size(); ++i)
        items.append(rows[i]);
    return StubReply::envelope(0, QJsonObject{{QStringLiteral("items"), items},
                                              {QStringLiteral("totalcount"), totalcount < 0 ? int(rows.size()) : totalcount}});
}

} // namespace message_centre_test
} // namespace

using namespace message_centre_test;

// The message centre opened from the settings row of a remembered login,
// against the stub backend.
class MessageCentre : public SocialLaunchFixture {
protected:
    void SetUp() override
    {
        SocialLaunchFixture::SetUp();
        backend().on(kHasMessagePath, StubReply::envelope(0, 0));
        backend().on(kLoginPath, StubReply::json(loginAnswer(QStringLiteral("tok-new"))));
        rememberLogin(kMe);
        // The log capture starts after the base setup; pagesAdded() reads its lines.
        m_log = std::make_unique<LogCapture>();
    }
    void TearDown() override
    {
        // The capture is released before the base teardown.
        m_log.reset();
        SocialLaunchFixture::TearDown();
    }
    // The backend holds these rows (and says it holds `totalcount`).
    void serve(const QJsonArray& rows, int totalcount = -1)
    {
        m_rows = rows;
        // The handler reads m_rows at request time, so a change to m_rows, such as the delete
        // handler's removal, shows up in later pages.
        backend().on(kPagerPath, [this, totalcount](const RecordedRequest& request) { return pageOf(m_rows, request, totalcount); });
    }
    // Launched, the settings tab, then the notices row; the first page answered.
    void open()
    {
        launch();
        ASSERT_NE(mainScreen(), nullptr);
        // Tab item 3 opens the settings view, whose notification button pushes the list; the clock
        // is then run before the top screen is read.
        QTest::mouseClick(mainScreen()->getTabBar()->itemButton(3), Qt::LeftButton);
        QTest::mouseClick(mainScreen()->getSetingMainView()->notificationBtn, Qt::LeftButton);
        advance(1000);
        ASSERT_NE(screen(), nullptr);
        waitForPages(1);
    }
    // Null whenever the top of the navigation stack is not the message centre.
    NotificationCenterViewController* screen() const
    {
        return qobject_cast<NotificationCenterViewController*>(mainScreen()->navigationController()->topViewController());
    }
    NotificationCenterMainView* list() const { return screen()->mainView(); }
    TableView* table() const { return list()->myTableView(); }
    int rows() const { return table()->numberOfRowsInSection(0); }
    // Counts the captured lines that begin with "messages", a number and "of"; waitForPages treats
    // each such line as one page added.
    int pagesAdded() const { return int(m_log->lines().filter(QRegularExpression(QStringLiteral("^messages \\d+ of"))).size()); }
    // Until so many pages have been answered and added (the overlays on the
    // window are no sign: any request's end removes them).
    void waitForPages(int count)
    {
        // The count is cumulative for the test: first the backend must have seen that many pager
        // requests, then the log must show that many pages added, and processEvents lets the table
        // update.
        ASSERT_TRUE(backend().waitForRequestsTo(kPagerPath, count));
        ASSERT_TRUE(QTest::qWaitFor([&] { return pagesAdded() >= count; }, 10000));
        QCoreApplication::processEvents();
    }
    NotificationCenterCell* cellAt(int row) const
    {
        // A row without a live cell is scrolled to the top of the table, then asked for again.
        if (!table()->cellForRowAtIndexPath({0, row}))
            table()->setContentOffset(QPoint(0, table()->rectForRowAtIndexPath({0, row}).top()));
        return qobject_cast<NotificationCenterCell*>(table()->cellForRowAtIndexPath({0, row}));
    }
    void tapRow(int row) const
    {
        NotificationCenterCell* cell = cellAt(row);
        ASSERT_NE(cell, nullptr);
        tapThroughWindow(cell, QPoint(cell->width() / 2, 35));
    }
    void swipeLeftOnRow(int row) const
    {
        cellAt(row);
        // The row centre is turned into viewport coordinates by subtracting the content offset,
        // then moved 100 right. The press moves 60 left and ends 150 left, drifting only 1 and 3
        // pixels up, so the gesture is a horizontal swipe.
        const QPoint start = table()->rectForRowAtIndexPath({0, row}).center() - table()->contentOffset() + QPoint(100, 0);
        QWidget* viewport = table()->findChild<QWidget*>(QStringLiteral("tableViewport"));
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, start);
        QTest::mouseMove(viewport, start - QPoint(60, 1));
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, start - QPoint(150, 3));
    }
    // Returns the "pi" of every recorded pager request in order, counting only requests made since
    // the last clearRequests.
    QStringList pagesAsked()
    {
        QStringList pages;
        for (const RecordedRequest& request : backend().requestsTo(kPagerPath))
            pages.append(request.queryValue(QStringLiteral("pi")));
        return pages;
    }
    // The dot is the view tagged 336 under the notification button; null means no dot is shown.
    QWidget* rowDot() const { return ViewTags::viewWithTag(mainScreen()->getSetingMainView()->notificationBtn, 336); }

    QJsonArray m_rows;
    std::unique_ptr<LogCapture> m_log;
};

TEST_F(MessageCentre, anEmptyAccountShowsNoRowsAndTheNotice)
{
    serve({});
    open();
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(list()->isLoadingMore());
    EXPECT_EQ(ProgressHud::shared()->text(), QStringLiteral("您当前没有新消息！"));
    // value(0) gives an empty request when none was recorded, so the checks below fail without an
    // out-of-range access.
    const RecordedRequest first = backend().requestsTo(kPagerPath).value(0);
    EXPECT_EQ(first.method, QStringLiteral("GET"));
    EXPECT_EQ(first.queryValue(QStringLiteral("pi")), QStringLiteral("1"));
    EXPECT_EQ(first.header("userid"), kMe.toUtf8());
    EXPECT_EQ(screen()->pageName(), QStringLiteral("消息中心"));
}

TEST_F(MessageCentre, twentyFiveMessagesComeInPagesOfTenBehindTheLoadMoreRow)
{
    serve(messages(25));
    open();
    // Ten messages plus the load-more row make 11 rows, with the load-more row at index 10.
    EXPECT_EQ(list()->dataArr().size(), 10);
    EXPECT_EQ(rows(), 11);
    NotificationCenterCell* more = cellAt(10);
    EXPECT_EQ(more->textLabel()->text(), QStringLiteral("加载更多"));
    EXPECT_TRUE(more->headerImageV->isHidden());
    EXPECT_TRUE(ViewTags::viewWithTag(more, NotificationCenterMainView::kSeparatorTag)->isHidden());
    EXPECT_TRUE(more->titleLabel->text().isEmpty());
    saveScreenshot(QStringLiteral("message_centre"));

    // The load-more row cannot be swiped to delete; a message row can.
    swipeLeftOnRow(10);
    // A swipe on the load-more row brings up no delete button.
    EXPECT_EQ(table()->deleteConfirmationButton(), nullptr);
    tapRow(10);
    waitForPages(2);
    // Tapping load-more asks for page 2: 20 messages plus the load-more row make 21.
    EXPECT_EQ(rows(), 21);
    tapRow(20);
    waitForPages(3);
    EXPECT_EQ(list()->dataArr().size(), 25);
    // Page 3 adds the last 5, so all 25 are loaded and the load-more row is gone.
    EXPECT_EQ(rows(), 25);
    EXPECT_EQ(pagesAsked(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(list()->dataArr().last()->title(), QStringLiteral("消息25"));
    // Scrolled back, a reused load-more cell shows its message and its line again.
    for (int row = 0; row < 25; ++row) {
        // Every row must show its message with an empty text label, a visible head image and
        // separator, even in cells earlier used for load-more.
        NotificationCenterCell* cell = cellAt(row);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->titleLabel->text(), QStringLiteral("消息%1").arg(row + 1));
        EXPECT_TRUE(cell->textLabel()->text().isEmpty());
        EXPECT_FALSE(cell->headerImageV->isHidden());
        EXPECT_FALSE(ViewTags::viewWithTag(cell, NotificationCenterMainView::kSeparatorTag)->isHidden());
    }
}

TEST_F(MessageCentre, eachConfirmStatusShowsItsButtonLabelOrDimmingAlsoInReusedRows)
{
    // 0 open, 1 accepted, 2 closed, other values and a missing one (read as 0).
    const QJsonValue statuses[] = {0, 1, 2, 7, QStringLiteral("abc"), QJsonValue::Undefined, QStringLiteral("2")};
    QJsonArray rows;
    // Row i gets statuses[i % 7], so the seven kinds repeat over the 28 rows and every page holds
    // several of them.
    for (int i = 0; i < 28; ++i)
        rows.append(message(i + 1, statuses[i % 7]));
    serve(rows, 28);
    open();
    tapRow(10);
    waitForPages(2);
    tapRow(20);
    waitForPages(3);
    // The order goes forward, then back from the end, then forward again, so cells are reused
    // across status kinds.
    for (int row : {0, 1, 2, 3, 4, 5, 6, 27, 26, 25, 24, 23, 22, 21, 0, 1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(row);
        NotificationCenterCell* cell = cellAt(row);
        ASSERT_NE(cell, nullptr);
        const int status = row % 7;
        // The button is expected for 0, "abc" and a missing status, the label for 1 only, and the
        // dimming for 2 and "2"; 7 shows none of them.
        const bool open = status == 0 || status == 4 || status == 5;
        EXPECT_EQ(cell->agreeBtn->isVisible(), open);
        if (open) {
            // The accept button's tag is the row plus 1000.
            EXPECT_EQ(ViewTags::tag(cell->agreeBtn), row + 1000);
        }
        EXPECT_EQ(cell->rightLabel->isVisible(), status == 1);
        EXPECT_EQ(ViewTags::viewWithTag(cell, NotificationCenterMainView::kDimmingTag) != nullptr, status == 2 || status == 6);
    }
    table()->setContentOffset(QPoint(0, 0));
    saveScreenshot(QStringLiteral("message_centre_requests"));
}

TEST_F(MessageCentre, aCoachSeesNoAcceptButtonLabelOrDimming)
{
    UserInfoDetailModel me;
    me.setUser_id(kMe);
    // A stored profile for the logged-in id with userType "1" makes the session report an
    // administrator.
    me.setUser_userType(QStringLiteral("1"));
    CoreDataManager::manager()->addIntoDataSource(me);
    serve({message(1, 0), message(2, 1), message(3, 2)});
    open();
    ASSERT_TRUE(Session::instance()->isHaveAdminister());
    for (int row = 0; row < 3; ++row) {
        NotificationCenterCell* cell = cellAt(row);
        EXPECT_FALSE(cell->agreeBtn->isVisible());
        EXPECT_FALSE(cell->rightLabel->isVisible());
        EXPECT_EQ(ViewTags::viewWithTag(cell, NotificationCenterMainView::kDimmingTag), nullptr);
    }
}

TEST_F(MessageCentre, acceptingAnOpenRequestByEachAnswer)
{
    // Each case lists the accept answers queued in order, the alerts expected, the number of
    // accept requests, and whether page 1 is asked for again.
    const struct {
        const char* name;
        QList<StubReply> answers;
        QStringList alerts;
        int accepts;
        bool reloaded;
    } cases[] = {
        {"accepted", {StubReply::envelope(0, QStringLiteral("已同意该请求"))}, {QStringLiteral("已同意该请求")}, 1, true},
        {"expired, then accepted", {StubReply::envelope(3), StubReply::envelope(0, QStringLiteral("好"))}, {QStringLiteral("好")}, 2, true},
        {"refused", {StubReply::envelope(1, QJsonValue::Undefined, QStringLiteral("该请求已处理"))}, {QStringLiteral("该请求已处理")}, 1, false},
        {"transport", {StubReply::dropConnection()}, {kNetworkFailed}, 1, false},
    };
    serve({message(5, 3), message(9, 0)});
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend().clearRequests();
        // Requests and scripts are cleared per case, so the rows, the login answer and the case's
        // accept answers are scripted again.
        backend().clearScripts();
        serve({message(5, 3), message(9, 0)});
        backend().on(kLoginPath, StubReply::json(loginAnswer(QStringLiteral("tok-new"))));
        for (const StubReply& answer : c.answers)
            backend().on(kAcceptPath, answer);
        // Row 1 is message 9, status 0, the only open one; each accept must post messageId 9 and
        // confirmStatus 1.
        QPushButton* agree = cellAt(1)->agreeBtn;
        ASSERT_TRUE(agree->isVisible());
        tapThroughWindow(agree);
        // The page count is taken after the tap, so a reload shows as a rise above it.
        const int added = pagesAdded();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !alertMessages().isEmpty(); }, 5000));
        if (c.reloaded) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return pagesAdded() > added; }, 5000));
        }
        // A short wait lets any further alert or request arrive before the counts are compared.
        QTest::qWait(50);
        EXPECT_EQ(alertMessages(), c.alerts);
        ASSERT_EQ(backend().countTo(kAcceptPath), c.accepts);
        for (const RecordedRequest& request : backend().requestsTo(kAcceptPath)) {
            EXPECT_EQ(request.method, QStringLiteral("POST"));
            EXPECT_EQ(request.formValue(QStringLiteral("messageId")), QStringLiteral("9"));
            EXPECT_EQ(request.formValue(QStringLiteral("confirmStatus")), QStringLiteral("1"));
        }
        // Only the cases that reload ask for a page, and that page is 1.
        EXPECT_EQ(pagesAsked(), c.reloaded ? QStringList{QStringLiteral("1")} : QStringList());
        EXPECT_EQ(list()->dataArr().size(), 2);
        dismissAlerts();
    }
}

TEST_F(MessageCentre, acceptPressedThroughTheWindowShowsItsOverlayAndSendsOnceHoweverOftenPressed)
{
    serve({message(5, 3), message(9, 0)});
    // The accept request is never answered, so the overlay stays up for the rest of the test.
    backend().on(kAcceptPath, StubReply::neverAnswer());
    open();
    QPushButton* agree = cellAt(1)->agreeBtn;
    ASSERT_TRUE(agree->isVisible());
    // The row's own text lies over the whole row: the press still reaches the button.
    ASSERT_TRUE(cellAt(1)->textLabel()->geometry().contains(agree->geometry()));
    // Pressed twice at once, then again while the answer is out: the overlay takes it.
    doubleTapThroughWindow(agree);
    ASSERT_TRUE(backend().waitForRequestsTo(kAcceptPath, 1));
    auto* loading = qobject_cast<LoadingView*>(ViewTags::viewWithTag(window(), LoadingView::kTag));
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->loadingLabel->text(), QStringLiteral("处理中，请稍候..."));
    saveScreenshot(QStringLiteral("message_centre_accepting"));
    // This further press lands on the overlay, so the count stays at 1.
    tapWindowPoint(window(), agree->mapTo(window(), agree->rect().center()));
    QTest::qWait(50);
    EXPECT_EQ(backend().countTo(kAcceptPath), 1);
}

TEST_F(MessageCentre, whileDeleteShowsTheFirstTapOnAnotherRowsAcceptOnlyPutsItAway)
{
    serve({message(5, 3), message(9, 0)});
    backend().on(kAcceptPath, StubReply::envelope(0, QStringLiteral("已同意")));
    open();
    swipeLeftOnRow(0);
    ASSERT_NE(table()->deleteConfirmationButton(), nullptr);
    QWidget* agree = cellAt(1)->agreeBtn;
    const QPoint at = agree->mapTo(window(), agree->rect().center());
    // With the delete button showing on row 0, the first tap on row 1's accept only hides the
    // delete button.
    tapWindowPoint(window(), at);
    EXPECT_EQ(table()->deleteConfirmationButton(), nullptr);
    QTest::qWait(50);
    EXPECT_EQ(backend().countTo(kAcceptPath), 0);
    // The second tap sends the accept.
    tapThroughWindow(agree);
    ASSERT_TRUE(backend().waitForRequestsTo(kAcceptPath, 1));
}

// A left swipe that begins on 同意 leaves the list where it was, though the
// finger went up or down on its way, and accepts nothing.
TEST_F(MessageCentre, aLeftSwipeFromAnAcceptButtonLeavesTheListWhereItWasAndItsDeleteSendsOnce)
{
    QJsonArray rows;
    for (int id = 1; id <= 10; ++id)
        rows.append(message(id, 0));
    serve(rows);
    backend().on(kDeletePath, StubReply::envelope(0));
    backend().on(kAcceptPath, StubReply::envelope(0, QStringLiteral("已同意")));
    open();
    // The list must be taller than the table so that a scroll offset of 100 can hold.
    ASSERT_GT(table()->contentSize().height(), table()->height());
    table()->setContentOffset(QPoint(0, 100));
    NotificationCenterCell* cell = cellAt(3);
    ASSERT_NE(cell, nullptr);
    const QPoint before = table()->contentOffset();
    // The drag from row 3's accept goes 150 left and 40 down; the offset must not move and row 3
    // must show its delete button.
    dragThroughWindow(cell->agreeBtn, QPoint(-150, 40));
    advance(1000);
    EXPECT_EQ(table()->contentOffset(), before);
    ASSERT_EQ(table()->indexPathForDeleteConfirmation(), (IndexPath{0, 3}));
    saveScreenshot(QStringLiteral("message_centre_swiped_from_accept"));
    tapThroughWindow(table()->deleteConfirmationButton());
    ASSERT_TRUE(backend().waitForRequestsTo(kDeletePath, 1));
    waitForPages(2);
    EXPECT_EQ(backend().countTo(kDeletePath), 1);
    // Row 3 holds message 4, and no accept was sent by the swipe.
    EXPECT_EQ(backend().requestsTo(kDeletePath).first().formValue(QStringLiteral("messageId")), QStringLiteral("4"));
    EXPECT_EQ(backend().countTo(kAcceptPath), 0);
}

TEST_F(MessageCentre, deletingARowOfTheSecondPageShowsTheFirstPageAgainWithoutIt)
{
    serve(messages(15));
    // Removes the row whose messageid matches the posted messageId, so the next page is built
    // without it.
    backend().on(kDeletePath, [this](const RecordedRequest& request) {
        const QString id = request.formValue(QStringLiteral("messageId"));
        for (int i = 0; i < m_rows.size(); ++i) {
            if (QString::number(m_rows[i].toObject().value(QStringLiteral("messageid")).toInt()) == id)
                m_rows.removeAt(i);
        }
        return StubReply::envelope(0);
    });
    open();
    tapRow(10);
    waitForPages(2);
    ASSERT_EQ(list()->dataArr().size(), 15);

    // Row 12 is message 13, on the second page.
    swipeLeftOnRow(12);
    QPushButton* remove = table()->deleteConfirmationButton();
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->text(), QStringLiteral("删除"));
    tapThroughWindow(remove);
    ASSERT_TRUE(backend().waitForRequestsTo(kDeletePath, 1));
    waitForPages(3);
    EXPECT_EQ(backend().requestsTo(kDeletePath).value(0).formValue(QStringLiteral("messageId")), QStringLiteral("13"));
    EXPECT_EQ(pagesAsked().last(), QStringLiteral("1"));
    // After the delete, page 1 is asked for again and the list holds its 10 rows plus the
    // load-more row.
    EXPECT_EQ(list()->dataArr().size(), 10);
    EXPECT_EQ(rows(), 11);
    EXPECT_EQ(list()->pageIndex(), 2);
    EXPECT_TRUE(alertMessages().isEmpty());
}

TEST_F(MessageCentre, aNewMessageSignalReloadsFromPageOneAndAnEarlierPageStillOnItsWayIsNotAddedTwice)
{
    serve(messages(25));
    open();
    tapRow(10);
    waitForPages(2);
    ASSERT_EQ(list()->dataArr().size(), 20);

    // showRedDot reloads from page 1, which leaves 10 rows after the earlier 20.
    mainScreen()->showRedDot();
    waitForPages(3);
    EXPECT_EQ(pagesAsked().last(), QStringLiteral("1"));
    EXPECT_EQ(list()->dataArr().size(), 10);

    // A signal while the first page is on its way: one first page, not two.
    backend().clearScripts();
    // Pages now answer after a delay of 100, so both signals arrive while a first page is still on
    // its way.
    backend().on(kPagerPath, [this](const RecordedRequest& request) { return pageOf(m_rows, request).after(100); });
    NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(USER_RECIVE_REMOTE_NOTIFICATION_NAME));
    NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(USER_RECIVE_REMOTE_NOTIFICATION_NAME));
    // Three requests were made before, plus one per signal, makes 5.
    ASSERT_TRUE(backend().waitForRequestsTo(kPagerPath, 5));
    QTest::qWait(400);
    // After both delayed answers the list still holds one first page: 10 messages plus the
    // load-more row.
    EXPECT_EQ(list()->dataArr().size(), 10);
    EXPECT_EQ(rows(), 11);
}

TEST_F(MessageCentre, aPageThatAddsNothingEndsTheListWhateverTheCountSays)
{
    // The backend claims 30 but has 12.
    serve(messages(12), 30);
    // Page 2 adds 2 rows: 12 messages plus the load-more row make 13.
    open();
    tapRow(10);
    waitForPages(2);
    EXPECT_EQ(rows(), 13);
    tapRow(12);
    // Page 3 adds nothing, so the load-more row goes and loading stops, despite the count of 30.
    waitForPages(3);
    EXPECT_EQ(list()->dataArr().size(), 12);
    EXPECT_FALSE(list()->isLoadingMore());
    EXPECT_EQ(rows(), 12);
}

TEST_F(MessageCentre, leavingClearsTheDotAndTheBackendLightsItAgainWhileUnreadRemain)
{
    serve(messages(3));
    open();
    // The signal reloads page 1, and the dot shows on the settings row.
    mainScreen()->showRedDot();
    waitForPages(2);
    ASSERT_NE(rowDot(), nullptr);
    backend().clearRequests();
    backend().clearScripts();
    serve(m_rows);
    // After the requests and scripts are cleared, the has-message path answers 2.
    backend().on(kHasMessagePath, StubReply::envelope(0, 2));

    QPushButton* back = child<QPushButton>(screen(), QStringLiteral("leftBtn"));
    ASSERT_NE(back, nullptr);
    // Going back clears the dot at once; the single has-message answer lights it again.
    QTest::mouseClick(back, Qt::LeftButton);
    // Cleared at once, lit again by the answer.
    EXPECT_EQ(rowDot(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowDot() != nullptr; }, 5000));
    EXPECT_EQ(backend().countTo(kHasMessagePath), 1);
    advance(1000);
    EXPECT_EQ(mainScreen()->navigationController()->topViewController(), mainScreen());

    // A signal after leaving reaches no list.
    NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(USER_RECIVE_REMOTE_NOTIFICATION_NAME));
    // The list is gone, so the signal after leaving asks for no page.
    QTest::qWait(50);
    EXPECT_EQ(backend().countTo(kPagerPath), 0);
}

// The message centre at the 3.5-inch and the 4-inch height.
class MessageCentreAtHeight : public AtScreenHeight<MessageCentre> {};

// While 加载更多's page is out, its box lies opaque over the rows: every
// pixel of it but its spinner and text (and its rounded corners) is the
// box's one colour, though row text lies under it.
TEST_P(MessageCentreAtHeight, theLoadingBoxHidesTheRowsUnderIt)
{
    QJsonArray rows;
    for (int id = 1; id <= 25; ++id) {
        QJsonObject row = message(id);
        row.insert(QStringLiteral("title"), QStringLiteral("营养顾问张三邀请您成为TA的客户%1").arg(id));
        row.insert(QStringLiteral("content"), QStringLiteral("同意后TA可以查看您的资料和测量数据，请及时处理。"));
        rows.append(row);
    }
    // Only page 1 is answered; every later page hangs, so the loading box stays up.
    backend().on(kPagerPath, [rows](const RecordedRequest& request) {
        return request.queryValue(QStringLiteral("pi")) == QLatin1String("1") ? pageOf(rows, request)
                                                                              : StubReply::neverAnswer();
    });
    open();
    tapRow(10);
    ASSERT_TRUE(backend().waitForRequestsTo(kPagerPath, 2));
    // The overlay is found by its tag, and the box inside it by its object name.
    auto* loading = qobject_cast<LoadingView*>(ViewTags::viewWithTag(window(), LoadingView::kTag));
    ASSERT_NE(loading, nullptr);
    QWidget* box = child(loading, QStringLiteral("loadingPanel"));
    ASSERT_NE(box, nullptr);
    // Scrolled so that rows lie under the box wherever it is.
    table()->setContentOffset(QPoint(0, table()->rectForRowAtIndexPath({0, 2}).top()));
    // processEvents lets the scroll take effect before the screenshot.
    QCoreApplication::processEvents();
    const QImage shown(saveScreenshot(QStringLiteral("message_centre_loading_more_%1").arg(GetParam())));
    // The image may have more pixels than the window has points; scale maps window points to image
    // pixels.
    const qreal scale = PictureChecks::scaleOf(shown, window());
    // Insetting by 10 keeps the rounded corners out, and the spinner is widened by 2 so its edge
    // pixels are skipped.
    const QRect frame = inWindow(box).adjusted(10, 10, -10, -10);
    const QRect spinner = inWindow(loading->circleImageV).adjusted(-2, -2, 2, 2);
    const QRect text = inWindow(loading->loadingLabel);
    // The window is grabbed with the overlay hidden to see what lies under the box, then the
    // overlay is shown again.
    loading->hide();
    const QImage under = window()->grab().toImage();
    loading->show();
    int rowInk = 0;
    int differing = 0;
    for (int y = frame.top(); y <= frame.bottom(); ++y) {
        for (int x = frame.left(); x <= frame.right(); ++x) {
            const QPoint point(x, y);
            if (spinner.contains(point) || text.contains(point))
                continue;
            // A pixel darker than lightness 160 under the box counts as row ink.
            rowInk += under.pixelColor(point * scale).lightness() < 160 ? 1 : 0;
            // Every shown pixel left in the frame must equal the box colour.
            differing += shown.pixelColor(point * scale).rgb() != WaitingPanel::kBackground ? 1 : 0;
        }
    }
    EXPECT_GT(rowInk, 50) << "no row text under the box";
    EXPECT_EQ(differing, 0);
}

// Runs the loading-box test at both screen heights, each named by heightName.
INSTANTIATE_TEST_SUITE_P(BothHeights, MessageCentreAtHeight, bothHeights(), heightName);
