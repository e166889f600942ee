/*
 * Exercises TableView through a data source and delegate that it calls back. Rows serves numbered
 * rows and headers and records selections; EditableRows adds named, deletable rows; MovableRows
 * adds reordering; DragReports counts drag reports. The view asks the source for cells on demand
 * and reuses cells by the "row" identifier. Row rects are in content coordinates, while a cell's
 * geometry is relative to the visible area. Timing tests set the shared PlatformClock to manual
 * and restore it once their views are gone.
 */
#include "platform/GestureRecognizer.h"
#include "platform/PlatformClock.h"
#include "platform/TableView.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "support/UiTestCase.h"

namespace {

// Rows "s.r" in sections of the given sizes; header heights and row heights
// as set; what was tapped and how many cells were ever made.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    // One entry per section, each holding that section's row count; the default is a single
    // section of 100 rows.
    QList<int> sections{100};
    int headerHeight = 0;
    int rowHeight = 44;
    // Counts cells created, not reused, so a test can see how few cells served a long list.
    int made = 0;
    QList<IndexPath> selected;
    QList<IndexPath> deselected;
    // Called once for each new cell, so the child widgets it adds stay with the cell through every
    // reuse.
    std::function<void(TableViewCell*)> onMade;

    int numberOfSectionsInTableView(TableView*) override { return int(sections.size()); }
    // value() gives 0 for a section index out of range.
    int numberOfRowsInSection(TableView*, int section) override { return sections.value(section); }
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& path) override
    {
        // The view hands back a cell it has taken off screen; a new cell is made only when none is
        // free.
        TableViewCell* cell = table->dequeueReusableCellWithIdentifier(QStringLiteral("row"));
        if (!cell) {
            cell = new TableViewCell(QStringLiteral("row"));
            ++made;
            if (onMade)
                onMade(cell);
        }
        // The text is set on every call, since a reused cell still shows the row it served last.
        cell->textLabel()->setText(QStringLiteral("%1.%2").arg(path.section).arg(path.row));
        return cell;
    }
    qreal heightForRowAtIndexPath(TableView*, const IndexPath&) override { return rowHeight; }
    qreal heightForHeaderInSection(TableView*, int) override { return headerHeight; }
    QWidget* viewForHeaderInSection(TableView*, int section) override
    {
        auto* header = new QLabel(QStringLiteral("header %1").arg(section));
        // The object name lets tests find a header among the view's children.
        header->setObjectName(QStringLiteral("header%1").arg(section));
        return header;
    }
    void didSelectRowAtIndexPath(TableView*, const IndexPath& path) override { selected.append(path); }
    void didDeselectRowAtIndexPath(TableView*, const IndexPath& path) override { deselected.append(path); }
};

// Members are destroyed in reverse order, so the view goes before the Rows it points at.
struct Table {
    Rows rows;
    TableView view;
    explicit Table(QList<int> sections = {100}, int headerHeight = 0,
                   std::function<void(TableViewCell*)> onMade = {})
    {
        rows.sections = std::move(sections);
        rows.headerHeight = headerHeight;
        rows.onMade = std::move(onMade);
        // A 320x200 view shows four and a half 44-point rows.
        view.resize(320, 200);
        view.setDataSource(&rows);
        view.setDelegate(&rows);
        view.show();
        // Loads after both sources are set, so the first layout already has cells.
        view.reloadData();
    }
    QString textAt(const IndexPath& path) const
    {
        TableViewCell* cell = view.cellForRowAtIndexPath(path);
        // Returns an empty string when the row has no cell, for instance when it is off screen.
        return cell ? cell->textLabel()->text() : QString();
    }
};

} // namespace

TEST(TableView, onlyRowsOnScreenHoldCellsAndScrolledAwayCellsAreReused)
{
    Table table;
    // 100 rows of 44 points each.
    EXPECT_EQ(table.view.contentSize().height(), 4400);
    // 200 points of 44-point rows: rows 0 to 4.
    EXPECT_EQ(table.view.visibleCells().size(), 5);
    EXPECT_EQ(table.textAt({0, 4}), QStringLiteral("0.4"));
    EXPECT_EQ(table.view.cellForRowAtIndexPath({0, 5}), nullptr);

    // Steps of 30 points through the content and past its end.
    for (int y = 0; y <= 4400; y += 30)
        table.view.setContentOffset(QPoint(0, y));
    // Kept at the end of the content; a handful of cells served all 100 rows.
    EXPECT_EQ(table.view.contentOffset(), QPoint(0, 4200));
    EXPECT_EQ(table.textAt({0, 99}), QStringLiteral("0.99"));
    EXPECT_LE(table.rows.made, 7);
    // Row 99 starts at 99 x 44 = 4356 in the content. At offset 4200 its cell sits at 156, the
    // last 44 points of the 200-point view.
    EXPECT_EQ(table.view.cellForRowAtIndexPath({0, 99})->geometry(), QRect(0, 156, 320, 44));

    // A reload with fewer rows keeps the offset within the new content.
    table.rows.sections = {3};
    table.view.reloadData();
    // Three rows make 132 points, less than the view, so 0 is the only valid offset.
    EXPECT_EQ(table.view.contentOffset(), QPoint(0, 0));
    EXPECT_EQ(table.view.visibleCells().size(), 3);
    EXPECT_EQ(table.textAt({0, 2}), QStringLiteral("0.2"));
    // A negative offset is clamped to 0 as well.
    table.view.setContentOffset(QPoint(0, -50));
    EXPECT_EQ(table.view.contentOffset(), QPoint(0, 0));
}

