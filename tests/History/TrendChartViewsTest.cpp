// The trend page's view and its four period charts, driven directly: the
// switch, the swipes, the index strip, the description, the band and the
// drawing of the values.
#include "support/UiTestCase.h"

#include "History/HistoryChartRules.h"
#include "History/HistoryDataMainView.h"
#include "History/PeriodDataShowView.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/DeviceScreen.h"
#include "platform/GestureRecognizer.h"
#include "platform/PlatformClock.h"
#include "platform/ScrollView.h"
#include "platform/ViewController.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

#include <cmath>

namespace {

// What the view told its delegate, by method.
class RecordingTrendDelegate : public HistoryDataMainViewDelegate {
public:
    // Each call appends its own name. The four below…Btn methods other than belowTheBtnClicked and
    // belowBMIBtnClicked, and belowBMIBtnClicked too, record "never", so any call to them spoils a
    // whole-list comparison.
    void showWeekData(QObject*) override { calls << QStringLiteral("showWeekData"); }
    void showmonthData(QObject*) override { calls << QStringLiteral("showmonthData"); }
    void showSeasonData(QObject*) override { calls << QStringLiteral("showSeasonData"); }
    void showYearData(QObject*) override { calls << QStringLiteral("showYearData"); }
    void belowWeigthBtnClicked(QObject*) override { calls << QStringLiteral("never"); }
    void belowBodyFatRatBtnClicked(QObject*) override { calls << QStringLiteral("never"); }
    void belowBodyWaterBtnClicked(QObject*) override { calls << QStringLiteral("never"); }
    void belowInFatBtnClicked(QObject*) override { calls << QStringLiteral("never"); }
    void belowBMIBtnClicked(QObject*) override { calls << QStringLiteral("never"); }
    void belowTheBtnClicked(QObject*) override { calls << QStringLiteral("belowTheBtnClicked"); }
    void beforeTimeBtnClicked(QObject*) override { calls << QStringLiteral("beforeTimeBtnClicked"); }
    void nextTimeBtnClicked(QObject*) override { calls << QStringLiteral("nextTimeBtnClicked"); }
    QStringList calls;
};

// Turns UTF-8 literals into a QStringList, so Chinese and plain expectations are written alike.
QStringList texts(std::initializer_list<const char*> list)
{
    QStringList result;
    for (const char* text : list)
        result << QString::fromUtf8(text);
    return result;
}

QColor textColorOf(QWidget* view)
{
    // Polishing first applies the style to the palette. A button's text colour is read from
    // ButtonText, any other widget's from WindowText.
    view->ensurePolished();
    return view->palette().color(qobject_cast<QPushButton*>(view) ? QPalette::ButtonText : QPalette::WindowText);
}

} // namespace

// Hosts a HistoryDataMainView under a shown ViewController, with the clock at 2016-03-07 12:00 and
// a recording delegate. Tests drive the view directly and read what it reports to the delegate.
class TrendView : public UiTestCase {
protected:
    void SetUp() override
    {
        UiTestCase::SetUp();
        PlatformClock::instance().setManual(false);
        PlatformClock::instance().setManual(true, QDateTime(QDate(2016, 3, 7), QTime(12, 0)));
        m_host = new ViewController;
        showRoot(m_host);
        m_view = new HistoryDataMainView(m_host);
        // Placed 64 below the top, filling the rest of the screen height.
        m_view->setGeometry(0, 64, DeviceScreen::width(), DeviceScreen::height() - 64);
        m_view->setDelegate(&m_delegate);
        m_view->show();
        QCoreApplication::processEvents();
    }

