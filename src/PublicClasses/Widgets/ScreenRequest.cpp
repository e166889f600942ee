#include "PublicClasses/Widgets/ScreenRequest.h"

#include "PublicClasses/Backend/ReplyChecks.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/State/AppDelegate.h"
#include "PublicClasses/State/LoginSession.h"
#include "PublicClasses/Widgets/ViewHelpers.h"
#include "platform/PhoneWindow.h"
#include "platform/ViewController.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace {

// The one place this call reads the session.
AppDelegate* session() { return AppDelegate::getInstance(); }

// One request on its way, from the first sending to its last answer. It
// keeps itself alive through the actions it hands to the request layer.
class Run : public QObject, public std::enable_shared_from_this<Run> {
public:
    Run(bool isPost, QWidget* screen, QString url, RequestManager::Parameters parameters,
        ScreenRequest::OnAnswer onAnswer, ScreenRequest::Options options)
        : m_isPost(isPost)
        , m_screen(screen)
        , m_url(std::move(url))
        , m_parameters(std::move(parameters))
        , m_onAnswer(std::move(onAnswer))
        , m_options(std::move(options))
    {
        m_loadingHost = m_options.overWindow ? static_cast<QWidget*>(PhoneWindow::keyWindow()) : screen;
        if (!m_options.detached) {
            if (auto* controller = qobject_cast<ViewController*>(screen))
                m_hold = controller->keepAlive();
        }
    }

    void start()
    {
        if (!m_options.loading.isEmpty())
            ViewHelpers::addLoadingView(m_loadingHost, m_options.loading);
        send();
    }

private:
    void send()
    {
        RequestManager::Parameters parameters = m_parameters;
        if (m_options.token)
            parameters.insert(QStringLiteral("ut"), session()->token());
        if (m_options.loginId)
            parameters.insert(QStringLiteral("userid"), session()->currentLoginID());
        auto self = shared_from_this();
        auto answered = [self](RequestTask*, const QJsonObject& answer) { self->answered(answer); };
        auto failed = [self](RequestTask*, const RequestError& error) { self->failed(error); };
        RequestTask* task = m_isPost ? RequestManager::POST(m_url, parameters, std::move(answered), std::move(failed))
                                     : RequestManager::GET(m_url, parameters, std::move(answered), std::move(failed));
        if (task && m_options.timeoutMs > 0)
            task->setTimeoutMs(m_options.timeoutMs);
    }

    // Whether the answer still has someone to hear it.
    bool heard() const
    {
        if (!m_options.detached && !m_screen)
            return false;
        return !m_options.current || m_options.current();
    }

    bool screenOrDetached() const { return m_options.detached || m_screen; }

    void removeLoading()
    {
        if (!m_options.loading.isEmpty() && m_loadingHost)
            ViewHelpers::removeLoadingView(m_loadingHost);
    }

    void answered(const QJsonObject& answer)
    {
        if (!heard())
            return;
        const int status = ReplyEnvelope::status(answer);
        if (status == ReplyEnvelope::kTokenExpired && m_options.reLogin) {
            reLogin();
            return;
        }
        removeLoading();
        if (status == ReplyEnvelope::kSuccess || m_options.refusal == ScreenRequest::Refusal::Caller) {
            if (m_onAnswer)
                m_onAnswer(answer);
            return;
        }
        switch (m_options.refusal) {
        case ScreenRequest::Refusal::ServerText:
            ReplyChecks::showTheErrorAlertWhenServerError(answer);
            break;
        case ScreenRequest::Refusal::RequestErrorText:
            ReplyChecks::networkIsError(answer);
            break;
        case ScreenRequest::Refusal::NetworkText:
            ReplyChecks::showTheErrorWhenNetworkConnetFailed();
            break;
        case ScreenRequest::Refusal::Silent:
        case ScreenRequest::Refusal::Caller:
            break;
        }
        if (m_options.refused)
            m_options.refused(answer);
    }

    void reLogin()
    {
        auto self = shared_from_this();
        if (m_options.again) {
            // The screen's own repeat shows its own loading view.
            if (!m_options.loadingOverReLogin)
                removeLoading();
            if (m_screen)
                LoginSession::reLoginThenRepeat(m_screen, m_options.again, m_hold);
            return;
        }
        // The same request again, under the loading view still up.
        QObject* waiting = m_options.detached ? static_cast<QObject*>(this) : m_screen.data();
        if (!waiting)
            return;
        LoginSession::reLoginThenRepeat(
            waiting,
            [weak = weak_from_this()] {
                if (auto run = weak.lock(); run && run->screenOrDetached())
                    run->send();
            },
            self);
    }

    void failed(const RequestError& error)
    {
        if (!heard())
            return;
        removeLoading();
        if (m_options.networkAlert)
            ReplyChecks::showTheErrorWhenNetworkConnetFailed();
        if (m_options.failed)
            m_options.failed(error);
    }

    bool m_isPost;
    QPointer<QWidget> m_screen;
    QPointer<QWidget> m_loadingHost;
    QString m_url;
    RequestManager::Parameters m_parameters;
    ScreenRequest::OnAnswer m_onAnswer;
    ScreenRequest::Options m_options;
    std::shared_ptr<void> m_hold;
};

} // namespace

void ScreenRequest::get(QWidget* screen, const QString& url, const RequestManager::Parameters& parameters,
                        OnAnswer onAnswer, Options options)
{
    std::make_shared<Run>(false, screen, url, parameters, std::move(onAnswer), std::move(options))->start();
}

void ScreenRequest::post(QWidget* screen, const QString& url, const RequestManager::Parameters& parameters,
                         OnAnswer onAnswer, Options options)
{
    std::make_shared<Run>(true, screen, url, parameters, std::move(onAnswer), std::move(options))->start();
}
