/*
 * Covers the history screen's list behaviour: paging ten rows at a time with a load-more row, and
 * empty, full and failed first pages. It also covers page timeouts, tab switching, and edit mode
 * with its per-row and select-all ticks. Each test serves rows through the HistoryList fixture,
 * opens the screen and waits for rows. It then drives taps and advances the manual clock to step
 * animations frame by frame. The stub backend's request log shows which pages were asked for and
 * with which parameters and headers.
 */
#include "HistoryFixture.h"

#include "PublicClasses/Backend/RequestManager.h"

// Paging ----------------------------------------------------------------------

TEST_F(HistoryList, pagesTenAtATimeWhileTheBackendHoldsMoreAndBothListsLoadAtOnce)
{
    // 25 body rows need three pages of ten; both lists are fetched when the screen opens, though
    // only the body tab is visible.
    serve(bodyPath(), measurements(25));
    serve(girthPath(), girths(3));
    open();
    ASSERT_TRUE(waitForRows(bodyList(), 10));
    ASSERT_TRUE(waitForRows(girthList(), 3));
    EXPECT_TRUE(girthList()->isHidden());

    const RecordedRequest first = backend().requestsTo(bodyPath()).value(0);
    EXPECT_EQ(first.method, QStringLiteral("GET"));
    // The listed user goes in the query and the logged-in user in the header; here both are 1024.
    EXPECT_EQ(first.queryValue(QStringLiteral("userid")), QStringLiteral("1024"));
    EXPECT_EQ(first.queryValue(QStringLiteral("pagesize")), QStringLiteral("10"));
    EXPECT_EQ(first.queryValue(QStringLiteral("currentpage")), QStringLiteral("1"));
    EXPECT_EQ(first.queryValue(QStringLiteral("ut")), QStringLiteral("tok"));
    EXPECT_EQ(first.header("userid"), QByteArray("1024"));
    EXPECT_EQ(backend().countTo(girthPath()), 1);

    // 10 of 25: the load-more row follows; the girth list holds all it has.
    EXPECT_EQ(tableRows(bodyList()), 11);
    EXPECT_EQ(tableRows(girthList()), 3);
    // Row 10 is the load-more row, found by its tag inside the cell, and it shows no tick mark.
    auto* more = qobject_cast<QLabel*>(ViewTags::viewWithTag(cellAt(bodyList(), 10), UserWeightHistoryCell::kLoadMoreLabelTag));
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->text(), QStringLiteral("加载更多"));
    EXPECT_TRUE(cellAt(bodyList(), 10)->selecteImageView->isHidden());

    // Each load-more tap fetches the next page: 20 rows after page 2, then 25 after page 3. At 25
    // the total is reached and the load-more row disappears, so table rows equal data rows.
    tapRow(bodyList(), 10);
    ASSERT_TRUE(waitForRows(bodyList(), 20));
    EXPECT_EQ(tableRows(bodyList()), 21);
    tapRow(bodyList(), 20);
    ASSERT_TRUE(waitForRows(bodyList(), 25));
    EXPECT_EQ(tableRows(bodyList()), 25);
    QStringList pages;
    for (const RecordedRequest& request : backend().requestsTo(bodyPath()))
        pages.append(request.queryValue(QStringLiteral("currentpage")));
    EXPECT_EQ(pages, (QStringList{"1", "2", "3"}));
    // One tick mark per data row, across all loaded pages.
    EXPECT_EQ(bodyList()->getSelectedArr().size(), 25);
    EXPECT_TRUE(alertMessages().isEmpty());
    // The rows keep the backend's order.
    EXPECT_EQ(bodyList()->userDataArr().last().toObject().value(QStringLiteral("id")).toInt(), 125);
}

