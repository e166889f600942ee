/*
 * Implements ScreenRequest with one shared Run object per call: get and post create it and call
 * start, which holds the pressed button, puts up the loading view and sends. Run hands the request
 * layer callbacks that capture a shared pointer to itself, so it lives until an answer or failure
 * comes. answered goes through hear, and failed goes through hear or heardNothing. From overtaken,
 * heard and the status read, these choose between dropping the answer, the re-login path,
 * onAnswer, or the refusal's alert and refused or failed. Every path that reaches a caller's
 * callback ends in done. Both entry paths release the button hold last.
 */
#include "PublicClasses/Widgets/ScreenRequest.h"

#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/State/LoginSession.h"
#include "PublicClasses/State/ReplyChecks.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Widgets/ViewHelpers.h"
#include "platform/LogCategories.h"
#include "platform/NotificationCenter.h"
#include "platform/PhoneWindow.h"
#include "platform/PressHold.h"
#include "platform/ViewController.h"

#include <QJsonDocument>
#include <QObject>
#include <QPointer>

#include <cmath>
#include <memory>

namespace {

// The one place this call reads the session.
const Session* session() { return Session::instance(); }

// Reads as a refusal: neither success nor an expired session.
constexpr int kNoStatus = -1;

// A raw answer's `status`: a whole number, or the text of one.
int strictStatus(const QJsonObject& answer)
{
    const QJsonValue value = answer.value(QStringLiteral("status"));
    if (value.isDouble()) {
        const double number = value.toDouble();
        // Only a finite whole number within int range counts: 3.0 gives 3, while 2.5, NaN or 3e10
        // give kNoStatus.
        const bool whole = std::isfinite(number) && number == std::floor(number) && std::fabs(number) <= 2147483647.0;
        return whole ? int(number) : kNoStatus;
    }
    bool ok = false;
    // Text is trimmed first, so " 3 " gives 3, while "3a" or "" fails. A missing, boolean or null
    // value never sets ok, so it also gives kNoStatus.
    const int number = value.isString() ? value.toString().trimmed().toInt(&ok) : 0;
    return ok ? number : kNoStatus;
}

// One request on its way, from the first sending to its last answer. It
// keeps itself alive through the actions it hands to the request layer.
class Run : public QObject, public std::enable_shared_from_this<Run> {
public:
    Run(bool isPost, QWidget* screen, QString url, ScreenRequest::Parameters parameters,
        ScreenRequest::OnAnswer onAnswer, ScreenRequest::Options options)
        : m_isPost(isPost)
        , m_screen(screen)
        , m_loadingHost(options.loadingOver ? options.loadingOver : screen)
        , m_url(std::move(url))
        , m_parameters(std::move(parameters))
        , m_onAnswer(std::move(onAnswer))
        , m_options(std::move(options))
        , m_waiting(m_options.waiting)
    {
        // Only a screen that is itself a ViewController is kept alive; otherwise m_hold stays
        // empty. The hold lasts as long as this Run.
        if (m_options.hold) {
            if (auto* controller = qobject_cast<ViewController*>(screen))
                m_hold = controller->keepAlive();
        }
    }

    void start()
    {
        // Only a POST holds the button that was pressed.
        if (m_isPost)
            holdPressedButton();
        if (!m_options.loading.isEmpty())
            ViewHelpers::addLoadingView(m_loadingHost, m_options.loading);
        send();
    }

private:
    // The button whose press sent this takes no further press while the
    // answer is out (a double press sends once), with or without a loading view.
    void holdPressedButton() { m_pressHold = PressHold::ofCurrentPress(); }

    // Once the answer is handled: a screen that its answer closed takes no
    // press until it has gone (a press meanwhile would send again); any
    // other lets its button go.
    void releaseButton()
    {
        if (!m_pressHold)
            return;
        ViewController* screen = nullptr;
        // The screen may be a child widget, so the search walks up the parents to the nearest
        // ViewController.
        for (QWidget* view = m_screen; view && !screen; view = view->parentWidget())
            screen = qobject_cast<ViewController*>(view);
        if (screen && screen->isClosing())
            PressHold::keepUntilHidden(std::move(m_pressHold), screen);
        // Drops whatever hold this object still owns, whichever branch ran.
        m_pressHold.reset();
    }