    // Segments and their labels are found by tag base plus period, 0 for week up to 3 for year;
    // index buttons are found by base plus index inside belowScrollView.
    QWidget* segment(int period) const { return ViewTags::viewWithTag(m_view, HistoryDataMainView::kSegmentTagBase + period); }
    QWidget* segmentLabel(int period) const
    {
        return ViewTags::viewWithTag(m_view, HistoryDataMainView::kSegmentLabelTagBase + period);
    }
    QPushButton* indexButton(int index) const
    {
        return qobject_cast<QPushButton*>(ViewTags::viewWithTag(m_view->belowScrollView, HistoryDataMainView::kIndexButtonTagBase + index));
    }
    QList<int> underlined() const
    {
        // Collects indexes 0 to 11 whose button holds an underline child; a one-entry list means
        // only that button is marked.
        QList<int> found;
        for (int i = 0; i < 12; ++i) {
            if (ViewTags::viewWithTag(indexButton(i), HistoryDataMainView::kUnderlineTag))
                found << i;
        }
        return found;
    }
    void swipe(QWidget* widget, int dx)
    {
        // Starts dx/2 back from the centre so the swipe is centred. With width 320 and dx −150 it
        // presses at x 235, moves to 185 and releases at 85, drifting down 4 points.
        const QPoint start(widget->width() / 2 - dx / 2, widget->height() / 2);
        QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, start);
        QTest::mouseMove(widget, start + QPoint(dx / 3, 2));
        QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, start + QPoint(dx, 4));
        QCoreApplication::processEvents();
    }
    QLabel* description() const { return qobject_cast<QLabel*>(ViewTags::viewWithTag(m_view->descriptionScrollView, 95)); }

    RecordingTrendDelegate m_delegate;
    ViewController* m_host = nullptr;
    HistoryDataMainView* m_view = nullptr;
};

TEST_F(TrendView, startsOnTheWeekAndWeightAndPicksAPeriodOnce)
{
    EXPECT_EQ(m_view->selectType(), 0);
    EXPECT_EQ(m_view->descripType(), 0);
    EXPECT_EQ(ViewTags::tag(m_view->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly)), 99);
    EXPECT_EQ(m_view->myScrollView->contentOffset(), QPoint(0, 0));
    // Four pages, each one screen wide.
    EXPECT_EQ(m_view->myScrollView->contentSize().width(), 4 * DeviceScreen::width());
    EXPECT_EQ(underlined(), QList<int>{0});
    EXPECT_EQ(textColorOf(indexButton(0)), Unity::getMainStyleColor());
    EXPECT_EQ(textColorOf(indexButton(1)), HistoryDataMainView::kGrey);
    EXPECT_EQ(textColorOf(segmentLabel(0)), QColor(Qt::white));
    EXPECT_EQ(textColorOf(segmentLabel(1)), HistoryDataMainView::kDarkGreen);
    QStringList labels;
    for (int p = 0; p < 4; ++p)
        labels << qobject_cast<QLabel*>(segmentLabel(p))->text();
    EXPECT_EQ(labels, texts({"周", "月", "季", "年"}));
    // Each chart stands on its own page, 35 in from its left edge.
    for (int p = 0; p < 4; ++p) {
        const QRect frame = m_view->showViewOf(p)->viewFrame();
        // With 320-wide pages, the chart of period p starts at p × 320 + 35 and 30 down. It is 260
        // wide, leaving 25 at the right, and 55 shorter than the scroll view.
        EXPECT_EQ(frame, QRect(p * 320 + 35, 30, 260, m_view->myScrollView->height() - 55)) << p;
    }

    // Tapping the period already shown is ignored, so two taps on the month make a single
    // showmonthData.
    tap(segment(1));
    tap(segment(1));
    EXPECT_EQ(m_delegate.calls, QStringList{QStringLiteral("showmonthData")});
    EXPECT_EQ(m_view->selectType(), 1);
    // Picking period 1 scrolls one page, to 320; period 3 scrolls to 960.
    EXPECT_EQ(m_view->myScrollView->contentOffset(), QPoint(320, 0));
    EXPECT_EQ(textColorOf(segmentLabel(1)), QColor(Qt::white));
    tap(segment(3));
    EXPECT_EQ(m_view->myScrollView->contentOffset(), QPoint(960, 0));
    // The month, once picked and left, keeps the darker green.
    EXPECT_EQ(textColorOf(segmentLabel(1)), HistoryDataMainView::kDarkerGreen);
    // The quarter, never picked, keeps kDarkGreen.
    EXPECT_EQ(textColorOf(segmentLabel(2)), HistoryDataMainView::kDarkGreen);
    EXPECT_EQ(m_delegate.calls.last(), QStringLiteral("showYearData"));
}

TEST_F(TrendView, swipesAskForAnotherWindowAndNoDragMovesThePages)
{
    // A swipe to the left asks for the next window and one to the right for the window before;
    // neither moves the pages.
    swipe(m_view->myScrollView, -150);
    swipe(m_view->myScrollView, 150);
    EXPECT_EQ(m_delegate.calls, texts({"nextTimeBtnClicked", "beforeTimeBtnClicked"}));
    // A drag followed by the settle time leaves the pages at offset 0 with the week still
    // selected.
    m_view->myScrollView->dragBy(-200);
    advance(ScrollView::kSettleMs + 32);
    EXPECT_EQ(m_view->myScrollView->contentOffset(), QPoint(0, 0));
    EXPECT_EQ(m_view->selectType(), 0);
}