// Each case gets a fresh screen and a clean backend. A page that holds exactly the total shows no
// load-more row, and null items count as empty. Non-JSON and oversized replies count as network
// failures, while a server refusal shows its own message. startItem is 1 when no alert appears and
// 0 when one does.
TEST_F(HistoryList, emptyFullAndRefusedFirstPages)
{
    const struct {
        const char* name;
        StubReply reply;
        int rows;
        int tableRows;
        QStringList alerts;
    } cases[] = {
        {"no records", StubReply::envelope(0, QJsonObject{{QStringLiteral("items"), QJsonArray()},
                                                            {QStringLiteral("totalcount"), 0},
                                                            {QStringLiteral("totalpage"), 0}}),
         0, 0, {}},
        {"exactly ten", StubReply::envelope(0, QJsonObject{{QStringLiteral("items"), measurements(10)},
                                                             {QStringLiteral("totalcount"), 10},
                                                             {QStringLiteral("totalpage"), 1}}),
         10, 10, {}},
        {"items null", StubReply::envelope(0, QJsonObject{{QStringLiteral("items"), QJsonValue::Null},
                                                            {QStringLiteral("totalcount"), 0}}),
         0, 0, {}},
        {"server error", StubReply::envelope(1, QJsonValue::Undefined, QStringLiteral("服务器维护中")), 0, 0,
         {QStringLiteral("服务器维护中")}},
        {"not JSON", StubReply::html("<html>busy</html>"), 0, 0, {QStringLiteral("网络请求失败，请检查您的网络设置！")}},
        {"an answer over the size cap", StubReply::raw(200, "application/json", QByteArray(RequestManager::kMaxReplyBytes + 1, ' ')),
         0, 0, {QStringLiteral("网络请求失败，请检查您的网络设置！")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend().clearScripts();
        backend().clearRequests();
        backend().on(bodyPath(), c.reply);
        serve(girthPath(), girths(0));
        LogCapture log;
        open();
        // Waits for either the success log line or the failure log line, so every reply, good or
        // bad, has been handled before the checks.
        ASSERT_TRUE(waitFor([&log] {
            return log.contains(QStringLiteral("of measurements status")) || log.contains(QStringLiteral("history page failed: GET /measurerecord"));
        }));
        EXPECT_EQ(bodyList()->userDataArr().size(), c.rows);
        EXPECT_EQ(tableRows(bodyList()), c.tableRows);
        EXPECT_EQ(alertMessages(), c.alerts);
        EXPECT_EQ(bodyList()->startItem(), c.alerts.isEmpty() ? 1 : 0);
        dismissAlerts();
    }
}

// Page 2 is held unanswered only while hold is true; page 1 and the later retry are served from 15
// rows.
TEST_F(HistoryList, aPageWithoutAnswerFailsAfterTenSecondsAndTheNextTapAsksItAgain)
{
    const QJsonArray rows = measurements(15);
    bool hold = true;
    backend().on(bodyPath(), [&](const RecordedRequest& request) {
        if (request.queryValue(QStringLiteral("currentpage")) == QLatin1String("2") && hold)
            return StubReply::neverAnswer();
        return page(rows, request);
    });
    serve(girthPath(), girths(0));
    open();
    ASSERT_TRUE(waitForRows(bodyList(), 10));

    tapRow(bodyList(), 10);
    ASSERT_TRUE(backend().waitForRequestsTo(bodyPath(), 2));
    // One millisecond short of the page timeout no alert shows; the final millisecond brings the
    // network alert. The 10 loaded rows stay and startItem remains 1, so the next tap asks for
    // page 2 again.
    advance(UserWeightHistoryMianView::kPageTimeoutMs - 1);
    EXPECT_TRUE(alertMessages().isEmpty());
    advance(1);
    ASSERT_TRUE(waitFor([] { return !alertMessages().isEmpty(); }));
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("网络请求失败，请检查您的网络设置！")});
    EXPECT_EQ(bodyList()->userDataArr().size(), 10);
    EXPECT_EQ(bodyList()->startItem(), 1);
    dismissAlerts();

    hold = false;
    tapRow(bodyList(), 10);
    ASSERT_TRUE(waitForRows(bodyList(), 15));
    // Index 2 is the third body request: page 1, the timed-out page 2, then this retry.
    EXPECT_EQ(backend().requestsTo(bodyPath()).value(2).queryValue(QStringLiteral("currentpage")), QStringLiteral("2"));
}