TEST(TableView, sectionsStackTheirHeadersAndRows)
{
    // Two sections of 2 and 3 rows with 30-point headers: header 0 spans 0..30 and its rows
    // 30..118; header 1 spans 118..148 and its rows 148..280.
    Table table({2, 3}, 30);
    EXPECT_EQ(table.view.numberOfSections(), 2);
    EXPECT_EQ(table.view.rectForRowAtIndexPath({0, 0}), QRect(0, 30, 320, 44));
    EXPECT_EQ(table.view.rectForRowAtIndexPath({1, 0}), QRect(0, 148, 320, 44));
    // Section 1 has only rows 0 to 2, so row 3 gets a null rect.
    EXPECT_TRUE(table.view.rectForRowAtIndexPath({1, 3}).isNull());
    EXPECT_EQ(table.view.contentSize().height(), 30 + 88 + 30 + 132);
    ASSERT_TRUE(table.view.indexPathForRowAtPoint(QPoint(10, 150)).has_value());
    // y 150 falls in row 1.0, which begins at 148.
    EXPECT_EQ(*table.view.indexPathForRowAtPoint(QPoint(10, 150)), (IndexPath{1, 0}));
    // A header is no row.
    EXPECT_FALSE(table.view.indexPathForRowAtPoint(QPoint(10, 120)).has_value());
    auto* header = table.view.findChild<QLabel*>(QStringLiteral("header1"));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->geometry(), QRect(0, 118, 320, 30));
}

TEST(TableView, aTapSelectsItsRowButNotWhenARecogniserOrADragTakesIt)
{
    int ticks = 0;
    // Each new cell gets a 14x24 tick with its own tap recogniser.
    Table table({100}, 0, [&ticks](TableViewCell* cell) {
        auto* tick = new QWidget(cell->contentView());
        tick->setObjectName(QStringLiteral("tick"));
        tick->setGeometry(0, 10, 14, 24);
        GestureRecognizer::addTap(tick, [&ticks] { ++ticks; });
    });
    // Scrolled one row down, view y 50 is content y 94, inside row 2 (88..132). View y 10 below is
    // content y 54, in row 1.
    table.view.setContentOffset(QPoint(0, 44));

    QTest::mouseClick(&table.view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 50));
    ASSERT_EQ(table.rows.selected.size(), 1);
    EXPECT_EQ(table.rows.selected[0], (IndexPath{0, 2}));
    EXPECT_EQ(table.view.indexPathForSelectedRow(), (IndexPath{0, 2}));
    EXPECT_TRUE(table.view.cellForRowAtIndexPath({0, 2})->isSelected());

    // Another row: the first is deselected and the delegate told.
    QTest::mouseClick(&table.view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
    ASSERT_EQ(table.rows.selected.size(), 2);
    EXPECT_EQ(table.rows.selected[1], (IndexPath{0, 1}));
    EXPECT_EQ(table.rows.deselected, QList<IndexPath>{(IndexPath{0, 2})});
    EXPECT_FALSE(table.view.cellForRowAtIndexPath({0, 2})->isSelected());
    table.view.deselectRowAtIndexPath({0, 1}, true);
    EXPECT_FALSE(table.view.indexPathForSelectedRow().has_value());

    // The tick's own tap.
    QWidget* tick = table.view.cellForRowAtIndexPath({0, 3})->findChild<QWidget*>(QStringLiteral("tick"));
    // The tick's recogniser takes the click, so the row under it is not selected.
    QTest::mouseClick(tick, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(table.rows.selected.size(), 2);

    // A drag scrolls and selects nothing.
    QTest::mousePress(&table.view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 150));
    QTest::mouseMove(&table.view, QPoint(100, 60));
    QTest::mouseRelease(&table.view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 60));
    EXPECT_EQ(table.view.contentOffset(), QPoint(0, 134));
    EXPECT_EQ(table.rows.selected.size(), 2);
}

