/*
 * Drives BodyAssessmentMainView, the scrollable result screen of a body test. The fixture acts as
 * its delegate and records taps on rows, the user strip and the history button. The screen height
 * is set through DeviceScreen before the base fixture builds the window and restored afterwards,
 * so subclasses rerun checks at other heights. sampleRecord supplies one complete result, which
 * show() hands to refreshTheData. Rows are found by tag and labels by object name, and layout
 * checks add up the strip, the type block and the rows.
 */
#include "support/UiTestCase.h"

#include "Measure/BodyAssessmentMainView.h"
#include "PublicClasses/Bluetooth/BluetoothManager.h"
#include "PublicClasses/Bluetooth/ScaleLinkAccess.h"
#include "PublicClasses/Records/UserBodyTestInfoModel.h"
#include "PublicClasses/State/AppScreens.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/DeviceScreen.h"
#include "platform/ImageView.h"
#include "platform/ScrollView.h"
#include "platform/TruncatingLabel.h"
#include "platform/ViewTags.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

namespace {

const QString kDescription = QStringLiteral(
    "健康均匀型:<br/>你的BMI和体脂率均处于正常范围内，属于健康均匀型身材。请继续保持80%营养+20%运动的最佳生活习惯！");

// Builds the JSON the view parses for a judgement. The two-argument arg() fills %1 and %2 in one
// pass, so a caption holding "%2" is not filled again.
QString judgementJson(const char* caption, const char* color)
{
    return QStringLiteral(R"({"caption":"%1","color":"%2"})").arg(QString::fromUtf8(caption), QLatin1String(color));
}

// A man's result of type 5, judged throughout.
UserBodyTestInfoModel sampleRecord()
{
    UserBodyTestInfoModel record;
    record.setUser_weight(QStringLiteral("62.46"));
    record.setUser_bmi(QStringLiteral("21.1"));
    record.setUser_bodyfatrate(QStringLiteral("18.04"));
    record.setUser_bodyfat(QStringLiteral("11.3"));
    record.setUser_fatfreemass(QStringLiteral("51.2"));
    record.setUser_visceralfatindex(QStringLiteral("6.7"));
    record.setUser_watercontentrate(QStringLiteral("59.9"));
    record.setUser_watercontent(QStringLiteral("37.4"));
    record.setUser_musclemass(QStringLiteral("48.6"));
    record.setUser_bonemass(QStringLiteral("2.6"));
    record.setUser_basalmetabolismrate(QStringLiteral("1450.4"));
    record.setUser_physicalage(QStringLiteral("28"));
    const QString standard = judgementJson("标准", "#75B826");
    // Every judgement starts as standard through member-function pointers. The body fat rate is
    // overridden after the loop, since setting it before would be undone.
    for (auto setter : {&UserBodyTestInfoModel::setUser_weight_con, &UserBodyTestInfoModel::setUser_bmi_con,
                        &UserBodyTestInfoModel::setUser_bodyfatrate_con, &UserBodyTestInfoModel::setUser_bodyfat_con,
                        &UserBodyTestInfoModel::setUser_fatfreemass_con,
                        &UserBodyTestInfoModel::setUser_visceralfatindex_con,
                        &UserBodyTestInfoModel::setUser_watercontentrate_con,
                        &UserBodyTestInfoModel::setUser_watercontent_con,
                        &UserBodyTestInfoModel::setUser_musclemass_con, &UserBodyTestInfoModel::setUser_bonemass_con,
                        &UserBodyTestInfoModel::setUser_basalmetabolismrate_con,
                        &UserBodyTestInfoModel::setUser_physicalage_con})
        (record.*setter)(standard);
    record.setUser_bodyfatrate_con(judgementJson("偏高", "#f97b56"));
    record.setUser_bodytype(QStringLiteral("5"));
    record.setUser_bodytypedescription(kDescription);
    record.setUser_gender(QStringLiteral("1"));
    record.setUser_ismenstruation(QStringLiteral("0"));
    record.setUser_height(QStringLiteral("172"));
    record.setUser_testTime(QStringLiteral("2016-06-15T08:30:00"));
    return record;
}

bool sameImage(const QPixmap& shown, const char* name)
{
    // A null pixmap never matches, so a missing picture cannot pass for a named one.
    return !shown.isNull() && shown.toImage() == ImageResources::named(QString::fromUtf8(name)).toImage();
}

} // namespace