TEST_F(HistoryList, aLoadMoreTapPastTheLastPageAsksNothingAndScrollsBackNoFurtherThanTheTop)
{
    // A count that never matches: the load-more row stays.
    backend().on(bodyPath(), StubReply::envelope(0, QJsonObject{{QStringLiteral("items"), measurements(2)},
                                                                {QStringLiteral("totalcount"), 5},
                                                                {QStringLiteral("totalpage"), 1}}));
    serve(girthPath(), girths(0));
    open();
    ASSERT_TRUE(waitForRows(bodyList(), 2));
    EXPECT_EQ(tableRows(bodyList()), 3);
    // totalpage is 1, so tapping the load-more row sends no request; startItem still moves to 2,
    // and the list stays scrolled at the top.
    tapRow(bodyList(), 2);
    QTest::qWait(50);
    EXPECT_EQ(backend().countTo(bodyPath()), 1);
    EXPECT_EQ(bodyList()->startItem(), 2);
    EXPECT_EQ(bodyList()->tableView()->contentOffset(), QPoint(0, 0));
}

// Tabs and edit mode ------------------------------------------------------------

TEST_F(HistoryList, everyTabTapSwitchesTheListAndOnlyTheOwnHistoryHasAnEditButton)
{
    serve(bodyPath(), measurements(2));
    serve(girthPath(), girths(2));
    // Animations run at their real pace here, so the indicator's position can be checked
    // mid-slide.
    setAnimationsInstant(false);
    open();
    ASSERT_TRUE(waitForRows(bodyList(), 2));
    ASSERT_TRUE(waitForRows(girthList(), 2));
    QWidget* indicator = ViewTags::viewWithTag(screen()->view(), UserTestHistoryViewController::kTabIndicatorTag);
    ASSERT_NE(indicator, nullptr);
    // The indicator starts under the body tab at x 30. A switch slides it to 190 over about 200
    // ms, so at 100 ms it sits near the midpoint, 110.
    EXPECT_EQ(indicator->geometry(), QRect(30, 37, 100, 2));
    ASSERT_NE(editButton(), nullptr);
    EXPECT_EQ(editButton()->text(), QStringLiteral("编辑"));
    EXPECT_EQ(ViewTags::viewWithTag(ViewTags::viewWithTag(screen()->view(), MyCustomNavBar::kTag),
                                    UserTestHistoryViewController::kEditButtonTag),
              editButton());

    // The tab already shown switches too.
    tap(screen()->tab_leftBtn);
    advance(100);
    EXPECT_NEAR(indicator->x(), 110, 10);
    advance(100 + kFrame);
    EXPECT_EQ(indicator->x(), 190);
    EXPECT_TRUE(bodyList()->isHidden());
    EXPECT_FALSE(girthList()->isHidden());
    tap(screen()->tab_leftBtn);
    advance(200 + kFrame);
    EXPECT_EQ(indicator->x(), 30);
    EXPECT_FALSE(bodyList()->isHidden());
    // Switching tabs does not fetch again: each list still has only the request made when the
    // screen opened.
    EXPECT_EQ(backend().countTo(bodyPath()), 1);
    EXPECT_EQ(backend().countTo(girthPath()), 1);
}

TEST_F(HistoryList, aProfilePageOpensOnGirthAndAnotherUsersHistoryCannotBeEdited)
{
    serve(bodyPath(), measurements(2));
    serve(girthPath(), girths(2));
    // Opened for user 77 outside the settings row, on tab 1: the girth list shows, the indicator
    // sits at 190 and there is no edit button.
    open(QStringLiteral("77"), false, 1);
    ASSERT_TRUE(waitForRows(bodyList(), 2));
    ASSERT_TRUE(waitForRows(girthList(), 2));
    EXPECT_TRUE(bodyList()->isHidden());
    EXPECT_FALSE(girthList()->isHidden());
    EXPECT_EQ(ViewTags::viewWithTag(screen()->view(), UserTestHistoryViewController::kTabIndicatorTag)->x(), 190);
    EXPECT_EQ(editButton(), nullptr);
    // The listed user as parameter, the logged-in one as header.
    const RecordedRequest request = backend().requestsTo(girthPath()).value(0);
    EXPECT_EQ(request.queryValue(QStringLiteral("userid")), QStringLiteral("77"));
    EXPECT_EQ(request.header("userid"), QByteArray("1024"));
}