TEST_F(TrendView, anIndexButtonMovesTheUnderlineAndTheUnitFollows)
{
    // Tapping index 9 marks it and greys index 0 without scrolling the strip.
    tap(indexButton(9));
    EXPECT_EQ(m_view->descripType(), 9);
    EXPECT_EQ(underlined(), QList<int>{9});
    EXPECT_EQ(textColorOf(indexButton(0)), HistoryDataMainView::kGrey);
    EXPECT_EQ(m_view->belowScrollView->contentOffset(), QPoint(0, 0)); // a tap does not scroll
    // Two taps on the same button give a single belowTheBtnClicked.
    tap(indexButton(9));
    EXPECT_EQ(m_delegate.calls, QStringList{QStringLiteral("belowTheBtnClicked")});
    // With index 9 picked, every chart's unit reads 单位（kg）.
    m_view->changeTheAllUnits();
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(m_view->showViewOf(p)->itemWithTag(PeriodDataShowView::kUnitLabelTag)->text, QStringLiteral("单位（kg）"));

    // Marked from outside, the strip scrolls, never past its end.
    const struct {
        int index;
        int offset;
    } cases[] = {{0, 0}, {3, 315}, {8, 840}, {9, 940}, {11, 940}};
    for (const auto& c : cases) {
        m_view->selectBelowTheHighLightBtn(c.index);
        EXPECT_EQ(m_view->belowScrollView->contentOffset().x(), c.offset) << c.index;
        EXPECT_EQ(underlined(), QList<int>{c.index});
    }
    // Marking from outside leaves descripType at the tapped 9.
    EXPECT_EQ(m_view->descripType(), 9);
    // A screen wider than the strip stays at its start.
    EXPECT_EQ(HistoryChartRules::stripOffset(11, 105, 1260, 1400), 0);
}

TEST_F(TrendView, theDescriptionShowsItsHeadingInTheTagsColourWhenItHasOne)
{
    // Each case gives the markup passed in, the text the label shows once parsed, and the
    // lower-case colour expected in a span around the heading. The c attribute and #GG6600 give no
    // colour but keep the text, and a bare <font> stays as literal text while its closing tag is
    // dropped.
    const struct {
        const char* what;
        QString markup;
        QString shown;
        QString colour; // empty: the label's own
    } cases[] = {
        {"coloured", QStringLiteral("<font color=\"#FF6600\">偏高</font><br />体重偏高，请注意饮食。"),
         QStringLiteral("偏高\n\n体重偏高，请注意饮食。"), QStringLiteral("#ff6600")},
        {"plain", QStringLiteral("第一行<br />第二行"), QStringLiteral("第一行\n\n第二行"), QString()},
        {"short colour", QStringLiteral("<font c=\"#F60\">偏高</font><br />二"), QStringLiteral("偏高\n\n二"), QString()},
        {"not hexadecimal", QStringLiteral("<font color=\"#GG6600\">偏高</font>"), QStringLiteral("偏高"), QString()},
        {"no colour at all", QStringLiteral("<font>偏高</font><br />二"), QStringLiteral("<font>偏高\n\n二"), QString()},
        {"absent", QString(), QString(), QString()},
    };
    for (const auto& c : cases) {
        m_view->refreshDescription(c.markup, 0);
        QLabel* label = description();
        ASSERT_NE(label, nullptr) << c.what;
        // Each refresh replaces the label, so the scroll view holds exactly one QLabel after every
        // case.
        EXPECT_EQ(m_view->descriptionScrollView->findChildren<QLabel*>().size(), 1) << c.what;
        QTextDocument document;
        // Reads the label as it shows: rich text is parsed as HTML and anything else is taken as
        // is, so a <br /> shows as a blank line, \n\n.
        if (label->textFormat() == Qt::RichText)
            document.setHtml(label->text());
        else
            document.setPlainText(label->text());
        EXPECT_EQ(document.toPlainText(), c.shown) << c.what;
        // color: appears only when a colour is expected; otherwise the heading shows in the
        // label's own colour.
        EXPECT_EQ(label->text().contains(QStringLiteral("color:")), !c.colour.isEmpty()) << c.what;
        if (!c.colour.isEmpty()) {
            EXPECT_TRUE(label->text().contains(QStringLiteral("<span style=\"color:%1\">偏高</span>").arg(c.colour))) << c.what;
        }
    }
    // The loop ended on the empty case, so the coloured text is put back for the picture.
    m_view->refreshDescription(QStringLiteral("<font color=\"#FF6600\">偏高</font><br />体重偏高，请注意饮食。"), 0);
    saveScreenshot(QStringLiteral("trend_view_description"));
}

