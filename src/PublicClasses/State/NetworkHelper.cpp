/*
 * Runs one backend request through a shared, self-owning object. start records the method, URL,
 * parameters, callbacks and overlay title so the request can be sent again unchanged. send hands
 * the request manager actions that hold a shared pointer to this object. Status 3 registers a
 * repeat for the re-login notification and starts the re-login with this object as the holder. Any
 * other outcome removes the overlay and goes to the caller or to an alert.
 */
#include "PublicClasses/State/NetworkHelper.h"

#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Backend/RequestOverlay.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/State/LoginSession.h"
#include "PublicClasses/State/ReplyChecks.h"
#include "platform/NotificationCenter.h"
#include "platform/PhoneWindow.h"

// The Token type is private, so objects are made through this factory and shared_from_this has an
// owning shared_ptr.
std::shared_ptr<NetworkHelper> NetworkHelper::helper()
{
    return std::make_shared<NetworkHelper>(Token{});
}

NetworkHelper::NetworkHelper(Token) {}

NetworkHelper::~NetworkHelper() = default;

void NetworkHelper::GET_Network(const QString& urlStr, const QVariantMap& parameters, Success success,
                                Failure failure, const QString& loadingTitle)
{
    start(false, urlStr, parameters, std::move(success), std::move(failure), loadingTitle);
}

void NetworkHelper::POST_Network(const QString& urlStr, const QVariantMap& parameters, Success success,
                                 Failure failure, const QString& loadingTitle)
{
    start(true, urlStr, parameters, std::move(success), std::move(failure), loadingTitle);
}

void NetworkHelper::GET_Network_Fail_Token()
{
    repeat();
}

void NetworkHelper::POST_Network_Fail_Token()
{
    repeat();
}

void NetworkHelper::start(bool isPost, const QString& urlStr, const QVariantMap& parameters, Success success,
                          Failure failure, const QString& loadingTitle)
{
    m_isPost = isPost;
    m_urlStr = urlStr;
    m_parameters_obj = parameters;
    m_mySuccess = std::move(success);
    m_myFail = std::move(failure);
    m_loadingTitle = loadingTitle;
    // An empty title means no overlay, and removeOverlay then hides nothing either.
    if (!m_loadingTitle.isEmpty())
        RequestOverlay::show(PhoneWindow::keyWindow(), m_loadingTitle);
    send();
}

void NetworkHelper::repeat()
{
    // One repeat per status 3 received: a later re-login's notification
    // must not send this request (a measurement upload) a further time.
    NotificationCenter::defaultCenter().removeObserver(this, QString::fromLatin1(RE_LOGIN_NOTIFY_NAME));
    send();
}

void NetworkHelper::send()
{
    // The request's actions keep this object alive until they have run.
    auto self = shared_from_this();
    auto success = [self](RequestTask* request, const QJsonObject& answer) { self->answered(request, answer); };
    auto failure = [self](RequestTask* request, const RequestError& error) { self->failed(request, error); };
    if (m_isPost)
        RequestManager::POST(m_urlStr, m_parameters_obj, std::move(success), std::move(failure));
    else
        RequestManager::GET(m_urlStr, m_parameters_obj, std::move(success), std::move(failure));
}

void NetworkHelper::answered(RequestTask* request, const QJsonObject& answer)
{
    const int status = ReplyEnvelope::status(answer);
    // The repeat is registered before the re-login starts, so it is in place when the notification
    // comes. Both registered methods end in repeat(), which sends again with the stored method.
    if (status == ReplyEnvelope::kTokenExpired) {
        // The overlay stays up and the caller hears nothing yet.
        if (m_isPost)
            NotificationCenter::defaultCenter().addObserver(this, QString::fromLatin1(RE_LOGIN_NOTIFY_NAME),
                                                            &NetworkHelper::POST_Network_Fail_Token);
        else
            NotificationCenter::defaultCenter().addObserver(this, QString::fromLatin1(RE_LOGIN_NOTIFY_NAME),
                                                            &NetworkHelper::GET_Network_Fail_Token);
        // Passing shared_from_this as the holder keeps this object alive during the re-login.
        LoginSession::reLoginTheApp(this, shared_from_this());
        return;
    }
    removeOverlay();
    if (status == ReplyEnvelope::kSuccess) {
        if (m_mySuccess)
            m_mySuccess(request, answer);
    } else {
        // Non-zero statuses other than 3 show the server's text and reach neither caller action.
        ReplyChecks::showTheErrorAlertWhenServerError(answer);
    }
}

void NetworkHelper::failed(RequestTask* request, const RequestError& error)
{
    removeOverlay();
    // The network alert is shown before the caller's failure action runs.
    ReplyChecks::showTheErrorWhenNetworkConnetFailed();
    if (m_myFail)
        m_myFail(request, error);
}

void NetworkHelper::removeOverlay()
{
    if (!m_loadingTitle.isEmpty())
        RequestOverlay::hide(PhoneWindow::keyWindow());
}
