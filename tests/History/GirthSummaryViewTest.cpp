// The girth record view: its rows before and after a record, their values
// and colours, and the row a tap reports.
#include "support/UiTestCase.h"

#include "History/BodyTestLinesMainView.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/DeviceScreen.h"
#include "platform/NavigationController.h"
#include "platform/ScrollView.h"
#include "platform/ViewController.h"
#include "platform/ViewTags.h"

#include <QLabel>

namespace {

// Records the tag of each row tile reported to the delegate and counts card taps. The chart
// callback does nothing.
class TappedRows : public BodyTestLinesMainViewDelegate {
public:
    void goToTheDetailUserViewControllerLinesData(QObject*) override { ++cardTaps; }
    // Row tiles carry the tags 800 to 805, so the list collects values from that range.
    void itemsViewsClickedLinesData(QWidget* tile) override { rows.append(ViewTags::tag(tile)); }
    void gotoTheTestChartLinesData(QObject*) override {}
    QList<qint64> rows;
    int cardTaps = 0;
};

// Reads a label's colour from the WindowText role of its palette.
QColor textColor(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}

} // namespace

class GirthSummaryView : public UiTestCase {
protected:
    void TearDown() override
    {
        // Some tests change the screen height, so it is restored to the tall height before the
        // next test.
        DeviceScreen::setHeight(DeviceScreen::kTallHeight);
        UiTestCase::TearDown();
    }
    // The view on a screen of its own, laid out as the record screen does.
    BodyTestLinesMainView* show()
    {
        auto* screen = new ViewController;
        auto* view = new BodyTestLinesMainView(screen);
        view->setDelegate(&m_delegate);
        // Placed 64 points down and shortened by 64, matching the view's place under the bar on
        // the record screen.
        view->setGeometry(0, 64, DeviceScreen::width(), DeviceScreen::height() - 64);
        showRoot(screen);
        // Pending layout runs, so row geometry can be read right after show().
        QCoreApplication::processEvents();
        return view;
    }
    // Counts the direct children of the scroll content tagged 800 to 805. If a refresh added rows
    // instead of reusing them, the count would grow past 6.
    static int rowCount(const BodyTestLinesMainView* view)
    {
        int count = 0;
        for (QWidget* child : view->myScrollView->contentView()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            count += ViewTags::tag(child) >= 800 && ViewTags::tag(child) <= 805 ? 1 : 0;
        return count;
    }

    // The view keeps a pointer to this delegate, which lives as long as the fixture.
    TappedRows m_delegate;
};

TEST_F(GirthSummaryView, rowsStartScaledToTheScreenThenTakeFortyPointsWithARecord)
{
    // The first row height scales with the screen height: 480 and 568 give 35, 667 gives 44 and
    // 736 gives 50.
    EXPECT_EQ(BodyTestLinesMainView::firstRowHeight(480), 35);
    EXPECT_EQ(BodyTestLinesMainView::firstRowHeight(568), 35);
    EXPECT_EQ(BodyTestLinesMainView::firstRowHeight(667), 44);
    EXPECT_EQ(BodyTestLinesMainView::firstRowHeight(736), 50);

    ASSERT_TRUE(DeviceScreen::setHeight(DeviceScreen::kMediumHeight));
    BodyTestLinesMainView* view = show();
    QWidget* fourth = ViewTags::viewWithTag(view, 803);
    ASSERT_NE(fourth, nullptr);
    // At this height a row is 44 high, so the fourth row (tag 803) starts at 63 + 132 = 195.
    EXPECT_EQ(fourth->geometry(), QRect(0, 63 + 3 * 44, DeviceScreen::width(), 44));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(view->valueLabel(i)->text(), QStringLiteral("无数据"));
        // Before any record the rows are (153, 153, 153), a different grey from the (128, 128,
        // 128) used after a record without a value.
        EXPECT_EQ(textColor(view->valueLabel(i)), QColor(153, 153, 153));
    }
    // The content is 63 + 6 × 44 = 327 high.
    EXPECT_EQ(view->myScrollView->contentSize(), QSize(DeviceScreen::width(), 63 + 6 * 44));