// One period chart on its own, 260 × 200 as in a 320-point page.
class PeriodChart : public UiTestCase {
protected:
    // Same fixed clock. Current ID 77 is the user whose profile storeBirthday writes, so the band
    // can fall back on that profile's age.
    void SetUp() override
    {
        UiTestCase::SetUp();
        PlatformClock::instance().setManual(false);
        PlatformClock::instance().setManual(true, QDateTime(QDate(2016, 3, 7), QTime(12, 0)));
        Session::instance()->setCurrentID(QStringLiteral("77"));
    }
    PeriodDataShowView* make(int period)
    {
        // Earlier charts stay alive (a test compares them), out of sight.
        if (!m_host) {
            // A 420 × 260 host. The chart frame at x 120 leaves room for band labels drawn left of
            // the frame.
            m_host = std::make_unique<QWidget>();
            m_host->resize(420, 260);
            ViewStyle::setBackgroundColor(m_host.get(), Unity::getMainStyleColor());
        }
        for (PeriodDataShowView* earlier : m_host->findChildren<PeriodDataShowView*>())
            earlier->hide();
        const QRect frame(120, 20, 260, 200);
        switch (period) {
        case 0:
            return new WeekDataShowView(frame, m_host.get());
        case 1:
            return new MonthDataShowView(frame, m_host.get());
        case 2:
            return new QuarterDataShowView(frame, m_host.get());
        default:
            return new YearDataShowView(frame, m_host.get());
        }
    }
    static void storeBirthday(const QString& birthDay)
    {
        UserInfoDetailModel profile;
        profile.setUser_id(QStringLiteral("77"));
        profile.setUser_birthDay(birthDay);
        CoreDataManager::manager()->addIntoDataSource(profile);
    }
    static QList<ChartItem> role(PeriodDataShowView* view, const char* name)
    {
        return view->itemsWithRole(QString::fromLatin1(name));
    }
    static QStringList captions(PeriodDataShowView* view)
    {
        QStringList found;
        // Each caption reads "tag:text", for example 40006:03/07 for slot 6.
        for (const ChartItem& item : role(view, "dateCaption"))
            found << QStringLiteral("%1:%2").arg(item.tag).arg(item.text);
        return found;
    }
    static QList<qreal> xs(const QList<ChartItem>& items)
    {
        QList<qreal> found;
        // The centre x is rounded to one decimal, so 63.333 becomes 63.3.
        for (const ChartItem& item : items)
            found << std::round(item.frame.center().x() * 10) / 10;
        return found;
    }
    static QStringList numbered(int count, const QString& text)
    {
        // count copies of the same text.
        return QStringList(count, text);
    }
    void draw(PeriodDataShowView* view, const QStringList& values, const QStringList& dates, float high = 65, float low = 60)
    {
        view->setValueArr(values);
        view->setDayArr(dates);
        // Values and dates are set first. The band call, 65/60 unless given, comes last, and the
        // tests read the drawing right after it.
        view->changeTheHightLowLimitedValueUserHighValue(high, low);
    }
    static QStringList days(int count, const QDate& first, int stepDays = 1)
    {
        QStringList found;
        // ISO dates; for example, days(3, 2016-03-01, 7) gives 2016-03-01, 2016-03-08 and
        // 2016-03-15.
        for (int i = 0; i < count; ++i)
            found << first.addDays(i * stepDays).toString(Qt::ISODate);
        return found;
    }

    std::unique_ptr<QWidget> m_host;
};

