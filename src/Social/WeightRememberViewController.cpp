/*
 * Builds the weighing-reminder screen: a navigation bar, the main view (with this controller as
 * its delegate), a right-swipe back gesture and a save button on the bar. Saving turns the
 * reminder on and writes the time and weekday values to the session and to the current login's
 * stored defaults, then pops the screen. The controller also answers the main view's panel
 * callbacks by adding one dimming view and removing every view tagged as one. Page-view logging
 * begins on appear and ends on disappear.
 */
#include "Social/WeightRememberViewController.h"

#include "PublicClasses/State/Session.h"
#include "Social/WeightRemindRules.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/AnalyticsClient.h"
#include "platform/GestureRecognizer.h"
#include "platform/NavigationController.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QPushButton>

namespace {
namespace weight_remember_screen {
constexpr qint64 kBlackBgTag = 102;
} // namespace weight_remember_screen
} // namespace

WeightRememberViewController::WeightRememberViewController(QWidget* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("WeightRememberViewController"));
}

void WeightRememberViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    Unity::addNavigationBar(this, QStringLiteral("测量提醒"), false);
    mainView = MyBaseMainView::create<WeightRememberMainView>(this);
    mainView->setObjectName(QStringLiteral("mainView"));
    mainView->setDelegate(this);
    Unity::UIViewControllerAddMainView(this, mainView);
    // The swipe closure holds a guarded pointer, so a swipe that arrives after the controller is
    // destroyed does nothing.
    QPointer<WeightRememberViewController> self(this);
    GestureRecognizer::addRightSwipe(this, [self] {
        if (self)
            self->swipeGtr(nullptr);
    });
    // The save button is placed by looking up the navigation bar by tag, so this call must come
    // after addNavigationBar.
    addSavaBtn();
}

void WeightRememberViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    AnalyticsClient::shared().beginLogPageView(objectName());
}

void WeightRememberViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    AnalyticsClient::shared().endLogPageView(objectName());
}

void WeightRememberViewController::addSavaBtn()
{
    QWidget* bar = ViewTags::viewWithTag(view(), MyCustomNavBar::kTag);
    // Without a tagged bar the screen gets no save button at all.
    if (!bar)
        return;
    auto* save = new QPushButton(QStringLiteral("保存"), bar);
    save->setObjectName(QStringLiteral("saveBtn"));
    save->setFlat(true);
    save->setFocusPolicy(Qt::NoFocus);
    save->setCursor(Qt::PointingHandCursor);
    QFont font = save->font();
    font.setPixelSize(15);
    save->setFont(font);
    save->setStyleSheet(QStringLiteral("QPushButton { color: white; border: none; background: transparent; }"));
    // Pins the button to the bar's bottom-right corner. For a bar 320 wide and 64 high, it sits at
    // x 260, y 27 (64 − 7 − 30), 60 by 30.
    ViewStyle::pin(save, [](const QRect& r) { return QRect(r.width() - 60, r.height() - 7 - 30, 60, 30); });
    save->show();
    connect(save, &QPushButton::clicked, this, [this, save] { saveTheChangeData(save); });
}

void WeightRememberViewController::saveTheChangeData(QObject*)
{
    Session* app = Session::instance();
    const QString loginId = app->currentLoginID();
    // The switch is stored as on whatever it was before, so saving always enables the reminder.
    WeightRemind::storeSwitch(loginId, true);
    app->setNotifyTimeStr(mainView->timeStr());
    WeightRemind::storeTime(loginId, mainView->timeStr());
    app->setNotifyRepeatWeekDay(mainView->repeatStr());
    WeightRemind::storeWeekdays(loginId, mainView->repeatStr());
    // After storing, saving closes the screen the same way the back button does.
    leftBtnClicked(nullptr);
}

void WeightRememberViewController::leftBtnClicked(QObject*)
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void WeightRememberViewController::swipeGtr(QObject*)
{
    leftBtnClicked(nullptr);
}

void WeightRememberViewController::showTheBlackBg()
{
    // Opening the other panel while one is open keeps the one dimming view.
    if (ViewTags::viewWithTag(view(), weight_remember_screen::kBlackBgTag))
        return;
    Unity::addBlackBgView(view(), mainView);
}

void WeightRememberViewController::hiddenTheBlackBg()
{
    // Each pass clears the found view's tag first. deleteLater leaves the widget in place until
    // the event loop runs, so without clearing the tag the next lookup would find the same view
    // forever.
    while (QWidget* dim = ViewTags::viewWithTag(view(), weight_remember_screen::kBlackBgTag)) {
        ViewTags::setTag(dim, 0);
        dim->hide();
        dim->deleteLater();
    }
}
