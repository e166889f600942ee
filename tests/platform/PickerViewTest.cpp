/*
 * Checks PickerView's wheels, each a QListWidget that a data source fills and a delegate watches.
 * The selected row of every wheel must sit in the centre band, even at the first and last rows and
 * after a resize. Mouse-wheel turns and drags move the wheel and report one pick, and only once it
 * stops. A tap brings the tapped row to the band. In DatePicker, the day wheel follows a change of
 * month. The hand tests step time with the fixture's advance between events, so the waits for rest
 * and glide are part of each case.
 */
#include "platform/DatePicker.h"
#include "platform/PickerView.h"
#include "support/UiTestCase.h"

#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// A height sheet's wheels: 151 heights and the one unit row.
class HeightWheels : public PickerViewDataSource, public PickerViewDelegate {
public:
    // Two components: heights in the first, where row r shows 50 + r (50 to 200), and one fixed
    // unit row in the second.
    int numberOfComponents(PickerView*) override { return 2; }
    int numberOfRows(PickerView*, int component) override { return component == 0 ? 151 : 1; }
    QString titleForRow(PickerView*, int row, int component) override
    {
        return component == 0 ? QString::number(50 + row) : QStringLiteral("cm");
    }
    // A fixed height of 32 lets the drag distances below be read as whole or fractional rows.
    int rowHeightForComponent(PickerView*, int) override { return 32; }
};

// Centre y of the current item in the wheel's viewport coordinates, for comparison with half the
// viewport height.
int selectedRowCentre(const PickerView& picker, int component)
{
    QListWidget* wheel = picker.wheel(component);
    return wheel->visualItemRect(wheel->currentItem()).center().y();
}

} // namespace

TEST(PickerView, theSelectedRowOfEveryWheelSitsInTheMiddleEvenAtTheEnds)
{
    HeightWheels rows;
    PickerView picker;
    picker.setDataSource(&rows);
    picker.setDelegate(&rows);
    picker.resize(320, 172);
    picker.reloadAllComponents();
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));

    // 0 and 150 are the first and last rows, the cases where a plain list could not scroll its
    // current item to the middle; 115 lies between them.
    for (const int row : {0, 115, 150}) {
        picker.selectRow(row, 0, false);
        // The unit wheel has a single row, so it checks the same centring with nothing to scroll.
        picker.selectRow(0, 1, false);
        const int middle = picker.wheel(0)->viewport()->height() / 2;
        EXPECT_NEAR(selectedRowCentre(picker, 0), middle, 1) << row;
        EXPECT_NEAR(selectedRowCentre(picker, 1), middle, 1) << row;
        // Besides the geometry, the item actually under the viewport's centre must be the picked
        // height.
        EXPECT_EQ(picker.wheel(0)->itemAt(picker.wheel(0)->viewport()->rect().center())->text(), QString::number(50 + row));
    }
    // Shown before its size was known, the picked row comes to the middle as it gets one.
    picker.resize(320, 203);
    // Processing events gives the picker's reaction to the new size a chance to run before the
    // centres are measured.
    QCoreApplication::processEvents();
    EXPECT_NEAR(selectedRowCentre(picker, 0), picker.wheel(0)->viewport()->height() / 2, 1);
    EXPECT_NEAR(selectedRowCentre(picker, 1), picker.wheel(1)->viewport()->height() / 2, 1);
}

// A person's hand on the wheels ----------------------------------------------------

namespace {

// The height wheels again, remembering each pick the picker reports.
class PickLog : public HeightWheels {
public:
    // Logs each pick as (row, component) so a test can require exactly one report per gesture.
    void didSelectRow(PickerView*, int row, int component) override { picks.append({row, component}); }
    QList<QPair<int, int>> picks;
};

class PickerHand : public UiTestCase {
protected:
    void SetUp() override
    {
        UiTestCase::SetUp();
        // Placed low in the fixture's window; starting at row 120 leaves room to move both ways.
        picker = new PickerView(window());
        picker->setDataSource(&rows);
        picker->setDelegate(&rows);
        picker->setGeometry(0, 300, 320, 172);
        picker->reloadAllComponents();
        picker->show();
        picker->selectRow(120, 0, false);
    }

