/*
 * Tests StageBarView by drawing it from JSON range lists inside a host widget and measuring what
 * it builds. The checks cover segment frames, colours and corners, tick labels and where they
 * move, the measured and target markers with their legends, and the data error alert for lists
 * that cannot make a bar. Every StageBarViewTest case goes through draw, which sets all inputs and
 * then rebuilds the view. Results are read back through the track, view tags and object names.
 * StageBarPlace checks ShapingPlanPage::stageBarY without any widget.
 */
#include "support/UiTestCase.h"

#include "Measure/ShapingPlanPage.h"
#include "Measure/StageBarView.h"
#include "PublicClasses/Widgets/MyBaseMainView.h"
#include "platform/AlertView.h"
#include "platform/DeviceScreen.h"
#include "platform/ViewTags.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>

namespace {

// The colour key is added only for a non-null string, so range(125) yields an entry holding just a
// value, the form a list's last entry takes.
QJsonObject range(const QJsonValue& value, const QString& color = QString())
{
    QJsonObject entry{{QStringLiteral("value"), value}};
    if (!color.isNull())
        entry.insert(QStringLiteral("color"), color);
    return entry;
}

// Collects the messages of the alerts now visible; an empty list means no alert is up.
QStringList alertMessages()
{
    QStringList messages;
    for (AlertView* alert : AlertView::visibleAlerts())
        messages.append(alert->message());
    return messages;
}

// 35, 41.6, 44.6 and 125 kg in three colours.
QJsonArray exampleRanges()
{
    // The second value is a string, so the bar must read numeric strings as well as numbers; the
    // last entry has no colour, as it only closes the span.
    return {range(35, QStringLiteral("66b3ff")), range(QStringLiteral("41.6"), QStringLiteral("93c952")),
            range(44.6, QStringLiteral("ff6666")), range(125)};
}

} // namespace

// On a 320 point wide screen: the track is 280 wide.
class StageBarViewTest : public UiTestCase {
protected:
    void SetUp() override
    {
        UiTestCase::SetUp();
        host = new QWidget(window());
        // 320 points wide, so the bar drawn at x 20 with width 280 keeps 20 points free on each
        // side.
        host->setGeometry(0, 100, 320, 120);
        host->show();
    }

    // Every input is set before rebuiltTheView, which builds the track from them. The current
    // colour is given without '#' and the target colour with it, and both must read back the same
    // way.
    StageBarView* draw(const QJsonArray& ranges, const QString& current, float target = 0)
    {
        auto* bar = MyBaseMainView::create<StageBarView>(host);
        bar->setGeometry(20, 10, 280, 75);
        bar->setStageValueArr(ranges);
        bar->setCurrentValue(current);
        bar->setCurrentColor(QStringLiteral("93c952"));
        bar->setObjectWeightValue(target);
        bar->setObjectWeightColor(QStringLiteral("#ff6666"));
        bar->rebuiltTheView();
        bar->show();
        return bar;
    }

    // Where a tick label's text lies on the track.
    static QRect textSpan(const QLabel* label)
    {
        // A label can be wider than its text. For right-aligned text the span ends at
        // frame.right() + 1, since QRect's right() is one less than x + width.
        const int width = label->fontMetrics().horizontalAdvance(label->text());
        const QRect frame = label->geometry();
        return label->alignment() & Qt::AlignRight ? QRect(frame.right() + 1 - width, frame.y(), width, frame.height())
                                                   : QRect(frame.x(), frame.y(), width, frame.height());
    }

    static QList<StageSegmentView*> segments(StageBarView* bar)
    {
        // The track is null after a data error, and an empty list is returned then.
        return bar->track() ? bar->track()->findChildren<StageSegmentView*>() : QList<StageSegmentView*>();
    }

    QWidget* host = nullptr;
};