TEST_F(PeriodChart, theFrameStandsWhereTheGridRowsAre)
{
    PeriodDataShowView* week = make(0);
    // Rows are 36 apart, so the five grid lines centre at 25 + 36k: 25, 61, 97, 133 and 169.
    EXPECT_EQ(week->screenRowHeight(), 36);
    QList<qreal> gridCentres;
    for (const ChartItem& line : role(week, "gridLine"))
        gridCentres << line.frame.center().y();
    EXPECT_EQ(gridCentres, (QList<qreal>{25, 61, 97, 133, 169}));
    // The last line's frame is centred on 169, the bottom grid line.
    EXPECT_EQ(week->lastLineFrme(), QRectF(0, 168.5, 260, 1));
    // Seven week slots 40 apart, 10 in from each side of the 260-wide frame: 10, 50, … 250.
    EXPECT_EQ(xs(role(week, "periodTick")), (QList<qreal>{10, 50, 90, 130, 170, 210, 250}));
    EXPECT_EQ(role(week, "periodTick").first().frame.center().y(), 167);
    EXPECT_EQ(xs(role(week, "dateCaption")), (QList<qreal>{10, 50, 90, 130, 170, 210, 250}));
    EXPECT_EQ(role(week, "dateCaption").first().frame.center().y(), 191);
    EXPECT_EQ(captions(week).first(), QStringLiteral("20000:11"));
    // The high label is 100 wide, ends at the frame's left edge, and is centred at 61, the second
    // grid line. On the canvas its left edge is 120 − 100 = 20.
    EXPECT_EQ(week->itemWithTag(PeriodDataShowView::kHighLabelTag)->frame, QRectF(-100, 56, 100, 10));
    // With nothing drawn, the low label reads 0.0.
    EXPECT_EQ(week->itemWithTag(PeriodDataShowView::kLowLabelTag)->text, QStringLiteral("0.0"));
    // The band labels left of the frame lie on the canvas, not cut off.
    EXPECT_GE(week->itemWithTag(PeriodDataShowView::kHighLabelTag)->canvasFrame().left(), 0);

    PeriodDataShowView* month = make(1);
    // The month has four ticks, the last at 250.
    EXPECT_EQ(xs(role(month, "periodTick")), (QList<qreal>{63.3, 125.6, 187.8, 250}));
    EXPECT_EQ(role(month, "dateCaption").first().frame.center().y(), 189);
    EXPECT_EQ(role(month, "dateCaption").size(), 4);
    PeriodDataShowView* year = make(3);
    const QList<ChartItem> ticks = role(year, "periodTick");
    ASSERT_EQ(ticks.size(), 12);
    // Twelve year ticks share 240 points over 11 gaps, so the second sits at 10 + 240/11 ≈ 31.8.
    EXPECT_DOUBLE_EQ(ticks[1].frame.center().x(), 10 + 240.0 / 11);
    EXPECT_DOUBLE_EQ(ticks.last().frame.center().x(), 250);
}

TEST_F(PeriodChart, theUnitLabelShowsAUnitAndHidesNone)
{
    PeriodDataShowView* view = make(2);
    // "N/A", null and empty hide the label; any other unit shows as 单位（unit）.
    const struct {
        QString unit;
        bool shown;
        QString text;
    } cases[] = {{QStringLiteral("kg/m²"), true, QStringLiteral("单位（kg/m²）")},
                 {QStringLiteral("N/A"), false, QString()},
                 {QString(), false, QString()},
                 {QStringLiteral(""), false, QString()},
                 {QStringLiteral("%"), true, QStringLiteral("单位（%）")}};
    for (const auto& c : cases) {
        view->changeTheDataUnitLable(c.unit);
        const ChartItem* label = view->itemWithTag(PeriodDataShowView::kUnitLabelTag);
        EXPECT_EQ(!label->hidden, c.shown) << c.unit.toStdString();
        if (c.shown) {
            EXPECT_EQ(label->text, c.text);
        }
    }
    // A redraw keeps it.
    draw(view, {}, {});
    EXPECT_EQ(view->itemWithTag(PeriodDataShowView::kUnitLabelTag)->text, QStringLiteral("单位（%）"));
}

