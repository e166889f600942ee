/*
 * Tests a single PersonalInfoView tile on a green page: layout of its parts, how the completion
 * ring is drawn and animated, the weight text, the set-goal button and guest mode. The fixture is
 * also the tile's delegate and counts the goal taps. makeTile sets every value before addCircle
 * and reBeginTheAnimation(0), then processes events so the tile is laid out. ringColourAt reads a
 * grabbed pixel at a point on the background ring.
 */
#include "HomeFixtures.h"
#include "support/UiTestCase.h"

#include "Measure/PersonalInfoView.h"
#include "platform/ImageView.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QtMath>

using home_fixtures::shownText;

namespace {

// Brace initialisation fills the fields in order, so {c.percent} changes the percentage only and
// keeps the 62.5 kg weight with a goal.
struct TileValues {
    float percent = 0.5f;
    float weight = 62.5f;
    bool noGoal = false;
};

// Expected ring green and progress orange; both differ from the page's own green, so a pixel
// between them can be told apart.
const QColor kRing(83, 132, 24);
const QColor kProgress(246, 172, 24);

bool near(const QColor& seen, const QColor& wanted)
{
    // Each channel may differ by at most 24, which leaves room for anti-aliased edges and scaling.
    return qAbs(seen.red() - wanted.red()) < 25 && qAbs(seen.green() - wanted.green()) < 25
        && qAbs(seen.blue() - wanted.blue()) < 25;
}

} // namespace

// One tile of side 200 on a green page, as the home pager shows it.
class UserTile : public UiTestCase, public PersonalInfoViewDelegate {
protected:
    void SetUp() override
    {
        UiTestCase::SetUp();
        m_page = new QWidget(window());
        m_page->setObjectName(QStringLiteral("page"));
        ViewStyle::setBackgroundColor(m_page, QColor(117, 184, 38));
        m_page->setGeometry(window()->rect());
        m_page->show();
    }

    PersonalInfoView* makeTile(const TileValues& values, int side = 200)
    {
        // The tile is a square of the given side, placed at (60, 80) on the page.
        auto* tile = new PersonalInfoView(QRect(60, 80, side, side), m_page);
        tile->setNameStr(QStringLiteral("张三"));
        tile->setWeightValue(values.weight);
        tile->setIsNotPutInWeight(values.noGoal);
        tile->setWeightPercent(values.percent);
        tile->setOffsetY(10);
        tile->setDelegate(this);
        tile->addCircle();
        // Restarts the animation from the ring's start; the tests that need a real animation turn
        // it on before this call.
        tile->reBeginTheAnimation(0);
        tile->show();
        QCoreApplication::processEvents();
        return tile;
    }

    static QLabel* tagged(PersonalInfoView* tile, qint64 tag)
    {
        return qobject_cast<QLabel*>(ViewTags::viewWithTag(tile, tag));
    }

    // The colour on the ring at a clockwise angle (degrees from 3 o'clock).
    static QColor ringColourAt(PersonalInfoView* tile, qreal degrees)
    {
        const QImage picture = tile->grab().toImage();
        const PersonalInfoView::ShapeLayer* ring = tile->backgroundCircle();
        // With y pointing down, 90° is straight below the centre and 270° straight above it. The
        // kOverflow offset maps ring coordinates to the grabbed image.
        const QPointF at = ring->center
            + ring->radius * QPointF(qCos(qDegreesToRadians(degrees)), qSin(qDegreesToRadians(degrees)))
            + QPointF(PersonalInfoView::kOverflow, PersonalInfoView::kOverflow);
        // Scaled by the device pixel ratio so the point addresses physical pixels on high-density
        // screens.
        return picture.pixelColor((at * picture.devicePixelRatio()).toPoint());
    }

    void setFinalWeight(QObject* sender) override
    {
        // The tile is expected to report a tap with a null sender.
        EXPECT_EQ(sender, nullptr);
        ++goalTaps;
    }

    QWidget* m_page = nullptr;
    int goalTaps = 0;
};

