// The two screens after a guest's weighing: the assessment of the stored
// result and the backend's written estimate.
#include "CoachFixture.h"

#include "Coach/BodyAssessmentViewController.h"
#include "Coach/BodyInfoViewController.h"
#include "Coach/CoachMainScreenEntries.h"
#include "Coach/NextStepView.h"
#include "Coach/SaveTestDataController.h"
#include "PublicClasses/Records/BodyIndex.h"
#include "platform/DeviceScreen.h"
#include "platform/ScrollView.h"

#include <QTextBlock>
#include <QTextDocument>

#include <cmath>

namespace {

// The alert text the estimate page is expected to show when the backend answers with a non-zero
// status (codes 3 and 5 below); kNetworkFailed is expected instead when the connection drops. Each
// is compared as the only entry of alertMessages().
const QString kFailed = QStringLiteral("获取数据失败！");
const QString kNetworkFailed = QStringLiteral("网络请求失败，请检查您的网络设置！");

// A coach with a weighed guest (user "0") on the phone and its record id on
// the main screen.
class GuestSteps : public CoachLaunch {
protected:
    // The order matters: the launch and the scale link's second must be over before the guest is
    // stored, so the main screen exists when its record id is set.
    void SetUp() override
    {
        CoachLaunch::SetUp();
        launchAs(true);
        // The scale link starts a second after the main screen, finds no
        // scale and clears the loading views over the window.
        advance(1500);
        // The id "345" set on the main screen matches the test id of the stored result, and the
        // estimate request carries it as MeasureRecordId.
        storeGuest(QStringLiteral("60.0"));
        CoachMainScreenEntries::ofTheMainScreen()->setVistorMeasureID(QStringLiteral("345"));
    }

    // Only the path is kept, so stub replacement and request counting match no matter what query
    // the page appends.
    static QString estimatePath() { return NetworkURLManager::getVisitorBodyCharactersDescriptionURL().path(); }

    // 访客, a man of 170 cm born on 1 January 1990.
    static void storeGuest(const QString& weight)
    {
        // Only the weight varies between calls, so the marker test can store a heavier or lighter
        // guest with the same user and test ids.
        UserInfoDetailModel guest;
        guest.setUser_id(QStringLiteral("0"));
        guest.setUser_name(QStringLiteral("访客"));
        // The birthday, gender and stature end up in the estimate request as Birthdate, Sex and
        // Height.
        guest.setUser_birthDay(QStringLiteral("1990-01-01"));
        guest.setUser_gender(QStringLiteral("1"));
        guest.setUser_stature(QStringLiteral("170"));
        CoreDataManager::manager()->addIntoDataSource(guest);
        UserBodyTestInfoModel result;
        result.setUser_id(QStringLiteral("0"));
        result.setUser_testid(QStringLiteral("345"));
        // The assessment shows the part of this time before its T in birthDayLabel, not the
        // guest's birthday.
        result.setUser_testTime(QStringLiteral("2015-06-01T10:20:30"));
        // The weight text is passed through unchanged: the estimate's middle label is expected to
        // show it exactly as given, "200.0" staying "200.0".
        result.setUser_weight(weight);
        result.setUser_bodyfatrate(QStringLiteral("18.5"));
        result.setUser_bodytype(QStringLiteral("5"));
        result.setUser_gender(QStringLiteral("1"));
        result.setUser_height(QStringLiteral("170"));
        CoreDataManager::manager()->addTestDataIntoDataSourve(result);
    }