// The view filling the phone window, its delegate the fixture; the screen
// height is the parameter where there is one.
class AssessmentView : public UiTestCase, public BodyAssessmentMainViewDelegate {
protected:
    explicit AssessmentView(int screenHeight = DeviceScreen::kTallHeight)
        : m_screenHeight(screenHeight)
    {
    }

    void SetUp() override
    {
        // The height is set before the base SetUp so the window is built at that size. An
        // unsupported height fails the setup rather than running at the wrong size.
        ASSERT_TRUE(DeviceScreen::setHeight(m_screenHeight));
        UiTestCase::SetUp();
        m_view = makeView();
    }
    void TearDown() override
    {
        UiTestCase::TearDown();
        // Restoring the default height keeps later suites independent of this one.
        DeviceScreen::setHeight(DeviceScreen::kTallHeight);
    }

    BodyAssessmentMainView* makeView()
    {
        auto* view = new BodyAssessmentMainView(window());
        view->setDelegate(this);
        view->setGeometry(window()->rect());
        view->show();
        QCoreApplication::processEvents();
        return view;
    }

    BodyAssessmentMainView* view() const { return m_view; }
    QWidget* row(int i) const { return ViewTags::viewWithTag(m_view, BodyAssessmentMainView::kRowTagBase + i); }
    QLabel* value(int i) const { return child<QLabel>(m_view, QStringLiteral("indexValueLabel%1").arg(i)); }
    QLabel* judgement(int i) const { return child<QLabel>(m_view, QStringLiteral("indexJudgementLabel%1").arg(i)); }
    ImageView* bodyPicture() const { return child<ImageView>(m_view, QStringLiteral("bodyImageV")); }
    QWidget* bubble() const { return child<QWidget>(m_view, QStringLiteral("bgImageV")); }
    // The scroll view's content size, which the layout tests compare with the sum of the strip,
    // block and row heights.
    int contentHeight() const { return m_view->getMyScrollView()->contentSize().height(); }

    void show(const UserBodyTestInfoModel& record)
    {
        m_view->refreshTheData(&record);
        QCoreApplication::processEvents();
    }

    // Scrolls the row into sight, then taps it as a person would.
    void tapRow(int i)
    {
        scrollToRow(i);
        tap(row(i));
    }
    void scrollToRow(int i)
    {
        QWidget* target = row(i);
        ASSERT_NE(target, nullptr) << i;
        ScrollView* scroll = m_view->getMyScrollView();
        // Moves the row's bottom edge to the bottom of the visible area, or keeps offset 0 when it
        // already fits. For example, a row ending at y 542 in a 500-high scroll view needs offset
        // 43.
        scroll->setContentOffset(QPoint(0, qMax(0, target->geometry().bottom() + 1 - scroll->height())));
        QCoreApplication::processEvents();
        // Fails if the row's centre is still hidden, so a later tap cannot land on something else.
        ASSERT_TRUE(target->visibleRegion().boundingRect().contains(target->rect().center())) << i;
    }

    // The window as a person sees it, and the whole scroll content as the
    // print sheet renders it.
    void saveShots(const QString& name)
    {
        saveScreenshot(name);
        // The content capture includes rows scrolled out of sight, which the window shot misses.
        const QImage content = Unity::captureScreenShot(m_view->getMyScrollView());
        content.save(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/") + name
                     + QStringLiteral("_content.png"));
    }

    void goToTheDetailUserViewController(QObject* sender) override
    {
        // The view sends these delegate calls with no sender.
        EXPECT_EQ(sender, nullptr);
        ++detailTaps;
    }
    void itemsViewsClicked(QWidget* sender) override { tappedRows.append(sender); }
    void gotoTheTestChart(QObject* sender) override
    {
        EXPECT_EQ(sender, nullptr);
        ++chartTaps;
    }

    int detailTaps = 0;
    int chartTaps = 0;
    QList<QWidget*> tappedRows;

private:
    int m_screenHeight;
    BodyAssessmentMainView* m_view = nullptr;
};

