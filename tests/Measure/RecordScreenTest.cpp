/*
 * Tests the record screen for one body-composition record and one girth record. OnRecordScreen
 * launches an app logged in as 1024, stores profiles 1024 and 77, and puts a head thumbnail on the
 * stub backend. It then swaps in recording account and history factories through ScreenSeams.
 * Every chart or profile page the screen pushes is therefore captured as its input plus a named
 * placeholder screen. Tests open the screen through the measure seam, tap its views by tag, and
 * check what was pushed, the stub requests in order, alerts, the session's current ID and the
 * analytics page events. RecordScreenShots runs the same fixture at both screen heights to save
 * screenshots.
 */
#include "support/LaunchOnBothHeights.h"
#include "support/ScopedTimeZone.h"
#include "support/LaunchTestCase.h"
#include "support/RecordingScreens.h"

#include "History/HistoryFolderScreens.h"
#include "Measure/BodyAssessmentMainView.h"
#include "Measure/HistoryBodyAssetViewController.h"
#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/Screens/ScreenSeams.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/LoadingView.h"
#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/AnalyticsClient.h"
#include "platform/ImageView.h"
#include "platform/Keychain.h"
#include "platform/NavigationController.h"
#include "platform/ViewTags.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <ctime>

namespace {

// Paths come from the app's URL builders, so scripted replies and request counts match what the
// screen actually asks for.
const QString kRecordsPath = NetworkURLManager::getUserTestHistoryListURL().path();
const QString kProfilePath = NetworkURLManager::getUserInfoURL().path();
const QString kGirthsPath = NetworkURLManager::getAllLinesDataURL().path();
const QString kLoginPath = QString::fromLatin1(BackendPath::User_LoginExt);
const QString kHeadPath = QStringLiteral("/img/head77.png");
const QString kThumbnailPath = QStringLiteral("/img/head77_x1.jpg");
// The substring pageEvents() filters on; the screen logs "begin:" and "end:" entries under it.
const QString kPageName = QStringLiteral("HistoryBodyAssetViewController");

// The charts the record screen opens, as asked for; the girth view is the real one.
class RecordingHistoryScreens : public HistoryScreens {
public:
    // Each factory returns a placeholder whose object name tells the test, through topScreen(),
    // which chart was pushed.
    ViewController* makeUserTestHistoryViewController(const QString&, bool, int) override { return named("historyList"); }
    // The input is kept so a test can check the chart type, measure id, user and end date.
    ViewController* makeHistoryChartViewController(const IndexChartInput& input) override
    {
        indexCharts.append(input);
        return named("indexChart");
    }
    ViewController* makeHistoryLinesChartViewController(const GirthChartInput& input) override
    {
        girthCharts.append(input);
        return named("girthChart");
    }
    ViewController* makeHistoryDataViewController(bool isSelf) override
    {
        trendCharts.append(isSelf);
        return named("trendChart");
    }
    // The girth view is built by the real factory because the tests read its labels and tiles.
    BodyTestLinesView* makeBodyTestLinesMainView(QWidget* parent) override { return m_real.makeBodyTestLinesMainView(parent); }