    // Twelve texts "T<i>" / "说明<i>" in the reply's keys, and weight stages.
    static QJsonObject estimate()
    {
        // Each of the kTabCount keys gets a coloured heading, a line break and a description. The
        // page is expected to show these as "T<i>", an empty line, "说明<i>".
        QJsonObject data;
        for (int i = 0; i < BodyInfoViewController::kTabCount; ++i) {
            data.insert(BodyIndex::keyAt(i),
                        QStringLiteral("<font color=\"#93c952\">T%1</font><br />说明%1").arg(i));
        }
        // Four boundaries give three coloured ranges, matching the segment indices 0 to 2 checked
        // on the bar.
        data.insert(QStringLiteral("shapingweight"), shapingWeight({40.5, 53.5, 69.1, 92.5}));
        return data;
    }
    static QJsonObject shapingWeight(const QList<double>& values)
    {
        // Each value becomes one range. All but the last get the next colour, so the last value
        // only closes the bar. An empty list gives an empty ranges array, which the page answers
        // with its own alert.
        QJsonArray ranges;
        const QStringList colors{QStringLiteral("66b3ff"), QStringLiteral("93c952"), QStringLiteral("ff6666")};
        for (int i = 0; i < values.size(); ++i) {
            QJsonObject range{{QStringLiteral("value"), values[i]}};
            if (i < values.size() - 1)
                range.insert(QStringLiteral("color"), colors.value(i));
            ranges.append(range);
        }
        // The weight and goal are fixed at 60 whatever ranges are passed, and both carry the
        // middle colour.
        return {{QStringLiteral("ranges"), ranges},
                {QStringLiteral("weight"), 60.0},
                {QStringLiteral("weightcolor"), QStringLiteral("93c952")},
                {QStringLiteral("weightgoal"), 60.0},
                {QStringLiteral("weightgoalcolor"), QStringLiteral("93c952")}};
    }

    // The push is animated, so the clock advances 600 ms before the screen is inspected. No
    // request is awaited here.
    BodyAssessmentViewController* openAssessment()
    {
        auto* screen = new BodyAssessmentViewController;
        navigation()->pushViewController(screen, true);
        advance(600);
        return screen;
    }
    // The estimate page pushed, its request answered with the reply.
    BodyInfoViewController* openEstimate(const StubReply& reply)
    {
        // The stub has to be in place before the push, because the page sends its request by
        // itself once shown. settle() then lets the reply be handled before the page is returned.
        backend().replace(estimatePath(), reply);
        auto* page = new BodyInfoViewController;
        navigation()->pushViewController(page, true);
        advance(600);
        EXPECT_TRUE(backend().waitForRequestsTo(estimatePath(), 1));
        settle();
        return page;
    }

    static QPushButton* tabOf(BodyInfoViewController* page, int index)
    {
        // The tab buttons are found by tag inside the lower scroll view. A missing view or one
        // that is not a button comes back as null.
        return qobject_cast<QPushButton*>(ViewTags::viewWithTag(page->belowScrollView, BodyInfoViewController::kTabTagBase + index));
    }
    static void tap(BodyInfoViewController* page, int index)
    {
        QTest::mouseClick(tabOf(page, index), Qt::LeftButton);
        // Events posted by the click handler are processed before the caller inspects the page.
        QCoreApplication::processEvents();
    }
    // The tabs carrying the underline.
    static QList<int> underlined(BodyInfoViewController* page)
    {
        QList<int> found;
        for (int i = 0; i < BodyInfoViewController::kTabCount; ++i) {
            // A tab counts as underlined when the underline's tag is found among its own
            // descendants. The tests expect exactly one such tab.
            if (ViewTags::viewWithTag(tabOf(page, i), BodyInfoViewController::kUnderlineTag))
                found.append(i);
        }
        return found;
    }
    static QLabel* description(BodyInfoViewController* page)
    {
        // Pending deleteLater calls are flushed first, so a description label replaced by a tab
        // switch cannot be found in place of the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return qobject_cast<QLabel*>(ViewTags::viewWithTag(page->descriptionScrollView, BodyInfoViewController::kDescriptionTag));
    }
    // The text a person reads in the description, and the colour of each run.
    static QString shownText(QLabel* label)
    {
        // A missing label yields a null string, which the cases table compares against QString()
        // for "nothing shown".
        if (!label)
            return QString();
        QTextDocument document;
        // Rich text is parsed as HTML so that tags disappear and line breaks become newlines, as a
        // reader would see them.
        if (label->textFormat() == Qt::RichText)
            document.setHtml(label->text());
        else
            document.setPlainText(label->text());
        return document.toPlainText();
    }
    // The HTML is split into fragments, each with one format. A fragment without a foreground
    // brush gets an invalid QColor, so uncoloured runs show up as !isValid(). The label must not
    // be null.
    static QList<QPair<QString, QColor>> runs(QLabel* label)
    {
        QList<QPair<QString, QColor>> found;
        QTextDocument document;
        document.setHtml(label->text());
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                found.append({it.fragment().text(),
                              format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor()});
            }
        }
        return found;
    }
    QWidget* stageBar(BodyInfoViewController* page) const
    {
        // Deferred deletes are flushed for the same reason as in description(). The bar is
        // searched for in the whole page, not in one scroll view.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return ViewTags::viewWithTag(page, BodyInfoViewController::kStageBarTag);
    }
    static QPushButton* nextButton(QWidget* screen)
    {
        // The button is found by object name inside the NextStepView child.
        return child<QPushButton>(child<QWidget>(screen, QStringLiteral("NextStepView")), QStringLiteral("button"));
    }
};

