/*
 * Tests NavigationController and the pieces around it: the lifecycle call order for pushes, pops,
 * presentation and root replacement, and how long left screens live under keepAlive holds. It also
 * checks that presses are blocked while screens slide, and covers ViewTags lookup, swipe priority
 * with a ScrollView, tap, swipe and long-press recognition, and the non-blocking behavior of
 * AlertView. Each Screen writes "name.event" lines to one shared journal. take() drains it, so
 * each expectation sees only the calls made since the previous take. Animated cases turn instant
 * animations off and step time with advance past kSlideMs.
 */
#include "platform/AlertView.h"
#include "platform/GestureRecognizer.h"
#include "platform/NavigationController.h"
#include "platform/PhoneWindow.h"
#include "platform/ScrollView.h"
#include "platform/ViewController.h"
#include "platform/ViewTags.h"
#include "support/UiTestCase.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// A function-local static shared by every Screen in every test. Tests call take() to discard
// leftovers before counting.
QStringList& journal()
{
    static QStringList lines;
    return lines;
}

class Screen : public ViewController {
public:
    explicit Screen(const QString& name)
        : m_name(name)
    {
    }
    void viewDidLoad() override { journal() << m_name + QStringLiteral(".load"); }
    void viewWillAppear(bool) override { journal() << m_name + QStringLiteral(".willAppear"); }
    void viewDidAppear(bool) override { journal() << m_name + QStringLiteral(".didAppear"); }
    void viewWillDisappear(bool) override { journal() << m_name + QStringLiteral(".willDisappear"); }
    void viewDidDisappear(bool) override { journal() << m_name + QStringLiteral(".didDisappear"); }
    // Recorded so the root-replacement test can see which screen received the window's shake.
    void motionBegan() override { journal() << m_name + QStringLiteral(".shake"); }

private:
    QString m_name;
};

// Returns the lines so far and empties the journal.
QStringList take()
{
    QStringList lines = journal();
    journal().clear();
    return lines;
}

// Builds the expected journal from Latin-1 literals, so tests can write expectations as brace
// lists.
QStringList lines(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* item : items)
        out << QString::fromLatin1(item);
    return out;
}

} // namespace

using Navigation = UiTestCase;

TEST_F(Navigation, lifeCycleCallsComeInOrderOnPushPopAndPopToRoot)
{
    auto* root = new Screen(QStringLiteral("A"));
    // Constructing a screen does not call viewDidLoad; it runs only once showRoot needs the view.
    EXPECT_TRUE(take().isEmpty()); // nothing is loaded before the screen is needed
    NavigationController* nav = showRoot(root);
    EXPECT_EQ(take(), lines({"A.load", "A.willAppear", "A.didAppear"}));

    nav->pushViewController(new Screen(QStringLiteral("B")), false);
    // Without animation the whole push completes at once. B loads first, the will-calls run before
    // the did-calls, and the outgoing screen leads each pair.
    EXPECT_EQ(take(), lines({"B.load", "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear"}));

    // From here transitions take real (advanced) time. The 20 ms past kSlideMs leaves margin for
    // the animation to finish.
    setAnimationsInstant(false);
    nav->pushViewController(new Screen(QStringLiteral("C")), true);
    // Only the will-calls happen at the start of a slide; the did-calls wait for its end.
    EXPECT_EQ(take(), lines({"C.load", "B.willDisappear", "C.willAppear"}));
    EXPECT_TRUE(nav->isTransitioning());
    advance(NavigationController::kSlideMs + 20);
    EXPECT_EQ(take(), lines({"B.didDisappear", "C.didAppear"}));

    // A QPointer, so the test can see C deleted after it is popped.
    QPointer<ViewController> c = nav->topViewController();
    nav->popViewControllerAnimated(true);
    advance(NavigationController::kSlideMs + 20);
    EXPECT_EQ(take(), lines({"C.willDisappear", "B.willAppear", "C.didDisappear", "B.didAppear"}));
    // Runs pending deleteLater calls. C has no holder left, so it is deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(c.isNull()); // a left screen nobody holds goes away

    nav->pushViewController(new Screen(QStringLiteral("D")), false);
    // Discards D's push lines so the next expectation sees only popToRoot.
    take();
    nav->popToRootViewControllerAnimated(false);
    EXPECT_EQ(take(), lines({"D.willDisappear", "A.willAppear", "D.didDisappear", "A.didAppear"}));
    // Only A is left on the stack.
    EXPECT_EQ(nav->viewControllers().size(), 1);
}