    QList<IndexChartInput> indexCharts;
    QList<GirthChartInput> girthCharts;
    QList<bool> trendCharts;

private:
    static ViewController* named(const char* name)
    {
        // A fresh parentless screen on each call, so each push is a distinct object.
        auto* screen = new ViewController;
        screen->setObjectName(QString::fromLatin1(name));
        return screen;
    }
    // Used only to build the real girth view.
    HistoryFolderScreens m_real;
};


// A man's result of type 5, record 5501 of 2016-06-15.
UserBodyTestInfoModel compositionRecord()
{
    // Parsed from the same kind of dictionary the backend sends. Weight 62.46 is shown as "62.5kg"
    // and bodyfatrate 18.04 as "18.0%". Height 172 differs from the stored profile's 165, so a
    // test can tell which height the screen used.
    UserBodyTestInfoModel record;
    record.parseDataFromDataDict(QJsonObject{
        {QStringLiteral("id"), 5501},
        {QStringLiteral("userid"), 77},
        {QStringLiteral("created"), QStringLiteral("2016-06-15T08:30:00.123")},
        {QStringLiteral("weight"), 62.46},
        {QStringLiteral("bmi"), 21.1},
        {QStringLiteral("bodyfatrate"), 18.04},
        {QStringLiteral("bodyfat"), 11.3},
        {QStringLiteral("fatfreemass"), 51.2},
        {QStringLiteral("visceralfatindex"), 6.7},
        {QStringLiteral("watercontentrate"), 59.9},
        {QStringLiteral("watercontent"), 37.4},
        {QStringLiteral("musclemass"), 48.6},
        {QStringLiteral("bonemass"), 2.6},
        {QStringLiteral("basalmetabolismrate"), 1450.4},
        {QStringLiteral("physicalage"), 28},
        {QStringLiteral("bodyfatrate_con"), QJsonObject{{QStringLiteral("caption"), QStringLiteral("偏高")},
                                                        {QStringLiteral("color"), QStringLiteral("#f97b56")}}},
        {QStringLiteral("weight_con"), QJsonObject{{QStringLiteral("caption"), QStringLiteral("标准")},
                                                   {QStringLiteral("color"), QStringLiteral("75B826")}}},
        {QStringLiteral("bodytype"), 5},
        {QStringLiteral("bodytypedescription"),
         QStringLiteral("健康均匀型:<br/>你的BMI和体脂率均处于正常范围内，属于健康均匀型身材。")},
        {QStringLiteral("gender"), 1},
        {QStringLiteral("height"), 172},
    });
    return record;
}

// One row of the girth list, of 2016-03-01.
QJsonObject girthRow()
{
    // lenbust 88 appears as "88.0cm" in girthValue0 and lenwaist 70.5 as "70.5cm" in girthValue1.
    // The row has no height, so the girth card's height falls back to the profile's.
    return {{QStringLiteral("created"), QStringLiteral("2016-03-01T08:00:00.000")},
            {QStringLiteral("lenbust"), 88},      {QStringLiteral("lenwaist"), 70.5},
            {QStringLiteral("lenhip"), 92},       {QStringLiteral("lenarm"), 26},
            {QStringLiteral("lenthigh"), 51},     {QStringLiteral("lencalf"), 34}};
}

QJsonObject recordsAnswer()
{
    // A raw status/data object rather than an envelope, compared whole against the profile page's
    // dataDict, so the screen must pass the answer on unchanged.
    return {{QStringLiteral("status"), 0},
            {QStringLiteral("data"), QJsonObject{{QStringLiteral("items"), QJsonArray{QJsonObject{
                                                     {QStringLiteral("created"), QStringLiteral("2016-06-15T08:30:00")},
                                                     {QStringLiteral("weight"), 62.46},
                                                     {QStringLiteral("bodyfatrate"), 18.04}}}}}}};
}

QJsonObject girthsAnswer()
{
    // Likewise compared whole against the profile page's dataLineDict.
    return {{QStringLiteral("status"), 0},
            {QStringLiteral("data"), QJsonObject{{QStringLiteral("items"), QJsonArray{girthRow()}}}}};
}

StubReply profileAnswer()
{
    // The name 李四四 differs from the stored 李四, so a page title equal to it shows the title came
    // from this reply.
    return StubReply::envelope(0, QJsonObject{{QStringLiteral("id"), 77}, {QStringLiteral("username"), QStringLiteral("李四四")}});
}

QByteArray headImagePng()
{
    // A solid 90 x 90 image that differs from the placeholder, so waitForHeadImage can tell when
    // the download has been shown.
    QImage image(90, 90, QImage::Format_RGB32);
    image.fill(QColor(70, 140, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// The main screen of a remembered login (1024, token "0", the re-login's
// credentials stored), the home pager on user 88, and user 77 (李四, 165 cm,
// a head image on the stub) whose records the screen shows.
template <typename Base>
class OnRecordScreen : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        this->rememberLogin(QStringLiteral("1024"));
        this->setDefault(USER_LOGIN_TELNUMBER, QStringLiteral("13800000000"));
        this->setDefault(USER_FIRST_USING_APP_MASK, QStringLiteral("12"));
        Keychain::setItem(QString::fromLatin1(USER_LOGIN_PASSWORD),
                          Unity::encrypt_rsa_stringNSString(QStringLiteral("abc123")));
        UserInfoDetailModel me;
        me.setUser_id(QStringLiteral("1024"));
        me.setUser_name(QStringLiteral("张三"));
        CoreDataManager::manager()->addIntoDataSource(me);
        UserInfoDetailModel other;
        other.setUser_id(QStringLiteral("77"));
        other.setUser_name(QStringLiteral("李四"));
        other.setUser_stature(QStringLiteral("165"));
        // The head image URL points at the stub's base URL, so the thumbnail request reaches the
        // script set just below.
        other.setUser_headImage(this->backend().baseURL() + kHeadPath);
        CoreDataManager::manager()->addIntoDataSource(other);
        // Scripted before launch so the reply is there whenever the screen asks for it.
        this->backend().on(kThumbnailPath, StubReply::raw(200, "image/png", headImagePng()));
        this->launch();
        // A fatal failure in SetUp makes gtest skip the test body.
        ASSERT_NE(this->mainScreen(), nullptr);
        // 88 is neither the account 1024 nor the viewed 77, so a chart's userID shows which source
        // the screen chose.
        Session::instance()->setCurrentID(QStringLiteral("88"));
        // The doubles are shared with ScreenSeams and held by the fixture, so their recorded
        // inputs outlive the screens that were pushed.
        ScreenSeams::setAccount(m_pages);
        ScreenSeams::setHistory(m_charts);
        // Cleared after launch so pageEvents() sees only what the record screen logs.
        AnalyticsClient::shared().clearEvents();
    }

    // The screen as its openers make it, pushed over the main screen.
    HistoryBodyAssetViewController* open(const RecordScreenInput& input)
    {
        // Built through the measure seam, as the screen's openers build it, rather than
        // constructed directly.
        ViewController* screen = ScreenSeams::measure()->makeHistoryBodyAssetViewController(input);
        this->mainScreen()->navigationController()->pushViewController(screen, true);
        // Lets the push finish so the screen's views and its begin event exist before the test
        // looks. qobject_cast yields null for any other type, which the tests assert on.
        QCoreApplication::processEvents();
        m_screen = qobject_cast<HistoryBodyAssetViewController*>(screen);
        return m_screen;
    }
    HistoryBodyAssetViewController* openComposition(const QString& userID = QStringLiteral("77"))
    {
        RecordScreenInput input;
        input.testModel = compositionRecord();
        input.isSelf = false;
        input.userID = userID;
        return open(input);
    }
    HistoryBodyAssetViewController* openGirth(bool fromMainScreen, bool isSelf = false,
                                              const QString& userID = QStringLiteral("77"))
    {
        RecordScreenInput input;
        input.testLinesDict = girthRow();
        input.isTestLinesType = true;
        // True means opened from the main screen; only then does tapping the card start the
        // records, profile and girths chain.
        input.isAllControllerCome = fromMainScreen;
        input.isSelf = isSelf;
        input.userID = userID;
        return open(input);
    }

    ViewController* topScreen() const { return this->mainScreen()->navigationController()->topViewController(); }
    void back()
    {
        // Pops whatever chart was pushed over the record screen, without animation, leaving the
        // record screen on top.
        this->mainScreen()->navigationController()->popToViewController(m_screen, false);
        QCoreApplication::processEvents();
    }
    QString barTitle() const
    {
        // Found by tag; an empty title means no bar was found.
        auto* bar = qobject_cast<MyCustomNavBar*>(ViewTags::viewWithTag(m_screen, MyCustomNavBar::kTag));
        return bar ? bar->getTitleLabel()->text() : QString();
    }
    static void tap(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
        QCoreApplication::processEvents();
    }
    static void swipeRight(QWidget* widget)
    {
        // The drag starts 20 px in, at mid height, and ends 150 px to the right with a few pixels
        // of drift. The middle move makes it register as a drag.
        const QPoint start(20, widget->height() / 2);
        QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, start);
        QTest::mouseMove(widget, start + QPoint(60, 2));
        QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, start + QPoint(150, 5));
        QCoreApplication::processEvents();
    }
    QWidget* girthCard() const { return child<QWidget>(m_screen, QStringLiteral("userCard")); }
    QWidget* girthTile(int index) const
    {
        // Tiles are tagged from kTileTagBase, so index 2 is tag 802 as the test below notes.
        return ViewTags::viewWithTag(m_screen->getLinesMainView(), BodyTestLinesView::kTileTagBase + index);
    }
    // Until the head image is no longer the placeholder.
    bool waitForHeadImage(ImageView* head) const
    {
        // Compared with the default head image; the wait lasts up to 10 s.
        const QImage placeholder = ImageResources::named(QStringLiteral("pic_info_head_defualt")).toImage();
        return QTest::qWaitFor([&] { return head->image().toImage() != placeholder; }, 10000);
    }
    // Until the chain that runs over the screen has ended (its loading view gone).
    void waitForTheChain()
    {
        // The chain counts as ended when the loading view is gone or the screen itself was
        // destroyed (the QPointer is then null).
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !m_screen || ViewTags::viewWithTag(m_screen, LoadingView::kTag) == nullptr; }, 10000));
        QCoreApplication::processEvents();
    }
    // What was logged under this screen's page name.
    static QStringList pageEvents()
    {
        // filter() keeps every event containing the page name, both begin and end entries.
        return AnalyticsClient::shared().events().filter(kPageName);
    }

    std::shared_ptr<RecordingAccountScreens> m_pages = std::make_shared<RecordingAccountScreens>();
    std::shared_ptr<RecordingHistoryScreens> m_charts = std::make_shared<RecordingHistoryScreens>();
    // A QPointer, so a screen deleted during a test reads as null instead of dangling.
    QPointer<HistoryBodyAssetViewController> m_screen;
};