TEST_F(GuestSteps, theAssessmentShowsTheStoredGuestResultDatedBeforeItsTAndLeadsOnToTheEstimate)
{
    BodyAssessmentViewController* screen = openAssessment();
    EXPECT_EQ(titleOf(screen), QStringLiteral("身体评估"));
    QWidget* view = screen->assessmentView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(child<QLabel>(view, QStringLiteral("nameLabel"))->text(), QStringLiteral("访客"));
    EXPECT_EQ(child<QLabel>(view, QStringLiteral("birthDayLabel"))->text(), QStringLiteral("2015-06-01"));
    EXPECT_TRUE(child<QLabel>(view, QStringLiteral("indexValueLabel0"))->text().startsWith(QStringLiteral("60.0")));
    // The share button stays hidden on this screen.
    EXPECT_FALSE(child<QPushButton>(screen, QStringLiteral("shareBtn"))->isVisible());
    // Between the bar and the next-step bar.
    EXPECT_EQ(view->mapTo(screen, QPoint(0, 0)).y(), MyCustomNavBar::kHeight);
    // The assessment view ends 44 points above the bottom, the height of the next-step bar checked
    // in the on-screen test.
    EXPECT_EQ(view->mapTo(screen, QPoint(0, view->height())).y(), screen->height() - 44);

    // The view has nobody to tell its taps to.
    QTest::mouseClick(child<QWidget>(view, QStringLiteral("basicInfoBgView")), Qt::LeftButton, Qt::NoModifier, QPoint(30, 20));
    QTest::mouseClick(child<QWidget>(view, QStringLiteral("indexRow2")), Qt::LeftButton);
    advance(600);
    EXPECT_EQ(top(), screen);
    EXPECT_TRUE(alertMessages().isEmpty());

    // The stub is set before the tap, because the estimate page asks the backend as soon as it is
    // pushed.
    backend().replace(estimatePath(), StubReply::envelope(0, estimate()));
    QTest::mouseClick(nextButton(screen), Qt::LeftButton);
    advance(600);
    EXPECT_NE(qobject_cast<BodyInfoViewController*>(top()), nullptr);
    EXPECT_TRUE(backend().waitForRequestsTo(estimatePath(), 1));
    settle();
    // Back from the estimate, then a right swipe leaves the assessment.
    static_cast<BodyInfoViewController*>(top())->leftBtnClicked(nullptr);
    advance(600);
    EXPECT_EQ(top(), screen);
    // Every right-swipe recognizer on the assessment fires, and this pops it back to the main
    // screen.
    for (GestureRecognizer* recognizer : GestureRecognizer::recognizersOf(screen)) {
        if (recognizer->kind() == GestureRecognizer::Kind::RightSwipe)
            recognizer->trigger();
    }
    advance(600);
    EXPECT_EQ(top(), mainScreen());
}

