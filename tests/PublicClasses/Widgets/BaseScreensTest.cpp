/*
 * Tests the shared screen base. A SampleScreen pushed on a NavigationController gets a 320x64
 * navigation bar found by its tag, a title label, a back button, a right button routed to
 * rightBtnClicked, and a main view placed below the bar. Further tests cover the right-swipe back
 * gesture and the order of setBackIsHidden against the title. They also cover page begin/end
 * events logged under the bar title, layouts looked up by concrete class name, the no-network
 * placeholder's delegate actions, and a bar added to a plain view.
 */
#include "PublicClasses/Screens/NoNetConnectViewController.h"
#include "PublicClasses/Widgets/MyBaseMainView.h"
#include "PublicClasses/Widgets/MyBaseViewController.h"
#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "PublicClasses/Widgets/NoNetworkView.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/AnalyticsClient.h"
#include "platform/LayoutLoader.h"
#include "platform/NavigationController.h"
#include "platform/ViewTags.h"
#include "support/UiTestCase.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// A screen in the usual pattern: title, optional right button, main view.
class SampleScreen : public MyBaseViewController {
public:
    using MyBaseViewController::MyBaseViewController;
    // Passed to setVc_title in viewDidLoad; the analytics test clears it to check that nothing is
    // logged.
    QString title = QStringLiteral("样例");
    // hideBack calls setBackIsHidden before the title is set, hideBackAfterTitle after it; only
    // the first is expected to hide the back button.
    bool hideBack = false;
    bool hideBackAfterTitle = false;
    int rightTaps = 0;
    // Set in viewDidLoad, so it stays null until the screen has been pushed and loaded.
    QWidget* mainView = nullptr;

    void viewDidLoad() override
    {
        if (hideBack)
            setBackIsHidden(true);
        setVc_title(title);
        if (hideBackAfterTitle)
            setBackIsHidden(true);
        showRightBtn(QStringLiteral("保存"));
        mainView = new QWidget;
        // With a bar present, the first test expects the main view to start at y 64 and fill the
        // rest of the 568-high window.
        Unity::UIViewControllerAddMainView(this, mainView);
    }
    void rightBtnClicked(QObject*) override { ++rightTaps; }
};

MyCustomNavBar* barOf(QWidget* screen)
{
    // Null when no view under screen carries the bar's tag, and also when the tagged view is not a
    // MyCustomNavBar.
    return qobject_cast<MyCustomNavBar*>(ViewTags::viewWithTag(screen, MyCustomNavBar::kTag));
}

// An empty controller for the bottom of the stack, so that pushed screens have something to go
// back to.
class Root : public ViewController {};

} // namespace

using BaseScreens = UiTestCase;

TEST_F(BaseScreens, aScreenInThePatternHasItsBarMainViewAndButtons)
{
    NavigationController* nav = showRoot(new Root);
    auto* screen = new SampleScreen;
    nav->pushViewController(screen, false);

    MyCustomNavBar* bar = barOf(screen);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 320, 64));
    auto* title = child<QLabel>(bar, QStringLiteral("titleLabel"));
    EXPECT_EQ(title->text(), QStringLiteral("样例"));
    EXPECT_TRUE(child(bar, QStringLiteral("leftBtn"))->isVisible());
    // 568 - 64 because the window is 568 high and the bar takes the top 64.
    EXPECT_EQ(screen->mainView->geometry(), QRect(0, 64, 320, 568 - 64));
    EXPECT_EQ(title->font().family(), QStringLiteral("Helvetica"));

    QTest::mouseClick(child(bar, QStringLiteral("rightBtn")), Qt::LeftButton);
    EXPECT_EQ(screen->rightTaps, 1);

    // The back button pops the sample screen, leaving only the root.
    QTest::mouseClick(child(bar, QStringLiteral("leftBtn")), Qt::LeftButton);
    EXPECT_EQ(nav->viewControllers().size(), 1);
}

TEST_F(BaseScreens, rightSwipeGoesBackOnlyForScreensMadeInCodeAndOnlyOnce)
{
    NavigationController* nav = showRoot(new Root);
    auto* below = new SampleScreen;
    nav->pushViewController(below, false);
    auto* top = new SampleScreen;
    nav->pushViewController(top, false);
    // Appearing again adds another recognizer; a swipe still pops one screen.
    nav->popViewControllerAnimated(false);
    nav->pushViewController(top = new SampleScreen, false);
    nav->popViewControllerAnimated(false);
    // below has now appeared three times; one swipe must still pop only below, leaving the root as
    // the single controller.
    swipeRight(below);
    EXPECT_EQ(nav->viewControllers().size(), 1);

    // Built with a layout name rather than in code; swiping on it must not go back, so it stays on
    // top.
    auto* fromLayout = new SampleScreen(QStringLiteral("SampleScreen"));
    nav->pushViewController(fromLayout, false);
    swipeRight(fromLayout);
    EXPECT_EQ(nav->topViewController(), fromLayout);
}

TEST_F(BaseScreens, backIsHiddenCountsOnlyBeforeTheTitle)
{
    NavigationController* nav = showRoot(new Root);
    auto* before = new SampleScreen;
    before->hideBack = true;
    nav->pushViewController(before, false);
    // Hidden before setVc_title, so both the left button and the back arrow are hidden.
    EXPECT_FALSE(child(barOf(before), QStringLiteral("leftBtn"))->isVisible());
    EXPECT_FALSE(ViewTags::viewWithTag(barOf(before), MyCustomNavBar::kBackArrowTag)->isVisible());

    auto* after = new SampleScreen;
    after->hideBackAfterTitle = true;
    nav->pushViewController(after, false);
    // Hidden only after the title was set, so the left button stays visible.
    EXPECT_TRUE(child(barOf(after), QStringLiteral("leftBtn"))->isVisible());
}