TEST_F(PeriodChart, theBandComesFromTheRangeElseTheAgeElseSixtyToEighty)
{
    const QDate today(2016, 3, 7);
    // A range of 24/18.5 is used as it is. Its half-width, (24 − 18.5)/2 = 2.75, is the row height
    // and is added beyond each end, giving limits 26.75 and 15.75. With both ends 0, the age from
    // the stored birthday gives age ± 1: born 1986-03-07, on 2016-03-07 age 30 gives 31/29, and
    // born 1986-03-08 the user is still 29, giving 30/28. Equal ends, an overflowing span,
    // "(null)" and no profile give 80/60 with limits 90/50.
    const struct {
        const char* what;
        float high, low;
        QString birthDay; // null: no stored profile
        float band[2];
        float limits[2];
        QString labels[2];
    } cases[] = {
        {"the range", 24.0F, 18.5F, QString(), {24.0F, 18.5F}, {26.75F, 15.75F}, {QStringLiteral("24.0"), QStringLiteral("18.5")}},
        {"equal ends", 5, 5, QString(), {80, 60}, {90, 50}, {QStringLiteral("80.0"), QStringLiteral("60.0")}},
        {"too wide for a float", 3e38F, -3e38F, QString(), {80, 60}, {90, 50}, {QStringLiteral("80.0"), QStringLiteral("60.0")}},
        {"one end 0", 25, 0, QStringLiteral("1986-03-07"), {25, 0}, {37.5F, -12.5F}, {QStringLiteral("25.0"), QStringLiteral("0.0")}},
        {"birthday today", 0, 0, QStringLiteral("1986-03-07T00:00:00"), {31, 29}, {32, 28}, {QStringLiteral("31.0"), QStringLiteral("29.0")}},
        {"birthday tomorrow", 0, 0, QStringLiteral("1986-03-08"), {30, 28}, {31, 27}, {QStringLiteral("30.0"), QStringLiteral("28.0")}},
        {"earlier month", 0, 0, QStringLiteral("1986-01-20"), {31, 29}, {32, 28}, {QStringLiteral("31.0"), QStringLiteral("29.0")}},
        {"no birthday", 0, 0, QStringLiteral("(null)"), {80, 60}, {90, 50}, {QStringLiteral("80.0"), QStringLiteral("60.0")}},
        {"no profile", 0, 0, QString(), {80, 60}, {90, 50}, {QStringLiteral("80.0"), QStringLiteral("60.0")}},
    };
    ASSERT_EQ(PlatformClock::instance().now().date(), today);
    for (const auto& c : cases) {
        // Each case starts with no profile for user 77 and a new chart.
        CoreDataManager::manager()->deleteUserDetailInfo(QStringLiteral("77"));
        if (!c.birthDay.isNull())
            storeBirthday(c.birthDay);
        PeriodDataShowView* view = make(0);
        draw(view, {QStringLiteral("62")}, {QStringLiteral("2016-03-07")}, c.high, c.low);
        EXPECT_FLOAT_EQ(view->standardHighValue(), c.band[0]) << c.what;
        EXPECT_FLOAT_EQ(view->standardLowValue(), c.band[1]) << c.what;
        EXPECT_FLOAT_EQ(view->highLimit(), c.limits[0]) << c.what;
        EXPECT_FLOAT_EQ(view->lowLimit(), c.limits[1]) << c.what;
        EXPECT_FLOAT_EQ(view->rowHeightValue(), (c.band[0] - c.band[1]) / 2) << c.what;
        EXPECT_EQ(view->itemWithTag(PeriodDataShowView::kHighLabelTag)->text, c.labels[0]) << c.what;
        EXPECT_EQ(view->itemWithTag(PeriodDataShowView::kLowLabelTag)->text, c.labels[1]) << c.what;
        EXPECT_EQ(role(view, "valueLine").size(), 1) << c.what; // redrawn
    }
}

TEST_F(PeriodChart, theWeekJoinsItsValuesAcrossEmptyDaysWithMarkersByTheBand)
{
    // Animations run on the test clock, so the state both before and after kDrawMs can be read.
    setAnimationsInstant(false);
    PeriodDataShowView* week = make(0);
    draw(week, texts({"0", "0", "62.5", "0", "63.0", "0", "0"}), days(7, QDate(2016, 3, 1)));
    // Captions are tagged 40000 + slot and read MM/dd.
    EXPECT_EQ(captions(week), texts({"40000:03/01", "40001:03/02", "40002:03/03", "40003:03/04", "40004:03/05",
                                     "40005:03/06", "40006:03/07"}));
    // The first caption is 40 wide and centred on slot 0 at x 10.
    EXPECT_EQ(role(week, "dateCaption").first().frame, QRectF(-10, 183.5, 40, 11));
    const QList<ChartItem> lines = role(week, "valueLine");
    ASSERT_EQ(lines.size(), 1);
    // With band 65/60 the limits are 67.5/57.5, a span of 10, and a value v sits at y = 146 × (1 −
    // (v − 57.5)/10) − 1. So 62.5 at slot 2 gives (90, 72) and 63.0 at slot 4 gives (170, 64.7).
    // Zero days get no point, so the line runs straight from slot 2 to slot 4.
    EXPECT_EQ(lines[0].points, QPolygonF({QPointF(90, 72), QPointF(170, 146 * (1 - 5.5F / 10) - 1)}));
    EXPECT_EQ(lines[0].origin, QPointF(100, 25)); // the plot area, 25 below the frame's top
    EXPECT_EQ(lines[0].color, QColor(Qt::white));
    QStringList markers;
    for (const ChartItem& marker : role(week, "marker"))
        markers << QStringLiteral("%1,%2 %3").arg(marker.frame.center().x()).arg(marker.frame.center().y()).arg(marker.text);
    // Both values lie inside the band, so both markers use the inside picture.
    EXPECT_EQ(markers, texts({"90,72 pic_-Data_Point_inside", "170,64.7 pic_-Data_Point_inside"}));
    ASSERT_NE(week->itemWithTag(PeriodDataShowView::kMarkerContainerTag), nullptr);
    // The line draws itself and the markers fade in over half a second.
    EXPECT_EQ(lines[0].strokeEnd, 0);
    EXPECT_EQ(role(week, "marker").first().opacity, 0);
    advance(PeriodDataShowView::kDrawMs + 32);
    EXPECT_EQ(role(week, "valueLine").first().strokeEnd, 1);
    EXPECT_EQ(role(week, "marker").first().opacity, 1);
    EXPECT_EQ(week->itemWithTag(PeriodDataShowView::kMarkerContainerTag)->opacity, 1);
    m_host->show();
    saveScreenshotOf(m_host.get(), QStringLiteral("trend_period_week"));
}