TEST_F(GuestSteps, theEstimateAsksForTheGuestsRecordAndShowsTheWeightTextAndTheStagesWithoutTheTarget)
{
    BodyInfoViewController* page = openEstimate(StubReply::envelope(0, estimate()));
    const RecordedRequest sent = backend().requestsTo(estimatePath()).first();
    EXPECT_EQ(sent.method, QStringLiteral("GET"));
    // The record id comes from the main screen entry, while height, sex and birthdate come from
    // the stored guest record.
    EXPECT_EQ(sent.queryValue(QStringLiteral("MeasureRecordId")), QStringLiteral("345"));
    EXPECT_EQ(sent.queryValue(QStringLiteral("Height")), QStringLiteral("170"));
    EXPECT_EQ(sent.queryValue(QStringLiteral("Sex")), QStringLiteral("1"));
    EXPECT_EQ(sent.queryValue(QStringLiteral("Birthdate")), QStringLiteral("1990-01-01"));
    EXPECT_EQ(titleOf(page), QStringLiteral("身体评估"));
    // The first tab is selected and shown without any tap.
    EXPECT_EQ(shownText(description(page)), QStringLiteral("T0\n\n说明0"));
    EXPECT_EQ(underlined(page), QList<int>{0});

    QWidget* bar = stageBar(page);
    ASSERT_NE(bar, nullptr);
    // The bar is inset 20 points on each side, at y 115, and is 75 points tall.
    EXPECT_EQ(bar->geometry(), QRect(20, 115, DeviceScreen::width() - 40, 75));
    EXPECT_EQ(child<QLabel>(bar, QStringLiteral("currentLabel"))->text(), QStringLiteral("测量值：60.0kg"));
    // A goal is present in the reply, yet its label stays hidden.
    EXPECT_FALSE(child<QLabel>(bar, QStringLiteral("objectLabel"))->isVisible());
    // Three coloured ranges are expected to yield one view named segment2, the third segment.
    EXPECT_EQ(bar->findChildren<QWidget*>(QStringLiteral("segment2")).size(), 1);
    EXPECT_TRUE(alertMessages().isEmpty());

    // Its next step: the guest registration.
    QTest::mouseClick(nextButton(page), Qt::LeftButton);
    advance(600);
    // From the estimate, the next step leads to the screen that saves the guest's result.
    EXPECT_NE(qobject_cast<SaveTestDataController*>(top()), nullptr);
}

TEST_F(GuestSteps, eachTabShowsItsTextAndTheHighlightedOneChangesNothing)
{
    BodyInfoViewController* page = openEstimate(StubReply::envelope(0, estimate()));
    for (int i = 0; i < BodyInfoViewController::kTabCount; ++i) {
        QPushButton* tab = tabOf(page, i);
        ASSERT_NE(tab, nullptr) << i;
        EXPECT_EQ(tab->text(), QString::fromUtf8(BodyIndex::at(i).title));
        // Each tab is 105 wide at x = i × 105, so twelve tabs give the 1260-wide content checked
        // next.
        EXPECT_EQ(tab->geometry(), QRect(i * 105, 0, 105, 34)) << i;
    }
    EXPECT_EQ(page->belowScrollView->contentSize(), QSize(1260, 33));

    // The taps go out of order and return to tab 0, so a correct result cannot come from stepping
    // through the tabs in sequence.
    for (int i : {1, 5, 11, 0, 9}) {
        tap(page, i);
        EXPECT_EQ(underlined(page), QList<int>{i}) << i;
        EXPECT_EQ(page->descripType(), i);
        EXPECT_EQ(shownText(description(page)), QStringLiteral("T%1\n\n说明%1").arg(i)) << i;
    }
    // Tapping the highlighted tab 9 again must keep the very same label object, while other taps
    // replace it.
    QLabel* shown = description(page);
    tap(page, 9);
    EXPECT_EQ(description(page), shown) << "the highlighted tab again";
    EXPECT_EQ(underlined(page), QList<int>{9});
}