TEST_F(StageBarViewTest, theExampleListDrawsThreeSegmentsTwoTicksAndBothMarkers)
{
    StageBarView* bar = draw(exampleRanges(), QStringLiteral("52"), 39.6f);
    ASSERT_NE(bar->track(), nullptr);
    EXPECT_EQ(StageBarView::exactFrame(bar->track()), QRectF(0, 10, 280, 40));
    // Over 35 to 125 kg (span 90) on 280 points, a boundary at w kg sits at (w - 35) / 90 * 280:
    // 41.6 at 20.53 and 44.6 at 29.87. The last segment covers 80.4 kg, 250.13 points.
    const double xs[] = {0, 20.53, 29.87};
    const double widths[] = {20.53, 9.33, 250.13};
    const QString colors[] = {QStringLiteral("#66b3ff"), QStringLiteral("#93c952"), QStringLiteral("#ff6666")};
    for (int i = 0; i < 3; ++i) {
        // Segments carry tags 222, 223 and 224 in order along the track.
        auto* segment = qobject_cast<StageSegmentView*>(ViewTags::viewWithTag(bar->track(), 222 + i));
        ASSERT_NE(segment, nullptr) << i;
        const QRectF frame = StageBarView::exactFrame(segment);
        EXPECT_NEAR(frame.x(), xs[i], 0.01) << i;
        EXPECT_NEAR(frame.width(), widths[i], 0.01) << i;
        EXPECT_EQ(frame.height(), 9);
        EXPECT_EQ(segment->color().name(), colors[i]);
    }
    // Only the ends are rounded: the first segment's left corners at 4.5, half its 9-point height,
    // the last one's right corners at 5, and none on the middle one.
    EXPECT_EQ(segments(bar)[0]->roundedCorners(), StageSegmentView::kLeftCorners);
    EXPECT_EQ(segments(bar)[0]->cornerRadius(), 4.5);
    EXPECT_EQ(segments(bar)[2]->roundedCorners(), StageSegmentView::kRightCorners);
    EXPECT_EQ(segments(bar)[2]->cornerRadius(), 5);
    EXPECT_EQ(segments(bar)[1]->roundedCorners(), 0);

    // Ticks and their labels are numbered from 1 for inner boundaries only: four entries give two,
    // so tick3 does not exist.
    auto* first = child<QLabel>(bar, QStringLiteral("tickLabel1"));
    auto* second = child<QLabel>(bar, QStringLiteral("tickLabel2"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->text(), QStringLiteral("41.6kg"));
    EXPECT_TRUE(first->alignment() & Qt::AlignRight);
    EXPECT_EQ(second->text(), QStringLiteral("44.6kg"));
    // The first label, ending at its tick, would begin before the track: it
    // starts at the track's left end, and the second one moves just clear
    // of it.
    EXPECT_EQ(textSpan(first).left(), 0);
    // Within rounding, the second label's text starts 4 points after the first one's ends.
    EXPECT_NEAR(textSpan(second).left(), textSpan(first).right() + 4, 1.01);
    EXPECT_EQ(child(bar, QStringLiteral("tick3")), nullptr);
    EXPECT_NEAR(StageBarView::exactFrame(child(bar, QStringLiteral("tick1"))).x(), 20.53, 0.01);

    // 52 kg gives (52 - 35) / 90 * 280 = 52.9, and the 39.6 kg target gives 4.6 / 90 * 280 = 14.3.
    EXPECT_NEAR(StageBarView::exactFrame(bar->currentMarker()).x(), 52.9, 0.05);
    EXPECT_NEAR(StageBarView::exactFrame(bar->objectMarker()).x(), 14.3, 0.05);
    // The slide-in has ended where the marker belongs; the target lies on top.
    EXPECT_EQ(bar->currentMarker()->x(), 53);
    EXPECT_GT(bar->track()->children().indexOf(bar->objectMarker()),
              bar->track()->children().indexOf(bar->currentMarker()));
    EXPECT_EQ(bar->objectLabel->text(), QStringLiteral("目标体重：39.6kg"));
    // The reading "52" is shown with one decimal.
    EXPECT_EQ(bar->currentLabel->text(), QStringLiteral("测量值：52.0kg"));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    saveScreenshot(QStringLiteral("stage_bar_example"));
}

TEST_F(StageBarViewTest, markersOutsideTheRangesStayThreePointsInsideTheTrack)
{
    const struct {
        const char* current;
        float target;
        double currentX;
        double targetX;
    } cases[] = {{"20", 130, 3, 277}, {"130", 20, 277, 3}, {"35", 125, 3, 277}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        StageBarView* bar = draw(exampleRanges(), QString::fromLatin1(c.current), c.target);
        EXPECT_NEAR(StageBarView::exactFrame(bar->currentMarker()).x(), c.currentX, 0.01);
        EXPECT_NEAR(StageBarView::exactFrame(bar->objectMarker()).x(), c.targetX, 0.01);
        // The legend keeps the true value.
        EXPECT_EQ(bar->currentLabel->text(), QStringLiteral("测量值：%1.0kg").arg(QLatin1String(c.current)));
        // Deleted so the next case draws into an empty host.
        delete bar;
    }
}

TEST_F(StageBarViewTest, aZeroWeightDrawsNoMarkerButPaintsItsSwatch)
{
    // Zero for both reading and target: no marker is made, yet the swatches subV2 and subV1 still
    // take the current and target colours, and the segments are drawn as usual.
    StageBarView* bar = draw(exampleRanges(), QStringLiteral("0"), 0);
    EXPECT_EQ(bar->currentMarker(), nullptr);
    EXPECT_EQ(bar->objectMarker(), nullptr);
    EXPECT_EQ(bar->subV2->palette().color(QPalette::Window).name(), QStringLiteral("#93c952"));
    EXPECT_EQ(bar->subV1->palette().color(QPalette::Window).name(), QStringLiteral("#ff6666"));
    EXPECT_EQ(segments(bar).size(), 3);
}

// 260 kg on a 170 cm bar (BMI 14, 18.5, 23.9 and the weight): the two ticks
// lie 16 points apart, and their labels would run together.
TEST_F(StageBarViewTest, tickLabelsOfCloseTicksStayApartAndWithinTheTrack)
{
    const QJsonArray ranges{range(40.5, QStringLiteral("66b3ff")), range(53.5, QStringLiteral("93c952")),
                            range(69.1, QStringLiteral("ff6666")), range(260)};
    // Over 40.5 to 260 kg (span 219.5), the ticks fall at 13 / 219.5 * 280 = 16.6 and 28.6 / 219.5
    // * 280 = 36.5. The 260 kg reading clamps to 277.
    StageBarView* bar = draw(ranges, QStringLiteral("260"), 65);
    auto* first = child<QLabel>(bar, QStringLiteral("tickLabel1"));
    auto* second = child<QLabel>(bar, QStringLiteral("tickLabel2"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->text(), QStringLiteral("53.5kg"));
    EXPECT_EQ(second->text(), QStringLiteral("69.1kg"));
    // The first starts at the track's left end; the second, which would
    // begin at its tick right after the first, moves clear of it.
    EXPECT_EQ(textSpan(first).left(), 0);
    // tick2 lies left of where the second label may begin, so that label must be moved right of
    // its tick yet still end within the track and stay visible.
    const qreal tick2 = StageBarView::exactFrame(child(bar, QStringLiteral("tick2"))).x();
    EXPECT_LT(tick2, textSpan(first).right() + 4);
    EXPECT_GE(textSpan(second).left(), textSpan(first).right() + 4);
    EXPECT_LE(textSpan(second).right(), bar->track()->width());
    EXPECT_TRUE(second->isVisible());
    saveScreenshot(QStringLiteral("stage_bar_260kg"));
}

TEST_F(StageBarViewTest, oneColourIsOneSegmentRoundedAllRoundWithoutTicks)
{
    // Two entries and one colour: a single segment over all 280 points, rounded on every corner at
    // 4.5. With no inner boundary there is no tick and no tick label.
    StageBarView* bar = draw({range(40, QStringLiteral("93c952")), range(80)}, QStringLiteral("60"));
    ASSERT_EQ(segments(bar).size(), 1);
    EXPECT_EQ(segments(bar)[0]->roundedCorners(), StageSegmentView::kAllCorners);
    EXPECT_EQ(segments(bar)[0]->cornerRadius(), 4.5);
    EXPECT_NEAR(StageBarView::exactFrame(segments(bar)[0]).width(), 280, 0.01);
    EXPECT_EQ(child(bar, QStringLiteral("tick1")), nullptr);
    EXPECT_EQ(bar->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^tickLabel"))).size(), 0);
}

TEST_F(StageBarViewTest, drawingAgainReplacesTheDrawingAndHidingTheTargetHidesItsLegend)
{
    StageBarView* bar = draw(exampleRanges(), QStringLiteral("52"), 39.6f);
    // Rebuilding a drawn bar must drop the old track: one stageTrack and three segments remain.
    bar->rebuiltTheView();
    EXPECT_EQ(bar->stageView->findChildren<QWidget*>(QStringLiteral("stageTrack")).size(), 1);
    EXPECT_EQ(segments(bar).size(), 3);
    bar->hiddenTheWeightObject();
    EXPECT_FALSE(bar->subV1->isVisible());
    EXPECT_FALSE(bar->objectLabel->isVisible());
    EXPECT_TRUE(bar->currentLabel->isVisible());
    // Drawn again, a hidden target leaves its marker out: it would lie over
    // the measured one.
    bar->rebuiltTheView();
    EXPECT_EQ(bar->objectMarker(), nullptr);
    EXPECT_NE(bar->currentMarker(), nullptr);
}

TEST_F(StageBarViewTest, listsThatCannotMakeABarReportADataErrorAndDrawNothing)
{
    // An empty list and a single value give no span, equal ends give a span of 0 and a falling
    // list a negative one. Each must alert the data error and build no track.
    const struct {
        const char* what;
        QJsonArray ranges;
        int segments;
    } cases[] = {
        {"empty", {}, 0},
        {"one value", {range(40, QStringLiteral("93c952"))}, 0},
        {"equal ends", {range(40, QStringLiteral("93c952")), range(40)}, 0},
        {"falling", {range(80, QStringLiteral("93c952")), range(40)}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StageBarView* bar = draw(c.ranges, QStringLiteral("60"), 50);
        EXPECT_EQ(bar->track(), nullptr);
        EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("数据错误！")});
        // Each alert is dismissed through its first button, so the next case sees only its own.
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->clickButtonAtIndex(0);
        delete bar;
    }
    // A colour on the last entry has no stretch to fill.
    StageBarView* bar = draw({range(40, QStringLiteral("66b3ff")), range(60, QStringLiteral("93c952")),
                              range(80, QStringLiteral("ff6666"))},
                             QStringLiteral("50"));
    // Three entries give two segments, 40 to 60 and 60 to 80. The second, now last, takes the
    // right corners.
    EXPECT_EQ(segments(bar).size(), 2);
    EXPECT_EQ(segments(bar)[1]->roundedCorners(), StageSegmentView::kRightCorners);
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

TEST(StageBarPlace, theBarsTopFollowsTheScreenHeight)
{
    const struct {
        int height;
        double y;
    } cases[] = {{480, 188.5}, {568, 249.1}, {667, 292.2}, {736, 342.2}};
    for (const auto& c : cases)
        EXPECT_NEAR(ShapingPlanPage::stageBarY(c.height), c.y, 0.05) << c.height;
}