// With side 200 and line width 9 the radius is 100 - 9 = 91, and width 10 gives 90. The centre
// (100, 110) is half the side, moved down by the offset of 10. The 56-point head is centred at x
// 72 and rises 8 points above the square.
TEST_F(UserTile, aSide200TileHasRadius91AndItsHeadSitsOnTopOfTheRing)
{
    PersonalInfoView* tile = makeTile({});
    EXPECT_EQ(tile->frame(), QRect(60, 80, 200, 200));
    EXPECT_FLOAT_EQ(tile->circleLineWidth(), 9);
    EXPECT_FLOAT_EQ(tile->circleRadius(), 91);
    EXPECT_EQ(tile->backgroundCircle()->center, QPointF(100, 110));

    ImageView* head = tile->getHeadImageV();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(ViewTags::tag(head), 203);
    EXPECT_EQ(tile->frameInTile(head), QRect(72, -8, 56, 56));
    // The head reaches above the square and is not cut there.
    EXPECT_TRUE(head->visibleRegion().boundingRect().contains(QRect(0, 0, 56, 56)));
    EXPECT_EQ(tile->frameInTile(tagged(tile, 9968)), QRect(42, 53, 116, 15));
    EXPECT_EQ(shownText(tagged(tile, 9968)), QStringLiteral("张三"));
    EXPECT_EQ(tile->frameInTile(tile->getWeightLable()), QRect(15, 60, 170, 100));
    EXPECT_EQ(tile->frameInTile(tagged(tile, 9966)), QRect(50, 170, 100, 13));
    EXPECT_EQ(tile->frameInTile(tagged(tile, 9967)), QRect(50, 188, 100, 13));

    tile->setCircleLineWidth(10);
    EXPECT_FLOAT_EQ(tile->circleRadius(), 90);
}