TEST_F(GuestSteps, theHeadingTakesTheTagsColourAndTextsOutOfFormShowWhatTheyCan)
{
    QJsonObject data = estimate();
    // A heading coloured #FF6600 is expected as QColor(255, 102, 0): 0xFF = 255, 0x66 = 102, 0x00
    // = 0. Its two line breaks give "H\n\nA\n\nB".
    data.insert(QStringLiteral("weight"), QStringLiteral("<font color=\"#FF6600\">H</font><br />A<br />B"));
    data.insert(QStringLiteral("bmi"), QStringLiteral("第一行<br />第二行"));
    data.insert(QStringLiteral("bodyfatrate"), QStringLiteral("<font color=\"#GG6600\">偏高</font><br />二"));
    data.remove(QStringLiteral("bodyfat"));
    // The page must survive a number, a missing key and an empty string for texts. The cases below
    // rely on tabs 1 to 5 carrying the altered keys in the order they are changed here.
    data.insert(QStringLiteral("fatfreemass"), 12);
    data.insert(QStringLiteral("visceralfatindex"), QString());
    BodyInfoViewController* page = openEstimate(StubReply::envelope(0, data));

    QLabel* label = description(page);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(shownText(label), QStringLiteral("H\n\nA\n\nB"));
    const auto coloured = runs(label);
    ASSERT_FALSE(coloured.isEmpty());
    EXPECT_EQ(coloured.first(), qMakePair(QStringLiteral("H"), QColor(255, 102, 0)));
    // Only the heading run may carry a colour; every later run must be uncoloured.
    for (qsizetype i = 1; i < coloured.size(); ++i)
        EXPECT_FALSE(coloured[i].second.isValid()) << coloured[i].first.toStdString();
    // The label sits 10 points in from the scroll view's top and left, with a 10-point margin on
    // both sides.
    EXPECT_EQ(label->geometry().topLeft(), QPoint(10, 10));
    EXPECT_EQ(label->width(), DeviceScreen::width() - 20);

    const struct {
        int tab;
        QString shown; // null: nothing shown
    } cases[] = {
        {1, QStringLiteral("第一行\n\n第二行")}, // no heading markers: as it is, uncoloured
        {2, QStringLiteral("偏高\n\n二")},       // no colour in the tag
        {3, QString()},                        // missing
        {4, QString()},                        // not a text
        {5, QString()},                        // empty
    };
    for (const auto& c : cases) {
        tap(page, c.tab);
        QLabel* shown = description(page);
        // A label must exist exactly when text is expected, so the three empty cases must leave no
        // label at all.
        EXPECT_EQ(shown != nullptr, !c.shown.isNull()) << c.tab;
        EXPECT_EQ(shownText(shown), c.shown) << c.tab;
        if (shown) {
            // Whether coloured or not, the label's HTML must hold no "color:" style.
            EXPECT_FALSE(shown->text().contains(QStringLiteral("color:"))) << c.tab;
        }
    }
    EXPECT_TRUE(alertMessages().isEmpty());
}

TEST_F(GuestSteps, aTabTappedBeforeTheReplyKeepsTheHighlightAndTheReplyShowsItsText)
{
    // The first request is never answered, so the tab can be tapped while the page is still empty.
    backend().replace(estimatePath(), StubReply::neverAnswer());
    auto* page = new BodyInfoViewController;
    navigation()->pushViewController(page, true);
    advance(600);
    ASSERT_TRUE(backend().waitForRequestsTo(estimatePath(), 1));
    tap(page, 1);
    EXPECT_EQ(underlined(page), QList<int>{1});
    EXPECT_EQ(description(page), nullptr);

    backend().replace(estimatePath(), StubReply::envelope(0, estimate()));
    // The request is sent again by hand. The count waited for is now 2 because the first request
    // is still recorded.
    page->beginGetData();
    EXPECT_TRUE(backend().waitForRequestsTo(estimatePath(), 2));
    settle();
    EXPECT_EQ(shownText(description(page)), QStringLiteral("T1\n\n说明1"));
    // The reply must not reset the selection to tab 0.
    EXPECT_EQ(underlined(page), QList<int>{1});
}