TEST_F(PeriodChart, edgesAndOutliersAreClampedAndMarkedOutside)
{
    PeriodDataShowView* week = make(0);
    // 65 is the band's top (outside), 60 its bottom (inside), 90 and 10 beyond the range.
    draw(week, texts({"65.0", "60", "90", "10", "abc", "62.5"}), days(6, QDate(2016, 3, 1)));
    QStringList markers;
    for (const ChartItem& marker : role(week, "marker"))
        markers << QStringLiteral("%1,%2 %3").arg(marker.frame.center().x()).arg(marker.frame.center().y()).arg(marker.text);
    // By the formula above, 65.0 gives y 35.5 and 60 gives 108.5. 90 is clamped to the top limit,
    // y −1, and 10 to the bottom, y 145; both are marked outside. "abc" at slot 4 gets neither
    // marker nor point, and 62.5 at slot 5 sits at (210, 72).
    EXPECT_EQ(markers, texts({"10,35.5 pic_-Data_Point_outside", "50,108.5 pic_-Data_Point_inside",
                              "90,-1 pic_-Data_Point_outside", "130,145 pic_-Data_Point_outside",
                              "210,72 pic_-Data_Point_inside"}));
    // Five readable values give five points.
    EXPECT_EQ(role(week, "valueLine").first().points.size(), 5);
    EXPECT_EQ(role(week, "dateCaption").size(), 6); // only the dates there are

    // More than a week: the first seven only.
    draw(week, numbered(9, QStringLiteral("62")), days(9, QDate(2016, 3, 1)));
    EXPECT_EQ(role(week, "marker").size(), 7);
    EXPECT_EQ(role(week, "dateCaption").size(), 7);
}