    void send()
    {
        // Works on a copy, so the token and user id are read anew at each sending, including the
        // repeat after a re-login.
        ScreenRequest::Parameters parameters = m_parameters;
        if (m_options.token)
            parameters.insert(QStringLiteral("ut"), session()->token());
        if (m_options.loginId)
            parameters.insert(QStringLiteral("userid"), session()->currentLoginID());
        // Both callbacks own this Run, which keeps it alive until the request layer lets go of
        // them.
        auto self = shared_from_this();
        auto answered = [self](RequestTask*, const QJsonObject& answer) { self->answered(answer); };
        auto failed = [self](RequestTask*, const RequestError& error) { self->failed(error); };
        RequestTask* task = nullptr;
        if (!m_isPost)
            task = RequestManager::GET(m_url, parameters, std::move(answered), std::move(failed));
        else if (isPlainPost())
            task = RequestManager::POST(m_url, parameters, std::move(answered), std::move(failed));
        else
            task = sendForm(parameters, std::move(answered), std::move(failed));
        // The timeout is set only when the layer returned a task.
        if (task && m_options.timeoutMs > 0)
            task->setTimeoutMs(m_options.timeoutMs);
    }

    bool isPlainPost() const
    {
        // Any form extra, non-session header set or raw answer sends the request through sendForm
        // instead.
        return m_options.fields.isEmpty() && m_options.files.isEmpty()
            && m_options.headers == ScreenRequest::Headers::Session && !m_options.rawAnswer;
    }

    RequestTask* sendForm(const ScreenRequest::Parameters& parameters, RequestManager::Success answered,
                          RequestManager::Failure failed)
    {
        RequestManager::Fields fields = RequestManager::fieldsOf(parameters);
        // The parameters come first and the extra fields follow in their given order, so repeated
        // names are kept.
        fields += m_options.fields;
        RequestManager::Headers headers;
        // Headers::None leaves the header set empty.
        if (m_options.headers == ScreenRequest::Headers::Session)
            headers = RequestManager::sessionHeaders();
        else if (m_options.headers == ScreenRequest::Headers::ViewedUser)
            headers = RequestManager::viewedUserHeaders();
        RequestManager::Completion completion;
        // A raw answer is read from the body whatever its content type; otherwise jsonAnswer turns
        // an unreadable body into a call to failed.
        if (m_options.rawAnswer) {
            completion = [answered = std::move(answered)](RequestTask* task, const QByteArray& body) {
                answered(task, ReplyEnvelope::objectFromBody(body));
            };
        } else {
            completion = RequestManager::jsonAnswer(std::move(answered), failed);
        }
        // Files alone decide between a urlencoded form and a multipart form.
        if (m_options.files.isEmpty())
            return RequestManager::formPOST(m_url, fields, headers, std::move(completion), std::move(failed));
        return RequestManager::multipartPOST(m_url, fields, m_options.files, std::move(completion), std::move(failed),
                                             headers);
    }

    bool heard() const { return m_screen || m_options.answerWhenGone; }

    // An answer a newer request has overtaken; only a screen still there is asked.
    bool overtaken() const { return m_options.current && m_screen && !m_options.current(); }

    void removeLoading()
    {
        if (!m_options.loading.isEmpty() && m_loadingHost)
            ViewHelpers::removeLoadingView(m_loadingHost);
    }

    void answered(const QJsonObject& answer)
    {
        // Runs before every check, so it also sees answers that are later dropped.
        if (m_options.arrived)
            m_options.arrived(&answer, nullptr);
        hear(answer, false);
        releaseButton();
    }

    int statusOf(const QJsonObject& answer) const
    {
        if (m_options.status)
            return m_options.status(answer);
        return m_options.rawAnswer ? strictStatus(answer) : ReplyEnvelope::status(answer);
    }