TEST(TableView, anAnimatedOffsetRunsOnThePlatformClock)
{
    // The clock is a singleton shared by all tests, so its instant setting is saved and put back.
    PlatformClock& clock = PlatformClock::instance();
    const bool wasInstant = clock.animationsInstant();
    clock.setManual(true);
    clock.setAnimationsInstant(false);
    {
        Table table;
        table.view.setContentOffset(QPoint(0, 200));
        // Animates from 200 to 100 over 100 ms of the manual clock; nothing moves until the clock
        // advances.
        table.view.setContentOffset(QPoint(0, 100), 100);
        EXPECT_EQ(table.view.contentOffset(), QPoint(0, 200));
        clock.advance(50);
        // At 50 ms the offset is about halfway, within 2 points of 150.
        EXPECT_NEAR(table.view.contentOffset().y(), 150, 2);
        // Animations step once a frame and end on the first frame past their time.
        clock.advance(70);
        EXPECT_EQ(table.view.contentOffset(), QPoint(0, 100));
        // At offset 100, row 3 spans view y 32..76, so it has a cell.
        EXPECT_EQ(table.textAt({0, 3}), QStringLiteral("0.3"));
    }
    clock.setAnimationsInstant(wasInstant);
    clock.setManual(false);
}

namespace {

// Rows named by what they hold; rows listed in `locked` cannot be edited.
// A delete drops the row at once, as the family list does.
class EditableRows : public Rows {
public:
    // The row count comes from names for every section, so these tables use section 0 only.
    QStringList names;
    QList<int> locked;
    QList<IndexPath> committed;
    // When false, a commit is recorded but the row stays, so the same row can be offered for
    // delete again.
    bool dropOnCommit = true;
    TableView* table = nullptr;

    int numberOfRowsInSection(TableView*, int) override { return int(names.size()); }
    TableViewCell* cellForRowAtIndexPath(TableView* view, const IndexPath& path) override
    {
        TableViewCell* cell = Rows::cellForRowAtIndexPath(view, path);
        // Overrides the "s.r" text the base class sets.
        cell->textLabel()->setText(names.value(path.row));
        return cell;
    }
    // Locking goes by row number alone.
    bool canEditRowAtIndexPath(TableView*, const IndexPath& path) override { return !locked.contains(path.row); }
    void commitEditingStyle(TableView* view, EditingStyle style, const IndexPath& path) override
    {
        EXPECT_EQ(style, EditingStyle::Delete);
        committed.append(path);
        if (dropOnCommit) {
            // The name is removed first, so the source already reports one row fewer when the view
            // deletes the row.
            names.removeAt(path.row);
            view->deleteRowsAtIndexPaths({path}, TableView::RowAnimation::Left);
        }
    }
};

void swipeLeftOnRow(TableView& view, int row)
{
    // Starts 100 points right of the row's centre in viewport coordinates, which are the content
    // rect shifted by the offset: x 260 in a 320-wide view.
    const QPoint start = view.rectForRowAtIndexPath({0, row}).center() - view.contentOffset() + QPoint(100, 0);
    // The events go straight to the child found by the name "tableViewport", not to the table
    // itself.
    QWidget* viewport = view.findChild<QWidget*>(QStringLiteral("tableViewport"));
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, start);
    // The swipe is mostly horizontal: 60 left and 1 up, then released 150 left and 3 up.
    QTest::mouseMove(viewport, start - QPoint(60, 1));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, start - QPoint(150, 3));
}

// The view on screen with these rows, as wide as a phone.
void showRows(TableView& view, Rows& rows, int height)
{
    view.resize(320, height);
    view.setDataSource(&rows);
    view.setDelegate(&rows);
    view.show();
    view.reloadData();
}

struct EditableTable {
    EditableRows rows;
    TableView view;
    EditableTable()
    {
        rows.names = {QStringLiteral("me"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        // Row 0, "me", cannot be edited.
        rows.locked = {0};
        showRows(view, rows, 200);
    }
    QString textAt(int row) const
    {
        TableViewCell* cell = view.cellForRowAtIndexPath({0, row});
        return cell ? cell->textLabel()->text() : QString();
    }
};

} // namespace

TEST(TableView, aLeftSwipeRevealsDeleteOnlyOnEditableRowsAndATapBesideItPutsItAway)
{
    EditableTable table;
    // Row 0 is locked, so its swipe shows no button and leaves the cell in place.
    swipeLeftOnRow(table.view, 0);
    EXPECT_EQ(table.view.deleteConfirmationButton(), nullptr);
    EXPECT_EQ(table.view.cellForRowAtIndexPath({0, 0})->x(), 0);

    swipeLeftOnRow(table.view, 2);
    QPushButton* button = table.view.deleteConfirmationButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("删除"));
    EXPECT_EQ(table.view.indexPathForDeleteConfirmation(), (IndexPath{0, 2}));
    // The swiped cell slides left by the button's width to make room for it.
    EXPECT_EQ(table.view.cellForRowAtIndexPath({0, 2})->x(), -TableView::kDeleteButtonWidth);
    // 88 = 2 x 44, the top of row 2 at offset 0.
    EXPECT_EQ(button->geometry().top(), 88);
    // The swipe neither scrolled nor selected.
    EXPECT_EQ(table.view.contentOffset(), QPoint(0, 0));
    EXPECT_TRUE(table.rows.selected.isEmpty());