    view->refreshTheData({{QStringLiteral("lenbust"), 88.5}, {QStringLiteral("lenwaist"), 0}});
    // A second identical refresh still leaves exactly six rows.
    view->refreshTheData({{QStringLiteral("lenbust"), 88.5}, {QStringLiteral("lenwaist"), 0}});
    EXPECT_EQ(rowCount(view), 6);
    // With a record, rows take a fixed 40: row 803 moves to 63 + 120 = 183, and the content
    // shrinks to 303.
    EXPECT_EQ(ViewTags::viewWithTag(view, 803)->geometry(), QRect(0, 63 + 3 * 40, DeviceScreen::width(), 40));
    EXPECT_EQ(view->myScrollView->contentSize(), QSize(DeviceScreen::width(), 63 + 6 * 40));
}

TEST_F(GirthSummaryView, aRecordShowsOneDecimalAndNoDataForMissingZeroOrUnreadableValues)
{
    BodyTestLinesMainView* view = show();
    const struct {
        QJsonObject record;
        QStringList texts;
    } cases[] = {
        {{{QStringLiteral("lenbust"), 88.5}, {QStringLiteral("lenwaist"), 0}},
         {QStringLiteral("88.5cm"), QStringLiteral("无数据"), QStringLiteral("无数据"), QStringLiteral("无数据"),
          QStringLiteral("无数据"), QStringLiteral("无数据")}},
        {{}, QStringList(6, QStringLiteral("无数据"))},
        {{{QStringLiteral("lenbust"), QStringLiteral("90")},
          {QStringLiteral("lenwaist"), QStringLiteral("腰")},
          {QStringLiteral("lenhip"), QJsonValue::Null},
          {QStringLiteral("lenarm"), QJsonArray{30}},
          {QStringLiteral("lenthigh"), 55.24},
          {QStringLiteral("lencalf"), QStringLiteral("37.5cm")}},
         {QStringLiteral("90.0cm"), QStringLiteral("无数据"), QStringLiteral("无数据"), QStringLiteral("无数据"),
          QStringLiteral("55.2cm"), QStringLiteral("37.5cm")}},
    };
    // The cases run on the same view, each refresh replacing all six texts. A numeric string is
    // read as a number, and 55.24 rounds to 55.2. A non-numeric string, null or an array gives
    // 无数据, as an absent key or 0 does.
    for (const auto& c : cases) {
        view->refreshTheData(c.record);
        for (int i = 0; i < 6; ++i) {
            QLabel* label = view->valueLabel(i);
            EXPECT_EQ(label->text(), c.texts[i]) << i;
            const bool none = c.texts[i] == QStringLiteral("无数据");
            // The colour follows the text: grey for 无数据, the main style colour for any value.
            EXPECT_EQ(textColor(label), none ? QColor(128, 128, 128) : Unity::getMainStyleColor()) << i;
        }
    }
}

TEST_F(GirthSummaryView, aTapOnARowReportsThatRowAndOnTheCardTheCard)
{
    BodyTestLinesMainView* view = show();
    view->refreshTheData({{QStringLiteral("lenbust"), 88.5}});
    tap(ViewTags::viewWithTag(view, 803));
    tap(child<QWidget>(view, QStringLiteral("userCard")));
    // The card tap counts only as a card tap, never as a row.
    EXPECT_EQ(m_delegate.rows, QList<qint64>{803});
    EXPECT_EQ(m_delegate.cardTaps, 1);
}

// A row's value takes no press itself: a tap on it is the row's.
TEST_F(GirthSummaryView, aTapOnARowsValueReportsThatRow)
{
    BodyTestLinesMainView* view = show();
    view->refreshTheData({{QStringLiteral("lenbust"), 88.5}});
    // tapThroughWindow hits whatever widget lies under the label's point. The labels do not take
    // the press, so the rows report 800 and 802.
    tapThroughWindow(child<QLabel>(view, QStringLiteral("girthValue0")));
    tapThroughWindow(child<QLabel>(view, QStringLiteral("girthValue2")));
    EXPECT_EQ(m_delegate.rows, (QList<qint64>{800, 802}));
}
