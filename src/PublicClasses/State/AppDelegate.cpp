/*
 * Holds app-wide state and reacts to platform life-cycle and notification events. A single current
 * instance is kept in a static pointer; getInstance creates it on demand, and the request layer
 * reads its token and ids through a session provider. It owns the window, stores the home and
 * family selections as per-login files, and keeps Bluetooth, the navigator and the main screen as
 * non-owned references. Screen decisions are forwarded to the AppNavigator when one is set, and
 * are skipped otherwise. Red-dot and alert work only touches a main screen that is actually rooted
 * in the window.
 */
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

namespace {
// The one instance that getInstance and the session provider see; the constructor sets it and the
// destructor clears it.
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
        // getInstance is called on every request, so the identity always comes from whichever
        // instance is current at that moment.
        const AppDelegate* app = AppDelegate::getInstance();
        return RequestManager::SessionIdentity{app->token(), app->currentLoginID(), app->currentID(),
                                               app->sessionGeneration()};
    });
}

AppDelegate::~AppDelegate()
{
    PhoneApplication& phone = PhoneApplication::shared();
    // The life-cycle delegate is only unset if it still points here, so a newer delegate is left
    // in place.
    if (phone.lifeCycleDelegate() == this)
        phone.setLifeCycleDelegate(nullptr);
    if (current() == this) {
        current() = nullptr;
        // Its listening socket goes with the app.
        PushClient::shared().reset();
    }
    // The window is owned: it is deleted here even when another instance has become current.
    delete m_window.data();
}

AppDelegate* AppDelegate::getInstance()
{
    if (!current()) {
        // Lives as long as the application object.
        auto* delegate = new AppDelegate;
        // Parenting to the application object means the instance is deleted when the application
        // object is.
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
    // Replacing the window deletes the old one; passing the same window again keeps it alive.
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
    // Not owned: only the reference is kept.
    m_blueManager = manager;
}

void AppDelegate::setAllControlViewController(ViewController* controller)
{
    m_allControlViewController = controller;
}

namespace {
QString homeSelectionFileName(const QString& loginId)
{
    // The login id is appended to the path prefix, so each login has its own file: login "42" gets
    // prefix + "42".
    return QString::fromLatin1(USER_SELECT_LOW_USERS_PATH) + loginId;
}
} // namespace

void AppDelegate::storeHomeSelection(const QString& loginId, const QStringList& userIds)
{
    // The file holds a one-entry dictionary that maps the login id to the list of user ids.
    SaveFileManager::writeDictToLocalDocumentPath({{loginId, userIds}}, homeSelectionFileName(loginId));
}

namespace {
namespace family_file {
QString fileName()
{
    // The file name comes from the stored login id in user defaults, while the dictionary key is
    // m_currentLoginID; a read only finds the entry when the two agree.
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
    // A missing file, a missing key or a non-list entry all give an empty selection.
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
    // Only a variant list or a string list is accepted; any other stored type is logged and
    // treated as empty.
    if (entry.typeId() != QMetaType::QVariantList && entry.typeId() != QMetaType::QStringList) {
        qCWarning(lcApp) << "the home selection file holds no list; starting with an empty selection";
        return {};
    }
    return entry.toStringList();
}

// --- Life cycle --------------------------------------------------------------------

void AppDelegate::applicationDidEnterBackground()
{
    // The scale link is dropped and the push client is told the app is in the background.
    ScaleLinkAccess::dropScaleLink();
    PushClient::shared().enterBackground();
}

void AppDelegate::applicationDidBecomeActive()
{
    PhoneApplication& phone = PhoneApplication::shared();
    // The badge is only written when it shows something.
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
    // Null when no main screen is shown, or when the shown screen is not a RedDotScreen.
    return dynamic_cast<RedDotScreen*>(shownMainScreen());
}

void AppDelegate::applicationDidReceiveLocalNotification(const LocalNotification& notification)
{
    // Whose reminder it is does not matter: only the current login has any.
    Q_UNUSED(notification);
    ViewController* main = shownMainScreen();
    if (!main)
        return;
    // Nothing happens unless a main screen is rooted in the window; when one is, the phone
    // vibrates before the alert.
    SystemSound::playSystemSound(SystemSound::kVibrate);
    AppAlert::showSystemAlertWithMessage(QStringLiteral("亲，一起悦衡吧"), main);
}

// --- Remote notifications ----------------------------------------------------------

void AppDelegate::applicationDidRegisterUserNotificationSettings(int types)
{
    Q_UNUSED(types);
    // Whatever types were granted, remote registration is requested.
    PhoneApplication::shared().registerForRemoteNotifications();
}

QString AppDelegate::deviceTokenText(const QByteArray& deviceToken)
{
    // Each byte becomes two lowercase hex digits: bytes 0x0a 0xff become "0aff".
    return QString::fromLatin1(deviceToken.toHex());
}

void AppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken)
{
    const QString text = deviceTokenText(deviceToken);
    // The navigator gets the token text before the push client registers it.
    if (m_navigator)
        m_navigator->setPushDeviceToken(text);
    PushClient::shared().registerDeviceToken(text);
    qCInfo(lcApp) << "registered for remote notifications";
}

void AppDelegate::applicationDidFailToRegisterForRemoteNotificationsWithError(const QString& error)
{
    qCWarning(lcApp).noquote() << "the registration for remote notifications failed:" << error;
    // On failure the push client is still called, with an empty token.
    PushClient::shared().registerDeviceToken(QString());
}

void AppDelegate::applicationDidReceiveRemoteNotification(const QVariantMap& userInfo)
{
    Q_UNUSED(userInfo);
    // The payload is ignored; any remote notification only lights the red dot on the shown main
    // screen.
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
    // Without a navigator the launch reports false.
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
    // The guard pointer and the session generation let the reply detect that the app object is
    // gone or that the session has changed.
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
                // The data value is made text and then an integer: data 3 gives "3" and then 3, so
                // the dot shows, while 0 closes it.
                if (TextValue::intValue(TextValue::describe(data)) != 0)
                    screen->showRedDot();
                else
                    screen->closeRedDot();
                return;
            }
            if (status == ReplyEnvelope::kTokenExpired) {
                // After a fresh login the same check runs again, as long as the object still
                // exists.
                LoginSession::reLoginThenRepeat(self, [self] {
                    if (self)
                        self->checkServerNotificationCenter();
                });
                return;
            }
            // Any other status goes to the shared server-error alert.
            ReplyChecks::showTheErrorAlertWhenServerError(answer);
        },
        [](RequestTask*, const RequestError&) {
            // Nothing is shown; the dots stay as they are.
            qCInfo(lcBackend) << "the unread-message check failed on the network";
        });
}

// --- Sharing -----------------------------------------------------------------------

void AppDelegate::sendContentToFriend()
{
    qCInfo(lcApp) << "a WeChat share to a friend was asked for; sending comes with sharing";
}

void AppDelegate::sendContentToFriendCircle()
{
    qCInfo(lcApp) << "a WeChat share to the timeline was asked for; sending comes with sharing";
}