using RecordScreen = OnRecordScreen<LaunchTestCase>;

TEST_F(RecordScreen, aCompositionRecordShowsItsAssessmentAndItsRowsOpenTheIndexChartAtTheRecordsDate)
{
    // Pinned to UTC+8 so the date label and the GMT-midnight end date are checked against a known
    // local offset.
    const ScopedTimeZone shanghai("Asia/Shanghai");
    HistoryBodyAssetViewController* screen = openComposition();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(barTitle(), QStringLiteral("健康评估"));
    BodyAssessmentMainView* view = screen->getMainView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(screen->getLinesMainView(), nullptr);
    EXPECT_EQ(child<QPushButton>(screen, QStringLiteral("moreBtn")), nullptr);
    // Below the bar, to the bottom.
    EXPECT_EQ(view->geometry(), QRect(0, MyCustomNavBar::kHeight, screen->width(), screen->height() - MyCustomNavBar::kHeight));

    // The stored profile's name and head image; the record's date and height.
    EXPECT_EQ(view->nameLabel->text(), QStringLiteral("李四"));
    EXPECT_EQ(view->birthDayLabel->text(), QStringLiteral("2016-06-15"));
    // The record's height (172), not the stored profile's 165.
    EXPECT_EQ(view->statureLabel->text(), QStringLiteral("172cm"));
    // The third value label shows bodyfatrate 18.04 rounded to one decimal.
    EXPECT_EQ(qobject_cast<QLabel*>(ViewTags::viewWithTag(view, BodyAssessmentMainView::kValueTagBase + 2))->text(),
              QStringLiteral("18.0%"));
    ASSERT_TRUE(waitForHeadImage(view->headImageV));
    // The thumbnail is fetched exactly once although the profile names kHeadPath.
    EXPECT_EQ(backend().countTo(kThumbnailPath), 1);
    EXPECT_EQ(pageEvents(), QStringList{QStringLiteral("begin:") + kPageName});

    // No history arrow on a record, and its strip opens nothing.
    EXPECT_TRUE(ViewTags::viewWithTag(view, BodyAssessmentMainView::kArrowTag)->isHidden());
    EXPECT_TRUE(ViewTags::viewWithTag(view, BodyAssessmentMainView::kHistoryButtonTag)->isHidden());
    tap(ViewTags::viewWithTag(view, BodyAssessmentMainView::kUserStripTag));
    EXPECT_EQ(topScreen(), screen);

    // "体脂率", the third row: chart 3 of record 5501, ending on its day at
    // 00:00 GMT whatever the zone.
    tap(ViewTags::viewWithTag(view, BodyAssessmentMainView::kRowTagBase + 2));
    EXPECT_EQ(topScreen()->objectName(), QStringLiteral("indexChart"));
    ASSERT_EQ(m_charts->indexCharts.size(), 1);
    const IndexChartInput& chart = m_charts->indexCharts.first();
    EXPECT_EQ(chart.assetSelectType, 3);
    EXPECT_EQ(chart.measureId, QStringLiteral("5501"));
    EXPECT_EQ(chart.userID, QStringLiteral("77"));
    EXPECT_EQ(chart.endDate.toUTC(), QDateTime(QDate(2016, 6, 15), QTime(0, 0), Qt::UTC));
    // Pushing the chart logs this page's end event.
    EXPECT_EQ(pageEvents().last(), QStringLiteral("end:") + kPageName);

    // The last row, 身体年龄, is chart 12; a girth tile's action does nothing here.
    back();
    tap(ViewTags::viewWithTag(view, BodyAssessmentMainView::kRowTagBase + 11));
    ASSERT_EQ(m_charts->indexCharts.size(), 2);
    EXPECT_EQ(m_charts->indexCharts.last().assetSelectType, 12);
    back();
    // Girth actions called directly on a composition record push no girth chart.
    // gotoTheTestChart(nullptr) still pushes the trend chart, for someone other than the account.
    screen->itemsViewsClickedLinesData(ViewTags::viewWithTag(view, BodyAssessmentMainView::kRowTagBase + 2));
    screen->gotoTheTestChart(nullptr);
    EXPECT_EQ(m_charts->girthCharts.size(), 0);
    EXPECT_EQ(m_charts->trendCharts, QList<bool>{false});
    // Nothing on the composition path reads the records list.
    EXPECT_TRUE(backend().requestsTo(kRecordsPath).isEmpty());
}