    // A tap on another row only puts the button away.
    QTest::mouseClick(&table.view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 60));
    // y 60 is row 1; this first tap only puts the button away.
    EXPECT_EQ(table.view.deleteConfirmationButton(), nullptr);
    EXPECT_EQ(table.view.cellForRowAtIndexPath({0, 2})->x(), 0);
    EXPECT_TRUE(table.rows.selected.isEmpty());
    EXPECT_TRUE(table.rows.committed.isEmpty());
    // With the button gone, the same tap now selects row 1.
    QTest::mouseClick(&table.view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 60));
    EXPECT_EQ(table.rows.selected, QList<IndexPath>{(IndexPath{0, 1})});
}

TEST(TableView, aButtonUnderTheRowsOwnTextTakesThePressThroughTheWindow)
{
    int clicks = 0;
    // The button comes before the row's text, which is laid over the whole row.
    Table table({10}, 0, [&clicks](TableViewCell* cell) {
        auto* button = new QPushButton(QStringLiteral("go"), cell->contentView());
        button->setObjectName(QStringLiteral("rowButton"));
        // At x 240..300 the button lies inside the text label that spans the row, as the assertion
        // below checks.
        button->setGeometry(240, 7, 60, 30);
        QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table.view));
    TableViewCell* cell = table.view.cellForRowAtIndexPath({0, 1});
    ASSERT_TRUE(cell->textLabel()->geometry().contains(cell->findChild<QWidget*>(QStringLiteral("rowButton"))->geometry()));
    // Hit-testing through the window must find the button beneath the label for the click to
    // count.
    tapThroughWindow(cell->findChild<QWidget*>(QStringLiteral("rowButton")));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(table.rows.selected.isEmpty());
    // Beside it, the row's text passes the tap to the row.
    tapThroughWindow(cell, QPoint(100, 22));
    EXPECT_EQ(table.rows.selected, QList<IndexPath>{(IndexPath{0, 1})});
}

TEST(TableView, aTapWhoseRecogniserReloadsTheRowsLeavesTheListWhereItIs)
{
    int ticks = 0;
    TableView* shown = nullptr;
    // A tick that reloads the list, as the history's edit mode does.
    Table table({10}, 0, [&](TableViewCell* cell) {
        auto* tick = new QWidget(cell->contentView());
        tick->setObjectName(QStringLiteral("tick"));
        tick->setGeometry(10, 10, 24, 24);
        // The reload runs inside the recogniser's callback, while the tap is still being handled.
        GestureRecognizer::addTap(tick, [&] {
            ++ticks;
            shown->reloadData();
        });
    });
    // Set after construction; the callback reads it only when a tick is tapped.
    shown = &table.view;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table.view));
    // Rows are tapped in mixed order, each after the previous tap's reload.
    for (int row : {0, 2, 1}) {
        SCOPED_TRACE(row);
        tapThroughWindow(table.view.cellForRowAtIndexPath({0, row})->findChild<QWidget*>(QStringLiteral("tick")));
        EXPECT_EQ(table.view.contentOffset(), QPoint(0, 0));
    }
    // Three ticks fired, and none of the taps selected a row or moved the list.
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(table.rows.selected.isEmpty());
}

