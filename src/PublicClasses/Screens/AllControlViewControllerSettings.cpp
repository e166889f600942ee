// The main screen's settings page: the tab and the answers to its rows.
#include "PublicClasses/Screens/AllControlViewController.h"

#include "PublicClasses/Bluetooth/ScaleLinkAccess.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/MainScreenParts.h"
#include "PublicClasses/Screens/ScreenSeams.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/State/UnreadMessages.h"
#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/DeviceScreen.h"
#include "platform/LocalNotifications.h"
#include "platform/LogCategories.h"
#include "platform/PhoneApplication.h"
#include "platform/ScrollView.h"
#include "platform/ViewStyle.h"

#include <QLabel>
#include <QPushButton>

// Sources are compiled in batches: the helpers keep to a namespace of their own.
namespace {
namespace settings_tab {

const QString kBrokenSessionMessage = QStringLiteral("程序数据异常！请退出程序再试！");

bool isBrokenSession()
{
    // A session is treated as broken when its login ID is the literal text "(null)".
    return Session::instance()->currentLoginID() == QLatin1String("(null)");
}

// Whether a weighing reminder of this login is scheduled.
bool hasRemindScheduled(const QString& loginId)
{
    // The marker is the remind prefix followed by the login ID, compared exactly. A reminder
    // scheduled for another login does not count, and an empty schedule gives false.
    const QString marker = QLatin1String(WEIGHT_REMIND_MARKER) + loginId;
    const QString key = QString::fromLatin1(WEIGHT_REMIND_USER_INFO_KEY);
    for (const LocalNotification& notification : LocalNotifications::scheduledLocalNotifications()) {
        if (notification.userInfo.value(key).toString() == marker)
            return true;
    }
    return false;
}

// The hotline comes as the backend's text: only digits, "+" and "-" of it
// go into the dialler's URL, so that nothing else in the text can change
// what the URL does.
QString dialablePart(const QString& shown)
{
    // For example, shown text "Hotline: 400-123-4567" gives "400-123-4567". Text without digits,
    // '+' or '-' gives an empty string, which the caller refuses to dial.
    QString number;
    for (const QChar c : shown) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') || c == QLatin1Char('-'))
            number += c;
    }
    return number;
}

void pushSocial(AllControlViewController* from, ViewController* (SocialScreens::*make)(), const char* what)
{
    SocialScreens* screens = ScreenSeams::social();
    // The member pointer picks which social screen to make; it is only called when the social seam
    // exists, otherwise push receives null.
    ScreenSeams::push(from, screens ? (screens->*make)() : nullptr, what);
}

} // namespace settings_tab
} // namespace

// --- The tab ----------------------------------------------------------------------

void AllControlViewController::fourItemSelected(QObject*)
{
    // A tap on the settings tab while its page is already visible does nothing, not even the
    // refresh or the server check.
    if (setBgView && !setBgView->isHidden())
        return;
    ScaleLinkAccess::setGuestMode(false);
    // This runs before the build check, so a page built for the other account kind is replaced
    // before it is shown.
    rebuildTheSettingViewIfTheAccountKindChanged();
    if (!setBgView)
        buildTheSettingView();
    showPage(setBgView);
    if (MainScreenSocialEntries* social = m_parts ? m_parts->social() : nullptr) {
        social->refreshTheSettingView();
        social->newRefreshRemindSettingView();
    }
    tellThePages(setBgView);
    // The server's notification centre is checked on every switch to this page.
    UnreadMessages::checkServerNotificationCenter();
}

void AllControlViewController::buildTheSettingView()
{
    // The build runs once; callers may call it freely, and the rebuild clears setBgView first so
    // that it takes effect.
    if (setBgView)
        return;
    const bool family = Unity::getIsNeedFamilyMember();
    // The family flag is remembered so that a later rebuild can tell whether the account kind
    // changed since this page was built.
    m_settingViewHasFamilyRows = family;
    const int contentHeight = SetingMainView::contentHeight(family);
    const int width = DeviceScreen::width();

    setBgView = new QWidget(this);
    setBgView->setObjectName(QStringLiteral("setBgView"));
    setBgView->hide();
    ViewStyle::setBackgroundColor(setBgView, Unity::getBackStyleColor());
    ViewStyle::pinToEdges(setBgView);
    Unity::addNavigationBarInView(setBgView, QStringLiteral("设置"), true);

    auto* scrollView = new ScrollView(setBgView);
    scrollView->setObjectName(QStringLiteral("setScrollView"));
    ViewStyle::setBackgroundColor(scrollView, QColor(248, 248, 248));
    scrollView->setShowsVerticalScrollIndicator(false);
    scrollView->setContentSize(QSize(width, contentHeight));
    const int tabBarHeight = int(Unity::getTabBarHeight());
    ViewStyle::pin(scrollView, [tabBarHeight](const QRect& r) {
        // The scroll view fills the space between the navigation bar and the tab bar: it starts
        // kHeight down and its height is the page's height less both bars.
        return QRect(0, MyCustomNavBar::kHeight, r.width(), r.height() - MyCustomNavBar::kHeight - tabBarHeight);
    });

    setingMainV = new SetingMainView(scrollView->contentView(), family);
    setingMainV->setObjectName(QStringLiteral("setingMainV"));
    setingMainV->setDelegate(this);
    // The rows' view has exactly the scroll content's size, so every row can be scrolled into
    // view.
    setingMainV->setGeometry(0, 0, width, contentHeight);

    if (tabBar)
        tabBar->raise();
    // The switch as the phone's schedule stands; without a reminder of this
    // login, as the stored switch says (and rescheduled from it).
    const bool scheduled = settings_tab::hasRemindScheduled(Session::instance()->currentLoginID());
    setingMainV->showRemindSwitchOn(scheduled);
    // Here && binds before ?:, so the social entries are reached only when no reminder is
    // scheduled and the parts exist.
    if (MainScreenSocialEntries* social = !scheduled && m_parts ? m_parts->social() : nullptr)
        social->newRefreshRemindSettingView();
}