TEST_F(PeriodChart, eachPeriodCaptionsAndMarksItsOwnSlots)
{
    PeriodDataShowView* month = make(1);
    // Month slots are 8 apart from x 10, so slot 30 sits at 10 + 30 × 8 = 250.
    draw(month, numbered(31, QStringLiteral("62")), days(31, QDate(2016, 3, 1)));
    // Captions and markers go on every seventh slot from 6: slots 6, 13, 20 and 27, at x 58, 114,
    // 170 and 226.
    EXPECT_EQ(captions(month), texts({"40006:03/07", "40013:03/14", "40020:03/21", "40027:03/28"}));
    // The caption is 50 wide and centred on slot 6 at 10 + 48 = 58, so its left edge is 33. It is
    // 31 tall, with its top 11 + 15.5 above the frame's bottom.
    EXPECT_EQ(role(month, "dateCaption").first().frame, QRectF(10 + 6 * 8.0 - 25, 200 - 11 - 15.5, 50, 31));
    EXPECT_EQ(role(month, "valueLine").first().points.size(), 31);
    EXPECT_EQ(xs(role(month, "marker")), (QList<qreal>{58, 114, 170, 226}));

    // The line starts at the first value; slot 6 is marked, slot 5 is not.
    for (int first : {5, 6}) {
        QStringList values = numbered(31, QStringLiteral("0"));
        for (int s = first; s < 31; ++s)
            values[s] = QStringLiteral("62");
        draw(month, values, days(31, QDate(2016, 3, 1)));
        // The line begins at the first nonzero slot, x 50 or 58. The first marker stays at slot 6
        // either way, since slot 5 is not a marked slot.
        EXPECT_EQ(role(month, "valueLine").first().points.first().x(), 10 + first * 8.0) << first;
        EXPECT_EQ(xs(role(month, "marker")).first(), 58) << first;
    }

    PeriodDataShowView* quarter = make(2);
    // Thirteen weekly dates from 2015-12-08. Odd slots 1 to 11 carry MM/dd captions, and every
    // value gets a marker.
    draw(quarter, numbered(13, QStringLiteral("62")), days(13, QDate(2015, 12, 8), 7));
    EXPECT_EQ(captions(quarter), texts({"40001:12/15", "40003:12/29", "40005:01/12", "40007:01/26", "40009:02/09",
                                        "40011:02/23"}));
    EXPECT_EQ(role(quarter, "dateCaption").first().frame.center().y(), 194);
    EXPECT_EQ(role(quarter, "marker").size(), 13);

    PeriodDataShowView* year = make(3);
    QStringList months;
    for (int m = 1; m <= 12; ++m)
        months << QDate(2016, m, 1).toString(Qt::ISODate);
    QStringList values = numbered(12, QStringLiteral("62"));
    values[4] = QStringLiteral("0");
    draw(year, values, months);
    // Year captions fall on slots 2, 5, 8 and 11 as yyyy/MM. The zero in slot 4 drops one marker,
    // leaving 11.
    EXPECT_EQ(captions(year), texts({"40002:2016/03", "40005:2016/06", "40008:2016/09", "40011:2016/12"}));
    EXPECT_EQ(role(year, "marker").size(), 11);
    m_host->show();
    saveScreenshotOf(m_host.get(), QStringLiteral("trend_period_year"));

    // One value or one date stands in the middle; a short date has no caption.
    draw(year, {QStringLiteral("62")}, {QStringLiteral("2016")});
    // A single value sits in the middle of the frame, at x 130, halfway between 10 and 250.
    EXPECT_EQ(xs(role(year, "marker")), QList<qreal>{130});
    draw(month, {QStringLiteral("62")}, {QStringLiteral("2016-03")});
    EXPECT_TRUE(captions(month).isEmpty()); // slot 0 is not a month caption
    // In the quarter, slot 1 still gets its caption item, but with empty text, because its date is
    // the short 2016-03.
    draw(quarter, texts({"62", "63"}), texts({"2016-03-01", "2016-03"}));
    EXPECT_EQ(captions(quarter), QStringList{QStringLiteral("40001:")});
}

TEST_F(PeriodChart, aRedrawLeavesOnlyItsOwnDrawing)
{
    for (int period = 0; period < 4; ++period) {
        PeriodDataShowView* view = make(period);
        // Twelve values, then two: the second drawing has to clear the captions of slots 2 to 11
        // and the placeholder caption, and replace the first line and marker container.
        draw(view, numbered(12, QStringLiteral("62")), days(12, QDate(2016, 1, 1)));
        draw(view, texts({"62", "63"}), days(2, QDate(2016, 1, 1)));
        for (int s = 2; s < 12; ++s)
            EXPECT_EQ(view->itemWithTag(PeriodDataShowView::kCaptionTag + s), nullptr) << period << " " << s;
        EXPECT_EQ(view->itemWithTag(PeriodDataShowView::kPlaceholderCaptionTag), nullptr) << period;
        EXPECT_EQ(role(view, "valueLine").size(), 1) << period;
        EXPECT_EQ(role(view, "markerContainer").size(), 1) << period;

        // No values: nothing but the frame and an empty line.
        draw(view, {}, {});
        EXPECT_TRUE(role(view, "dateCaption").isEmpty()) << period;
        EXPECT_TRUE(role(view, "marker").isEmpty()) << period;
        EXPECT_TRUE(role(view, "valueLine").first().points.isEmpty()) << period;
        // The frame stays: five grid lines, two band labels and the unit label.
        EXPECT_EQ(role(view, "gridLine").size(), 5) << period;
        EXPECT_EQ(role(view, "bandLabel").size(), 2) << period;
        EXPECT_NE(view->itemWithTag(PeriodDataShowView::kUnitLabelTag), nullptr) << period;
    }
}