TEST_F(Navigation, aPresentedScreenCoversTheNavigationAndTheScreenBelowHearsBothWays)
{
    NavigationController* nav = showRoot(new Screen(QStringLiteral("A")));
    take();
    setAnimationsInstant(false);
    QPointer<ViewController> b = new Screen(QStringLiteral("B"));
    int completions = 0;
    nav->presentViewController(b, true, [&completions] { ++completions; });
    // Presenting animated loads B and tells A it will disappear. B's appear calls and the
    // completion wait for the slide to end.
    EXPECT_EQ(take(), lines({"B.load", "A.willDisappear"}));
    EXPECT_EQ(completions, 0);
    advance(NavigationController::kSlideMs + 20);
    EXPECT_EQ(take(), lines({"B.willAppear", "B.didAppear", "A.didDisappear"}));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(nav->presentedViewController(), b.data());
    // The presented screen fills the navigation controller and is not added to its stack.
    EXPECT_EQ(b->geometry().size(), nav->size());
    EXPECT_EQ(nav->viewControllers().size(), 1);
    // A second one is refused while the first is up.
    auto* c = new Screen(QStringLiteral("C"));
    // Refused because B is still presented. C is therefore owned by no one, and the test deletes
    // it.
    nav->presentViewController(c, false);
    EXPECT_EQ(nav->presentedViewController(), b.data());
    delete c;
    take();

    // Dismissed from the presented screen itself; it stays alive with A.
    b->dismissViewControllerAnimated(true, [&completions] { ++completions; });
    EXPECT_EQ(take(), lines({"B.willDisappear", "B.didDisappear", "A.willAppear"}));
    advance(NavigationController::kSlideMs + 20);
    EXPECT_EQ(take(), lines({"A.didAppear"}));
    EXPECT_EQ(completions, 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // B was not marked to leave on dismissal, so it survives the deferred deletes, only hidden.
    ASSERT_FALSE(b.isNull());
    EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(nav->presentedViewController(), nullptr);

    // Presented again, without a second load.
    nav->topViewController()->presentViewController(b, false);
    EXPECT_EQ(take(), lines({"A.willDisappear", "B.willAppear", "B.didAppear", "A.didDisappear"}));
    nav->topViewController()->dismissViewControllerAnimated(false);
    take();
}

TEST_F(Navigation, aScreenMadeForOnePresentationGoesAtItsDismissalOnceNothingHoldsIt)
{
    NavigationController* nav = showRoot(new Screen(QStringLiteral("A")));
    auto* a = nav->topViewController();
    QPointer<ViewController> b = new Screen(QStringLiteral("B"));
    // Marks B to be deleted once it has been dismissed and nothing holds it.
    b->setLeavesWhenDismissed(true);
    a->presentViewController(b, false);
    b->dismissViewControllerAnimated(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(b.isNull());

    // Held: it outlives the screen it was presented over, then goes with the last hold.
    nav->pushViewController(new Screen(QStringLiteral("C")), false);
    QPointer<ViewController> d = new Screen(QStringLiteral("D"));
    d->setLeavesWhenDismissed(true);
    nav->topViewController()->presentViewController(d, false);
    // keepAlive returns a shared_ptr. While any copy lives, a dismissed screen marked to leave is
    // not deleted.
    std::shared_ptr<void> hold = d->keepAlive();
    d->dismissViewControllerAnimated(false);
    // Pops C too, the screen D was presented over. D still outlives it because of the hold.
    nav->popViewControllerAnimated(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(d.isNull());
    EXPECT_FALSE(d->isVisible());
    // hasBeenLeft is true even though the screen still exists.
    EXPECT_TRUE(d->hasBeenLeft());
    // Dropping the last hold lets the next deferred-delete pass remove D.
    hold.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(d.isNull());
    take();
}

TEST_F(Navigation, replacingTheRootEndsTheOldScreensAndShowsTheNewOne)
{
    showRoot(new Screen(QStringLiteral("A")));
    // A shake before replacement, then discarded, so the final check shows whether A still hears
    // shakes.
    window()->shake();
    take();
    showRoot(new Screen(QStringLiteral("Login")));
    // The old root's disappear calls finish before the new root loads and appears.
    EXPECT_EQ(take(), lines({"A.willDisappear", "A.didDisappear", "Login.load", "Login.willAppear", "Login.didAppear"}));
    window()->shake();
    // Only the new root hears the shake; A is no longer reached.
    EXPECT_EQ(take(), lines({"Login.shake"}));
}

TEST_F(Navigation, aLeftScreenHeldByAPendingReplyOutlivesItsNavigation)
{
    NavigationController* nav = showRoot(new Screen(QStringLiteral("A")));
    auto* waiting = new Screen(QStringLiteral("W"));
    nav->pushViewController(waiting, false);
    QPointer<ViewController> guard(waiting);
    // The hold keeps W alive through both its pop and the replacement of the whole navigation.
    auto hold = waiting->keepAlive();

    nav->popViewControllerAnimated(false);
    showRoot(new Screen(QStringLiteral("B")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(guard.isNull());
    EXPECT_TRUE(guard->hasBeenLeft());

    hold.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST_F(Navigation, whileScreensSlideNoPressReachesThemAndAfterwardsTheShownOneHearsAgain)
{
    NavigationController* nav = showRoot(new Screen(QStringLiteral("A")));
    auto* editor = new Screen(QStringLiteral("E"));
    auto* confirm = new QPushButton(QStringLiteral("确认"), editor);
    confirm->setGeometry(260, 20, 60, 30);
    int confirms = 0;
    QObject::connect(confirm, &QPushButton::clicked, [&] { ++confirms; });
    setAnimationsInstant(false);
    nav->presentViewController(editor, true);
    advance(NavigationController::kSlideMs + 20);
    ASSERT_FALSE(nav->isTransitioning());
    // Taken in window coordinates before dismissal, so the same spot can be tapped while the
    // editor slides away.
    const QPoint at = confirm->mapTo(window(), confirm->rect().center());
    tapThroughWindow(confirm);
    EXPECT_EQ(confirms, 1);

    // The editor closes at its confirm: a second press while it slides down meets nothing.
    nav->dismissViewControllerAnimated(true);
    ASSERT_TRUE(nav->isTransitioning());
    // Still visible mid-slide, so the spot still lies over the confirm button, and only the
    // transition blocks the press.
    ASSERT_TRUE(editor->isVisible());
    tapWindowAt(at);
    EXPECT_EQ(confirms, 1);

    // Nor does one on a screen pushed in.
    auto* next = new Screen(QStringLiteral("B"));
    auto* button = new QPushButton(QStringLiteral("b"), next);
    button->setGeometry(0, 100, 320, 100);
    int presses = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++presses; });
    nav->pushViewController(next, true);
    // Half of the push slide has passed.
    advance(NavigationController::kSlideMs / 2);
    ASSERT_TRUE(nav->isTransitioning());
    // This point lies inside the button's rect (0–320 by 100–200 in the new screen) once it
    // settles. Mid-slide the press is dropped.
    tapWindowAt(QPoint(250, 150));
    EXPECT_EQ(presses, 0);
    // Another full kSlideMs puts the push well past its end, so the same tap now clicks.
    advance(NavigationController::kSlideMs);
    tapWindowAt(QPoint(250, 150));
    EXPECT_EQ(presses, 1);
}

TEST_F(Navigation, tagsAreFoundDepthFirstWithinTheGivenView)
{
    QWidget root;
    auto* first = new QWidget(&root);
    auto* nested = new QLabel(first);
    auto* second = new QLabel(&root);
    ViewTags::setTag(nested, 7);
    ViewTags::setTag(second, 7);
    ViewTags::setTag(&root, 5);
    // 2^40 does not fit in 32 bits, so this checks that tags are held as 64-bit values.
    const qint64 big = qint64(1) << 40;
    // Retagging replaces 7 on second. From here only nested carries 7, which is why searching from
    // second finds nothing.
    ViewTags::setTag(second, big);

    // The search includes the given view itself, not only its descendants.
    EXPECT_EQ(ViewTags::viewWithTag(&root, 5), &root);
    EXPECT_EQ(ViewTags::viewWithTag(&root, 7), nested);
    EXPECT_EQ(ViewTags::viewWithTag(&root, big), second);
    EXPECT_EQ(ViewTags::viewWithTag(second, 7), nullptr);
    // An untagged view reads as tag 0.
    EXPECT_EQ(ViewTags::tag(first), 0);
}

// A sideways swipe that starts on a strip that scrolls sideways is the
// strip's drag; on one whose content fits, or off the strip, the screen's.
TEST_F(Navigation, aSidewaysSwipeStartingOnASidewaysScrollingViewIsItsDrag)
{
    auto* screen = new Screen(QStringLiteral("G"));
    showRoot(screen);
    auto* strip = new ScrollView(screen);
    strip->setGeometry(0, 100, 320, 42);
    strip->show();
    int swipes = 0;
    GestureRecognizer::addRightSwipe(screen, [&] { ++swipes; });

    // 1140 wide in a 320-wide strip leaves 820 pixels to scroll. From offset 400 a right swipe
    // scrolls back toward 0 and does not reach the screen.
    strip->setContentSize(QSize(1140, 42));
    strip->setContentOffset(QPoint(400, 0));
    swipeRight(strip);
    EXPECT_EQ(swipes, 0);
    EXPECT_LT(strip->contentOffset().x(), 400);

    // Content that fits cannot scroll, so the swipe goes to the screen's recognizer.
    strip->setContentSize(QSize(320, 42));
    swipeRight(strip);
    EXPECT_EQ(swipes, 1);
    strip->setContentSize(QSize(1140, 42));
    // With scrolling disabled, even wide content passes the swipe on.
    strip->setScrollEnabled(false);
    swipeRight(strip);
    EXPECT_EQ(swipes, 2);
}

TEST_F(Navigation, gesturesAreRecognisedFromMouseEvents)
{
    auto* screen = new Screen(QStringLiteral("G"));
    showRoot(screen);
    auto* button = new QPushButton(QStringLiteral("b"), screen);
    button->setGeometry(100, 200, 100, 40);
    button->show();
    auto* area = new QWidget(screen);
    area->setGeometry(0, 300, 320, 100);
    area->show();

    int swipes = 0, taps = 0, longPresses = 0, clicks = 0;
    GestureRecognizer::addRightSwipe(screen, [&] { ++swipes; });
    GestureRecognizer::addTap(screen, [&] { ++taps; });
    GestureRecognizer::addLongPress(area, [&] { ++longPresses; });
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });

    // The recognizers sit on the screen, so gestures over its child area still reach them.
    swipeRight(area);
    EXPECT_EQ(swipes, 1);
    tap(area);
    EXPECT_EQ(taps, 1);
    tap(button); // the button takes its own tap
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(taps, 1);

    QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // The press is held for kLongPressMs before release. This triggers the long press, and the
    // release then does not count as a tap.
    advance(GestureRecognizer::kLongPressMs);
    QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(longPresses, 1);
    EXPECT_EQ(taps, 1); // a long press is not also a tap
}

namespace {
class Answer : public QObject, public AlertViewDelegate {
public:
    // Records "tag:index" for each answered alert.
    void alertView(AlertView* alert, int index) override { answers << QStringLiteral("%1:%2").arg(alert->tag()).arg(index); }
    QStringList answers;
};
} // namespace

TEST_F(Navigation, alertsDoNotBlockAndTellTheirDelegateWhichButton)
{
    auto* screen = new Screen(QStringLiteral("S"));
    showRoot(screen);
    auto* below = new QPushButton(QStringLiteral("below"), screen);
    // The button covers the whole 320×568 screen, so any tap that gets past the alerts clicks it.
    below->setGeometry(0, 0, 320, 568);
    below->show();
    int belowClicks = 0;
    QObject::connect(below, &QPushButton::clicked, [&] { ++belowClicks; });

    Answer answer;
    auto* first = new AlertView(QStringLiteral("提示"), QStringLiteral("one"), &answer, QStringLiteral("取消"),
                                {QStringLiteral("确认")});
    first->setTag(34567);
    first->show();
    auto* second = new AlertView(QStringLiteral("提示"), QStringLiteral("two"), nullptr, QStringLiteral("确认"));
    // Two alerts open at once, one with no delegate.
    second->show(); // returns at once; both are open
    EXPECT_EQ(AlertView::visibleAlerts().size(), 2);

    // The alert's dim layer takes the touch meant for the view below.
    tapWindowAt(QPoint(10, 10));
    EXPECT_EQ(belowClicks, 0);

    // Closes the delegate-less alert. Index 5 is out of range for the first, which stays open,
    // hence one visible.
    second->clickButtonAtIndex(0);
    first->clickButtonAtIndex(5); // no such button: nothing happens
    EXPECT_EQ(AlertView::visibleAlerts().size(), 1);
    // Button 1 is the first of the other buttons after the cancel button at 0. The delegate
    // records the tag and index as "34567:1".
    QTest::mouseClick(first->findChild<QPushButton*>(QStringLiteral("alertButton1")), Qt::LeftButton);
    EXPECT_EQ(answer.answers, QStringList{QStringLiteral("34567:1")});
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    tapWindowAt(QPoint(10, 10));
    EXPECT_EQ(belowClicks, 1); // with the alerts gone, the view below answers
}

TEST_F(Navigation, anAlertWhoseDelegateIsGoneStillCloses)
{
    auto answer = std::make_unique<Answer>();
    auto* alert = new AlertView(QString(), QStringLiteral("m"), answer.get(), QStringLiteral("确认"));
    alert->show();
    // The delegate is destroyed while the alert is still open.
    answer.reset();
    alert->clickButtonAtIndex(0); // must not reach the destroyed delegate
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}