TEST_F(AssessmentView, rowsShowEachIndexAndItsEmptyText)
{
    struct Case {
        int row;
        const char* title;
        void (UserBodyTestInfoModel::*set)(const QString&);
        const char* text;
        const char* shown;
        const char* empty;
    };
    // Values show with one decimal (62.46 as 62.5kg, 18.04 as 18.0%). Text that is no number,
    // "abc" or empty, shows zero. The index and age are whole numbers, so 6.7 shows 7, and 1450.5
    // shows as 1450kcal/day.
    const Case cases[] = {
        {0, "体重", &UserBodyTestInfoModel::setUser_weight, "62.46", "62.5kg", "0.0kg"},
        {1, "BMI", &UserBodyTestInfoModel::setUser_bmi, "21.1", "21.1kg/m²", "0.0kg/m²"},
        {2, "体脂率", &UserBodyTestInfoModel::setUser_bodyfatrate, "18.04", "18.0%", "0.0%"},
        {3, "体脂肪", &UserBodyTestInfoModel::setUser_bodyfat, "abc", "0.0kg", "0.0kg"},
        {4, "去脂体重", &UserBodyTestInfoModel::setUser_fatfreemass, "51.2", "51.2kg", "0.0kg"},
        {5, "内脏脂肪指数", &UserBodyTestInfoModel::setUser_visceralfatindex, "6.7", "7", "0"},
        {6, "身体水分率", &UserBodyTestInfoModel::setUser_watercontentrate, "59.9", "59.9%", "0.0%"},
        {7, "身体水分", &UserBodyTestInfoModel::setUser_watercontent, "37.4", "37.4kg", "0.0kg"},
        {8, "肌肉量", &UserBodyTestInfoModel::setUser_musclemass, "48.6", "48.6kg", "0.0kg"},
        {9, "骨量", &UserBodyTestInfoModel::setUser_bonemass, "2.6", "2.6kg", "0.0kg"},
        {10, "基础代谢", &UserBodyTestInfoModel::setUser_basalmetabolismrate, "1450.5", "1450kcal/day", "0kcal/day"},
        {11, "身体年龄", &UserBodyTestInfoModel::setUser_physicalage, "", "0", "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(value(c.row)->text(), QString::fromUtf8(c.empty)) << c.title;
        EXPECT_EQ(child<QLabel>(row(c.row), QStringLiteral("indexTitleLabel%1").arg(c.row))->text(),
                  QString::fromUtf8(c.title));
    }

    UserBodyTestInfoModel record = sampleRecord();
    // Overwrites the sample values with the table's texts, so the expectations depend only on the
    // table.
    for (const Case& c : cases)
        (record.*c.set)(QString::fromUtf8(c.text));
    show(record);
    for (const Case& c : cases) {
        EXPECT_EQ(value(c.row)->text(), QString::fromUtf8(c.shown)) << c.title;
        // Value and judgement labels carry tags 900 and 1000 plus the row number.
        EXPECT_EQ(ViewTags::tag(value(c.row)), 900 + c.row);
        EXPECT_EQ(ViewTags::tag(judgement(c.row)), 1000 + c.row);
    }
    EXPECT_EQ(view()->statureLabel->text(), QStringLiteral("172cm"));

    // Resetting to the empty state clears values to zero and empties the judgements and the
    // stature.
    view()->refreshTheDataInit();
    for (const Case& c : cases) {
        EXPECT_EQ(value(c.row)->text(), QString::fromUtf8(c.empty)) << c.title;
        EXPECT_EQ(judgement(c.row)->text(), QString()) << c.title;
    }
    EXPECT_EQ(view()->statureLabel->text(), QString());
}

TEST_F(AssessmentView, judgementsShowTheirCaptionInTheirColourOrNothing)
{
    UserBodyTestInfoModel record = sampleRecord();
    // Covers a valid caption and colour, an empty caption, plain text that is not JSON, no
    // judgement, and a colour name instead of hex.
    record.setUser_weight_con(judgementJson("偏瘦", "#1A2B3C"));
    record.setUser_bmi_con(judgementJson("", "#1A2B3C"));
    record.setUser_bodyfat_con(QStringLiteral("标准"));
    record.setUser_fatfreemass_con(QString());
    record.setUser_bonemass_con(judgementJson("偏低", "blue"));
    show(record);

    EXPECT_EQ(judgement(0)->text(), QStringLiteral("偏瘦"));
    EXPECT_EQ(judgement(0)->palette().color(QPalette::WindowText), QColor(0x1a, 0x2b, 0x3c));
    EXPECT_TRUE(judgement(0)->alignment() & Qt::AlignRight);
    // In row coordinates, the judgement sits 100 px from the right edge, 80 px wide and 40 px
    // high.
    EXPECT_EQ(judgement(0)->geometry(), QRect(view()->width() - 100, 0, 80, 40));
    EXPECT_EQ(judgement(2)->text(), QStringLiteral("偏高"));
    EXPECT_EQ(judgement(2)->palette().color(QPalette::WindowText), QColor(0xf9, 0x7b, 0x56));
    EXPECT_EQ(judgement(1)->text(), QString()) << "an empty caption shows nothing, whatever its colour";
    EXPECT_EQ(judgement(3)->text(), QString()) << "text that is not JSON";
    EXPECT_EQ(judgement(4)->text(), QString()) << "no judgement";
    // A colour that is not six digits: the caption is there but clear.
    EXPECT_EQ(judgement(9)->text(), QStringLiteral("偏低"));
    // A colour that is not six hex digits yields alpha 0, so the caption is present but invisible.
    EXPECT_EQ(judgement(9)->palette().color(QPalette::WindowText).alpha(), 0);
}

TEST_F(AssessmentView, theBodyPictureFollowsTypeAndGender)
{
    UserBodyTestInfoModel record = sampleRecord();
    // Before any record a default picture shows. After one, the picture name carries type 05 and a
    // mark chosen by gender "1" or "2", and gender "0" clears the picture.
    EXPECT_TRUE(sameImage(bodyPicture()->image(), "pic_01女"));
    show(record);
    EXPECT_TRUE(sameImage(bodyPicture()->image(), "pic_05男1"));
    record.setUser_gender(QStringLiteral("2"));
    show(record);
    EXPECT_TRUE(sameImage(bodyPicture()->image(), "pic_05女1"));
    EXPECT_FALSE(sameImage(bodyPicture()->image(), "pic_05男1"));
    record.setUser_gender(QStringLiteral("0"));
    show(record);
    EXPECT_TRUE(bodyPicture()->image().isNull());
}

TEST_F(AssessmentView, theDescriptionBreaksAtItsMarksWithABoldFirstLine)
{
    show(sampleRecord());
    auto* text = child<QLabel>(view(), QStringLiteral("textL"));
    QTextDocument shown;
    shown.setHtml(text->text());
    // Each <br/> becomes a line break, so the description splits into two paragraphs.
    EXPECT_EQ(shown.toPlainText(), QString(kDescription).replace(QStringLiteral("<br/>"), QStringLiteral("\n")));
    ASSERT_EQ(shown.blockCount(), 2);
    EXPECT_TRUE(shown.firstBlock().begin().fragment().charFormat().font().bold());
    EXPECT_FALSE(shown.lastBlock().begin().fragment().charFormat().font().bold());
    EXPECT_EQ(shown.firstBlock().blockFormat().bottomMargin(), 3);

    // The bubble is sized by the type's fixed text, centred in the block.
    const int h = int(Unity::getLabelHeightWithWidth(bubble()->width() - 33, 0, 12,
                                                     Unity::getDescriptionAccordingBodyType(5)));
    // The bubble is h + 23 high and centred in the 163 px type block: h = 60 gives height 83 at y
    // (163 − 83) / 2 = 40.
    EXPECT_EQ(bubble()->geometry(), QRect(81, (163 - (h + 23)) / 2, view()->width() - 98, h + 23));
    EXPECT_EQ(text->geometry(), QRect(23, 10, bubble()->width() - 33, h + 3));
}

TEST_F(AssessmentView, aTypeOutsideOneToNineGetsTheSmallestBubble)
{
    UserBodyTestInfoModel record = sampleRecord();
    record.setUser_bodytype(QStringLiteral("12"));
    show(record);
    // Type 12 has no fixed text, so h = 0: the bubble is 23 high at (163 − 23) / 2 = 70, while the
    // record's own description still shows.
    EXPECT_EQ(bubble()->height(), 23);
    EXPECT_EQ(bubble()->y(), 70);
    QTextDocument shown;
    shown.setHtml(child<QLabel>(view(), QStringLiteral("textL"))->text());
    EXPECT_TRUE(shown.toPlainText().startsWith(QStringLiteral("健康均匀型:\n")));
}

TEST_F(AssessmentView, theEmptyStateAfterAResultKeepsAllRowsTappable)
{
    // A new view: the last row (身体年龄) takes no tap.
    tapRow(11);
    EXPECT_TRUE(tappedRows.isEmpty());
    tapRow(0);
    ASSERT_EQ(tappedRows.size(), 1);
    EXPECT_EQ(ViewTags::tag(tappedRows.last()), 800);
    // Rows start at y 63, below the user strip.
    EXPECT_EQ(row(0)->y(), 63);

    show(sampleRecord());
    // Clearing after a result hides the 163 px type block, so rows return to 63 + i × 40 and all
    // twelve, the last included, now take taps.
    view()->refreshTheDataInit();
    QCoreApplication::processEvents();
    tappedRows.clear();
    for (int i = 0; i < BodyAssessmentMainView::kRowCount; ++i) {
        EXPECT_EQ(row(i)->y(), 63 + i * 40) << i;
        tapRow(i);
        ASSERT_EQ(tappedRows.size(), i + 1) << i;
        EXPECT_EQ(tappedRows.last(), row(i));
        EXPECT_EQ(ViewTags::tag(tappedRows.last()), 800 + i);
    }
    EXPECT_EQ(detailTaps, 0);
    EXPECT_FALSE(child<QWidget>(view(), QStringLiteral("bodyTypeBgView"))->isVisible());
}

// The values and judgements are labels that take no press themselves.
TEST_F(AssessmentView, aTapOnARowsValueOrJudgementIsTheRowsTap)
{
    show(sampleRecord());
    QList<QWidget*> expected;
    for (int i : {0, 4, 10}) {
        SCOPED_TRACE(i);
        scrollToRow(i);
        tapThroughWindow(value(i));
        tapThroughWindow(judgement(i));
        // Both taps must reach the row, so each row is expected twice, in order.
        expected << row(i) << row(i);
    }
    EXPECT_EQ(tappedRows, expected);
}

TEST_F(AssessmentView, theStripOpensTheProfileAndItsButtonTheHistory)
{
    QWidget* strip = ViewTags::viewWithTag(view(), BodyAssessmentMainView::kUserStripTag);
    auto* history = qobject_cast<QPushButton*>(ViewTags::viewWithTag(view(), BodyAssessmentMainView::kHistoryButtonTag));
    ASSERT_NE(history, nullptr);
    // A tap at (40, 30), away from the button, opens the profile.
    tap(strip, QPoint(40, 30));
    EXPECT_EQ(detailTaps, 1);
    tap(history);
    EXPECT_EQ(chartTaps, 1);
    EXPECT_EQ(detailTaps, 1) << "the button takes its own tap";

    // Hiding the arrow and the history button frees the strip's right side, so a tap there now
    // opens the profile too.
    view()->hiddenTheAddLinesBtn();
    EXPECT_FALSE(ViewTags::viewWithTag(view(), BodyAssessmentMainView::kArrowTag)->isVisible());
    EXPECT_FALSE(history->isVisible());
    tap(strip, QPoint(strip->width() - 10, 30));
    EXPECT_EQ(detailTaps, 2);
    EXPECT_EQ(chartTaps, 1);
}

TEST_F(AssessmentView, aGuestWeighingShowsNeitherArrowNorHistory)
{
    // A simulated central and a local BluetoothManager make guest mode take effect. Only a view
    // built afterwards picks it up; the fixture's earlier view still shows its history button.
    BleCentral::setConfiguredKind(BleCentral::Kind::Simulated);
    BluetoothManager link;
    AppScreens::setBlueManager(&link);
    ScaleLinkAccess::setGuestMode(true);
    BodyAssessmentMainView* guestView = makeView();
    EXPECT_FALSE(ViewTags::viewWithTag(guestView, BodyAssessmentMainView::kArrowTag)->isVisible());
    EXPECT_FALSE(ViewTags::viewWithTag(guestView, BodyAssessmentMainView::kHistoryButtonTag)->isVisible());
    EXPECT_TRUE(ViewTags::viewWithTag(view(), BodyAssessmentMainView::kHistoryButtonTag)->isVisible());
    // The guest view is deleted before the manager is unregistered and goes out of scope.
    delete guestView;
    AppScreens::setBlueManager(nullptr);
    BleCentral::setConfiguredKind(std::nullopt);
}

TEST_F(AssessmentView, aNilRecordOnlyHidesTheBadge)
{
    UserBodyTestInfoModel record = sampleRecord();
    record.setUser_ismenstruation(QStringLiteral("1"));
    show(record);
    ASSERT_TRUE(view()->phyPeriod->isVisible());
    const QString weight = value(0)->text();
    // A null record only hides the menstrual-period badge; the values and stature stay as they
    // were.
    view()->refreshTheData(nullptr);
    EXPECT_FALSE(view()->phyPeriod->isVisible());
    EXPECT_EQ(value(0)->text(), weight);
    EXPECT_EQ(view()->statureLabel->text(), QStringLiteral("172cm"));
}

TEST_F(AssessmentView, looksAtFourInches)
{
    view()->nameLabel->setText(QStringLiteral("张小明"));
    view()->birthDayLabel->setText(QStringLiteral("2016-06-15"));
    saveShots(QStringLiteral("assessment_empty_568"));
    UserBodyTestInfoModel record = sampleRecord();
    record.setUser_ismenstruation(QStringLiteral("1"));
    record.setUser_gender(QStringLiteral("2"));
    show(record);
    view()->birthDayLabel->setText(QStringLiteral("2016-06-15"));
    saveShots(QStringLiteral("assessment_record_568"));
    // The 63 px strip, the 163 px type block and twelve 40 px rows add up to 706.
    EXPECT_EQ(contentHeight(), 63 + 163 + 12 * 40);
}

class AssessmentViewAt480 : public AssessmentView {
protected:
    AssessmentViewAt480()
        : AssessmentView(DeviceScreen::kShortHeight)
    {
    }
};

TEST_F(AssessmentViewAt480, rowsAre35HighAndTheContentFollows)
{
    // With no type block: 63 + 12 × 35 = 483.
    EXPECT_EQ(contentHeight(), 483);
    EXPECT_EQ(row(11)->geometry(), QRect(0, 63 + 11 * 35, 320, 35));
    view()->nameLabel->setText(QStringLiteral("张小明"));
    saveShots(QStringLiteral("assessment_empty_480"));

    show(sampleRecord());
    view()->birthDayLabel->setText(QStringLiteral("2016-06-15"));
    // A record adds the 163 px block: 483 + 163 = 646, and row 0 moves to 63 + 163 = 226.
    EXPECT_EQ(contentHeight(), 646);
    EXPECT_EQ(row(0)->y(), 226);
    saveShots(QStringLiteral("assessment_record_480"));

    view()->refreshTheDataInit();
    EXPECT_EQ(contentHeight(), 483);
}

// The name beside the menstrual-period badge, by screen height.
class AssessmentNameLimit : public AssessmentView, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    // Each parameter pairs a screen height with the widest the name label may grow at that height.
    AssessmentNameLimit()
        : AssessmentView(GetParam().first)
    {
    }
};