    // An answer outside 2xx has no status to read; one is read only once
    // the answer is to be heard.
    void hear(const QJsonObject& answer, bool httpError)
    {
        // Order matters: overtaken and gone answers return before the status is read, so the
        // status callback never runs for them.
        if (overtaken()) {
            if (m_options.overtakenStillClears)
                removeLoading();
            return;
        }
        if (!heard()) {
            removeLoading();
            return;
        }
        // An HTTP error reads as kNoStatus, which is a refusal unless the refusal mode is Caller.
        const int read = httpError ? kNoStatus : statusOf(answer);
        // The loading view is not removed here; reLogin decides whether it stays up.
        if (read == ReplyEnvelope::kTokenExpired && m_options.reLogin) {
            reLogin();
            return;
        }
        removeLoading();
        // With Caller, onAnswer gets every status, including kNoStatus, and no alert is shown.
        if (read == ReplyEnvelope::kSuccess || m_options.refusal == ScreenRequest::Refusal::Caller) {
            if (m_onAnswer)
                m_onAnswer(answer);
            finish();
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
        finish();
    }

    void finish()
    {
        if (m_options.done)
            m_options.done();
    }

    void reLogin()
    {
        if (m_options.again) {
            // The screen's own repeat puts up its own loading view.
            if (!m_options.loadingOverReLogin)
                removeLoading();
            // When a waiting object was given but has since been destroyed, no re-login is
            // started, but done still runs.
            if (QObject* waiting = m_options.waiting ? m_waiting.data() : m_screen.data())
                LoginSession::reLoginThenRepeat(waiting, m_options.again, m_hold);
            finish();
            return;
        }
        // The same request again, under the loading view still up. It waits
        // on itself: once for each status 3, so a later re-login's
        // notification does not send it a further time.
        LoginSession::reLoginThenRepeat(
            this,
            [weak = weak_from_this()] {
                auto run = weak.lock();
                if (!run)
                    return;
                NotificationCenter::defaultCenter().removeObserver(run.get(), QString::fromLatin1(RE_LOGIN_NOTIFY_NAME));
                // The loading view left up from the first sending stays over the resend.
                if (run->heard())
                    run->send();
            },
            shared_from_this());
    }

    void failed(const RequestError& error)
    {
        if (m_options.arrived)
            m_options.arrived(nullptr, &error);
        // Only an HTTP status error with httpErrorRefused is treated as an answer; every other
        // failure counts as no answer.
        if (error.kind == RequestError::Kind::HttpStatus && m_options.httpErrorRefused)
            hear(QJsonObject(), true);
        else
            heardNothing(error);
        releaseButton();
    }

    void heardNothing(const RequestError& error)
    {
        // An overtaken failure removes the loading view and shows the alert only with
        // overtakenStillClears, and never reaches failed or done.
        const bool stale = overtaken();
        if (stale && !m_options.overtakenStillClears)
            return;
        removeLoading();
        // Shown even when the screen has gone, since it does not depend on heard.
        if (m_options.networkAlert)
            ReplyChecks::showTheErrorWhenNetworkConnetFailed();
        if (heard() && !stale) {
            if (m_options.failed)
                m_options.failed(error);
            finish();
        }
    }

    bool m_isPost;
    QPointer<QWidget> m_screen;
    QPointer<QWidget> m_loadingHost;
    QString m_url;
    ScreenRequest::Parameters m_parameters;
    ScreenRequest::OnAnswer m_onAnswer;
    ScreenRequest::Options m_options;
    QPointer<QObject> m_waiting;
    // Keeps the screen held until this Run is destroyed.
    std::shared_ptr<void> m_hold;
    std::unique_ptr<PressHold> m_pressHold;
};

} // namespace

void ScreenRequest::get(QWidget* screen, const QString& url, const Parameters& parameters,
                        OnAnswer onAnswer, Options options)
{
    // A GET takes no form fields, files, other headers or raw answer.
    Q_ASSERT(options.fields.isEmpty() && options.files.isEmpty() && options.headers == Headers::Session
             && !options.rawAnswer);
    // Run must be owned by a shared_ptr before start, because send calls shared_from_this.
    std::make_shared<Run>(false, screen, url, parameters, std::move(onAnswer), std::move(options))->start();
}

void ScreenRequest::post(QWidget* screen, const QString& url, const Parameters& parameters,
                         OnAnswer onAnswer, Options options)
{
    std::make_shared<Run>(true, screen, url, parameters, std::move(onAnswer), std::move(options))->start();
}

ScreenRequest::Options ScreenRequest::outliving(const QString& loading)
{
    // Every option not named here keeps its default.
    return {.loading = loading, .loadingOver = PhoneWindow::keyWindow(), .hold = false, .answerWhenGone = true};
}

void ScreenRequest::logUnreadable(const RequestError& error)
{
    // Other failures, such as no connection, are not logged.
    if (error.kind == RequestError::Kind::NotJson || error.kind == RequestError::Kind::UnacceptableContentType)
        qCWarning(lcBackend).noquote() << error.description;
}

ScreenRequest::Arrived ScreenRequest::logFailures(const char* failureText)
{
    return [failureText](const QJsonObject*, const RequestError* error) {
        if (error)
            qCWarning(lcUi).noquote() << failureText << error->description;
    };
}

ScreenRequest::Arrived ScreenRequest::logArrivals(const QString& answerText, const char* failureText)
{
    return [answerText, failureText](const QJsonObject* answer, const RequestError* error) {
        // Assumes that one of the two pointers is set; an answer is logged at debug level, and
        // anything else as a warning.
        if (answer)
            qCDebug(lcUi).noquote()
                << QStringLiteral("%1 = %2").arg(answerText, QString::fromUtf8(QJsonDocument(*answer).toJson(QJsonDocument::Compact)));
        else
            qCWarning(lcUi).noquote() << failureText << error->description;
    };
}