void AllControlViewController::rebuildTheSettingViewIfTheAccountKindChanged()
{
    // A rebuild happens only when a page exists and its family rows no longer match the account.
    if (!setBgView || m_settingViewHasFamilyRows == Unity::getIsNeedFamilyMember())
        return;
    const bool shown = !setBgView->isHidden();
    // The visibility and the row dot are captured first because the new page is built hidden and
    // without a dot.
    const bool dotted = hasTheRowRedDot();
    setBgView->hide();
    setBgView->deleteLater();
    setBgView = nullptr;
    // Both pointers are cleared so that buildTheSettingView does not return early and nothing
    // touches the rows inside the page that is about to be deleted.
    setingMainV = nullptr;
    buildTheSettingView();
    if (dotted)
        lightTheRowRedDot();
    if (shown) {
        showPage(setBgView);
        if (MainScreenSocialEntries* social = m_parts ? m_parts->social() : nullptr)
            social->refreshTheSettingView();
    }
}

// --- The rows' answers --------------------------------------------------------------

void AllControlViewController::changeTheUserInfo(QObject*)
{
    if (MainScreenAccountEntries* account = m_parts ? m_parts->account() : nullptr)
        account->changeTheUserInfo();
}

void AllControlViewController::managerTheUser(QObject*)
{
    if (MainScreenCoachEntries* coach = m_parts ? m_parts->coach() : nullptr)
        coach->managerTheUser();
}

void AllControlViewController::weightRemindSwitchBtnClicked(QObject* sender)
{
    auto* button = qobject_cast<QPushButton*>(sender);
    if (MainScreenSocialEntries* social = m_parts ? m_parts->social() : nullptr)
        social->weightRemindSwitchBtnClicked(button && button->isChecked());
}

void AllControlViewController::weightingRemind(QObject*)
{
    // From now on every return to this screen refreshes the reminder texts
    // and schedule, whatever the reminder screen changed.
    needRefreshTheSettingView = 1;
    settings_tab::pushSocial(this, &SocialScreens::makeWeightRememberViewController, "WeightRememberViewController");
}

void AllControlViewController::aboutUs(QObject*)
{
    settings_tab::pushSocial(this, &SocialScreens::makeAboutUsViewController, "AboutUsViewController");
}

void AllControlViewController::modifyThePassword(QObject*)
{
    // With a broken session the alert is shown and no password screen is made.
    if (settings_tab::isBrokenSession()) {
        Unity::showSystemAlertWithMessage(settings_tab::kBrokenSessionMessage, this);
        return;
    }
    AccountScreens* screens = ScreenSeams::account();
    ScreenSeams::push(this, screens ? screens->makeModifyPasswordViewController() : nullptr,
                      "ModifyPasswordViewController");
}

void AllControlViewController::connectCustomerService_version_2_5(QObject*)
{
    // If the rows' view or its label is missing, the shown text is empty, so the warning path is
    // taken.
    const QString shown = setingMainV && setingMainV->phoneLabel ? setingMainV->phoneLabel->text() : QString();
    const QString number = settings_tab::dialablePart(shown);
    if (number.isEmpty()) {
        qCWarning(lcUi) << "the hotline shown holds no number to dial; nothing is opened";
        return;
    }
    // For example, the number "400-123-4567" opens "telprompt:400-123-4567".
    PhoneApplication::shared().openURL(QStringLiteral("telprompt:%1").arg(number));
}

void AllControlViewController::notificationCenter_version_2_5(QObject*)
{
    settings_tab::pushSocial(this, &SocialScreens::makeNotificationCenterViewController,
                             "NotificationCenterViewController");
}

void AllControlViewController::usingHelp_version_2_5(QObject*)
{
    settings_tab::pushSocial(this, &SocialScreens::makeHelpViewController, "HelpViewController");
}

void AllControlViewController::cancelTheAccount_version_2_5(QObject*)
{
    AccountScreens* screens = ScreenSeams::account();
    ScreenSeams::push(this, screens ? screens->makeCancelAccountViewController() : nullptr,
                      "CancelAccountViewController");
}

void AllControlViewController::testHistory_version_2_5(QObject*)
{
    HistoryScreens* screens = ScreenSeams::history();
    const QString loginId = Session::instance()->currentLoginID();
    // The history opened is for the current session's login.
    ScreenSeams::push(this, screens ? screens->makeUserTestHistoryViewController(loginId, true, 0) : nullptr,
                      "UserTestHistoryViewController");
}

void AllControlViewController::gotoTheFamilyMember_version_2_5(QObject*)
{
    AccountScreens* screens = ScreenSeams::account();
    ScreenSeams::push(this, screens ? screens->makeMyFamiliesController() : nullptr, "MyFamiliesController");
}

void AllControlViewController::feedBack_version_2_5_1(QObject*)
{
    settings_tab::pushSocial(this, &SocialScreens::makeFeedBackViewController, "FeedBackViewController");
}