// 全选 stays where it is: pressed twice quickly it ticks every row, then none.
TEST_F(HistoryList, aQuickDoublePressOnSelectAllEndsWithNoRowTicked)
{
    serve(bodyPath(), measurements(3));
    serve(girthPath(), girths(1));
    open();
    ASSERT_TRUE(waitForRows(bodyList(), 3));
    tap(editButton());
    advance(1000);
    ASSERT_NE(editBar(), nullptr);
    auto* selectAll = child<QLabel>(editBar(), QStringLiteral("selectAllLabel"));
    // Gaps of 0, 100 and 300 ms between the two presses must all end with every row unticked and
    // the select-all image off.
    for (qint64 gap : {0, 100, 300}) {
        SCOPED_TRACE(gap);
        doubleTapThroughWindow(selectAll, gap);
        EXPECT_EQ(bodyList()->getSelectedArr(), (QStringList{"0", "0", "0"}));
        EXPECT_FALSE(selectAllImage()->isHighlighted());
    }
}

TEST_F(HistoryList, editModeFoldsTheTabsSlidesTheRowsAndTicksThemOneByOneOrAll)
{
    serve(bodyPath(), measurements(3));
    serve(girthPath(), girths(1));
    setAnimationsInstant(false);
    open();
    ASSERT_TRUE(waitForRows(bodyList(), 3));
    // The tab strip starts 40 high, so the list sits at y 104 below the 64-pixel top. Edit mode
    // folds the strip to 0 over about 200 ms, and the list then fills from y 64.
    QWidget* strip = child<QWidget>(screen(), QStringLiteral("topBar"));
    const int height = screen()->view()->height();

    tap(editButton());
    EXPECT_EQ(editButton()->text(), QStringLiteral("关闭"));
    advance(100);
    EXPECT_NEAR(strip->height(), 20, 4);
    // Rows enter edit mode only once the fold has finished, not while it is still running.
    EXPECT_FALSE(bodyList()->isEdite());
    advance(100 + kFrame);
    EXPECT_EQ(strip->height(), 0);
    EXPECT_EQ(bodyList()->geometry(), QRect(0, 64, 320, height - 64));
    EXPECT_TRUE(bodyList()->isEdite());
    ASSERT_NE(editBar(), nullptr);
    // The edit bar slides into the bottom 50 pixels; its delete button and select-all image are
    // found both by tag and by name.
    advance(UserTestHistoryViewController::kEditBarSlideMs + kFrame);
    EXPECT_EQ(editBar()->geometry(), QRect(0, height - 50, 320, 50));
    EXPECT_EQ(ViewTags::viewWithTag(editBar(), UserTestHistoryViewController::kDeleteButtonTag), deleteButton());
    EXPECT_EQ(ViewTags::viewWithTag(editBar(), UserTestHistoryViewController::kSelectAllImageTag), selectAllImage());
    EXPECT_EQ(child<QLabel>(editBar(), QStringLiteral("selectAllLabel"))->text(), QStringLiteral("全选"));
    auto* row = qobject_cast<UserWeightHistoryCellNew*>(cellAt(bodyList(), 0));
    // Each row's panel slides 30 pixels to make room for the tick mark.
    EXPECT_EQ(row->editSlide(), 30);
    EXPECT_EQ(row->panel()->x(), 30);
    EXPECT_TRUE(row->selecteImageView->isVisible());
    EXPECT_FALSE(deleteButton()->isEnabled());
    EXPECT_FALSE(selectAllImage()->isHighlighted());

    // Nothing ticked: the delete asks for a tick (the button is disabled, so
    // only a call reaches this).
    screen()->deleteBtnClicked();
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("请选择需要删除的数据！")});
    dismissAlerts();
    EXPECT_TRUE(bodyList()->isEdite());

    // A row tap ticks it; so does a tap on its tick mark.
    tapRow(bodyList(), 1);
    // In edit mode a row tap ticks the row instead of opening it, so the recorder stays empty.
    EXPECT_EQ(bodyList()->getSelectedArr(), (QStringList{"0", "1", "0"}));
    EXPECT_TRUE(cellAt(bodyList(), 1)->selecteImageView->isHighlighted());
    EXPECT_TRUE(deleteButton()->isEnabled());
    tap(cellAt(bodyList(), 0)->selecteImageView);
    EXPECT_EQ(bodyList()->getSelectedArr(), (QStringList{"1", "1", "0"}));
    EXPECT_FALSE(selectAllImage()->isHighlighted());
    EXPECT_TRUE(m_records->made.isEmpty());

    // Select-all ticks every row and lights its image; tapping the image then clears every tick
    // and disables delete.
    tap(child<QLabel>(editBar(), QStringLiteral("selectAllLabel")));
    EXPECT_EQ(bodyList()->getSelectedArr(), (QStringList{"1", "1", "1"}));
    EXPECT_TRUE(selectAllImage()->isHighlighted());
    tap(selectAllImage());
    EXPECT_EQ(bodyList()->getSelectedArr(), (QStringList{"0", "0", "0"}));
    EXPECT_FALSE(deleteButton()->isEnabled());
    // A row is ticked just before leaving, to show that leaving clears it.
    tapRow(bodyList(), 2);

    // Leaving: the strip unfolds, the rows slide back, the ticks go.
    tap(editButton());
    EXPECT_EQ(editButton()->text(), QStringLiteral("编辑"));
    advance(200 + kFrame);
    EXPECT_EQ(strip->height(), 40);
    EXPECT_EQ(bodyList()->y(), 104);
    EXPECT_FALSE(bodyList()->isEdite());
    EXPECT_EQ(bodyList()->getSelectedArr(), (QStringList{"0", "0", "0"}));
    row = qobject_cast<UserWeightHistoryCellNew*>(cellAt(bodyList(), 0));
    // While the slide is still running the row's panel is still offset. After the edit-bar slide
    // and the posted deletions it reaches 0, and the edit bar is destroyed.
    EXPECT_GT(row->editSlide(), 0);
    EXPECT_FALSE(row->selecteImageView->isVisible());
    advance(UserTestHistoryViewController::kEditBarSlideMs + kFrame);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(row->editSlide(), 0);
    EXPECT_EQ(editBar(), nullptr);
    // Outside edit mode a report changes nothing, and a row tap opens.
    tapRow(bodyList(), 0);
    EXPECT_TRUE(backend().waitForRequestsTo(recordPath(), 1));
}