TEST_F(RecordScreen, aGirthRecordFromTheListShowsItsTilesAndOpensTheGirthChartsButNotTheProfile)
{
    const ScopedTimeZone shanghai("Asia/Shanghai");
    // Opened from the history list (false) for the account's own record (true).
    HistoryBodyAssetViewController* screen = openGirth(false, true);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(barTitle(), QStringLiteral("身体围度数据"));
    EXPECT_EQ(screen->getMainView(), nullptr);
    BodyTestLinesView* view = screen->getLinesMainView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->geometry(), QRect(0, MyCustomNavBar::kHeight, screen->width(), screen->height() - MyCustomNavBar::kHeight));
    EXPECT_EQ(view->nameLabel->text(), QStringLiteral("李四"));
    EXPECT_EQ(view->statureLabel->text(), QStringLiteral("165cm"));
    EXPECT_EQ(view->birthDayLabel->text(), QStringLiteral("2016-03-01"));
    EXPECT_EQ(child<QLabel>(view, QStringLiteral("girthValue1"))->text(), QStringLiteral("70.5cm"));
    ASSERT_TRUE(waitForHeadImage(view->headImageV));

    // "更多": 50 x 35 in the bar, 5 above its bottom and 10 from its right.
    auto* more = child<QPushButton>(screen, QStringLiteral("moreBtn"));
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->text(), QStringLiteral("更多"));
    EXPECT_EQ(more->parentWidget(), ViewTags::viewWithTag(screen, MyCustomNavBar::kTag));
    // x = width - 60 gives 50 wide ending 10 from the right; y = kHeight - 40 gives 35 tall ending
    // 5 above the bar's bottom.
    EXPECT_EQ(more->geometry(), QRect(screen->width() - 60, MyCustomNavBar::kHeight - 40, 50, 35));
    EXPECT_EQ(more->font().pixelSize(), 15);
    EXPECT_TRUE(more->isVisible());
    tap(more);
    EXPECT_EQ(topScreen()->objectName(), QStringLiteral("girthChart"));
    ASSERT_EQ(m_charts->girthCharts.size(), 1);
    EXPECT_EQ(m_charts->girthCharts[0].assetSelectType, 0);
    // "更多" opens chart 0 with no end date, so it is not bounded by the record's day.
    EXPECT_FALSE(m_charts->girthCharts[0].endDate.isValid());
    EXPECT_EQ(m_charts->girthCharts[0].userID, QStringLiteral("77"));
    back();

    // The third tile (臀围, tag 802): chart 2 up to the record's day, of the
    // account itself when the record is its own, else of the viewed user.
    tap(girthTile(2));
    ASSERT_EQ(m_charts->girthCharts.size(), 2);
    EXPECT_EQ(m_charts->girthCharts[1].assetSelectType, 2);
    EXPECT_EQ(m_charts->girthCharts[1].userID, QStringLiteral("1024"));
    EXPECT_EQ(m_charts->girthCharts[1].endDate.toUTC(), QDateTime(QDate(2016, 3, 1), QTime(0, 0), Qt::UTC));
    back();
    // isSelf is read at tap time, so changing it after opening changes whose chart the next tile
    // opens.
    screen->setIsSelf(false);
    tap(girthTile(5));
    ASSERT_EQ(m_charts->girthCharts.size(), 3);
    EXPECT_EQ(m_charts->girthCharts[2].assetSelectType, 5);
    // Not the record's user 77 but the session's current ID, 88.
    EXPECT_EQ(m_charts->girthCharts[2].userID, QStringLiteral("88"));
    back();

    // From the history list the card opens nothing, and the composition
    // actions are not this record's.
    tap(girthCard());
    screen->itemsViewsClicked(girthTile(2));
    screen->gotoTheTestChartLinesData(nullptr);
    EXPECT_EQ(topScreen(), screen);
    EXPECT_TRUE(m_charts->indexCharts.isEmpty());
    EXPECT_TRUE(m_pages->opened.isEmpty());
    EXPECT_TRUE(backend().requestsTo(kRecordsPath).isEmpty());
}