TEST(TableView, whileDeleteShowsTheFirstTouchOnTheListMeetsNoButtonTapOrRowAndOnlyPutsItAway)
{
    int clicks = 0;
    int taps = 0;
    EditableRows rows;
    rows.names = {QStringLiteral("me"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    // Commits leave the rows in place, so row 2 can be swiped again for each touch.
    rows.dropOnCommit = false;
    // Each new cell gets a button and a name with a tap recogniser, at fixed spots on the row.
    rows.onMade = [&](TableViewCell* cell) {
        auto* button = new QPushButton(QStringLiteral("go"), cell->contentView());
        button->setObjectName(QStringLiteral("rowButton"));
        button->setGeometry(200, 7, 40, 30);
        QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
        auto* name = new QLabel(QStringLiteral("name"), cell->contentView());
        name->setObjectName(QStringLiteral("rowName"));
        name->setGeometry(20, 7, 80, 30);
        GestureRecognizer::addTap(name, [&taps] { ++taps; });
    };
    TableView view;
    showRows(view, rows, 200);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const auto inRow = [&view](int row, const char* name) {
        QWidget* widget = view.cellForRowAtIndexPath({0, row})->findChild<QWidget*>(QLatin1String(name));
        return widget->mapTo(&view, widget->rect().center());
    };
    // Computed once, before any swipe. The touches hit another row's button, another row's name,
    // the locked row 0's name, row 2's own ground at y 110, and the place where row 2's name was
    // before it slid.
    const QPoint touches[] = {inRow(1, "rowButton"), inRow(3, "rowName"), inRow(0, "rowName"), QPoint(150, 110),
                              inRow(2, "rowName")};
    for (const QPoint& at : touches) {
        SCOPED_TRACE(at.y());
        swipeLeftOnRow(view, 2);
        ASSERT_NE(view.deleteConfirmationButton(), nullptr);
        // Each touch only dismisses the delete button: there is no click, no recogniser tap and no
        // selection.
        tapWindowPoint(&view, at);
        EXPECT_EQ(view.deleteConfirmationButton(), nullptr);
        EXPECT_EQ(view.cellForRowAtIndexPath({0, 2})->x(), 0);
    }
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(taps, 0);
    EXPECT_TRUE(rows.selected.isEmpty());

    // Put away, the rows hear their touches again; the button itself deletes.
    tapThroughWindow(view.cellForRowAtIndexPath({0, 1})->findChild<QWidget*>(QStringLiteral("rowButton")));
    tapThroughWindow(view.cellForRowAtIndexPath({0, 3})->findChild<QWidget*>(QStringLiteral("rowName")));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(taps, 1);
    swipeLeftOnRow(view, 2);
    // The delete button itself is the one touch that goes through, committing row 2.
    tapThroughWindow(view.deleteConfirmationButton());
    EXPECT_EQ(rows.committed, QList<IndexPath>{(IndexPath{0, 2})});
}

// A row as the family and message lists have it: a name that takes no press
// and a button over the row's right 60 points. Wherever on the row a left
// swipe begins, the list stays where it was, though the swipe went up or
// down a little and was let go fast.
TEST(TableView, aLeftSwipeLeavesTheListWhereItWasWhereverOnTheRowItBegins)
{
    PlatformClock& clock = PlatformClock::instance();
    const bool wasInstant = clock.animationsInstant();
    clock.setManual(true);
    clock.setAnimationsInstant(false);
    struct Case {
        const char* from;
        QPoint by;
    };
    // Each case starts on the button, the name or the row's content view and moves 150 left with
    // 40 up or down.
    const Case cases[] = {
        {"rowButton", QPoint(-150, -40)},
        {"rowButton", QPoint(-150, 40)},
        {"rowName", QPoint(-150, -40)},
        {"contentView", QPoint(-150, 40)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(QStringLiteral("%1 by %2").arg(QLatin1String(test.from)).arg(test.by.y()).toStdString());
        int clicks = 0;
        EditableRows rows;
        // Thirty rows make 1320 points of content, so the offset of 200 below has room both ways.
        for (int i = 0; i < 30; ++i)
            rows.names.append(QString::number(i));
        rows.onMade = [&clicks](TableViewCell* cell) {
            auto* name = new QLabel(QStringLiteral("name"), cell->contentView());
            name->setObjectName(QStringLiteral("rowName"));
            // The name spans x 150..250 and the button x 260..320, the row's right 60 points.
            name->setGeometry(150, 7, 100, 30);
            auto* button = new QPushButton(cell->contentView());
            button->setObjectName(QStringLiteral("rowButton"));
            button->setGeometry(260, 0, 60, 44);
            QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
        };
        TableView view;
        showRows(view, rows, 300);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        // At offset 200, row 7 (308..352) shows at view y 108..152.
        view.setContentOffset(QPoint(0, 200));
        TableViewCell* cell = view.cellForRowAtIndexPath({0, 7});
        ASSERT_NE(cell, nullptr);
        QWidget* from = cell->findChild<QWidget*>(QLatin1String(test.from));
        // Beside the name, the row's own ground.
        dragThroughWindow(from, test.by, from == cell->contentView() ? QPoint(100, 22) : QPoint());
        // For the content view the drag starts at 100,22, left of the name. Whichever widget it
        // began on, the list has not moved.
        EXPECT_EQ(view.contentOffset(), QPoint(0, 200));
        // The check also runs past the deceleration time, so any glide would have shown.
        clock.advance(TableView::kDecelerateMs + 50);
        EXPECT_EQ(view.contentOffset(), QPoint(0, 200));
        EXPECT_EQ(view.indexPathForDeleteConfirmation(), (IndexPath{0, 7}));
        EXPECT_EQ(clicks, 0);

        // The delete button commits row 7, and the list still does not move.
        tapThroughWindow(view.deleteConfirmationButton());
        EXPECT_EQ(rows.committed, QList<IndexPath>{(IndexPath{0, 7})});
        EXPECT_EQ(view.contentOffset(), QPoint(0, 200));
        EXPECT_EQ(clicks, 0);
        EXPECT_TRUE(rows.selected.isEmpty());
    }
    clock.setAnimationsInstant(wasInstant);
    clock.setManual(false);
}

TEST(TableView, deleteCommitsAndTheRowSlidesOutLeftWhileTheRestCloseUp)
{
    PlatformClock& clock = PlatformClock::instance();
    const bool wasInstant = clock.animationsInstant();
    clock.setManual(true);
    clock.setAnimationsInstant(false);
    {
        EditableTable table;
        // Kept so the test can follow the old cell after its row is gone.
        TableViewCell* leaving = table.view.cellForRowAtIndexPath({0, 1});
        swipeLeftOnRow(table.view, 1);
        ASSERT_NE(table.view.deleteConfirmationButton(), nullptr);
        // dropOnCommit is true by default, so the name is removed and the view deletes row 1 with
        // the Left animation.
        QTest::mouseClick(table.view.deleteConfirmationButton(), Qt::LeftButton);
        EXPECT_EQ(table.rows.committed, QList<IndexPath>{(IndexPath{0, 1})});
        EXPECT_EQ(table.view.deleteConfirmationButton(), nullptr);
        // The rows below moved up at once; the old cell is still on its way out.
        EXPECT_EQ(table.view.numberOfRowsInSection(0), 3);
        EXPECT_EQ(table.textAt(1), QStringLiteral("b"));
        EXPECT_EQ(table.textAt(2), QStringLiteral("c"));
        // Row 1 now shows "b" in a different cell.
        EXPECT_NE(table.view.cellForRowAtIndexPath({0, 1}), leaving);
        EXPECT_TRUE(leaving->isVisible());
        // Halfway through the slide, the old cell is partly off to the left.
        clock.advance(TableView::kRowSlideMs / 2);
        EXPECT_LT(leaving->x(), 0);
        EXPECT_GT(leaving->x(), -320);
        // A further full slide time takes the old cell past its end, and it is hidden.
        clock.advance(TableView::kRowSlideMs);
        EXPECT_FALSE(leaving->isVisible());
        // Three rows remain: 132 points.
        EXPECT_EQ(table.view.contentSize().height(), 3 * 44);
    }
    clock.setAnimationsInstant(wasInstant);
    clock.setManual(false);
}

TEST(TableView, oneRowReloadsAloneAndAFooterEndsTheContent)
{
    EditableTable table;
    TableViewCell* kept = table.view.cellForRowAtIndexPath({0, 2});
    // Both names change, but only row 1 is reloaded.
    table.rows.names[1] = QStringLiteral("a*");
    table.rows.names[2] = QStringLiteral("b*");
    table.view.reloadRowsAtIndexPaths({{0, 1}}, TableView::RowAnimation::None);
    EXPECT_EQ(table.textAt(1), QStringLiteral("a*"));
    // Not asked again: the other row still shows its old text in its old cell.
    EXPECT_EQ(table.textAt(2), QStringLiteral("b"));
    EXPECT_EQ(table.view.cellForRowAtIndexPath({0, 2}), kept);

    // An empty footer adds nothing; one with a height follows the last row.
    table.view.setTableFooterView(new QWidget);
    EXPECT_EQ(table.view.contentSize().height(), 4 * 44);
    auto* footer = new QLabel(QStringLiteral("end"));
    // The minimum height is the height the footer is given.
    footer->setMinimumHeight(30);
    table.view.setTableFooterView(footer);
    EXPECT_EQ(table.view.contentSize().height(), 4 * 44 + 30);
    // The footer sits right under the last row at 4 x 44 = 176, full width and 30 points tall.
    EXPECT_EQ(footer->geometry(), QRect(0, 176, 320, 30));
}

namespace {

// Counts the drag reports of a table.
class DragReports : public Rows {
public:
    int dragging = 0;
    int decelerating = 0;
    // Only the two drag reports are counted; everything else comes from Rows.
    void scrollViewWillBeginDragging(TableView*) override { ++dragging; }
    void scrollViewWillBeginDecelerating(TableView*) override { ++decelerating; }
};

void dragTable(TableView* view, int fromY, int toY, qint64 holdMs)
{
    // Each event carries the view point and its global position and is delivered synchronously to
    // the view.
    const auto send = [view](QEvent::Type type, int y, Qt::MouseButtons buttons) {
        const QPoint at(100, y);
        QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &event);
    };
    send(QEvent::MouseButtonPress, fromY, Qt::LeftButton);
    // Four equal steps: from 180 to 100 the moves land at 160, 140, 120 and 100.
    for (int step = 1; step <= 4; ++step)
        send(QEvent::MouseMove, fromY + (toY - fromY) * step / 4, Qt::LeftButton);
    // The pause before release on the manual clock is all that separates the slow drag from the
    // flick below.
    PlatformClock::instance().advance(holdMs);
    // The release reports no buttons still held, as after a real release.
    send(QEvent::MouseButtonRelease, toY, Qt::NoButton);
}

} // namespace

TEST(TableView, aFlickGlidesOnAndSaysSoButASlowDragStopsWhereItIsLetGo)
{
    PlatformClock& clock = PlatformClock::instance();
    clock.setManual(true);
    {
        DragReports rows;
        TableView view;
        view.resize(320, 200);
        view.setDataSource(&rows);
        view.setDelegate(&rows);
        view.show();
        view.reloadData();
        dragTable(&view, 180, 100, 300); // slow: at rest when let go
        EXPECT_EQ(rows.dragging, 1);
        EXPECT_EQ(rows.decelerating, 0);
        const int rest = view.contentOffset().y();
        clock.advance(TableView::kDecelerateMs + 50);
        EXPECT_EQ(view.contentOffset().y(), rest);

        dragTable(&view, 180, 100, 0); // a flick
        EXPECT_EQ(rows.dragging, 2);
        EXPECT_EQ(rows.decelerating, 1);
        clock.advance(TableView::kDecelerateMs + 50);
        // The second drag alone takes the offset 80 points past rest, so anything beyond that is
        // the glide after release.
        EXPECT_GT(view.contentOffset().y(), rest + 80);
    }
    clock.setManual(false);
}

TEST(TableView, aReloadedSectionAsksForItsHeaderAndRowsAgainAndALongPressIsNoTap)
{
    PlatformClock& clock = PlatformClock::instance();
    clock.setManual(true);
    {
        int pressed = 0;
        // Section 0 starts empty, beside a section 1 of three rows, and each new cell gets a
        // long-press recogniser.
        Table table({0, 3}, 30, [&pressed](TableViewCell* cell) {
            GestureRecognizer::addLongPress(cell, [&pressed] { ++pressed; });
        });
        EXPECT_EQ(table.view.numberOfRowsInSection(0), 0);
        table.rows.sections = {2, 3};
        table.view.reloadSections({0}, TableView::RowAnimation::Automatic);
        // Flushes widgets scheduled with deleteLater, so the header count below sees only live
        // headers.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(table.view.numberOfRowsInSection(0), 2);
        EXPECT_EQ(table.textAt({1, 0}), QStringLiteral("1.0"));
        EXPECT_EQ(table.view.findChildren<QLabel*>(QStringLiteral("header1")).size(), 1);
        // 30 for a header + 2 x 44 for the rows + 30 for the next header = 148.
        EXPECT_EQ(table.view.rectForRowAtIndexPath({1, 0}).top(), 30 + 2 * 44 + 30);

        TableViewCell* cell = table.view.cellForRowAtIndexPath({0, 0});
        ASSERT_NE(cell, nullptr);
        QTest::mousePress(cell, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
        // The press is held past kLongPressMs on the manual clock before release, so the long
        // press fires and the release is no tap.
        clock.advance(GestureRecognizer::kLongPressMs + 10);
        QTest::mouseRelease(cell, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
        EXPECT_EQ(pressed, 1);
        EXPECT_TRUE(table.rows.selected.isEmpty());
    }
    clock.setManual(false);
}

namespace {

// Rows that move by their handles; a move onto row 0 is refused by a reload.
class MovableRows : public EditableRows {
public:
    QList<QPair<IndexPath, IndexPath>> moves;
    // Every row can move, the locked row 0 included.
    bool canMoveRowAtIndexPath(TableView*, const IndexPath&) override { return true; }
    void moveRowAtIndexPath(TableView* view, const IndexPath& from, const IndexPath& to) override
    {
        moves.append({from, to});
        // Refuses by reloading without touching names, so the view must return to the source's
        // order.
        if (to.row == 0) {
            view->reloadData();
            return;
        }
        // QList::move shifts the rows in between: me, a, b, c with 1 to 3 becomes me, b, c, a.
        names.move(from.row, to.row);
    }
};

// Presses a row's handle and lets go `rows` rows further down (up when negative).
void dragHandle(TableView& view, int row, int rows)
{
    QWidget* handle = view.cellForRowAtIndexPath({0, row})->reorderControl();
    // A failed ASSERT here returns from this helper only; the calling test goes on.
    ASSERT_TRUE(handle && handle->isVisible());
    const QPoint grip = handle->rect().center();
    // Only the press goes to the handle; the moves and the release go to the view, in view
    // coordinates.
    QMouseEvent press(QEvent::MouseButtonPress, grip, handle->mapToGlobal(grip), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &press);
    const QPoint start = handle->mapTo(&view, grip);
    for (int step = 1; step <= 3; ++step) {
        // The drag moves in thirds of the distance, rows x 44 points in all.
        const QPoint at = start + QPoint(0, rows * 44 * step / 3);
        QMouseEvent move(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &move);
    }
    const QPoint end = start + QPoint(0, rows * 44);
    QMouseEvent release(QEvent::MouseButtonRelease, end, view.mapToGlobal(end), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &release);
}

} // namespace

TEST(TableView, inEditingModeRowsShowTheirControlsMoveByTheHandleAndTapsSelectNothing)
{
    MovableRows rows;
    rows.names = {QStringLiteral("me"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    rows.locked = {0};
    TableView view;
    view.resize(320, 200);
    view.setDataSource(&rows);
    view.setDelegate(&rows);
    view.show();
    view.reloadData();
    const auto texts = [&view] {
        QStringList shown;
        for (int r = 0; r < view.numberOfRowsInSection(0); ++r)
            shown.append(view.cellForRowAtIndexPath({0, r})->textLabel()->text());
        return shown;
    };
    // Outside editing mode, cells have no reorder control.
    EXPECT_EQ(view.cellForRowAtIndexPath({0, 1})->reorderControl(), nullptr);
    view.setEditing(true);
    TableViewCell* first = view.cellForRowAtIndexPath({0, 0});
    // Locked row 0 shows no delete control but still gets a reorder handle on the right edge.
    EXPECT_FALSE(first->deleteControl() && first->deleteControl()->isVisible());
    ASSERT_TRUE(first->reorderControl());
    EXPECT_EQ(first->reorderControl()->geometry(), QRect(320 - TableView::kReorderControlWidth, 0, TableView::kReorderControlWidth, 44));
    TableViewCell* second = view.cellForRowAtIndexPath({0, 1});
    ASSERT_TRUE(second->deleteControl() && second->deleteControl()->isVisible());

    // y 60 is on row 1; in editing mode the tap selects nothing.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(160, 60));
    EXPECT_TRUE(rows.selected.isEmpty());

    // The delete control reveals "删除", a second tap puts it away, the button commits.
    QTest::mouseClick(second->deleteControl(), Qt::LeftButton);
    ASSERT_NE(view.deleteConfirmationButton(), nullptr);
    EXPECT_EQ(view.indexPathForDeleteConfirmation(), (IndexPath{0, 1}));
    QTest::mouseClick(second->deleteControl(), Qt::LeftButton);
    EXPECT_EQ(view.deleteConfirmationButton(), nullptr);
    // From here on, commits leave the row in place, so row 1 is still there to drag.
    rows.dropOnCommit = false;
    QTest::mouseClick(second->deleteControl(), Qt::LeftButton);
    QTest::mouseClick(view.deleteConfirmationButton(), Qt::LeftButton);
    EXPECT_EQ(rows.committed, QList<IndexPath>{(IndexPath{0, 1})});

    // Dragged two rows down: shown there at once, without asking for cells again.
    TableViewCell* dragged = view.cellForRowAtIndexPath({0, 1});
    dragHandle(view, 1, 2);
    ASSERT_EQ(rows.moves.size(), 1);
    EXPECT_EQ(rows.moves.first().first, (IndexPath{0, 1}));
    EXPECT_EQ(rows.moves.first().second, (IndexPath{0, 3}));
    // The same cell moved to row 3 at y 132, without a new cell being asked for.
    EXPECT_EQ(view.cellForRowAtIndexPath({0, 3}), dragged);
    EXPECT_EQ(dragged->y(), 3 * 44);
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("me"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")}));
    EXPECT_EQ(rows.names, texts());

    // Let go where it started: nothing to tell. Onto row 0: refused, back in order.
    dragHandle(view, 2, 0);
    EXPECT_EQ(rows.moves.size(), 1);
    // Five rows up from row 2 goes past the top. The move is reported to row 0, refused, and the
    // rows show the source's unchanged order.
    dragHandle(view, 2, -5);
    ASSERT_EQ(rows.moves.size(), 2);
    EXPECT_EQ(rows.moves.last().second, (IndexPath{0, 0}));
    EXPECT_EQ(texts(), rows.names);
}