TEST_F(GuestSteps, refusalsAndTransportFailuresLeaveThePageEmptyWithoutARelogin)
{
    const struct {
        const char* what;
        StubReply reply;
        QString alert;
    } cases[] = {
        {"session expired", StubReply::envelope(3, QJsonValue::Null, QStringLiteral("登录已过期")), kFailed},
        {"refused", StubReply::envelope(5, QJsonValue::Null, QStringLiteral("服务器忙")), kFailed},
        {"transport", StubReply::dropConnection(), kNetworkFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BodyInfoViewController* page = openEstimate(c.reply);
        EXPECT_EQ(alertMessages(), QStringList{c.alert});
        EXPECT_EQ(description(page), nullptr);
        EXPECT_EQ(stageBar(page), nullptr);
        // Tag 93 is the loading view, and it must be removed after a failure as well.
        EXPECT_EQ(ViewTags::viewWithTag(page, 93), nullptr) << "loading view";
        EXPECT_EQ(backend().countTo(loginPath()), 0);
        // Each case is cleaned up before the next. Clearing the requests matters: otherwise the
        // next openEstimate would find the earlier request already counted and could check the
        // page before its reply.
        dismissAlerts();
        navigation()->popToRootViewControllerAnimated(false);
        backend().clearRequests();
    }
}

TEST_F(GuestSteps, anEmptyStageListGetsTheBarsOwnAlert)
{
    QJsonObject data = estimate();
    // With an empty stage list only the bar fails; the description is still expected to show the
    // first tab.
    data.insert(QStringLiteral("shapingweight"), shapingWeight({}));
    BodyInfoViewController* page = openEstimate(StubReply::envelope(0, data));
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("数据错误！")});
    EXPECT_EQ(shownText(description(page)), QStringLiteral("T0\n\n说明0"));
}

TEST_F(GuestSteps, theMarkerSitsByTheWeightBetweenTheHealthyLimitsAndStopsAtTheBarsEnds)
{
    // 3 points left of the centre for the middle of 50 and 70.
    EXPECT_EQ(BodyInfoViewController::markerOffset(60.0f, 50.0f, 70.0f, 320), -3.0f);
    // With a 320 width, 280 = 320 − 40; a third is 93.33, half of that is 46.67, and 46.67 − 3 =
    // 43.67 is the offset for a weight at the upper limit.
    EXPECT_FLOAT_EQ(BodyInfoViewController::markerOffset(70.0f, 50.0f, 70.0f, 320), (280.0f / 3) / 2 - 3);
    // Weights far outside are clamped to ±(width/2 − 27). For 320 that is 160 − 27 = 133, and for
    // 375 it is 187.5 − 27 = 160.5, where 27 is half of the marker's 54-wide frame.
    EXPECT_EQ(BodyInfoViewController::markerOffset(500.0f, 50.0f, 70.0f, 320), 133.0f);
    EXPECT_EQ(BodyInfoViewController::markerOffset(1.0f, 50.0f, 70.0f, 320), -133.0f);
    EXPECT_EQ(BodyInfoViewController::markerOffset(500.0f, 50.0f, 70.0f, 375), 160.5f);
    // Without a stored guest: no limits and no weight, no place.
    EXPECT_TRUE(std::isnan(BodyInfoViewController::markerOffset(0.0f, 0.0f, 0.0f, 320)));

    // A grown man of 170 cm: the limits 85 % and 115 % of 63.58 kg.
    for (const auto& [weight, frameX] : {std::pair{QStringLiteral("200.0"), 320 - 54}, std::pair{QStringLiteral("3.0"), 0}}) {
        storeGuest(weight);
        BodyInfoViewController* page = openEstimate(StubReply::envelope(0, estimate()));
        EXPECT_EQ(page->leftLabel->text(), QStringLiteral("54.0kg"));
        EXPECT_EQ(page->rightLabel->text(), QStringLiteral("73.1kg"));
        EXPECT_TRUE(page->middleV->isVisible());
        EXPECT_EQ(page->middleLabel->text(), QStringLiteral("测量值 %1kg").arg(weight));
        EXPECT_EQ(page->middleV->geometry(), QRect(frameX, 0, 54, 34)) << weight.toStdString();
        // Each weight stores a new guest result and opens a fresh page, so the previous page is
        // popped first.
        navigation()->popToRootViewControllerAnimated(false);
    }
}

// Both screens on both heights, for a person to look at.
class GuestStepsOnScreen : public GuestSteps, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        // The height is set before the base SetUp, so the launch lays the screens out at that
        // height. If it cannot be set, the test stops.
        ASSERT_TRUE(DeviceScreen::setHeight(GetParam()));
        GuestSteps::SetUp();
    }
    void TearDown() override
    {
        GuestSteps::TearDown();
        // The tall height is restored after the base teardown, so later tests run at the default
        // height.
        DeviceScreen::setHeight(DeviceScreen::kTallHeight);
    }
};

