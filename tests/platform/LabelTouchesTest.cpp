// A label takes no press of its own: a press on it is the row's, the
// button's or the card's around it, unless the label has its own tap, shows
// a link or has selectable text.
#include "platform/GestureRecognizer.h"
#include "platform/TableView.h"
#include "platform/ViewController.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "support/UiTestCase.h"

namespace {

// A rich-text value in two spans of different font sizes. Both the styled rows and the button
// caption use it to show that formatting alone does not keep a press.
const QString kStyledValue = QStringLiteral("<span style=\"font-size:15px\">62.5</span><span style=\"font-size:12px\">kg</span>");

// One row per label, the label laid over the whole row as a row's value is.
class LabelRows : public TableViewDataSource, public TableViewDelegate {
public:
    // Row setups indexed by row number. The row count is the size of this list, and each cell
    // applies its own entry to its label.
    QList<std::function<void(QLabel*)>> labels;
    // Rows reported by didSelectRowAtIndexPath, in order. It is cleared before each tap, so it
    // holds only that tap's selections.
    QList<int> selected;

    int numberOfSectionsInTableView(TableView*) override { return 1; }
    int numberOfRowsInSection(TableView*, int) override { return int(labels.size()); }
    TableViewCell* cellForRowAtIndexPath(TableView*, const IndexPath& path) override
    {
        auto* cell = new TableViewCell;
        auto* label = new QLabel(cell->contentView());
        // Named so the test can find the label with findChild on the cell.
        label->setObjectName(QStringLiteral("value"));
        label->setAlignment(Qt::AlignCenter);
        // Covers the whole 320×44 row, so a tap at the label's centre lands on the label rather
        // than bare cell.
        label->setGeometry(0, 0, 320, 44);
        labels.value(path.row)(label);
        return cell;
    }
    qreal heightForRowAtIndexPath(TableView*, const IndexPath&) override { return 44; }
    void didSelectRowAtIndexPath(TableView*, const IndexPath& path) override { selected.append(path.row); }
};

} // namespace

// Each on a screen of the phone's window.
class LabelTouches : public UiTestCase {
protected:
    // Creates the ViewController on first use and shows it as the window's root. Later calls in
    // the same test return that same screen.
    QWidget* screen()
    {
        if (!m_screen) {
            m_screen = new ViewController;
            showRoot(m_screen);
        }
        return m_screen;
    }

private:
    ViewController* m_screen = nullptr;
};

TEST_F(LabelTouches, aLabelPassesItsTapToTheRowUnlessItHasATapOfItsOwnALinkOrSelectableText)
{
    // Counters captured by reference in the case lambdas and reset before each row, so each
    // expectation counts only that row's tap.
    int taps = 0;
    int links = 0;
    const auto styled = [](QLabel* label) {
        label->setTextFormat(Qt::RichText);
        label->setText(kStyledValue);
    };
    // Each case gives the label setup and the expected outcome: whether the row is selected, and
    // how many label taps and links fire.
    const struct {
        const char* what;
        std::function<void(QLabel*)> make;
        bool rowSelected;
        int taps;
        int links;
    } cases[] = {
        {"plain text", [](QLabel* label) { label->setText(QStringLiteral("62.5kg")); }, true, 0, 0},
        {"styled text", styled, true, 0, 0},
        {"text taken for styled", [](QLabel* label) { label->setText(QStringLiteral("<b>62.5</b>kg")); }, true, 0, 0},
        {"styled text with a tap of its own",
         [&](QLabel* label) {
             styled(label);
             GestureRecognizer::addTap(label, [&taps] { ++taps; });
         },
         false, 1, 0},
        {"plain text with a tap of its own",
         [&](QLabel* label) {
             label->setText(QStringLiteral("全选"));
             GestureRecognizer::addTap(label, [&taps] { ++taps; });
         },
         false, 1, 0},
        {"styled text whose own tap is off",
         [&](QLabel* label) {
             styled(label);
             // A disabled recognizer does not count as the label's own tap, so the press goes back
             // to the row.
             GestureRecognizer::addTap(label, [&taps] { ++taps; })->setEnabled(false);
         },
         true, 0, 0},
        {"a link",
         [&](QLabel* label) {
             label->setText(QStringLiteral("<a href=\"terms\">用户协议用户协议用户协议</a>"));
             // Adds 1 only when the activated link is "terms".
             QObject::connect(label, &QLabel::linkActivated, [&links](const QString& link) { links += link == "terms"; });
         },
         false, 0, 1},
        {"selectable styled text",
         [&](QLabel* label) {
             styled(label);
             // Selectable text keeps the press. Neither the row nor any counter fires.
             label->setTextInteractionFlags(Qt::TextSelectableByMouse);
         },
         false, 0, 0},
    };
    LabelRows rows;
    for (const auto& c : cases)
        rows.labels.append(c.make);
    // The table has the screen as parent, but the unique_ptr deletes it at the end of the test,
    // before the rows object it points to goes out of scope.
    const std::unique_ptr<TableView> table(new TableView(screen()));
    // Eight rows of 44 give 352 pixels. Every row is laid out, so cellForRowAtIndexPath finds a
    // cell for each.
    table->setGeometry(0, 0, 320, 44 * int(std::size(cases)));
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    table->show();
    table->reloadData();
    for (int row = 0; row < int(std::size(cases)); ++row) {
        const auto& c = cases[row];
        SCOPED_TRACE(c.what);
        rows.selected.clear();
        taps = 0;
        links = 0;
        // The tap goes through the window, so the real hit test and event routing decide who gets
        // the press.
        tapThroughWindow(table->cellForRowAtIndexPath({0, row})->findChild<QLabel*>(QStringLiteral("value")));
        // The tapped row is selected exactly once when expected, otherwise not at all.
        EXPECT_EQ(rows.selected.count(row), c.rowSelected ? 1 : 0);
        // No other row was selected by this tap.
        EXPECT_EQ(rows.selected.size(), rows.selected.count(row));
        EXPECT_EQ(taps, c.taps);
        EXPECT_EQ(links, c.links);
        // Deselects without animation, so the selection does not carry into the next row's tap.
        table->deselectRowAtIndexPath({0, row}, false);
    }
}

TEST_F(LabelTouches, aStyledCaptionLeavesTheClickToItsButton)
{
    auto* button = new QPushButton(screen());
    button->setGeometry(20, 20, 200, 50);
    auto* caption = new QLabel(kStyledValue, button);
    // The caption covers the whole button, so the tap lands on the label.
    caption->setGeometry(button->rect());
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    button->show();
    tapThroughWindow(caption);
    EXPECT_EQ(clicks, 1);
}