TEST_F(RecordScreen, fromTheMainScreenTheCardOpensTheProfilePageAfterTheThreeReadsUnderTheScreensOverlay)
{
    // From the main screen and for the account's own record; the profile page still gets
    // isSelfChangeInfo false.
    HistoryBodyAssetViewController* screen = openGirth(true, true);
    backend().on(kRecordsPath, StubReply::json(recordsAnswer()));
    backend().on(kGirthsPath, StubReply::json(girthsAnswer()));
    bool overlayWhileReading = false;
    // Runs when the profile read arrives, recording whether the screen's loading view is still up
    // at that point.
    backend().on(kProfilePath, [&](const RecordedRequest&) {
        overlayWhileReading = ViewTags::viewWithTag(screen, LoadingView::kTag) != nullptr;
        return profileAnswer();
    });
    tap(girthCard());
    waitForTheChain();
    EXPECT_TRUE(overlayWhileReading);
    EXPECT_EQ(topScreen()->objectName(), QStringLiteral("profilePage"));
    ASSERT_EQ(m_pages->opened.size(), 1);
    const ProfilePageInput& page = m_pages->opened.first();
    EXPECT_EQ(page.dataDict, recordsAnswer());
    EXPECT_EQ(page.dataLineDict, girthsAnswer());
    EXPECT_EQ(page.titleName, QStringLiteral("李四四"));
    EXPECT_EQ(page.userID, QStringLiteral("77"));
    EXPECT_FALSE(page.isSelfChangeInfo);
    const auto sent = backend().requests();
    QStringList paths;
    // The thumbnail request is left out because its timing is not tied to the chain.
    for (const RecordedRequest& request : sent) {
        if (request.path != kThumbnailPath)
            paths.append(request.path);
    }
    // Each read starts only after the one before it, in this order.
    EXPECT_EQ(paths, (QStringList{kRecordsPath, kProfilePath, kGirthsPath}));
    // The profile read names the viewed user in its Id query value.
    EXPECT_EQ(backend().requestsTo(kProfilePath).first().queryValue(QStringLiteral("Id")), QStringLiteral("77"));
    EXPECT_TRUE(alertMessages().isEmpty());
}

