/*
 * Connects the app to the push client and reports its client id to the backend. helper() makes the
 * single instance on first use and parents it to the application object. initGETUI starts the
 * client with this object as its delegate, and the delegate callbacks keep the reported id in
 * memory and in user defaults and light the red dot for each payload. bindClientIDToUserSuccess
 * reads the stored id back and uploads it, and postClientIdToSever uploads the in-memory id again
 * after a re-login. Both go through upload, where the `first` flag makes only the initial upload
 * run the unread-message check.
 */
#include "Social/GeTuiHelper.h"

#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Backend/RequestManager.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/State/AppScreens.h"
#include "PublicClasses/State/RedDotScreen.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/State/UnreadMessages.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/LogCategories.h"
#include "platform/ServiceKeys.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStringDecoder>

GeTuiHelper::GeTuiHelper()
{
    setObjectName(QStringLiteral("GeTuiHelper"));
}

GeTuiHelper& GeTuiHelper::helper()
{
    // Lives as long as the application object.
    static QPointer<GeTuiHelper> made;
    // The guarded pointer becomes null if the application object deletes the instance, so the next
    // call makes a new one.
    if (!made) {
        made = new GeTuiHelper;
        made->setParent(QCoreApplication::instance());
    }
    return *made;
}

void GeTuiHelper::initGETUI()
{
    PushClient& client = PushClient::shared();
    client.startSdk(ServiceKeys::pushAppId(), ServiceKeys::pushAppKey(), ServiceKeys::pushAppSecret(), this);
    client.setRunBackgroundEnable(false);
    client.setLbsEnable(false, false);
}

void GeTuiHelper::bindClientIDToUserSuccess(std::function<void()> success, std::function<void()> fail)
{
    Q_UNUSED(success);
    Q_UNUSED(fail);
    // The id is read from user defaults rather than from m_clientIDD, so an id reported in an
    // earlier run still counts. An empty one becomes kNoClientId, so the backend never receives an
    // empty clientId.
    m_clientIDD = UserDefaults::standard().stringForKey(QString::fromLatin1(GETUI_CLIENT_ID));
    if (m_clientIDD.isEmpty())
        m_clientIDD = QString::fromLatin1(kNoClientId);
    upload(true);
}

void GeTuiHelper::postClientIdToSever()
{
    // Without a token there is no logged-in account to bind the id to, so nothing is sent.
    if (Session::instance()->token().isEmpty())
        return;
    upload(false);
}

void GeTuiHelper::upload(bool first)
{
    const QVariantMap parameters{
        {QStringLiteral("clientId"), m_clientIDD},
        {QStringLiteral("DeviceNumber"), Unity::getCurrentDeviceVersion()},
    };
    QPointer<GeTuiHelper> self(this);
    RequestManager::POST(
        BackendPath::urlString(BackendPath::User_UploadClientID), parameters,
        [self, first](RequestTask*, const QJsonObject& answer) {
            // When the helper is gone, the handler returns before the status check, so the unread
            // check is skipped as well.
            if (!self)
                return;
            const int status = ReplyEnvelope::status(answer);
            if (status == ReplyEnvelope::kSuccess) {
                qCInfo(lcKits) << "the push client id was uploaded";
            } else if (status == ReplyEnvelope::kTokenExpired) {
                // After the re-login, postClientIdToSever uploads with `first` false, so the
                // unread check runs once per bind however often the token expires.
                Unity::reLoginThenRepeat(self.data(), [self] {
                    if (self)
                        self->postClientIdToSever();
                });
            } else {
                qCWarning(lcKits) << "the push client id upload was refused with status" << status;
            }
            // The dot follows the backend's unread state right after the upload.
            if (first)
                UnreadMessages::checkServerNotificationCenter();
        },
        [self, first](RequestTask*, const RequestError& error) {
            qCWarning(lcKits).noquote() << "the push client id upload failed:" << error.description;
            // A failed first upload still runs the unread check, so the dot is refreshed even when
            // the id could not be sent.
            if (self && first)
                UnreadMessages::checkServerNotificationCenter();
        });
}

void GeTuiHelper::pushClientDidRegister(const QString& clientId)
{
    // The token may have come first: the push client gets both whichever did.
    if (!m_deviceToken.isEmpty())
        PushClient::shared().registerDeviceToken(m_deviceToken);
    m_clientIDD = clientId;
    // Storing the id lets the next process's bind upload it before the client has registered
    // again.
    UserDefaults::standard().setObject(clientId, QString::fromLatin1(GETUI_CLIENT_ID));
    qCInfo(lcKits).noquote() << "push client id:" << clientId;
}

void GeTuiHelper::pushClientDidReceivePayload(const QString& payloadId, const QString& taskId,
                                              const QString& messageId, const QString& appId)
{
    const QByteArray data = PushClient::shared().retrivePayloadById(payloadId);
    // A payload that is not valid UTF-8 is logged as empty text rather than partly decoded.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(data);
    if (utf8.hasError())
        text.clear();
    qCInfo(lcKits).noquote() << QStringLiteral("push payload taskid=%1 messageid=%2 appid=%3: %4")
                                    .arg(taskId, messageId, appId, text);
    // The dot is lit only while that screen exists; the payload itself is only logged.
    if (RedDotScreen* screen = AppScreens::redDotScreen())
        screen->showRedDot();
}

void GeTuiHelper::pushClientDidSendMessage(const QString& messageId, int result)
{
    qCInfo(lcKits).noquote() << QStringLiteral("push message %1 sent, result %2").arg(messageId).arg(result);
}

void GeTuiHelper::pushClientDidFail(const QString& error)
{
    qCWarning(lcKits).noquote() << "push client error:" << error;
}

void GeTuiHelper::pushClientStateChanged(int state)
{
    qCInfo(lcKits) << "push client state" << state;
}

void GeTuiHelper::pushClientDidSetMode(bool isModeOff, const QString& error)
{
    qCInfo(lcKits).noquote() << QStringLiteral("push mode %1%2")
                                    .arg(isModeOff ? QStringLiteral("off") : QStringLiteral("on"),
                                         error.isEmpty() ? QString() : QStringLiteral(", error: ") + error);
}

void GeTuiHelper::reset()
{
    m_clientIDD.clear();
    m_deviceToken.clear();
}
