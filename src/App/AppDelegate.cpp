/*
 * Handles the app-wide callbacks: life cycle, local and remote notifications, URLs opened from
 * other apps, and WeChat and Weibo share answers. It owns the Session and AppScreens. The
 * navigator inside AppScreens is set from outside, and launch and activation are passed on to it.
 * Sharing reads the session's draft, and the kits later answer through weChatDidAnswer and
 * weiboDidAnswer. On destruction the session is reset before the screens.
 */
#include "App/AppDelegate.h"

#include "PublicClasses/Bluetooth/ScaleLinkAccess.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/State/AppAlert.h"
#include "PublicClasses/State/AppNavigator.h"
#include "PublicClasses/State/AppScreens.h"
#include "PublicClasses/State/RedDotScreen.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/State/ShareMessages.h"
#include "platform/LogCategories.h"
#include "platform/NotificationCenter.h"
#include "platform/PushClient.h"
#include "platform/SystemSound.h"
#include "platform/ViewController.h"

#include <QApplication>
#include <QUrl>

AppDelegate::AppDelegate()
    : m_session(std::make_unique<Session>())
    , m_screens(std::make_unique<AppScreens>())
{
}

AppDelegate::~AppDelegate()
{
    PhoneApplication& phone = PhoneApplication::shared();
    // The life-cycle delegate is cleared only if it is still this object, so a newer delegate
    // stays.
    if (phone.lifeCycleDelegate() == this)
        phone.setLifeCycleDelegate(nullptr);
    if (isLastMade()) {
        // Its listening socket goes with the app.
        PushClient::shared().reset();
    }
    // The session ends before the window goes: what its screens do as they
    // go meets no logged-in account (no upload, no request of the ended one).
    m_session.reset();
    m_screens.reset();
}

// --- Life cycle --------------------------------------------------------------------

void AppDelegate::applicationDidEnterBackground()
{
    // Going to the background drops the scale link and moves the push client to background mode.
    ScaleLinkAccess::dropScaleLink();
    PushClient::shared().enterBackground();
}

void AppDelegate::applicationDidBecomeActive()
{
    PhoneApplication& phone = PhoneApplication::shared();
    // The badge is written only when above zero.
    if (phone.applicationIconBadgeNumber() > 0)
        phone.setApplicationIconBadgeNumber(0);
    if (AppNavigator* root = navigator())
        root->applicationDidBecomeActive();
}

void AppDelegate::applicationDidReceiveLocalNotification(const LocalNotification& notification)
{
    // Whose reminder it is does not matter: only the current login has any.
    Q_UNUSED(notification);
    // With no main screen shown, the reminder is dropped without sound or notice.
    ViewController* main = AppScreens::shownMainScreen();
    if (!main)
        return;
    SystemSound::playSystemSound(SystemSound::kVibrate);
    AppAlert::showSystemAlertWithMessage(QStringLiteral("亲，一起悦衡吧"), main);
}

// --- Remote notifications ----------------------------------------------------------

void AppDelegate::applicationDidRegisterUserNotificationSettings(int types)
{
    Q_UNUSED(types);
    // Remote registration is asked for whatever notification types were granted.
    PhoneApplication::shared().registerForRemoteNotifications();
}

QString AppDelegate::deviceTokenText(const QByteArray& deviceToken)
{
    // Lowercase hex of the raw bytes: 0x0a 0xff becomes "0aff".
    return QString::fromLatin1(deviceToken.toHex());
}

void AppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken)
{
    const QString text = deviceTokenText(deviceToken);
    if (AppNavigator* root = navigator())
        root->setPushDeviceToken(text);
    // The push client gets the token even when no navigator is set.
    PushClient::shared().registerDeviceToken(text);
    qCInfo(lcApp) << "registered for remote notifications";
}

void AppDelegate::applicationDidFailToRegisterForRemoteNotificationsWithError(const QString& error)
{
    qCWarning(lcApp).noquote() << "the registration for remote notifications failed:" << error;
    // After a failure the push client is given an empty token.
    PushClient::shared().registerDeviceToken(QString());
}

void AppDelegate::applicationDidReceiveRemoteNotification(const QVariantMap& userInfo)
{
    Q_UNUSED(userInfo);
    // The payload is not read: every remote notification only shows the red dot, and only if that
    // screen exists.
    if (RedDotScreen* screen = AppScreens::redDotScreen())
        screen->showRedDot();
}

// --- What the composition root decides ----------------------------------------------

void AppDelegate::setNavigator(AppNavigator* navigator)
{
    m_screens->setNavigator(navigator);
}

