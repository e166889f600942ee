/*
 * Tests the hint bar that BluetoothConnectingView draws while a scale connects. The fixture places
 * the view inside a 320×60 widget. show() sets the type, asks for a refresh and drains events, so
 * each test sees the finished state. Type 0 spins a loading icon, type 2 wobbles a shake prompt,
 * and type 1 leaves things as they were. Animations are judged by the icon's rotation as the test
 * clock advances, and by counting the Animation children left once deferred deletes have run.
 */
#include "support/UiTestCase.h"

#include "Measure/BluetoothConnectingView.h"
#include "platform/Animation.h"
#include "platform/ImageView.h"
#include "platform/PlatformClock.h"
#include "platform/ViewTags.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>

namespace {

// One full turn in radians (2π at float precision), used to turn elapsed milliseconds of the 500
// ms spin into an expected angle.
constexpr qreal kFullTurn = 6.2831855;

// The hint as the home view shows it: a full-width bar 60 points high.
class ConnectingHint : public UiTestCase {
protected:
    void SetUp() override
    {
        UiTestCase::SetUp();
        bar = std::make_unique<QWidget>(window());
        bar->setGeometry(0, 0, 320, 60);
        hint = new BluetoothConnectingView(bar.get());
        hint->setGeometry(bar->rect());
        bar->show();
    }
    void TearDown() override
    {
        // Freeing the bar destroys the hint with it, before the base class tears the window down.
        bar.reset();
        UiTestCase::TearDown();
    }

    void show(uint type)
    {
        hint->setViewType(type);
        hint->refreshTheView();
        QCoreApplication::processEvents();
    }
    ImageView* icon() const { return child<ImageView>(hint, QStringLiteral("circleImageV")); }
    QLabel* title() const { return child<QLabel>(hint, QStringLiteral("titleLabel")); }
    qreal rotation() const { return icon()->rotation(); }
    // Animations still alive on the view once dropped ones are gone.
    int animationsOnTheView() const
    {
        // Replaced animations may be pending deleteLater. Flushing deferred deletes first keeps
        // them out of the count.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return int(hint->findChildren<Animation*>(QString(), Qt::FindDirectChildrenOnly).size());
    }

    std::unique_ptr<QWidget> bar;
    BluetoothConnectingView* hint = nullptr;
};

} // namespace

TEST_F(ConnectingHint, eachTypeShowsItsIconAndTextCentredOnTheGreyBar)
{
    struct Look {
        uint type;
        const char* icon;
        QString text;
    };
    const Look looks[] = {
        {0, "icon_home_loading", QStringLiteral("正在连接中，请稍候...")},
        {2, "pic_Home_shake", QStringLiteral("摇一摇再上秤哦~")},
    };
    ASSERT_NE(icon(), nullptr);
    ASSERT_NE(title(), nullptr);
    QWidget* backdrop = ViewTags::viewWithTag(hint, 8);
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->objectName(), QStringLiteral("mainV"));
    EXPECT_EQ(backdrop->geometry(), hint->rect());

    for (const Look& look : looks) {
        SCOPED_TRACE(look.icon);
        show(look.type);
        EXPECT_EQ(hint->viewType(), look.type);
        EXPECT_EQ(icon()->image().toImage(), ImageResources::named(QLatin1String(look.icon)).toImage());
        EXPECT_EQ(title()->text(), look.text);
        EXPECT_EQ(hint->hintText(), look.text);

        const QImage shot(saveScreenshotOf(bar.get(), QStringLiteral("connecting_hint_type%1").arg(look.type)));
        ASSERT_FALSE(shot.isNull());
        // A shot may be taken at the device pixel ratio, so sample points are scaled: a 640-wide
        // shot gives 2, and (3,3) becomes (6,6).
        const qreal scale = shot.width() / 320.0;
        EXPECT_EQ(shot.pixelColor(QPoint(3, 3) * scale).rgb(), QColor(229, 229, 229).rgb());
        // Icon and text sit on one line, in the middle of the bar.
        const QRect iconFrame(icon()->mapTo(bar.get(), QPoint()), icon()->size());
        const QRect textFrame(title()->mapTo(bar.get(), QPoint()), title()->size());
        EXPECT_NEAR(iconFrame.center().y(), 30, 1);
        EXPECT_NEAR(textFrame.center().y(), 30, 1);
        EXPECT_LT(iconFrame.right(), textFrame.left());
        // Equal margins within 2 px: an icon starting at x 100 needs the text to end near x 219.
        EXPECT_NEAR(iconFrame.left(), 320 - 1 - textFrame.right(), 2);
        EXPECT_GE(textFrame.width(), title()->sizeHint().width());
    }

    // Any other type leaves the shake prompt as it is.
    const QImage before = icon()->image().toImage();
    // Type 1 is neither handled type, so type 2's icon and text remain and a single animation is
    // still attached.
    show(1);
    EXPECT_EQ(hint->viewType(), 1u);
    EXPECT_EQ(hint->hintText(), QStringLiteral("摇一摇再上秤哦~"));
    EXPECT_EQ(icon()->image().toImage(), before);
    EXPECT_EQ(animationsOnTheView(), 1);
}