TEST_F(RecordScreen, theProfileChainFromTheCardStopsAtTheFirstFailedStepWithItsAlert)
{
    const StubReply records = StubReply::json(recordsAnswer());
    const struct {
        const char* what;
        StubReply profile;
        StubReply girths;
        QStringList alerts;
        QString currentID;
    } cases[] = {
        {"cancelled account", StubReply::json({{QStringLiteral("status"), 1}, {QStringLiteral("error"), 1002}}),
         StubReply::json(girthsAnswer()), {QStringLiteral("账户：李四 已经注销！")}, QStringLiteral("1024")},
        {"another status", StubReply::envelope(6, QJsonValue::Undefined, QStringLiteral("服务器繁忙")),
         StubReply::json(girthsAnswer()), {QStringLiteral("服务器繁忙")}, QStringLiteral("77")},
        {"no answer to the girth read", profileAnswer(), StubReply::dropConnection(),
         {QStringLiteral("网络请求失败，请检查您的网络设置！")}, QStringLiteral("77")},
    };
    HistoryBodyAssetViewController* screen = openGirth(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing scripts and resetting the current ID to 77 keeps one case's replies and session
        // state out of the next.
        backend().clearScripts();
        Session::instance()->setCurrentID(QStringLiteral("77"));
        backend().on(kRecordsPath, records);
        backend().on(kProfilePath, c.profile);
        backend().on(kGirthsPath, c.girths);
        tap(girthCard());
        waitForTheChain();
        EXPECT_EQ(alertMessages(), c.alerts);
        EXPECT_EQ(Session::instance()->currentID(), c.currentID);
        EXPECT_EQ(topScreen(), screen);
        EXPECT_TRUE(m_pages->opened.isEmpty());
        dismissAlerts();
        // The alert's "确认" went back to the home tab underneath; the screen stays.
        EXPECT_EQ(topScreen(), screen);
    }
}