TEST_P(GuestStepsOnScreen, theAssessmentAndTheEstimateFillTheScreen)
{
    BodyAssessmentViewController* screen = openAssessment();
    // The next-step bar is expected to fill the last 44 points across the full width at either
    // height.
    EXPECT_EQ(screen->findChild<NextStepView*>()->geometry(), QRect(0, GetParam() - 44, DeviceScreen::width(), 44));
    saveScreenshot(QStringLiteral("guest_assessment_%1").arg(GetParam()));

    QJsonObject data = estimate();
    data.insert(QStringLiteral("weight"),
                QStringLiteral("<font color=\"#93c952\">体重：标准</font><br />您的体重为60kg。<br />参考范围：偏低 低于53.5kg；"
                               "标准 53.5～69.1kg；偏高 69.1kg以上<br />体重是反映身体状况的基本指标。"));
    BodyInfoViewController* page = openEstimate(StubReply::envelope(0, data));
    const int descriptionBottom = page->descriptionScrollView->mapTo(page, QPoint(0, page->descriptionScrollView->height())).y();
    // The description area ends where the next-step bar begins and keeps more than 100 points of
    // height even on the short screen.
    EXPECT_EQ(descriptionBottom, GetParam() - 44);
    EXPECT_GT(page->descriptionScrollView->height(), 100);
    ASSERT_NE(description(page), nullptr);
    EXPECT_TRUE(description(page)->isVisible());
    ASSERT_NE(stageBar(page), nullptr);
    EXPECT_TRUE(stageBar(page)->isVisible());
    EXPECT_EQ(top(), page);
    saveScreenshot(QStringLiteral("guest_estimate_%1").arg(GetParam()));
}

// The text is a label in a scroll area: a finger on it scrolls the area, and
// a right swipe that starts on it still goes back.
TEST_P(GuestStepsOnScreen, aDragOnTheTextScrollsItAndARightSwipeFromItGoesBack)
{
    QJsonObject data = estimate();
    QString text = QStringLiteral("<font color=\"#93c952\">体重：标准</font>");
    // Thirty extra lines make the content more than 120 points taller than the area, so the first
    // drag can scroll its full length.
    for (int line = 0; line < 30; ++line)
        text += QStringLiteral("<br />体重是反映身体状况的基本指标。");
    data.insert(QStringLiteral("weight"), text);
    BodyInfoViewController* page = openEstimate(StubReply::envelope(0, data));
    ScrollView* area = page->descriptionScrollView;
    QLabel* label = description(page);
    ASSERT_NE(label, nullptr);
    ASSERT_GT(area->contentSize().height(), area->height() + 120);
    // The area's centre is mapped into the label's coordinates again for each drag, because
    // scrolling moves the label.
    const auto onText = [area, label] { return label->mapFrom(area, area->rect().center()); };

    dragThroughWindow(label, QPoint(0, -120), onText());
    advance(600);
    // A 120-point upward drag scrolls down by 120, and the 50-point downward drag after it brings
    // the offset back to 70.
    EXPECT_EQ(area->contentOffset(), QPoint(0, 120));
    dragThroughWindow(label, QPoint(0, 50), onText());
    advance(600);
    EXPECT_EQ(area->contentOffset(), QPoint(0, 70));
    EXPECT_EQ(top(), page);

    // A horizontal drag of 150 points starting on the text is treated as a right swipe and leaves
    // the page.
    dragThroughWindow(label, QPoint(150, 0), onText());
    advance(600);
    EXPECT_NE(top(), page);
}

// Each height becomes its own instance, named "h" followed by the height.
INSTANTIATE_TEST_SUITE_P(Heights, GuestStepsOnScreen,
                         ::testing::Values(int(DeviceScreen::kShortHeight), int(DeviceScreen::kTallHeight)),
                         [](const ::testing::TestParamInfo<int>& info) { return "h" + std::to_string(info.param); });

} // namespace
