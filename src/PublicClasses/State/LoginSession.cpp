/*
 * Builds and renews the logged-in session. A login answer becomes a stored account record plus the
 * token, ids and role flags on the app-wide Session. An expired token is handled by a silent
 * re-login with the stored phone number and password, after which the re-login notification wakes
 * the waiting objects so they repeat their requests. A refusal calls the handler the composition
 * root installed.
 */
#include "PublicClasses/State/LoginSession.h"

#include "PublicClasses/Backend/BackendCipher.h"
#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Backend/RequestManager.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/State/DeviceVersion.h"
#include "PublicClasses/State/ReplyChecks.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "platform/Keychain.h"
#include "platform/NotificationCenter.h"
#include "platform/TextValue.h"
#include "platform/UserDefaults.h"

#include <QPointer>

namespace {

// A password kept in clear is never longer than this; the encrypted form is
// far longer.
constexpr qsizetype kLongestClearPassword = 16;

// A function-local static, so the handler exists before any call; while it is empty, a refusal
// does nothing.
std::function<void()>& refusalHandler()
{
    static std::function<void()> handler;
    return handler;
}

// The backend no longer takes the stored credentials: the local session ends.
void refuseReLogin()
{
    if (refusalHandler())
        refusalHandler()();
}

// Posting comes first, then the waiter's registration is removed so later re-login notifications
// no longer reach it; a waiter already deleted is skipped.
void finishReLogin(const QPointer<QObject>& waiting)
{
    NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(RE_LOGIN_NOTIFY_NAME));
    if (waiting)
        NotificationCenter::defaultCenter().removeObserver(waiting.data(), QString::fromLatin1(RE_LOGIN_NOTIFY_NAME));
}

} // namespace

void LoginSession::setRefusalHandler(std::function<void()> handler)
{
    refusalHandler() = std::move(handler);
}

void LoginSession::reLoginThenRepeat(QObject* waiting, std::function<void()> repeat, std::shared_ptr<void> holder)
{
    // The registration ends with `waiting`, so a repeat never meets a deleted object.
    NotificationCenter::defaultCenter().addObserver(waiting, QString::fromLatin1(RE_LOGIN_NOTIFY_NAME),
                                                    [repeat = std::move(repeat)](const Notification&) {
                                                        if (repeat)
                                                            repeat();
                                                    });
    reLoginTheApp(waiting, std::move(holder));
}

void LoginSession::reLoginTheApp(QObject* waiting, std::shared_ptr<void> holder)
{
    const QPointer<QObject> waiter(waiting);

    // Every login stores the phone number first; without one there is no
    // session to renew.
    const QString phone = UserDefaults::standard().stringForKey(QString::fromLatin1(USER_LOGIN_TELNUMBER));
    const QString stored = Keychain::item(QString::fromLatin1(USER_LOGIN_PASSWORD));
    // A stored value of at most 16 characters is taken as a clear password and encrypted here; a
    // longer one is taken as already encrypted and sent as is.
    const QString password =
        stored.size() <= kLongestClearPassword ? BackendCipher::encrypt_rsa_stringNSString(stored) : stored;
    // A missing phone number or password counts as a refusal, and the backend is not contacted.
    if (phone.isEmpty() || password.isNull()) {
        refuseReLogin();
        return;
    }

    RequestManager::GET(
        BackendPath::urlString(BackendPath::User_LoginExt),
        {{QStringLiteral("phone"), phone}, {QStringLiteral("pwd"), password}},
        [waiter, holder](RequestTask*, const QJsonObject& answer) {
            if (ReplyEnvelope::status(answer) != ReplyEnvelope::kSuccess) {
                refuseReLogin();
                return;
            }
            takeTheLoginSession(answer);
            // The login is marked as remembered under the key for the current app version.
            UserDefaults::standard().setObject(QStringLiteral("1"), loginMarkerKey());
            finishReLogin(waiter);
        },
        [waiter, holder](RequestTask*, const RequestError&) {
            // A transport failure is not a refusal, so the session is kept and the waiters try
            // again with the old token.
            ReplyChecks::showTheErrorWhenNetworkConnetFailed();
            // The waiting requests try once more and report their own outcome.
            finishReLogin(waiter);
        });
}

UserInfoDetailModel LoginSession::takeTheLoginSession(const QJsonObject& answer)
{
    const QJsonValue dataValue = answer.value(QStringLiteral("data"));
    // A missing or non-object data field parses as an empty object instead of failing.
    const QJsonObject data = dataValue.isObject() ? dataValue.toObject() : QJsonObject();

    UserInfoDetailModel model;
    model.parseDataFromDataDict(data, true);
    CoreDataManager::manager()->addIntoDataSource(model);
    UserDefaults::standard().setObject(model.user_id(), QString::fromLatin1(APP_LOGIN_USER_CURRENT_LOGIN_ID));

    Session* app = Session::instance();
    app->setCurrentLoginID(model.user_id());
    const QJsonValue token = answer.value(QStringLiteral("token"));
    // The token may arrive as a JSON string or number. A number is turned into text; any other
    // type clears the token.
    app->setToken(token.isString() ? token.toString() : token.isDouble() ? TextValue::describe(token) : QString());
    // userType 1 sets the coach flag and familystatus 2 sets the family-manager flag; other values
    // set neither.
    app->setIsHaveAdminister(TextValue::intValue(model.user_userType()) == 1);
    app->setIsFamilyManager(TextValue::intValue(TextValue::describe(data, QStringLiteral("familystatus"))) == 2);
    return model;
}

QString LoginSession::loginMarkerKey()
{
    return QString::fromLatin1(APP_LOGIN_SUCESS_SVAE_MSG) + DeviceVersion::getCurrentVersion();
}