TEST_F(HistoryList, selectAllOnAnEmptyListChangesNothing)
{
    serve(bodyPath(), measurements(0));
    serve(girthPath(), girths(0));
    LogCapture log;
    open();
    // The status-0 log line is the signal that the empty first page was handled, since no rows
    // will appear to wait for.
    ASSERT_TRUE(waitFor([&log] { return log.contains(QStringLiteral("of measurements status 0")); }));
    toggleEditMode();
    // An empty list reports every tick set: the image is lit, delete stays off.
    ASSERT_NE(selectAllImage(), nullptr);
    tap(selectAllImage());
    EXPECT_TRUE(selectAllImage()->isHighlighted());
    EXPECT_FALSE(deleteButton()->isEnabled());
    EXPECT_TRUE(bodyList()->getSelectedArr().isEmpty());
}

// Select-all first ticks the ten loaded rows. The load-more row still loads page 2 in edit mode,
// and the five new rows arrive unticked, which turns select-all off while delete stays enabled.
TEST_F(HistoryList, inEditModeTheLoadMoreRowLoadsTheNextPageAndIsNeverTicked)
{
    serve(bodyPath(), measurements(15));
    serve(girthPath(), girths(0));
    open();
    ASSERT_TRUE(waitForRows(bodyList(), 10));
    toggleEditMode();
    ASSERT_TRUE(bodyList()->isEdite());
    tap(child<QLabel>(editBar(), QStringLiteral("selectAllLabel")));
    tapRow(bodyList(), 10);
    ASSERT_TRUE(waitForRows(bodyList(), 15));
    EXPECT_EQ(backend().requestsTo(bodyPath()).value(1).queryValue(QStringLiteral("currentpage")), QStringLiteral("2"));
    // The ten ticked, the five new ones not: select-all is off again.
    QStringList marks(10, QStringLiteral("1"));
    marks += QStringList(5, QStringLiteral("0"));
    EXPECT_EQ(bodyList()->getSelectedArr(), marks);
    EXPECT_FALSE(selectAllImage()->isHighlighted());
    EXPECT_TRUE(deleteButton()->isEnabled());
}