TEST_F(ConnectingHint, connectingIconTurnsOnceEveryHalfSecondForEver)
{
    show(0);
    EXPECT_DOUBLE_EQ(rotation(), 0);
    // The angle wraps after each 500 ms period, so only the extra 128 ms count: 128/500 of a turn
    // is about 1.608 rad.
    advance(100 * 500 + 128); // a hundred turns, and a quarter more
    EXPECT_NEAR(rotation(), kFullTurn * 128 / 500, 1e-3);
    advance(128);
    EXPECT_NEAR(rotation(), kFullTurn * 256 / 500, 1e-3);
}

TEST_F(ConnectingHint, shakePromptWobblesFourTimesThenRestsTiltedEveryRound)
{
    show(2);
    EXPECT_DOUBLE_EQ(rotation(), 0.1);

    // One round of 3.1 s, frame by frame.
    int swings = 0;
    qreal lowest = 1;
    qreal previous = rotation();
    // The clock moves in 16 ms steps, and the last step lands at 3088 ms, just short of the 3100
    // ms round.
    for (qint64 ms = 16; ms < 3100; ms += 16) {
        advance(16);
        SCOPED_TRACE(ms);
        // Each sign change is one pass through upright. Four wobbles pass twice each, giving the
        // eight checked below.
        if ((rotation() < 0) != (previous < 0))
            ++swings;
        lowest = std::min(lowest, rotation());
        previous = rotation();
        if (ms >= 800) {
            EXPECT_DOUBLE_EQ(rotation(), 0.1);
        }
    }
    EXPECT_EQ(swings, 8);
    EXPECT_NEAR(lowest, -0.1, 0.005);

    // The next round: at its first turn, 0.1 s in, the phone leans the other way.
    advance(3200 - 3088);
    EXPECT_NEAR(rotation(), -0.1, 1e-9);
    advance(800);
    EXPECT_DOUBLE_EQ(rotation(), 0.1);
}

TEST_F(ConnectingHint, settingTheTypeAgainReplacesTheRunningAnimation)
{
    show(0);
    advance(208);
    show(2);
    // Setting the same type twice must not stack a second animation.
    show(2);
    EXPECT_EQ(animationsOnTheView(), 1);
    // Nothing of the spin is left: the phone rests tilted after its wobble.
    advance(800);
    // The 100 frames of 16 ms reach 2.4 s into the round, all inside the rest phase, so any
    // leftover spin would move the angle.
    for (int frame = 0; frame < 100; ++frame) {
        advance(16);
        ASSERT_DOUBLE_EQ(rotation(), 0.1) << frame;
    }
    // The spin restarts from zero: 128 ms later the angle matches a spin that began at this call.
    show(0);
    EXPECT_EQ(animationsOnTheView(), 1);
    advance(128);
    EXPECT_NEAR(rotation(), kFullTurn * 128 / 500, 1e-3);
}

TEST_F(ConnectingHint, aViewThatGoesStopsItsAnimation)
{
    auto& clock = PlatformClock::instance();
    const int pendingBefore = clock.pendingCallCount();
    show(0);
    advance(100);
    EXPECT_GT(clock.pendingCallCount(), pendingBefore);

    delete hint;
    hint = nullptr;
    // Deleting the view must withdraw its clock callbacks. The clock then runs on with the view
    // gone.
    EXPECT_EQ(clock.pendingCallCount(), pendingBefore);
    advance(2000);
}

TEST_F(ConnectingHint, picturesLoadByTheNamesCallersUse)
{
    struct Picture {
        const char* name;
        QSize size;
    };
    const Picture pictures[] = {
        {"icon_home_loading", QSize(20, 20)},
        {"pic_Home_shake", QSize(24, 24)},
        {"home_ble_icon.png", QSize(25, 25)},
        {"home_close_ble.png", QSize(22, 22)},
    };
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.name);
        EXPECT_EQ(ImageResources::named(QLatin1String(picture.name)).size(), picture.size);
    }

    // The picker's two white pictures, on its green header.
    QImage header(QSize(120, 40), QImage::Format_ARGB32);
    header.fill(QColor(117, 184, 38));
    QPainter painter(&header);
    painter.drawPixmap(QPoint(12, 6), ImageResources::named(QStringLiteral("home_ble_icon.png")));
    painter.drawPixmap(QPoint(89, 9), ImageResources::named(QStringLiteral("home_close_ble.png")));
    painter.end();
    int white = 0;
    for (int y = 0; y < header.height(); ++y) {
        for (int x = 0; x < header.width(); ++x)
            white += header.pixelColor(x, y).lightness() > 240 ? 1 : 0;
    }
    // More than 40 near-white pixels on the green fill show both pictures are light and actually
    // drawn. The image is saved for a person to inspect.
    EXPECT_GT(white, 40);
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    header.save(folder + QStringLiteral("/picker_header_pictures.png"));
}
