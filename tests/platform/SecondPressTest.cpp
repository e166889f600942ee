#include "platform/GestureRecognizer.h"
#include "platform/ViewLeaving.h"
#include "support/UiTestCase.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QStyleHints>

#include <gtest/gtest.h>

namespace {

// On the window: a button and a tappable view side by side, and over both
// (hidden until shown) a cover whose 关闭 lies on the button, as an alert's
// button lies on the form it covers.
class SecondPressTest : public UiTestCase {
protected:
    void SetUp() override
    {
        UiTestCase::SetUp();
        button = new QPushButton(QStringLiteral("下一步"), window());
        button->setGeometry(20, 200, 160, 50);
        QObject::connect(button, &QPushButton::clicked, [this] { ++buttonClicks; });
        tile = new QWidget(window());
        tile->setGeometry(200, 200, 100, 50);
        GestureRecognizer::addTap(tile, [this] { ++tileTaps; });
        cover = new QWidget(window());
        cover->setGeometry(window()->rect());
        cover->setAttribute(Qt::WA_NoMousePropagation);
        for (QWidget* under : {static_cast<QWidget*>(button), tile}) {
            auto* close = new QPushButton(QStringLiteral("关闭"), cover);
            close->setGeometry(under->geometry());
            QObject::connect(close, &QPushButton::clicked, cover, &QWidget::hide);
            closers.append(close);
        }
        for (QWidget* view : window()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            view->show();
        cover->hide();
    }

    static int doubleClickMs() { return QGuiApplication::styleHints()->mouseDoubleClickInterval(); }

    QPushButton* button = nullptr;
    QWidget* tile = nullptr;
    QWidget* cover = nullptr;
    QList<QPushButton*> closers;
    int buttonClicks = 0;
    int tileTaps = 0;
};

const qint64 kGaps[] = {0, 100, 300};

} // namespace

TEST_F(SecondPressTest, theSecondPressOfADoublePressReachesNothingTheFirstClosedOrBroughtUp)
{
    for (qint64 gap : kGaps) {
        SCOPED_TRACE(gap);
        ASSERT_LT(gap, doubleClickMs());
        // What the first press closed: the controls it uncovered.
        for (QPushButton* close : closers) {
            cover->show();
            doubleTapThroughWindow(close, gap);
            EXPECT_FALSE(cover->isVisible());
        }
        EXPECT_EQ(buttonClicks, 0);
        EXPECT_EQ(tileTaps, 0);

        // What the first press brought up over the control: the cover, which
        // a press on its 关闭 would close.
        QMetaObject::Connection opens = QObject::connect(button, &QPushButton::clicked, cover, &QWidget::show);
        doubleTapThroughWindow(button, gap);
        QObject::disconnect(opens);
        EXPECT_TRUE(cover->isVisible());
        EXPECT_EQ(buttonClicks, 1);
        cover->hide();
        buttonClicks = 0;
    }
    // Nothing of the refused presses is left over: the next press is a press.
    tapThroughWindow(button);
    EXPECT_EQ(buttonClicks, 1);
}

TEST_F(SecondPressTest, aControlThatStaysTakesBothPressesAndAPressAfterTheDoubleClickTimeIsItsOwn)
{
    for (qint64 gap : kGaps) {
        SCOPED_TRACE(gap);
        buttonClicks = tileTaps = 0;
        doubleTapThroughWindow(button, gap);
        doubleTapThroughWindow(tile, gap);
        EXPECT_EQ(buttonClicks, 2);
        EXPECT_EQ(tileTaps, 2);
    }
    buttonClicks = tileTaps = 0;
    doubleTapThroughWindow(button);
    EXPECT_EQ(buttonClicks, 2);

    // Past the double-click time the second press is a person's own.
    buttonClicks = tileTaps = 0;
    for (QPushButton* close : closers) {
        cover->show();
        doubleTapThroughWindow(close, doubleClickMs() + 1);
    }
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_EQ(tileTaps, 1);
}

// A sheet sliding away goes from under the finger: the area it covered takes
// no press until its slide is over, and a press outside it is taken at once.
TEST_F(SecondPressTest, aSheetSlidingAwayKeepsTheAreaItCoveredUntilItHasGone)
{
    auto* sheet = new QWidget(window());
    sheet->setGeometry(0, 180, window()->width(), 100);
    auto* sheetButton = new QPushButton(QStringLiteral("确定"), sheet);
    sheetButton->setGeometry(20, 20, 160, 50);
    int sheetClicks = 0;
    QObject::connect(sheetButton, &QPushButton::clicked, [&sheetClicks] { ++sheetClicks; });
    sheet->show();
    ASSERT_EQ(window()->childAt(button->geometry().center()), sheetButton);

    ViewLeaving::setSlidingAway(sheet);
    sheet->move(0, 250);
    tapThroughWindow(sheetButton);
    tapThroughWindow(button);
    EXPECT_EQ(sheetClicks, 0);
    EXPECT_EQ(buttonClicks, 0);
    // The part of the button outside the area the sheet covered.
    button->setGeometry(20, 130, 160, 60);
    tapThroughWindow(button, QPoint(80, 10));
    EXPECT_EQ(buttonClicks, 1);

    ViewLeaving::setLeaving(sheet, false);
    tapThroughWindow(button, QPoint(80, 55));
    EXPECT_EQ(buttonClicks, 2);
    // Hidden, the sheet covers nothing either.
    ViewLeaving::setSlidingAway(sheet);
    sheet->hide();
    tapThroughWindow(button, QPoint(80, 55));
    EXPECT_EQ(buttonClicks, 3);
}