TEST_F(RecordScreen, anExpiredTokenOnTheFirstReadReLogsInAndTheCardsChainRunsAgain)
{
    openGirth(true);
    // The same path is scripted twice: the first records read gets status 3, an expired token, and
    // the retry after re-login gets the records.
    backend().on(kRecordsPath, StubReply::envelope(3));
    backend().on(kRecordsPath, StubReply::json(recordsAnswer()));
    backend().on(kProfilePath, profileAnswer());
    backend().on(kGirthsPath, StubReply::json(girthsAnswer()));
    backend().on(kLoginPath, StubReply::json(loginAnswer(QStringLiteral("tok-new"))));
    tap(girthCard());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_pages->opened.isEmpty(); }, 10000));
    EXPECT_EQ(backend().countTo(kLoginPath), 1);
    const auto records = backend().requestsTo(kRecordsPath);
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[1].queryValue(QStringLiteral("userid")), QStringLiteral("77"));
    // The retry carries the token from the login reply, not the stored "0".
    EXPECT_EQ(records[1].queryValue(QStringLiteral("ut")), QStringLiteral("tok-new"));
    // The profile read happens once, so the chain ran again only from the records step.
    EXPECT_EQ(backend().countTo(kProfilePath), 1);
    EXPECT_EQ(m_pages->opened.size(), 1);
    EXPECT_EQ(topScreen()->objectName(), QStringLiteral("profilePage"));
}

