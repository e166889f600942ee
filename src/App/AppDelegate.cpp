#include "PublicClasses/State/AppDelegate.h"

#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Backend/ReplyChecks.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Backend/RequestManager.h"
#include "PublicClasses/Bluetooth/BluetoothManager.h"
#include "PublicClasses/Bluetooth/ScaleLinkAccess.h"
#include "PublicClasses/State/AppAlert.h"
#include "PublicClasses/State/AppNavigator.h"
#include "PublicClasses/State/LoginSession.h"
#include "PublicClasses/State/PublicConstants.h"
#include "PublicClasses/State/RedDotScreen.h"
#include "PublicClasses/State/ShareMessages.h"
#include "PublicClasses/Store/SaveFileManager.h"
#include "platform/LogCategories.h"
#include "platform/PhoneWindow.h"
#include "platform/PushClient.h"
#include "platform/SystemSound.h"
#include "platform/TextValue.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace {
AppDelegate*& current()
{
    static AppDelegate* delegate = nullptr;
    return delegate;
}
} // namespace

AppDelegate::AppDelegate()
{
    current() = this;
    // Requests speak for whoever the app-wide state says is logged in.
    RequestManager::setSessionProvider([] {
        const AppDelegate* app = AppDelegate::getInstance();
        return RequestManager::SessionIdentity{app->token(), app->currentLoginID(), app->currentID(),
                                               app->sessionGeneration()};
    });
}

AppDelegate::~AppDelegate()
{
    PhoneApplication& phone = PhoneApplication::shared();
    if (phone.lifeCycleDelegate() == this)
        phone.setLifeCycleDelegate(nullptr);
    if (current() == this) {
        current() = nullptr;
        // Its listening socket goes with the app.
        PushClient::shared().reset();
    }
    delete m_window.data();
}

AppDelegate* AppDelegate::getInstance()
{
    if (!current()) {
        // Lives as long as the application object.
        auto* delegate = new AppDelegate;
        delegate->setParent(QCoreApplication::instance());
    }
    return current();
}

PhoneWindow* AppDelegate::window() const
{
    return m_window.data();
}

void AppDelegate::setWindow(PhoneWindow* window)
{
    if (m_window && m_window != window)
        delete m_window.data();
    m_window = window;
}

BluetoothManager* AppDelegate::blueManager() const
{
    return m_blueManager.data();
}

void AppDelegate::setBlueManager(BluetoothManager* manager)
{
    m_blueManager = manager;
}

void AppDelegate::setAllControlViewController(ViewController* controller)
{
    m_allControlViewController = controller;
}

namespace {
QString homeSelectionFileName(const QString& loginId)
{
    return QString::fromLatin1(USER_SELECT_LOW_USERS_PATH) + loginId;
}
} // namespace

void AppDelegate::storeHomeSelection(const QString& loginId, const QStringList& userIds)
{
    SaveFileManager::writeDictToLocalDocumentPath({{loginId, userIds}}, homeSelectionFileName(loginId));
}

namespace {
namespace family_file {
QString fileName()
{
    return QString::fromLatin1(USER_FAMILY_USERS_PATH)
        + UserDefaults::standard().stringForKey(QString::fromLatin1(APP_LOGIN_USER_CURRENT_LOGIN_ID));
}
} // namespace family_file
} // namespace

void AppDelegate::storeFamilySelection(const QStringList& userIds) const
{
    SaveFileManager::writeDictToLocalDocumentPath({{m_currentLoginID, userIds}}, family_file::fileName());
}

QStringList AppDelegate::storedFamilySelection() const
{
    const auto dict = SaveFileManager::getDataDictionaryFromDocumentPath(family_file::fileName());
    if (!dict || !dict->contains(m_currentLoginID))
        return {};
    const QVariant entry = dict->value(m_currentLoginID);
    if (entry.typeId() != QMetaType::QVariantList && entry.typeId() != QMetaType::QStringList)
        return {};
    return entry.toStringList();
}

QStringList AppDelegate::storedHomeSelection(const QString& loginId)
{
    const auto dict = SaveFileManager::getDataDictionaryFromDocumentPath(homeSelectionFileName(loginId));
    if (!dict || !dict->contains(loginId))
        return {};
    const QVariant entry = dict->value(loginId);
    if (entry.typeId() != QMetaType::QVariantList && entry.typeId() != QMetaType::QStringList) {
        qCWarning(lcApp) << "the home selection file holds no list; starting with an empty selection";
        return {};
    }
    return entry.toStringList();
}

// --- Life cycle --------------------------------------------------------------------

void AppDelegate::applicationDidEnterBackground()
{
    ScaleLinkAccess::dropScaleLink();
    PushClient::shared().enterBackground();
}

void AppDelegate::applicationDidBecomeActive()
{
    PhoneApplication& phone = PhoneApplication::shared();
    if (phone.applicationIconBadgeNumber() > 0)
        phone.setApplicationIconBadgeNumber(0);
    if (m_navigator)
        m_navigator->applicationDidBecomeActive();
}

ViewController* AppDelegate::shownMainScreen() const
{
    // A main screen of an ended session may still wait to be deleted: only
    // one in the window's navigation counts.
    ViewController* main = m_allControlViewController.data();
    PhoneWindow* shown = window();
    if (!main || !shown || !shown->rootViewController() || main->navigationController() != shown->rootViewController())
        return nullptr;
    return main;
}