TEST_P(AssessmentNameLimit, aLongNameStopsAtTheLimitAndTheBadgeFollows)
{
    const int limit = GetParam().second;
    EXPECT_EQ(view()->width(), DeviceScreen::width());
    view()->nameLabel->setText(QStringLiteral("欧阳娜娜欧阳娜娜欧阳娜娜欧阳娜娜"));
    UserBodyTestInfoModel record = sampleRecord();
    record.setUser_gender(QStringLiteral("2"));
    record.setUser_ismenstruation(QStringLiteral("1"));
    show(record);
    // Only x and width are pinned: the label starts at 77 and stops at the limit.
    EXPECT_EQ(view()->nameLabel->geometry(), QRect(77, view()->nameLabel->y(), limit, view()->nameLabel->height()));
    EXPECT_TRUE(view()->phyPeriod->isVisible());
    // The badge follows 8 px after the name: at height 568, 77 + 75 + 8 = 160.
    EXPECT_EQ(view()->phyPeriod->x(), 77 + limit + 8);
    EXPECT_EQ(view()->phyPeriod->width(), 52);
    EXPECT_EQ(view()->phyPeriod->text(), QStringLiteral("生理期"));
    auto* name = qobject_cast<TruncatingLabel*>(view()->nameLabel);
    ASSERT_NE(name, nullptr);
    // U+2026 is the single ellipsis character.
    EXPECT_TRUE(name->shownText().endsWith(QChar(0x2026))) << "a long name ends in an ellipsis";
    saveShots(QStringLiteral("assessment_badge_%1").arg(GetParam().first));

    // A short name keeps its own width.
    view()->nameLabel->setText(QStringLiteral("李"));
    show(record);
    EXPECT_LT(view()->nameLabel->width(), 40);
    // The badge sits 8 px past the short name's own right edge.
    EXPECT_EQ(view()->phyPeriod->x(), view()->nameLabel->geometry().right() + 1 + 8);
}

// Instances are named after the screen height, for example h568.
INSTANTIATE_TEST_SUITE_P(ScreenHeights, AssessmentNameLimit,
                         ::testing::Values(std::pair{568, 75}, std::pair{667, 130}, std::pair{736, 168}),
                         [](const auto& info) { return "h" + std::to_string(info.param.first); });