    QWidget* viewport() const { return picker->wheel(0)->viewport(); }
    // Centre of the first wheel's band: every gesture starts here, and inTheBand reads the item
    // found under it.
    QPoint bandCentre() const { return picker->centreBand(0).center(); }
    // The title of the row that sits in the band.
    QString inTheBand() const
    {
        QListWidgetItem* item = picker->wheel(0)->itemAt(bandCentre());
        return item ? item->text() : QString();
    }
    int selected() const { return picker->selectedRowInComponent(0); }

    void turnTheMouseWheel(int notches) const
    {
        const QPointF at(bandCentre());
        // One notch is an angle delta of 120; the cases below show that a positive turn moves to
        // lower rows.
        QWheelEvent event(at, viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport(), &event);
    }
    // A finger put on the band, moved through the offsets `path` (points up
    // are negative) a frame apart, held still for `holdMs`, then lifted.
    void drag(const QList<int>& path, qint64 holdMs) const
    {
        const QPoint start = bandCentre();
        // Moves come 16 ms apart, so the path's length and step count set the finger's speed.
        QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, start);
        for (const int dy : path) {
            advance(16);
            QTest::mouseMove(viewport(), start + QPoint(0, dy));
        }
        // A long hold makes the lift slow; holdMs of 0 releases straight after the last fast move,
        // which is the flick case.
        advance(holdMs);
        QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, start + QPoint(0, path.last()));
    }
    // The row in the band is the pick, and the picker said so once.
    void expectPicked(int row)
    {
        EXPECT_EQ(selected(), row);
        EXPECT_EQ(inTheBand(), QString::number(50 + row));
        // Exactly one pick, for this row in component 0; clearing it lets each case start from an
        // empty log.
        EXPECT_EQ(rows.picks, (QList<QPair<int, int>>{{row, 0}}));
        rows.picks.clear();
    }

    PickLog rows;
    PickerView* picker = nullptr;
};

} // namespace

TEST_F(PickerHand, theMouseWheelTurnsRowByRowAndThePickFollowsOnceItRests)
{
    const struct {
        int notches;
        int row;
    } cases[] = {{-3, 123}, {2, 121}, {-14, 135}, {200, 0}, {-400, 150}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notches);
        turnTheMouseWheel(c.notches);
        // No pick is reported while the wheel is turning; the report waits for kWheelRestMs
        // without input.
        EXPECT_TRUE(rows.picks.isEmpty()) << "picked while still turning";
        advance(PickerView::kWheelRestMs);
        expectPicked(c.row);
    }
}