TEST_F(BaseScreens, pagesAreLoggedUnderTheBarTitleInAlternation)
{
    // The analytics log is shared, so it is cleared before counting.
    AnalyticsClient::shared().clearEvents();
    NavigationController* nav = showRoot(new Root);
    auto* screen = new SampleScreen;
    nav->pushViewController(screen, false);
    // Covering the screen and uncovering it logs an end and then a begin for it, which gives the
    // alternating pairs; the Root on top adds no events.
    nav->pushViewController(new Root, false);
    nav->popViewControllerAnimated(false);
    nav->popViewControllerAnimated(false);
    EXPECT_EQ(AnalyticsClient::shared().events(),
              (QStringList{QStringLiteral("begin:样例"), QStringLiteral("end:样例"), QStringLiteral("begin:样例"),
                           QStringLiteral("end:样例")}));

    AnalyticsClient::shared().clearEvents();
    auto* untitled = new SampleScreen;
    // With an empty title, the push and pop must log nothing at all.
    untitled->title = QString();
    nav->pushViewController(untitled, false);
    nav->popViewControllerAnimated(false);
    EXPECT_TRUE(AnalyticsClient::shared().events().isEmpty());
}

namespace {

// Only DerivedLayoutView has Q_OBJECT, which gives it its own meta-object class name, the same
// name its layout is registered under below.
class OwnLayoutView : public MyBaseMainView {
public:
    using MyBaseMainView::MyBaseMainView;
};
class DerivedLayoutView : public OwnLayoutView {
    Q_OBJECT
public:
    using OwnLayoutView::OwnLayoutView;
};

// Counts each delegate callback separately, so the test can tell which placeholder action fired.
class NetDelegate : public QObject, public NoNetworkViewDelegate {
public:
    void reloadContent_NoNetworkView(QObject*) override { ++reloads; }
    void moveToDetailNetWrok_NoNetworkView(QObject*) override { ++details; }
    int reloads = 0;
    int details = 0;
};

} // namespace

TEST_F(BaseScreens, mainViewsLoadTheLayoutOfTheirOwnClass)
{
    LayoutLoader::registerLayout(QStringLiteral("DerivedLayoutView"), [](QWidget* owner) -> QWidget* {
        auto* label = new QLabel(QStringLiteral("derived"), owner);
        label->setObjectName(QStringLiteral("derivedContent"));
        return label;
    });
    // The test expects create to put the layout registered under the class name into a child
    // tagged kContentTag.
    auto* view = MyBaseMainView::create<DerivedLayoutView>();
    // The view has no parent, so the unique_ptr owns it and deletes it at the end of the test.
    std::unique_ptr<QWidget> owner(view);
    auto* content = ViewTags::viewWithTag(view, MyBaseMainView::kContentTag);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->objectName(), QStringLiteral("derivedContent"));
}

TEST_F(BaseScreens, noNetworkViewRoutesItsActionsAndExplainsTheNetwork)
{
    NavigationController* nav = showRoot(new Root);
    auto* host = new SampleScreen;
    nav->pushViewController(host, false);
    // The placeholder is a child of the host's main view and is sized to fill its rect.
    auto* placeholder = MyBaseMainView::create<NoNetworkView>(host->mainView);
    placeholder->setGeometry(host->mainView->rect());
    placeholder->show();
    NetDelegate delegate;
    placeholder->setDelegate(&delegate);

    auto* reloadBtn = child<QPushButton>(placeholder, QStringLiteral("reloadBtn"));
    QTest::mouseClick(reloadBtn, Qt::LeftButton);
    EXPECT_EQ(delegate.reloads, 0); // no action until addActions
    placeholder->addActions();
    EXPECT_EQ(reloadBtn->text(), QStringLiteral("重新加载"));
    QTest::mouseClick(reloadBtn, Qt::LeftButton);
    // Tapping the noNetWorkView area triggers the detail action, which is separate from the reload
    // button.
    tap(child(placeholder, QStringLiteral("noNetWorkView")));
    EXPECT_EQ(delegate.reloads, 1);
    EXPECT_EQ(delegate.details, 1);

    auto* explanation = new NoNetConnectViewController;
    nav->pushViewController(explanation, true);
    EXPECT_EQ(explanation->pageName(), QStringLiteral("无网络连接"));
    EXPECT_NE(explanation->mainView(), nullptr);
}

TEST_F(BaseScreens, aPlainViewsBarHasABackButtonThatDoesNothing)
{
    QWidget page(window());
    page.resize(320, 500);
    MyCustomNavBar* bar = Unity::addNavigationBarInView(&page, QStringLiteral("首页"), false);
    // With no delegate on the bar, the back tap below has no one to tell.
    EXPECT_EQ(bar->delegate(), nullptr);
    bar->leftBtnClick(); // nothing to tell, nothing happens

    auto* mainView = new QWidget;
    auto* controller = new Root;
    showRoot(controller);
    Unity::UIViewControllerAddMainView(controller, mainView);
    EXPECT_EQ(mainView->geometry(), QRect(0, 0, 320, 568)); // no bar: the whole height
}

#include "BaseScreensTest.moc"