TEST_F(UserTile, theRingAndThePercentageShowTheCompletion)
{
    struct Case {
        float percent;
        qreal endDegrees;
        qreal sweepDegrees;
        const char* shown;
    };
    // The ring runs clockwise from 120° (lower left) over 300° to 60°.
    const Case cases[] = {
        {0.5f, 270, 150, "50%"},
        {0.25f, 195, 75, "25%"},
        {1.2f, 60, 300, "100%"},
        {0.0f, 120, 0, "0%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        PersonalInfoView* tile = makeTile({c.percent});
        const PersonalInfoView::ShapeLayer* progress = tile->aboveCircle();
        ASSERT_NE(progress, nullptr);
        EXPECT_NEAR(qRadiansToDegrees(progress->startAngle), 120, 1e-3);
        EXPECT_NEAR(qRadiansToDegrees(progress->endAngle), c.endDegrees, 1e-3);
        EXPECT_NEAR(qRadiansToDegrees(progress->sweep), c.sweepDegrees, 1e-3);
        EXPECT_EQ(shownText(tagged(tile, 9967)), QLatin1String(c.shown));
        EXPECT_EQ(shownText(tagged(tile, 9966)), QStringLiteral("塑形完成率"));
        // What is drawn: orange along the covered part, green beyond it
        // (looked at away from the head, which covers the top).
        if (c.sweepDegrees > 0) {
            // Samples the middle of the covered arc, but never more than 75° in (at 195°), keeping
            // the sample away from the head at the top.
            EXPECT_TRUE(near(ringColourAt(tile, 120 + qMin<qreal>(c.sweepDegrees / 2, 75)), kProgress));
        }
        if (c.sweepDegrees < 300) {
            // The middle of the uncovered arc; for a 75° sweep that is 120 + 75 + 112.5 = 307.5°,
            // and for an empty ring 195°.
            const qreal beyond = c.sweepDegrees == 0 ? 195 : 120 + c.sweepDegrees + (300 - c.sweepDegrees) / 2;
            EXPECT_TRUE(near(ringColourAt(tile, beyond), kRing));
        }
        if (c.percent == 0.5f)
            saveScreenshot(QStringLiteral("tile_completion_half"));
        // Deleted so the next case's tile is the only one on the page.
        delete tile;
    }
}

TEST_F(UserTile, theRingGrowsFromItsStartInOneSecond)
{
    // Uses the real animation clock instead of instant animations.
    setAnimationsInstant(false);
    PersonalInfoView* tile = makeTile({0.5f});
    EXPECT_DOUBLE_EQ(tile->aboveCircle()->strokeEnd, 0);
    advance(500);
    // Halfway through the second the stroke covers about half of the 150° sweep, up to about 195°;
    // 150° is covered and 230° is not yet.
    EXPECT_NEAR(tile->aboveCircle()->strokeEnd, 0.5, 0.05);
    EXPECT_TRUE(near(ringColourAt(tile, 150), kProgress));
    EXPECT_TRUE(near(ringColourAt(tile, 230), kRing));
    advance(520);
    // After 1020 ms the animation has finished.
    EXPECT_DOUBLE_EQ(tile->aboveCircle()->strokeEnd, 1);
    EXPECT_TRUE(near(ringColourAt(tile, 230), kProgress));

    // Asked again, it starts over.
    tile->reBeginTheAnimation(0);
    // Asking again resets the stroke to 0 immediately.
    EXPECT_DOUBLE_EQ(tile->aboveCircle()->strokeEnd, 0);
}

TEST_F(UserTile, theWeightShowsWithOneDecimal)
{
    // Rounded to one decimal: 71.28 becomes 71.3 and 125.04 becomes 125.0.
    const std::pair<float, const char*> cases[] = {{71.28f, "71.3kg"}, {0.0f, "0.0kg"}, {125.04f, "125.0kg"}};
    for (const auto& [weight, shown] : cases) {
        PersonalInfoView* tile = makeTile({0.5f, weight});
        EXPECT_EQ(shownText(tile->getWeightLable()), QLatin1String(shown));
        EXPECT_EQ(ViewTags::tag(tile->getWeightLable()), 204);
        delete tile;
    }
}

TEST_F(UserTile, withoutAGoalTheSetGoalButtonTakesThePlaceOfTheFigures)
{
    // With no goal, the percentage labels 9966 and 9967 are never created and button 9965 takes
    // their place.
    PersonalInfoView* tile = makeTile({0.0f, 60.0f, true});
    EXPECT_EQ(ViewTags::viewWithTag(tile, 9966), nullptr);
    EXPECT_EQ(ViewTags::viewWithTag(tile, 9967), nullptr);
    auto* button = qobject_cast<QPushButton*>(ViewTags::viewWithTag(tile, 9965));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(tile->frameInTile(button), QRect(60, 175, 80, 25));
    EXPECT_EQ(shownText(child<QLabel>(button, QStringLiteral("setGoalLabel"))), QStringLiteral("目标体重"));

    // Hiding the name and button leaves the set-goal button visible.
    tile->hiddenTheNameAndBtn();
    EXPECT_TRUE(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(goalTaps, 1);

    // Nobody to tell: the tap goes nowhere.
    tile->setDelegate(nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(goalTaps, 1);
    saveScreenshot(QStringLiteral("tile_set_goal"));
}

// In guest mode the ring stays empty and shows 0% even at 0.8; hiding leaves only the name label
// 9968 visible.
TEST_F(UserTile, theGuestsRingStaysEmpty)
{
    home_fixtures::GuestModeLink guest;
    PersonalInfoView* tile = makeTile({0.8f});
    EXPECT_DOUBLE_EQ(tile->aboveCircle()->sweep, 0);
    EXPECT_EQ(shownText(tagged(tile, 9967)), QStringLiteral("0%"));
    EXPECT_TRUE(near(ringColourAt(tile, 150), kRing));

    tile->hiddenTheNameAndBtn();
    EXPECT_FALSE(tagged(tile, 9966)->isVisible());
    EXPECT_FALSE(tagged(tile, 9967)->isVisible());
    EXPECT_TRUE(tagged(tile, 9968)->isVisible());
}
