/*
 * Backend replies and session renewal. reLoginTheApp replays the stored phone number and password
 * against the login endpoint. On success it stores the new session through takeTheLoginSession and
 * posts the re-login notification; a refusal sends the app back to the login screen. The remaining
 * helpers turn reply envelopes into alerts. networkIsError returns true, after alerting, when the
 * caller should stop; the others show server, network or success messages.
 */
#include "Unity.h"

#include "AllControlViewController.h"
#include "AppDelegate.h"
#include "BackendPaths.h"
#include "CoreDataManager.h"
#include "PublicConstants.h"
#include "ReplyEnvelope.h"
#include "RequestManager.h"
#include "UserInfoDetailModel.h"
#include "platform/Keychain.h"
#include "platform/NotificationCenter.h"
#include "platform/PhoneWindow.h"
#include "platform/TextValue.h"
#include "platform/UserDefaults.h"

#include <QPointer>

namespace {

const QString kNetworkFailedText = QStringLiteral("网络请求失败，请检查您的网络设置！");

// A password kept in clear is never longer than this; the encrypted form is
// far longer.
constexpr qsizetype kLongestClearPassword = 16;

// The backend no longer takes the stored credentials: the local session
// ends, and no waiting request's overlay stays over the login screen.
void refuseReLogin()
{
    if (AllControlViewController* main = AppDelegate::getInstance()->allControlViewController())
        main->convertToTheLogin();
    Unity::removeLoadingView(PhoneWindow::keyWindow());
}

void finishReLogin(const QPointer<QObject>& waiting)
{
    // Posted before the observer is removed, so the waiter still receives this one notification
    // and is not left registered afterwards.
    NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(RE_LOGIN_NOTIFY_NAME));
    if (waiting)
        NotificationCenter::defaultCenter().removeObserver(waiting.data(), QString::fromLatin1(RE_LOGIN_NOTIFY_NAME));
}

} // namespace

void Unity::reLoginTheApp(QObject* waiting, std::shared_ptr<void> holder)
{
    // The QPointer makes a waiter deleted during the request read as null instead of being
    // touched.
    const QPointer<QObject> waiter(waiting);

    // Every login stores the phone number first; without one there is no
    // session to renew.
    const QString phone = UserDefaults::standard().stringForKey(QString::fromLatin1(USER_LOGIN_TELNUMBER));
    const QString stored = Keychain::item(QString::fromLatin1(USER_LOGIN_PASSWORD));
    // A stored text of at most 16 characters is taken as clear and encrypted here; a longer one is
    // already encrypted and sent as it is. A null result from encryption ends the session.
    const QString password =
        stored.size() <= kLongestClearPassword ? encrypt_rsa_stringNSString(stored) : stored;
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
            // The marker key includes the app version, so a marker is only seen by the version
            // that wrote it.
            UserDefaults::standard().setObject(QStringLiteral("1"), Unity::loginMarkerKey());
            finishReLogin(waiter);
        },
        [waiter, holder](RequestTask*, const RequestError&) {
            showTheErrorWhenNetworkConnetFailed();
            // The waiting requests try once more and report their own outcome.
            finishReLogin(waiter);
        });
}

UserInfoDetailModel Unity::takeTheLoginSession(const QJsonObject& answer)
{
    const QJsonValue dataValue = answer.value(QStringLiteral("data"));
    // A missing or non-object data field parses as an empty object.
    const QJsonObject data = dataValue.isObject() ? dataValue.toObject() : QJsonObject();

    UserInfoDetailModel model;
    model.parseDataFromDataDict(data, true);
    CoreDataManager::manager()->addIntoDataSource(model);
    UserDefaults::standard().setObject(model.user_id(), QString::fromLatin1(APP_LOGIN_USER_CURRENT_LOGIN_ID));

    AppDelegate* app = AppDelegate::getInstance();
    app->setCurrentLoginID(model.user_id());
    const QJsonValue token = answer.value(QStringLiteral("token"));
    // A string token is kept as it is, a numeric one as its text form, anything else as empty.
    app->setToken(token.isString() ? token.toString() : token.isDouble() ? TextValue::describe(token) : QString());
    // User type 1 means administrator; familystatus 2 means family manager.
    app->setIsHaveAdminister(TextValue::intValue(model.user_userType()) == 1);
    app->setIsFamilyManager(TextValue::intValue(TextValue::describe(data, QStringLiteral("familystatus"))) == 2);
    return model;
}

QString Unity::loginMarkerKey()
{
    return QString::fromLatin1(APP_LOGIN_SUCESS_SVAE_MSG) + getCurrentVersion();
}

QString Unity::getErrorFromServerData(const QJsonObject& answer)
{
    return ReplyEnvelope::errorMessage(answer);
}

QString Unity::getErrorStringAccording(const QString& text)
{
    // Returns the text unchanged.
    return text;
}

bool Unity::networkIsError(const QJsonObject& answer, QWidget* controller)
{
    Q_UNUSED(controller);
    if (ReplyEnvelope::status(answer) == ReplyEnvelope::kSuccess)
        return false;
    const QString message = ReplyEnvelope::errorMessage(answer);
    // A null server message is replaced by a generic retry text. The return value is true when the
    // reply was not a success.
    showSystemAlertWithMessage(message.isNull() ? QStringLiteral("数据请求错误！请稍候再试！") : message, nullptr);
    return true;
}

void Unity::showTheErrorAlertWhenServerError(const QJsonObject& answer)
{
    const QString message = ReplyEnvelope::errorMessage(answer);
    // An empty or null message falls back to a generic failure text.
    showSystemAlertWithMessage(message.isEmpty() ? QStringLiteral("请求失败，请稍候再试！") : message, nullptr);
}

void Unity::showTheErrorWhenNetworkConnetFailed()
{
    showSystemAlertWithMessage(kNetworkFailedText, nullptr);
}

void Unity::showTheSuccessMessageWhenNetworkSuccess(const QJsonObject& answer)
{
    const QJsonValue data = answer.value(QStringLiteral("data"));
    // Only string data is shown; any other data shows nothing.
    if (data.isString())
        showSystemAlertWithMessage(data.toString(), nullptr);
}