TEST_F(PickerHand, aDragSettlesOnTheNearestRowAndAFlickGlidesOn)
{
    const int pitch = picker->rowHeight(0);
    ASSERT_EQ(pitch, 32);
    // Dragging up moves to later rows. 77 / 32 ≈ 2.4 rows rounds to 2, so 120 becomes 122; 83 / 32
    // ≈ 2.6 rounds to 3, so 122 becomes 125; down 45 / 32 ≈ 1.4 rounds to 1, so 125 becomes 124.
    const struct {
        const char* what;
        QList<int> path;
        qint64 holdMs;
        int row;
    } cases[] = {
        {"up 2.4 rows, held", {-40, -77}, 300, 122},
        {"up 2.6 rows, held", {-40, -83}, 300, 125},
        {"down 1.4 rows, held", {20, 45}, 300, 124},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        drag(c.path, c.holdMs);
        expectPicked(c.row);
    }

    // While the finger is down the pick stays; the band shows the rows passing.
    QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, bandCentre());
    advance(16);
    QTest::mouseMove(viewport(), bandCentre() + QPoint(0, -pitch * 2));
    // Mid-drag, the pick stays at 124 while the band already shows the row two pitches on.
    EXPECT_EQ(selected(), 124);
    EXPECT_EQ(inTheBand(), QString::number(50 + 126));
    EXPECT_TRUE(rows.picks.isEmpty());
    advance(300);
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, bandCentre() + QPoint(0, -pitch * 2));
    expectPicked(126);

    // A quick flick lets the wheel glide on past where the finger left it.
    drag({-20, -50, -80}, 0);
    const int flung = selected();
    // An 80-point flick alone moves 80 / 32 = 2 rows; requiring more than 126 + 2 + 1 shows that
    // the wheel glided past the release point.
    EXPECT_GT(flung, 126 + 80 / pitch + 1);
    expectPicked(flung);
    drag({20, 50, 80}, 0);
    // The downward flick must likewise end more than 2 + 1 rows below where it started.
    EXPECT_LT(selected(), flung - 80 / pitch - 1);
    expectPicked(selected());
}

TEST_F(PickerHand, aTapTurnsTheRowToTheBandAndTheBandShowsAtBothEnds)
{
    const QRect band = picker->centreBand(0);
    // A click two band heights above the band's centre hits the row two above the band, so from
    // 120 the pick becomes 118.
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, band.center() - QPoint(0, 2 * band.height()));
    expectPicked(118);

    for (const int row : {0, 150}) {
        picker->selectRow(row, 0, false);
        // With animation off, the picked row is already in place, so the grab shows the end state.
        const QImage picture = viewport()->grab().toImage();
        const qreal scale = picture.devicePixelRatio();
        // The band's left end, where no title reaches, and the row above it.
        EXPECT_EQ(picture.pixelColor(QPoint(2, band.center().y()) * scale), QColor(0xe6, 0xe6, 0xe6)) << row;
        // Half a band above, the colour must be plain white, even where no row exists above row 0.
        EXPECT_EQ(picture.pixelColor(QPoint(2, band.top() - band.height() / 2) * scale), QColor(Qt::white)) << row;
        EXPECT_EQ(inTheBand(), QString::number(50 + row));
    }
    // Picks made from code report nothing; the tap's single pick was already cleared by
    // expectPicked.
    EXPECT_TRUE(rows.picks.isEmpty());
}

TEST_F(PickerHand, aDatePickersWheelsTurnTheDate)
{
    // Same size and place as the height picker, which is hidden so only the dates show.
    auto* dates = new DatePicker(window());
    dates->setGeometry(0, 300, 320, 172);
    dates->setMinimumDate(QDate(1926, 1, 1));
    dates->setMaximumDate(QDate(2010, 1, 1));
    dates->setDate(QDate(1990, 1, 31));
    dates->show();
    picker->hide();
    QSignalSpy changes(dates, &DatePicker::dateChanged);

    // One notch down the months: 31 January becomes the last day of February.
    QWidget* months = dates->wheel(1)->viewport();
    const QPointF at(dates->centreBand(1).center());
    QWheelEvent notch(at, months->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Sent straight to the month wheel's viewport at its band centre, as the fixture's helper does
    // for the height wheel.
    QCoreApplication::sendEvent(months, &notch);
    advance(PickerView::kWheelRestMs);
    ASSERT_EQ(changes.size(), 1);
    // A single dateChanged after rest, with the day clamped to the new month's length.
    EXPECT_EQ(dates->date(), QDate(1990, 2, 28));
    // Every wheel, including the day wheel moved by the clamp, must have its current item under
    // its band.
    for (int component = 0; component < 3; ++component) {
        QListWidget* wheel = dates->wheel(component);
        EXPECT_EQ(wheel->itemAt(dates->centreBand(component).center()), wheel->currentItem()) << component;
    }
}
