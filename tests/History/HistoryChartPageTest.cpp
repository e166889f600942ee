// The index chart page driven without a host: its strip, description box,
// stage bar and chart, read from the canvases they are painted on.
#include "AxisColumnPicture.h"
#include "support/UiTestCase.h"

#include "History/ChartCanvas.h"
#include "History/DescriptionSubView.h"
#include "History/HistoryChartMainView.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/AlertView.h"
#include "platform/DeviceScreen.h"
#include "platform/ImageView.h"
#include "platform/ScrollView.h"
#include "platform/ViewTags.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cmath>

namespace {

// Builds one entry for setStageValueArr. A null colour or tip leaves its key out, so stage(40)
// carries only a value; the fixture uses such a bare entry as the closing bound of the range.
QJsonObject stage(double value, const QString& color = QString(), const QString& tip = QString())
{
    QJsonObject entry{{QStringLiteral("value"), value}};
    if (!color.isNull())
        entry.insert(QStringLiteral("color"), color);
    if (!tip.isNull())
        entry.insert(QStringLiteral("valuetip"), tip);
    return entry;
}

// Builds one chart stage for setChartStageArr. It uses the "valuecolor"/"valuetips" keys, not the
// stage-bar keys. Passing a null QString drops the colour key, and the chart then draws that
// stage's line fully transparent.
QJsonObject chartStage(double value, const QString& color = QStringLiteral("93c952"), const QString& tips = QString())
{
    QJsonObject entry{{QStringLiteral("value"), value}};
    if (!color.isNull())
        entry.insert(QStringLiteral("valuecolor"), color);
    if (!tips.isNull())
        entry.insert(QStringLiteral("valuetips"), tips);
    return entry;
}

// The colour is a QJsonValue so callers can pick among three cases. Undefined leaves the key out,
// Null stores a JSON null, and a string stores the colour. The chart colours both missing-colour
// cases the same way.
QJsonObject point(double value, const QString& date, const QJsonValue& color = QStringLiteral("ff6666"))
{
    QJsonObject entry{{QStringLiteral("value"), value}, {QStringLiteral("date"), date}};
    if (!color.isUndefined())
        entry.insert(QStringLiteral("valuecolor"), color);
    return entry;
}

// Makes one point per value, on consecutive days from `first`. Each date is formatted as
// yyyy-MM-dd followed by a midnight time. A value of 0 is drawn as an empty slot, not as a point
// at zero.
QJsonArray days(const QList<double>& values, const QDate& first = QDate(2016, 1, 5))
{
    QJsonArray points;
    for (int j = 0; j < values.size(); ++j)
        points.append(point(values[j], first.addDays(j).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00")));
    return points;
}

// Reads back what an item shows. A styled item joins its first and last runs, figure then unit, so
// "55.0" and "kg" give "55.0kg". A plain item gives its text.
QStringList texts(const QList<ChartItem>& items)
{
    QStringList found;
    for (const ChartItem& item : items)
        found << (item.runs.isEmpty() ? item.text : item.runs.first().text + item.runs.last().text);
    return found;
}

} // namespace

// Fixture holding one chart page in the test window. The page is 320 points wide and sits 64
// points below the window's top. Its screen height can be overridden per suite.
class HistoryChartPage : public UiTestCase {
protected:
    // The screen height is set before the base setup and before the page is built, so sizes the
    // page derives from the screen use the test's height. ASSERT stops the test if the height is
    // refused.
    void SetUp() override
    {
        ASSERT_TRUE(DeviceScreen::setHeight(screenHeight()));
        UiTestCase::SetUp();
        page = MyBaseMainView::create<HistoryChartMainView>(window());
        page->setGeometry(0, 64, 320, screenHeight() - 64);
        page->show();
    }
    void TearDown() override
    {
        // The page is deleted first. Alerts that error cases left open are then dismissed by their
        // first button, so none carries over into the next test.
        delete page;
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->clickButtonAtIndex(0);
        UiTestCase::TearDown();
        // Restores the tall height, because the parameterised suite switches to other heights.
        DeviceScreen::setHeight(DeviceScreen::kTallHeight);
    }
    // Overridden by HistoryChartPageAtHeight to run the same checks on several screen heights.
    virtual int screenHeight() const { return DeviceScreen::kTallHeight; }

    // The page after a caption answer for `item`.
    void loadStages(int item, const QJsonArray& range, const QJsonValue& value, const QString& unit = QStringLiteral("kg"),
                    const QString& description = QString())
    {
        // `item` is zero-based and is added to the tag base, as a tap on the strip would do. The
        // page's setters follow, and loadHaveDataView must come last because it builds the views
        // from all of them.
        page->showHintLine(HistoryChartMainView::kItemTagBase + item, true);
        page->setStageValueArr(range);
        // A number becomes text through QString::number, so 20 gives "20" and 26.1 gives "26.1". A
        // string passes through unchanged, which keeps cases such as "62.35" exact.
        page->setCurrentValue(value.isDouble() ? QString::number(value.toDouble()) : value.toString());
        page->setCurrentColor(QStringLiteral("ff6666"));
        page->setCurrentTariangleColor(QStringLiteral("66b3ff"));
        page->setCurrentUnit(unit);
        page->setIndexdescription(description);
        QJsonObject data;
        // With an undefined value the answer's data has no "value" key. The stage bar then hides
        // its value text and puts the marker at the start.
        if (!value.isUndefined())
            data.insert(QStringLiteral("value"), value);
        page->setObjectDict({{QStringLiteral("status"), 0}, {QStringLiteral("data"), data}});
        page->loadHaveDataView();
    }
    void drawChart(int dateType, const QJsonArray& stages, const QJsonArray& points)
    {
        // Each call sets the period, stages and points, then rebuilds the chart. A second call
        // replaces the first drawing instead of adding to it.
        page->setDateType(dateType);
        page->setChartStageArr(stages);
        page->setChartValueArr(points);
        page->createChartView();
    }
    // The bar and chart are canvases, so tests read the ChartItems they paint rather than child
    // widgets.
    ChartCanvas* bar() const { return page->stageView; }
    ChartCanvas* chart() const { return page->chartView; }
    // Lists the messages of alerts still on screen. Error cases rely on this to count exactly one
    // error alert.
    static QStringList alerts()
    {
        QStringList messages;
        for (AlertView* alert : AlertView::visibleAlerts())
            messages << alert->message();
        return messages;
    }
    // Bounds 0, 10, 20 and 40 give three coloured segments. On the 260-point bar that is 6.5
    // points per unit: 0–10 and 10–20 are 65 points each, and 20–40 is 130.
    static QJsonArray fixtureStages()
    {
        return {stage(0, QStringLiteral("66b3ff"), QStringLiteral("偏低")), stage(10, QStringLiteral("93c952"), QStringLiteral("标准")),
                stage(20, QStringLiteral("ffa64d"), QStringLiteral("偏高")), stage(40)};
    }

    HistoryChartMainView* page = nullptr;
};

TEST_F(HistoryChartPage, theStripScrollsTheChosenItemToTheLeftEdgeButNeverPastEitherEnd)
{
    // Each case gives the strip's expected scroll offset when the chosen item is brought to the
    // left edge.
    const struct {
        int item; // the host's number, 1..12
        int screenWidth;
        int offset;
    } cases[] = {{1, 320, 0}, {3, 320, 190}, {12, 320, 820}, {12, 414, 726}, {3, 1200, 0}, {12, 1200, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(HistoryChartMainView::stripOffsetFor(c.item - 1, 1140, c.screenWidth), c.offset) << c.item << " " << c.screenWidth;

    // 1999 + 12 is the tag of the last item, index 11. The strip scrolls to its clamped offset,
    // and the hint line sits under that item at 11 × 95 = 1045.
    page->showHintLine(1999 + 12, true);
    EXPECT_EQ(page->topScrollView->contentOffset(), QPoint(820, 0));
    EXPECT_EQ(page->itemsSelecteType(), 11);
    EXPECT_EQ(ViewTags::viewWithTag(page->topScrollView, HistoryChartMainView::kHintLineTag)->geometry(), QRect(1045, 40, 95, 2));
    // Only the chosen item's button is marked selected, so the first button (tag 2000) is not.
    EXPECT_TRUE(ViewTags::viewWithTag(page->topScrollView, 2011)->property("selected").toBool());
    EXPECT_FALSE(ViewTags::viewWithTag(page->topScrollView, 2000)->property("selected").toBool());
}

TEST_F(HistoryChartPage, theChartRegionGrowsWithTheScreen)
{
    // From 568 upward the chart is the screen height minus 390: 568 gives 178, 667 gives 277 and
    // 736 gives 346. The short 480 screen gets a fixed 200 instead.
    for (auto [height, chartHeight] : {std::pair{480, 200}, {568, 178}, {667, 277}, {736, 346}})
        EXPECT_EQ(HistoryChartMainView::chartHeightFor(height), chartHeight) << height;
}

TEST_F(HistoryChartPage, theDescriptionMarkupGivesTitleColourAndBody)
{
    // A default QColor is invalid. It stands for "no colour read", which leaves the title in the
    // layout's own colour.
    const QColor layoutColour;
    const struct {
        const char* what;
        QString markup;
        QString title;
        QColor colour;
        QString body;
    } cases[] = {
        {"title and lines", QStringLiteral("<font color=\"#ff6666\">偏高</font><br />第一行<br />第二行"), QStringLiteral("偏高"),
         QColor(0xff, 0x66, 0x66), QStringLiteral("第一行\n第二行")},
        {"no </font>", QStringLiteral("<br />只有正文<br />两行"), QString(), layoutColour, QStringLiteral("只有正文\n两行")},
        {"short colour", QStringLiteral("#f6\">标题</font>正文"), QStringLiteral("标题"), layoutColour, QStringLiteral("正文")},
        {"colour cut short", QStringLiteral("<font c=\"#f6\">标题</font>正文"), QStringLiteral("标题"), layoutColour,
         QStringLiteral("正文")},
        {"no hex colour", QStringLiteral("<font color=\"zzzzzz\">标题</font>正文"), QStringLiteral("标题"), layoutColour,
         QStringLiteral("正文")},
    };
    // Each case is checked as follows. The title is the text before "</font>". Its colour is read
    // only from a well-formed six-digit hex colour. Each "<br />" in the body becomes a newline,
    // and a leading break is dropped.
    for (const auto& c : cases) {
        const auto read = HistoryChartMainView::readDescription(c.markup);
        EXPECT_EQ(read.title, c.title) << c.what;
        EXPECT_EQ(read.titleColor, c.colour) << c.what;
        EXPECT_EQ(read.body, c.body) << c.what;
    }

    // Without a title the box hides its title row behind the stage bar.
    loadStages(0, fixtureStages(), 20);
    // With no description markup there is no title row, so the 100-point box starts at 72 instead
    // of 100.
    EXPECT_EQ(page->descriptionView->geometry(), QRect(0, 72, 320, 100));
    // The content height stacks four parts: the stage area (100), the description (100), the chart
    // (178 on the tall screen) and 80 below.
    EXPECT_EQ(page->bottomScrollView->contentSize(), QSize(320, 100 + 100 + 178 + 80));
}

TEST_F(HistoryChartPage, aTapOnTheDescriptionOpensAndClosesItAndAnotherItemStartsItClosed)
{
    // Animations run on the test clock here, so the slide can be sampled part-way with advance().
    setAnimationsInstant(false);
    page->showHintLine(2000, true);
    page->setStageValueArr(fixtureStages());
    page->setIndexdescription(QStringLiteral("<font color=\"#6fbc4a\">体重</font><br />") + QStringLiteral("很长的说明文字。").repeated(20));
    page->loadHaveDataView();
    DescriptionSubView* box = page->descriptionView;
    EXPECT_EQ(box->label_top_descrip->text(), QStringLiteral("体重"));
    EXPECT_EQ(box->geometry(), QRect(0, 100, 320, 100));

    tap(box->seeAllArea);
    // The expected open height is computed the way the page sizes the box. It is the body label's
    // height at width 280 with the given line and font sizes, plus 60. It is kept as a float for
    // the stored height and as an int for pixel positions.
    const float expandedHeight = float(Unity::getLabelHeightWithWidth(280, 41, 15, box->label_bottom_descrip->text()) + 60);
    const int expanded = int(expandedHeight);
    EXPECT_GT(expanded, 100);
    EXPECT_FLOAT_EQ(page->height_descripView, expandedHeight);
    EXPECT_EQ(box->btn_seeAllContent->text(), QStringLiteral("收起"));
    EXPECT_TRUE(box->imageV_descrip->isHighlighted());
    advance(150); // half-way through the slide
    // 150 ms into the slide the chart lies strictly between its closed and open positions.
    EXPECT_GT(page->chartView->y(), 200);
    EXPECT_LT(page->chartView->y(), 100 + expanded);
    advance(200);
    EXPECT_EQ(page->chartView->y(), 100 + expanded);
    EXPECT_EQ(page->bottomScrollView->contentSize().height(), 100 + expanded + 178 + 80);
    saveScreenshot(QStringLiteral("history_chart_description_open"));

    tap(box->seeAllArea);
    advance(350);
    // After closing, the button text goes back and the chart returns to y 200.
    EXPECT_EQ(box->btn_seeAllContent->text(), QStringLiteral("查看全文"));
    EXPECT_EQ(page->chartView->y(), 200);

    tap(box->seeAllArea);
    advance(300);
    // With the box open, choosing another item (tag 2003) must start that item's description
    // closed at 100.
    QTest::mouseClick(qobject_cast<QPushButton*>(ViewTags::viewWithTag(page->topScrollView, 2003)), Qt::LeftButton);
    EXPECT_EQ(page->height_descripView, 100);
}

// The page on the short and the tall screen.
class HistoryChartPageAtHeight : public HistoryChartPage, public ::testing::WithParamInterface<int> {
protected:
    int screenHeight() const override { return GetParam(); }

    // The lines of the description's body as the window shows them, and
    // the body's frame, in the window's points.
    QList<QRect> bodyLines(QRect* frame) const
    {
        // The body label's frame is mapped into window points, so it can be compared with the
        // window's grabbed picture.
        QLabel* body = page->descriptionView->label_bottom_descrip;
        *frame = PictureChecks::inWindow(body, window());
        const QImage picture = window()->grab().toImage();
        // The background is sampled at x 4 on the body's middle row. The point is scaled by the
        // picture's device-pixel ratio so it lands on the same spot on high-density screens.
        const QColor background = picture.pixelColor(QPoint(4, frame->center().y()) * PictureChecks::scaleOf(picture, window()));
        // Any pixel off the box's colour is ink, however faint.
        return PictureChecks::inkBands(picture, window(), *frame,
                                       [background](const QColor& seen) { return seen.rgb() != background.rgb(); });
    }
};

TEST_P(HistoryChartPageAtHeight, theCollapsedDescriptionShowsTwoWholeLinesAndNoPartOfAThird)
{
    // BMI's text, as the stand-in writes it: three lines at this width.
    loadStages(1, fixtureStages(), 26.1, QString(),
               QStringLiteral("<font color=\"#93c952\">偏胖</font><br />BMI是体重（kg）除以身高（m）的平方。"
                              "<br />中国成人18.5至24为正常。"));
    // Passes only if exactly two ink bands appear, and the room left below the second is less than
    // one line pitch. A clipped third line would show up as a third band of partial ink.
    const auto expectTwoWholeLines = [this](const char* when) {
        SCOPED_TRACE(when);
        QRect frame;
        const QList<QRect> lines = bodyLines(&frame);
        ASSERT_EQ(lines.size(), 2);
        // Below the second line's letters, background down to the label's
        // bottom, and less room there than a line takes.
        EXPECT_LT(lines[1].bottom(), frame.bottom());
        // The line pitch is the distance between the tops of the first two lines.
        EXPECT_LT(frame.bottom() - lines[1].bottom(), lines[1].top() - lines[0].top());
    };
    expectTwoWholeLines("opened");
    saveScreenshot(QStringLiteral("history_chart_description_collapsed_%1").arg(GetParam()));

    // Opened, every line shows whole; closed again, two.
    DescriptionSubView* box = page->descriptionView;
    // The tap goes through the window, the way a user's would. 400 ms is longer than the 350 ms
    // the slide took in the earlier test.
    tapThroughWindow(box->seeAllArea);
    advance(400);
    ASSERT_TRUE(box->imageV_descrip->isHighlighted());
    QRect frame;
    const QList<QRect> lines = bodyLines(&frame);
    EXPECT_EQ(lines.size(), 3);
    EXPECT_LT(lines.last().bottom(), frame.bottom());
    saveScreenshot(QStringLiteral("history_chart_description_expanded_%1").arg(GetParam()));
    tapThroughWindow(box->seeAllArea);
    advance(400);
    ASSERT_FALSE(box->imageV_descrip->isHighlighted());
    expectTwoWholeLines("closed again");
}

INSTANTIATE_TEST_SUITE_P(Heights, HistoryChartPageAtHeight,
                         ::testing::Values(int(DeviceScreen::kShortHeight), int(DeviceScreen::kTallHeight)),
                         [](const ::testing::TestParamInfo<int>& info) { return "h" + std::to_string(info.param); });

TEST_F(HistoryChartPage, theStageBarLaysOutSegmentsBoundariesMarkerAndValue)
{
    setAnimationsInstant(false);
    loadStages(1, fixtureStages(), 20);
    QList<QRectF> segments;
    for (const ChartItem& item : bar()->itemsWithRole(QStringLiteral("segment")))
        segments << item.frame;
    // At 6.5 points per unit the segments are 65, 65 and 130 wide, all 9 high at y 50.
    EXPECT_EQ(segments, (QList<QRectF>{QRectF(0, 50, 65, 9), QRectF(65, 50, 65, 9), QRectF(130, 50, 130, 9)}));
    // Only the outer ends of the bar are rounded: tag 222 is the first segment and tag 224 the
    // last.
    EXPECT_EQ(bar()->itemWithTag(222)->corners, ChartItem::TopLeft | ChartItem::BottomLeft);
    EXPECT_EQ(bar()->itemWithTag(224)->corners, ChartItem::TopRight | ChartItem::BottomRight);
    EXPECT_EQ(bar()->itemWithTag(224)->origin, QPointF(30, 0));
    const auto ticks = bar()->itemsWithRole(QStringLiteral("tick"));
    ASSERT_EQ(ticks.size(), 2);
    // Ticks stand only at the inner bounds 10 and 20, at x 65 and 130. The outer bounds get none.
    EXPECT_EQ(ticks[0].frame, QRectF(65, 58, 1, 8));
    const auto labels = bar()->itemsWithRole(QStringLiteral("boundaryLabel"));
    EXPECT_EQ(texts(labels), (QStringList{QStringLiteral("10.0"), QStringLiteral("20.0")}));
    EXPECT_EQ(labels[1].frame, QRectF(130, 68, 50, 10));
    const ChartItem marker = bar()->itemsWithRole(QStringLiteral("currentTraingleV")).first();
    EXPECT_EQ(marker.frame, QRectF(125, 39, 12, 20));
    const ChartItem value = bar()->itemsWithRole(QStringLiteral("valueLabel")).first();
    // Value 20 is at 20 × 6.5 = 130. The 150-wide value text is centred there, so its x is 130 −
    // 75 = 55.
    EXPECT_EQ(value.frame, QRectF(55, 17, 150, 20));
    // The text starts shifted back by its full position, which puts it over the bar's start.
    EXPECT_EQ(value.translationX, -130); // sliding in from the bar's left end
    advance(250);
    EXPECT_GT(bar()->itemsWithRole(QStringLiteral("valueLabel")).first().translationX, -130);
    advance(300); // r = 0.5: half a second
    // 550 ms in total is past the half-second slide, so both text and marker have arrived.
    EXPECT_EQ(bar()->itemsWithRole(QStringLiteral("valueLabel")).first().translationX, 0);
    EXPECT_EQ(bar()->itemsWithRole(QStringLiteral("currentTraingleV")).first().translationX, 0);
    saveScreenshot(QStringLiteral("history_chart_stage_bar"));
}

TEST_F(HistoryChartPage, theMarkerStopsAtTheEndsWhileTheValueTextKeepsTheRealValue)
{
    const struct {
        double value;
        qreal mx;
        qreal labelX;
        QString text;
    } cases[] = {{55, 252, 185, QStringLiteral("55.0kg")}, {0, -2, -75, QStringLiteral("0.0kg")}, {-3, -2, -75, QStringLiteral("-3.0kg")}};
    for (const auto& c : cases) {
        loadStages(1, fixtureStages(), c.value);
        EXPECT_EQ(bar()->itemsWithRole(QStringLiteral("currentTraingleV")).first().frame.x(), c.mx) << c.value;
        const ChartItem value = bar()->itemsWithRole(QStringLiteral("valueLabel")).first();
        EXPECT_EQ(value.frame.x(), c.labelX) << c.value;
        EXPECT_EQ(texts({value}).first(), c.text) << c.value;
    }
}

TEST_F(HistoryChartPage, valueTextsAndBoundaryLabelsFollowTheItem)
{
    loadStages(1, fixtureStages(), QStringLiteral("62.35"));
    const ChartItem value = bar()->itemsWithRole(QStringLiteral("valueLabel")).first();
    ASSERT_EQ(value.runs.size(), 2);
    // Shown to one decimal place.
    EXPECT_EQ(value.runs[0].text, QStringLiteral("62.3")); // read as a float first
    EXPECT_EQ(value.runs[0].font.family(), QStringLiteral("Arial"));
    EXPECT_EQ(value.runs[0].font.pixelSize(), 20);
    EXPECT_EQ(value.runs[0].color, QColor(0xff, 0x66, 0x66));
    EXPECT_EQ(value.runs[1].text, QStringLiteral("kg"));
    EXPECT_EQ(value.runs[1].font.pixelSize(), 12);
    EXPECT_EQ(value.runs[1].color, QColor(0x9c, 0x9c, 0x9c));

    const struct {
        int item;
        QStringList labels;
        QString value;
        Qt::Alignment firstAlignment;
        qreal firstX;
        QStringList captions;
    } cases[] = {
        {0, {QStringLiteral("10.0"), QStringLiteral("20.0")}, QStringLiteral("12.5kg"), Qt::AlignRight, 15, {}},
        {5, {QStringLiteral("10"), QStringLiteral("20")}, QStringLiteral("12kg"), Qt::AlignLeft, 65, {}},
        {10, {QStringLiteral("10"), QStringLiteral("20")}, QStringLiteral("12kg"), Qt::AlignLeft, 65,
         {QStringLiteral("标准"), QStringLiteral("偏高")}},
        {11, {QStringLiteral("10"), QStringLiteral("20")}, QStringLiteral("12kg"), Qt::AlignLeft, 65, {}},
    };
    for (const auto& c : cases) {
        loadStages(c.item, fixtureStages(), 12.5);
        const auto labels = bar()->itemsWithRole(QStringLiteral("boundaryLabel"));
        EXPECT_EQ(texts(labels), c.labels) << c.item;
        EXPECT_EQ(labels.first().frame.x(), c.firstX) << c.item;
        EXPECT_TRUE(labels.first().alignment & c.firstAlignment) << c.item;
        EXPECT_EQ(texts(bar()->itemsWithRole(QStringLiteral("valueLabel"))).first(), c.value) << c.item;
        EXPECT_EQ(texts(bar()->itemsWithRole(QStringLiteral("boundaryCaption"))), c.captions) << c.item;
    }

    // Without a unit: one style, the system font.
    loadStages(1, fixtureStages(), 12.5, QString());
    const ChartItem plain = bar()->itemsWithRole(QStringLiteral("valueLabel")).first();
    EXPECT_TRUE(plain.runs.isEmpty());
    EXPECT_EQ(plain.text, QStringLiteral("12.5"));
}

TEST_F(HistoryChartPage, oddStageListsDrawWhatTheyCanOrSayTheDataIsWrong)
{
    // Two bounds make a single segment across all 260 points. Both of its ends are rounded, and
    // there are no inner bounds to tick.
    loadStages(1, {stage(0, QStringLiteral("93c952")), stage(40)}, 10);
    const auto one = bar()->itemsWithRole(QStringLiteral("segment"));
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one.first().frame, QRectF(0, 50, 260, 9));
    EXPECT_EQ(one.first().corners, ChartItem::AllCorners);
    EXPECT_TRUE(bar()->itemsWithRole(QStringLiteral("tick")).isEmpty());

    // Bounds without colours draw no segments or labels, but the marker and value text still
    // appear.
    loadStages(1, {stage(0), stage(10), stage(40)}, 10);
    EXPECT_TRUE(bar()->itemsWithRole(QStringLiteral("segment")).isEmpty());
    EXPECT_TRUE(bar()->itemsWithRole(QStringLiteral("boundaryLabel")).isEmpty());
    EXPECT_EQ(bar()->itemsWithRole(QStringLiteral("currentTraingleV")).size(), 1);
    EXPECT_FALSE(bar()->itemsWithRole(QStringLiteral("valueLabel")).first().hidden);

    // No value in the answer: the text is hidden and the marker stands at the start.
    loadStages(1, fixtureStages(), QJsonValue::Undefined);
    EXPECT_TRUE(bar()->itemsWithRole(QStringLiteral("valueLabel")).first().hidden);
    EXPECT_EQ(bar()->itemsWithRole(QStringLiteral("currentTraingleV")).first().frame.x(), -2);
    EXPECT_TRUE(alerts().isEmpty());

    // Each of these lists gives an empty bar and the error alert: no bounds, one bound, or two
    // equal bounds.
    for (const QJsonArray& range : {QJsonArray(), QJsonArray{stage(5, QStringLiteral("93c952"))},
                                    QJsonArray{stage(5, QStringLiteral("93c952")), stage(5)}}) {
        loadStages(1, range, 10);
        EXPECT_TRUE(bar()->items().isEmpty());
        EXPECT_EQ(alerts(), QStringList{QStringLiteral("数据错误！")});
        // The alert is dismissed so the next list's check sees only its own.
        AlertView::lastAlert()->clickButtonAtIndex(0);
    }
}

TEST_F(HistoryChartPage, aWeekShowsEverySlotWithItsLineMarkersCaptionsAndArrows)
{
    setAnimationsInstant(false);
    loadStages(1, fixtureStages(), 20);
    drawChart(0, {chartStage(10, QStringLiteral("66b3ff")), chartStage(20), chartStage(30, QStringLiteral("ff6666"))},
              days({25, 25, 25, 25, 25, 25, 25}));
    // 178 is chartHeightFor of the tall screen.
    EXPECT_EQ(chart()->height(), 178);
    const auto lines = chart()->itemsWithRole(QStringLiteral("stageLine"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].origin, QPointF(30, 30));
    EXPECT_EQ(lines[0].frame, QRectF(0, 127, 260, 1));
    EXPECT_EQ(lines[1].frame, QRectF(0, 64, 260, 1));
    EXPECT_EQ(lines[2].frame, QRectF(0, 0, 260, 1));
    EXPECT_EQ(lines[0].color.name(), QStringLiteral("#66b3ff"));
    EXPECT_NEAR(lines[0].color.alphaF(), 0.2, 0.01);
    // The top line is drawn white, while the lower lines keep their colours at 0.2 alpha.
    EXPECT_EQ(lines[2].color, QColor(Qt::white));
    EXPECT_EQ(texts(chart()->itemsWithRole(QStringLiteral("axisLabel"))), QStringList{QStringLiteral("20.0")});

    const ChartItem line = chart()->itemsWithRole(QStringLiteral("valueLine")).first();
    ASSERT_EQ(line.points.size(), 7);
    for (int j = 0; j < 7; ++j)
        EXPECT_EQ(line.points[j], QPointF(10 + 40 * j, 32)) << j;
    EXPECT_EQ(line.strokeEnd, 0);
    const auto dots = chart()->itemsWithRole(QStringLiteral("dot"));
    ASSERT_EQ(dots.size(), 7);
    // The last dot, 5 points wide, is centred on (250, 32).
    EXPECT_EQ(dots[6].frame, QRectF(247.5, 29.5, 5, 5));
    // The line starts undrawn and the dots transparent. Both are complete after 550 ms.
    EXPECT_EQ(dots[0].opacity, 0);
    const auto captions = chart()->itemsWithRole(QStringLiteral("dateCaption"));
    EXPECT_EQ(texts(captions).first(), QStringLiteral("01/05"));
    EXPECT_EQ(captions.first().frame, QRectF(20, 0, 40, 20));
    EXPECT_EQ(chart()->itemsWithRole(QStringLiteral("tick")).size(), 7);
    advance(550);
    EXPECT_EQ(chart()->itemsWithRole(QStringLiteral("valueLine")).first().strokeEnd, 1);
    EXPECT_EQ(chart()->itemsWithRole(QStringLiteral("dot")).first().opacity, 1);
    ASSERT_NE(page->getRightBtn(), nullptr);
    EXPECT_EQ(page->getRightBtn()->geometry(), QRect(293, 69, 27, 40));
    EXPECT_TRUE(page->getRightBtn()->isVisible());
    saveScreenshot(QStringLiteral("history_chart_week_page"));
}

// Every axis label on its own line, as the window shows it: the weight's
// first two 3 points apart, one under the previous arrow with the chevron
// beside its figures, and one the chevron would cross, or whose line lies
// too close to a shown one, left out.
TEST_F(HistoryChartPage, axisLabelsStayOnTheirLinesAndOnesTheChevronOrAnotherWouldCoverAreLeftOut)
{
    const struct {
        const char* what;
        int item;
        int axisWidth;
        QList<double> stages;
        QStringList shown;
    } cases[] = {
        // 70.7 beside the chevron: its figures start right of it.
        {"weight", 0, 35, {40, 54.7, 70.7, 100}, {"54.7", "70.7"}},
        // 23.4 at the chevron's height fills its narrow column: out.
        {"under the chevron", 1, 30, {0, 23.4, 40}, {}},
        // 15.6 runs into 12.5's letters and 21.0 onto 20.0's: out; 25.0 on
        // the middle line, below the chevron.
        {"close lines", 2, 30, {5, 12.5, 15.6, 20, 21, 25, 45}, {"12.5", "20.0", "25.0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case uses the same answer. Only the chart's stages differ, so the axis column
        // holds nothing but labels and the chevron.
        loadStages(c.item, fixtureStages(), 20, QStringLiteral("%"));
        QJsonArray stages;
        for (double value : c.stages)
            stages.append(chartStage(value));
        // No points, and no slot a month marks: nothing but the labels in
        // the axis column.
        drawChart(1, stages, days({0, 0, 0}));
        advance(600);
        EXPECT_EQ(texts(chart()->itemsWithRole(QStringLiteral("axisLabel"))), c.shown);

        QList<qreal> centres;
        const auto lines = chart()->itemsWithRole(QStringLiteral("stageLine"));
        for (int i = 1; i + 1 < lines.size(); ++i)
            centres << lines[i].canvasFrame().top() + (c.item == 0 && i == 1 ? 3 : c.item == 0 && i == 2 ? -3 : 0);
        // Reads the drawn labels and the chevron from the window's pixels within the case's
        // axis-column width.
        const AxisColumnPicture picture = AxisColumnPicture::read(window(), chart(), c.axisWidth);
        EXPECT_EQ(picture.labels.size(), c.shown.size());
        EXPECT_FALSE(picture.chevron.isEmpty());
        picture.expectOnLines(centres);
        picture.expectClearOfChevron();
    }
    saveScreenshot(QStringLiteral("history_chart_axis_labels"));
}

TEST_F(HistoryChartPage, eachPeriodMarksItsOwnSlots)
{
    loadStages(1, fixtureStages(), 20);
    // Point counts per period: a month of days, 13 weekly points for a quarter, and 12 monthly
    // points for a year.
    QList<double> month(31, 20.0);
    QList<double> quarter(13, 20.0);
    QList<double> year(12, 20.0);
    const struct {
        int dateType;
        QList<double> values;
        QList<int> shown;
        QString firstCaption;
        int width;
    } cases[] = {{1, month, {6, 13, 20, 27}, QStringLiteral("01/11"), 80},
                 {2, quarter, {1, 3, 5, 7, 9, 11}, QStringLiteral("01/06"), 80},
                 {3, year, {2, 5, 8, 11}, QStringLiteral("2016/01"), 80}};
    for (const auto& c : cases) {
        drawChart(c.dateType, {chartStage(10), chartStage(30)}, days(c.values));
        const auto captions = chart()->itemsWithRole(QStringLiteral("dateCaption"));
        EXPECT_EQ(captions.size(), c.shown.size()) << c.dateType;
        EXPECT_EQ(chart()->itemsWithRole(QStringLiteral("dot")).size(), c.shown.size()) << c.dateType;
        EXPECT_EQ(chart()->itemsWithRole(QStringLiteral("valueLine")).first().points.size(), c.values.size());
        EXPECT_EQ(texts(captions).first(), c.firstCaption) << c.dateType;
        EXPECT_EQ(captions.first().frame.width(), c.width);
    }
}

TEST_F(HistoryChartPage, emptySlotsClampsAndMissingColoursAreDrawnAsDecided)
{
    loadStages(1, fixtureStages(), 20);
    // Zeros are empty slots. The point with the undefined colour drops the key, and the one with
    // the null colour stores a JSON null.
    QJsonArray points = days({0, 15, 0, 40, 5, 0, 0});
    points[4] = point(5, QStringLiteral("2016-01-09"), QJsonValue::Undefined);
    points[1] = point(15, QStringLiteral("2016-01-06"), QJsonValue::Null);
    drawChart(0, {chartStage(10), chartStage(20, QString()), chartStage(30)}, points);
    const ChartItem line = chart()->itemsWithRole(QStringLiteral("valueLine")).first();
    // Starts at the first value and crosses the empty slot straight.
    EXPECT_EQ(line.points, (QPolygonF{QPointF(50, 96), QPointF(130, 0), QPointF(170, 128)}));
    const auto tips = chart()->itemsWithRole(QStringLiteral("valueTip"));
    // The tips show the real values, not the clamped ones. A missing or null colour both fall back
    // to the same green.
    EXPECT_EQ(texts(tips), (QStringList{QStringLiteral("15.0"), QStringLiteral("40.0"), QStringLiteral("5.0")}));
    EXPECT_EQ(tips[0].color, QColor(0x75, 0xb8, 0x26));
    EXPECT_EQ(tips[2].color, QColor(0x75, 0xb8, 0x26));
    // Empty slots still get their caption and tick, so all seven show.
    EXPECT_EQ(chart()->itemsWithRole(QStringLiteral("dateCaption")).size(), 7);
    EXPECT_EQ(chart()->itemsWithRole(QStringLiteral("tick")).size(), 7);
    // The stage with no colour is drawn with zero alpha.
    EXPECT_EQ(chart()->itemsWithRole(QStringLiteral("stageLine"))[1].color.alpha(), 0);

    drawChart(0, {chartStage(10), chartStage(30)}, days({0, 0, 0}));
    // With only empty slots there is no line and no dots, but each slot keeps its caption.
    EXPECT_TRUE(chart()->itemsWithRole(QStringLiteral("valueLine")).first().points.isEmpty());
    EXPECT_TRUE(chart()->itemsWithRole(QStringLiteral("dot")).isEmpty());
    EXPECT_EQ(chart()->itemsWithRole(QStringLiteral("dateCaption")).size(), 3);

    // One point in the middle; equal ends on the middle line; a short date without caption.
    drawChart(0, {chartStage(20), chartStage(20)}, QJsonArray{point(20, QStringLiteral("2016-01"))});
    // Equal bounds put the value on the middle line (y 64), and the single slot sits at the middle
    // of the width (x 130).
    EXPECT_EQ(chart()->itemsWithRole(QStringLiteral("dot")).first().frame.center(), QPointF(130, 64));
    // A date too short to parse gives an empty caption.
    EXPECT_EQ(texts(chart()->itemsWithRole(QStringLiteral("dateCaption"))), QStringList{QString()});
    EXPECT_NE(page->getRightBtn(), nullptr);
}

TEST_F(HistoryChartPage, anEmptyAnswerSaysTheDataIsWrongAndASecondDrawingReplacesTheFirst)
{
    loadStages(1, fixtureStages(), 20);
    drawChart(0, {chartStage(10), chartStage(30)}, days({20, 20}));
    page->getRightBtn()->hide();
    // Redrawing after the right button was hidden must rebuild the drawing once and show the
    // button again.
    drawChart(0, {chartStage(10), chartStage(30)}, days({20, 20, 20}));
    EXPECT_EQ(chart()->itemsWithRole(QStringLiteral("headerStrip")).size(), 1);
    EXPECT_EQ(chart()->itemsWithRole(QStringLiteral("dot")).size(), 3);
    // The count of 2 buttons shows the first drawing's buttons were not left behind.
    EXPECT_EQ(chart()->findChildren<QPushButton*>().size(), 2);
    EXPECT_TRUE(page->getRightBtn()->isVisible());

    // An empty point list clears the chart, removes the right button and raises the error alert.
    drawChart(0, {chartStage(10), chartStage(30)}, QJsonArray());
    EXPECT_TRUE(chart()->items().isEmpty());
    EXPECT_EQ(page->getRightBtn(), nullptr);
    EXPECT_EQ(alerts(), QStringList{QStringLiteral("数据错误！")});
}