AppNavigator* AppDelegate::navigator() const
{
    // After the destructor resets m_screens, this returns nullptr.
    return m_screens ? m_screens->navigator() : nullptr;
}

bool AppDelegate::application(QApplication* application, const QVariantMap& didFinishLaunchingWithOptions)
{
    AppNavigator* root = navigator();
    // With no navigator, launching reports false.
    return root && root->application(application, didFinishLaunchingWithOptions);
}

// --- Sharing -----------------------------------------------------------------------

namespace {
namespace app_share {

void sendToWeChat(const ShareDraft& draft, int scene)
{
    WeChatKit& kit = WeChatKit::shared();
    // Without the WeChat app, a notice is shown and nothing is sent.
    if (!kit.isWXAppInstalled()) {
        AppAlert::showSystemAlertWithMessage(QStringLiteral("抱歉，您尚未安装微信！"));
        return;
    }
    // The outcome comes back later as the app's answer.
    kit.sendReq(ShareMessages::weChatRequest(draft, scene));
}

void showShareResult(int code, int cancelled)
{
    // Code 0 is success, the kit's cancel code is a cancel, and any other code shows its number.
    QString message;
    if (code == 0)
        message = QStringLiteral("亲，恭喜您，分享成功！");
    else if (code == cancelled)
        message = QStringLiteral("分享失败，用户取消分享！");
    else
        message = QStringLiteral("亲，链接分享失败，错误Id为%1！").arg(code);
    AppAlert::showSystemAlertWithMessage(message);
}

} // namespace app_share
} // namespace

void AppDelegate::sendContentToFriend()
{
    app_share::sendToWeChat(Session::instance()->shareDraft(), WeChatSendRequest::Session);
}

void AppDelegate::sendContentToFriendCircle()
{
    app_share::sendToWeChat(Session::instance()->shareDraft(), WeChatSendRequest::Timeline);
}

bool AppDelegate::handleOpenURL(const QString& url)
{
    if (url.isEmpty())
        return false;
    const QUrl parsed(url);
    const QString scheme = parsed.scheme();
    if (scheme.isEmpty())
        return false;
    // Schemes are compared ignoring case. The Weibo callback scheme is checked first, and the
    // WeChat app id only once the kit is registered.
    if (scheme.compare(WeiboKit::shared().callbackScheme(), Qt::CaseInsensitive) == 0)
        return WeiboKit::shared().handleOpenURL(parsed, this);
    if (WeChatKit::shared().isRegistered() && scheme.compare(WeChatKit::shared().appId(), Qt::CaseInsensitive) == 0)
        return WeChatKit::shared().handleOpenURL(parsed, this);
    // Nobody else may drive the app by URL.
    return false;
}

bool AppDelegate::openURL(const QString& url, const QString& sourceApplication)
{
    // The scheme only: the rest may carry a token.
    qCInfo(lcApp).noquote() << "opened by URL, scheme" << QUrl(url).scheme() << "from" << sourceApplication;
    return handleOpenURL(url);
}

bool AppDelegate::applicationOpenURL(const QString& url, const QString& sourceApplication)
{
    // A null source goes straight to handling without the log line. An empty but non-null source
    // is logged.
    return sourceApplication.isNull() ? handleOpenURL(url) : openURL(url, sourceApplication);
}

void AppDelegate::weChatDidAnswer(const WeChatAnswer& answer)
{
    // The share-end notification is posted for every WeChat answer; the result notice only for
    // send-message answers.
    NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(WXShareEnd));
    if (answer.isSendMessage)
        app_share::showShareResult(answer.errCode, WeChatKit::kCancelled);
}

void AppDelegate::weChatDidRequest(const QUrl& url)
{
    Q_UNUSED(url);
    qCInfo(lcApp) << "the WeChat app sent a request";
}

void AppDelegate::weiboDidAnswer(const WeiboAnswer& answer)
{
    if (!answer.isSendMessage)
        return;
    app_share::showShareResult(answer.statusCode, WeiboKit::kCancelled);
    // Only a post that went out authorises: a cancel or a failure keeps the old token.
    if (answer.statusCode != 0)
        return;
    // Empty values do not overwrite the stored Weibo token or user id.
    if (!answer.accessToken.isEmpty())
        Session::instance()->setWbtoken(answer.accessToken);
    if (!answer.userID.isEmpty())
        Session::instance()->setWbCurrentUserID(answer.userID);
}

void AppDelegate::weiboDidRequest(const QUrl& url)
{
    Q_UNUSED(url);
}