TEST_F(RecordScreen, aRightSwipeAnywhereAndTheBackButtonLeaveTheScreen)
{
    HistoryBodyAssetViewController* screen = openComposition();
    // Starting the swipe on a label inside the view still leaves the screen.
    swipeRight(screen->getMainView()->nameLabel);
    EXPECT_EQ(topScreen(), mainScreen());
    EXPECT_EQ(pageEvents(),
              (QStringList{QStringLiteral("begin:") + kPageName, QStringLiteral("end:") + kPageName}));

    screen = openGirth(false);
    // The bar's back button.
    tap(child<QPushButton>(ViewTags::viewWithTag(screen, MyCustomNavBar::kTag), QStringLiteral("leftBtn")));
    EXPECT_EQ(topScreen(), mainScreen());
}

TEST_F(RecordScreen, withoutAStoredProfileTheCardIsEmptyAndTheRecordStillShows)
{
    // User 99 has no stored profile.
    HistoryBodyAssetViewController* screen = openComposition(QStringLiteral("99"));
    BodyAssessmentMainView* view = screen->getMainView();
    EXPECT_EQ(view->nameLabel->text(), QString());
    EXPECT_EQ(view->birthDayLabel->text(), QStringLiteral("2016-06-15"));
    EXPECT_EQ(view->statureLabel->text(), QStringLiteral("172cm"));
    // Without a profile the default head image stays and nothing is downloaded.
    EXPECT_EQ(view->headImageV->image().toImage(),
              ImageResources::named(QStringLiteral("pic_info_head_defualt")).toImage());
    // The first value label shows weight 62.46 rounded to "62.5kg".
    EXPECT_EQ(qobject_cast<QLabel*>(ViewTags::viewWithTag(view, BodyAssessmentMainView::kValueTagBase))->text(),
              QStringLiteral("62.5kg"));
    back();
    // back() leaves the record screen on top; this pop removes it before the girth record is
    // opened.
    mainScreen()->navigationController()->popViewControllerAnimated(false);

    screen = openGirth(false, false, QStringLiteral("99"));
    BodyTestLinesView* lines = screen->getLinesMainView();
    EXPECT_EQ(lines->nameLabel->text(), QString());
    // Empty here, because the girth row has no height and there is no profile. The composition
    // record above still showed its own 172.
    EXPECT_EQ(lines->statureLabel->text(), QString());
    EXPECT_EQ(lines->birthDayLabel->text(), QStringLiteral("2016-03-01"));
    EXPECT_EQ(child<QLabel>(lines, QStringLiteral("girthValue0"))->text(), QStringLiteral("88.0cm"));
    // Not one thumbnail request across both records, since no head image is known for 99.
    EXPECT_EQ(backend().countTo(kThumbnailPath), 0);
}

// Both kinds of record as a person sees them, on both screen heights.
using RecordScreenShots = OnRecordScreen<LaunchOnBothHeights>;

TEST_P(RecordScreenShots, bothKindsOfRecord)
{
    HistoryBodyAssetViewController* screen = openComposition();
    // The screenshot waits for the real head image so it never captures the placeholder.
    ASSERT_TRUE(waitForHeadImage(screen->getMainView()->headImageV));
    QCoreApplication::processEvents();
    saveScreenshot(shot("record_composition"));
    // The composition screen is popped so the girth record is pushed straight over the main
    // screen.
    mainScreen()->navigationController()->popViewControllerAnimated(false);
    QCoreApplication::processEvents();

    screen = openGirth(false);
    ASSERT_TRUE(waitForHeadImage(screen->getLinesMainView()->headImageV));
    QCoreApplication::processEvents();
    saveScreenshot(shot("record_girth"));
}

// bothHeights() supplies the two heights, and heightName names each instance after its height.
INSTANTIATE_TEST_SUITE_P(BothHeights, RecordScreenShots, bothHeights(), heightName);