RedDotScreen* AppDelegate::redDotScreen() const
{
    return dynamic_cast<RedDotScreen*>(shownMainScreen());
}

void AppDelegate::applicationDidReceiveLocalNotification(const LocalNotification& notification)
{
    // Whose reminder it is does not matter: only the current login has any.
    Q_UNUSED(notification);
    ViewController* main = shownMainScreen();
    if (!main)
        return;
    SystemSound::playSystemSound(SystemSound::kVibrate);
    AppAlert::showSystemAlertWithMessage(QStringLiteral("亲，一起悦衡吧"), main);
}

// --- Remote notifications ----------------------------------------------------------

void AppDelegate::applicationDidRegisterUserNotificationSettings(int types)
{
    Q_UNUSED(types);
    PhoneApplication::shared().registerForRemoteNotifications();
}

QString AppDelegate::deviceTokenText(const QByteArray& deviceToken)
{
    return QString::fromLatin1(deviceToken.toHex());
}

void AppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken)
{
    const QString text = deviceTokenText(deviceToken);
    if (m_navigator)
        m_navigator->setPushDeviceToken(text);
    PushClient::shared().registerDeviceToken(text);
    qCInfo(lcApp) << "registered for remote notifications";
}

void AppDelegate::applicationDidFailToRegisterForRemoteNotificationsWithError(const QString& error)
{
    qCWarning(lcApp).noquote() << "the registration for remote notifications failed:" << error;
    PushClient::shared().registerDeviceToken(QString());
}

void AppDelegate::applicationDidReceiveRemoteNotification(const QVariantMap& userInfo)
{
    Q_UNUSED(userInfo);
    if (RedDotScreen* screen = redDotScreen())
        screen->showRedDot();
}

// --- What the composition root decides ----------------------------------------------

void AppDelegate::setNavigator(AppNavigator* navigator)
{
    m_navigator = navigator;
}

bool AppDelegate::application(QApplication* application, const QVariantMap& didFinishLaunchingWithOptions)
{
    return m_navigator && m_navigator->application(application, didFinishLaunchingWithOptions);
}

void AppDelegate::showLoginScreen()
{
    if (m_navigator)
        m_navigator->showLoginScreen();
}

void AppDelegate::showMainScreen()
{
    if (m_navigator)
        m_navigator->showMainScreen();
}

// --- Messages ---------------------------------------------------------------------

void AppDelegate::checkServerNotificationCenter()
{
    QPointer<AppDelegate> self(this);
    const quint64 session = m_sessionGeneration;
    RequestManager::GET(
        BackendPath::urlString(BackendPath::Message_HasMessage), {},
        [self, session](RequestTask*, const QJsonObject& answer) {
            // A main screen of an ended session (or none) has no dot to change.
            if (!self || self->m_sessionGeneration != session)
                return;
            const int status = ReplyEnvelope::status(answer);
            if (status == ReplyEnvelope::kSuccess) {
                RedDotScreen* screen = self->redDotScreen();
                if (!screen)
                    return;
                const QJsonValue data = answer.value(QStringLiteral("data"));
                if (TextValue::intValue(TextValue::describe(data)) != 0)
                    screen->showRedDot();
                else
                    screen->closeRedDot();
                return;
            }
            if (status == ReplyEnvelope::kTokenExpired) {
                LoginSession::reLoginThenRepeat(self, [self] {
                    if (self)
                        self->checkServerNotificationCenter();
                });
                return;
            }
            ReplyChecks::showTheErrorAlertWhenServerError(answer);
        },
        [](RequestTask*, const RequestError&) {
            // Nothing is shown; the dots stay as they are.
            qCInfo(lcBackend) << "the unread-message check failed on the network";
        });
}

// --- Sharing -----------------------------------------------------------------------

namespace {
namespace app_share {

void sendToWeChat(const ShareDraft& draft, int scene)
{
    WeChatKit& kit = WeChatKit::shared();
    if (!kit.isWXAppInstalled()) {
        AppAlert::showSystemAlertWithMessage(QStringLiteral("抱歉，您尚未安装微信！"));
        return;
    }
    // The outcome comes back later as the app's answer.
    kit.sendReq(ShareMessages::weChatRequest(draft, scene));
}

void showShareResult(int code, int cancelled)
{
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
    app_share::sendToWeChat(m_share, WeChatSendRequest::Session);
}

void AppDelegate::sendContentToFriendCircle()
{
    app_share::sendToWeChat(m_share, WeChatSendRequest::Timeline);
}

bool AppDelegate::handleOpenURL(const QString& url)
{
    if (url.isEmpty())
        return false;
    const QUrl parsed(url);
    const QString scheme = parsed.scheme();
    if (scheme.isEmpty())
        return false;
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
    return sourceApplication.isNull() ? handleOpenURL(url) : openURL(url, sourceApplication);
}

void AppDelegate::weChatDidAnswer(const WeChatAnswer& answer)
{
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
    if (!answer.accessToken.isEmpty())
        m_share.wbtoken = answer.accessToken;
    if (!answer.userID.isEmpty())
        m_share.wbCurrentUserID = answer.userID;
}

void AppDelegate::weiboDidRequest(const QUrl& url)
{
    Q_UNUSED(url);
}
