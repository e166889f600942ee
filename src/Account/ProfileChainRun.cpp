/*
 * Runs three reads before a profile page is shown: the user's test records, then the user's
 * profile, then the girth lines. If all three succeed, it pushes the profile page built from them.
 * ProfileChainRun::run checks the user ID and starts a shared ChainRun, and each request callback
 * holds a shared pointer to that run, so the run lives until its last callback is dropped. One
 * loading overlay covers all three reads. Every exit goes through end, which removes the overlay,
 * releases the opener's keep-alive and calls finished once with whether the page was pushed.
 */
#include "Account/ProfileChainRun.h"


#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Screens/ScreenSeams.h"
#include "PublicClasses/Screens/UserRemoval.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/LogCategories.h"
#include "platform/ViewController.h"
#include "platform/TextValue.h"

#include <QPointer>

#include <memory>

namespace {
namespace profile_page_chain {

// The loading title is shown once for the whole chain; the other two texts are alerts for a
// missing user ID and for a profile reply that has no user in it.
const QString kLoadingTitle = QStringLiteral("正在加载，请稍候...");
const QString kNoUserText = QStringLiteral("程序数据异常！请退出程序再试！");
const QString kNoProfileText = QStringLiteral("数据请求错误！请稍候再试！");
// The profile read's `error` for a user whose account no longer exists.
constexpr int kCancelledAccountError = 1002;

// One run of the chain. The request actions hold it; once the last of them
// is gone it reports the end, so `finished` comes exactly once even when a
// reply never arrives.
class ChainRun : public std::enable_shared_from_this<ChainRun> {
public:
    // Members are initialised in declaration order, so options.overlayOn is read before m_options
    // takes the moved options; when overlayOn is null the overlay goes on the opener. A null
    // opener leaves m_hold empty.
    ChainRun(ViewController* opener, ProfileChainOptions options)
        : m_opener(opener)
        , m_overlayOn(options.overlayOn ? options.overlayOn : opener)
        , m_options(std::move(options))
    {
        if (opener)
            m_hold = opener->keepAlive();
    }
    // Runs when the last callback copy of the run is released. If a reply never came, this is
    // where finished(false) gets reported; after an earlier end it does nothing.
    ~ChainRun() { end(false); }

    void start()
    {
        Unity::addLoadingView(m_overlayOn, kLoadingTitle);
        readTheRecords();
    }

private:
    // Both the records read and the girths read ask for the first page of ten entries for this
    // user.
    ScreenRequest::Parameters pagingParameters() const
    {
        return {{QStringLiteral("userid"), m_options.userID},
                {QStringLiteral("pagesize"), QStringLiteral("10")},
                {QStringLiteral("currentpage"), QStringLiteral("1")}};
    }

    // The run reads every answer and failure itself, keeps its one loading
    // view over all three reads, and goes on even once the opener has gone.
    static ScreenRequest::Options readOptions(std::function<void(const RequestError&)> failed)
    {
        return {.token = true,
                .reLogin = false,
                .refusal = ScreenRequest::Refusal::Caller,
                .networkAlert = false,
                .failed = std::move(failed),
                .hold = false,
                .answerWhenGone = true};
    }

    void readTheRecords()
    {
        auto self = shared_from_this();
        ScreenRequest::get(
            m_opener, NetworkURLManager::getUserTestHistoryListURL().toString(), pagingParameters(),
            [self](const QJsonObject& answer) { self->recordsAnswered(answer); },
            readOptions([self](const RequestError& error) { self->failed(error, false); }));
    }

    // A token expiry goes to the re-login only when the options carry a restart callback; without
    // one it takes the general error path. On success the reply is kept for the page and the
    // profile read follows.
    void recordsAnswered(const QJsonObject& answer)
    {
        const int status = ReplyEnvelope::status(answer);
        if (status == ReplyEnvelope::kTokenExpired && m_options.restart) {
            handToTheReLogin();
            return;
        }
        if (status != ReplyEnvelope::kSuccess) {
            removeOverlay();
            Unity::networkIsError(answer, m_opener);
            end(false);
            return;
        }
        m_records = answer;
        readTheProfile();
    }

    // The repeat is the opener's own: it starts a new run once the re-login
    // reports back, unless the opener has been left by then.
    void handToTheReLogin()
    {
        QPointer<ViewController> opener = m_opener;
        if (!opener) {
            removeOverlay();
            end(false);
            return;
        }
        // The repeat callback captures the guarded opener and the restart callback itself, because
        // this run ends just below and is gone by the time the re-login reports back; the run's
        // hold is passed along with it.
        Unity::reLoginThenRepeat(
            opener.data(),
            [opener, restart = m_options.restart] {
                if (opener && !opener->hasBeenLeft())
                    restart();
            },
            m_hold);
        removeOverlay();
        end(false);
    }

    void readTheProfile()
    {
        auto self = shared_from_this();
        ScreenRequest::get(
            m_opener, NetworkURLManager::getUserInfoURL().toString(), {{QStringLiteral("Id"), m_options.userID}},
            [self](const QJsonObject& answer) { self->profileAnswered(answer); },
            readOptions([self](const RequestError& error) { self->failed(error, false); }));
    }

    void profileAnswered(const QJsonObject& answer)
    {
        Session* app = Session::instance();
        // An account-removed error is handled only if the caller gave a cancelledAccount callback
        // or asked for cleanup. The callback wins over cleanup, and cleanup removes the session's
        // current ID, not the requested user's. With neither option set, the reply falls through
        // to the status check.
        if (ReplyEnvelope::error(answer) == kCancelledAccountError
            && (m_options.cleanUpCancelledAccount || m_options.cancelledAccount)) {
            removeOverlay();
            if (m_options.cancelledAccount)
                m_options.cancelledAccount();
            else
                UserRemoval::cleanTheCancelAccount(app->currentID());
            end(false);
            return;
        }
        // No re-login on this read: status 3 is an error like any other.
        if (ReplyEnvelope::status(answer) != ReplyEnvelope::kSuccess) {
            removeOverlay();
            Unity::networkIsError(answer, m_opener);
            end(false);
            return;
        }
        // A success without a profile would store one under no user.
        const QJsonValue data = answer.value(QStringLiteral("data"));
        UserInfoDetailModel model;
        // A data value that is not an object leaves the model empty, and the missing user_id check
        // below then rejects it.
        if (data.isObject())
            model.parseDataFromDataDict(data.toObject());
        if (TextValue::isMissingText(model.user_id())) {
            qCWarning(lcBackend) << "the profile of" << m_options.userID << "came without a profile";
            removeOverlay();
            Unity::showSystemAlertWithMessage(kNoProfileText, m_opener);
            end(false);
            return;
        }
        // Stored before the girths read so that pushThePage can read the user name back by ID for
        // the title.
        CoreDataManager::manager()->addIntoDataSource(model);
        readTheGirths();
    }

    void readTheGirths()
    {
        auto self = shared_from_this();
        ScreenRequest::get(
            m_opener, NetworkURLManager::getAllLinesDataURL().toString(), pagingParameters(),
            [self](const QJsonObject& answer) { self->girthsAnswered(answer); },
            readOptions([self](const RequestError& error) {
                self->failed(error, self->m_options.silentGirthTransportFailure);
            }));
    }

    void girthsAnswered(const QJsonObject& answer)
    {
        removeOverlay();
        if (ReplyEnvelope::status(answer) != ReplyEnvelope::kSuccess) {
            Unity::networkIsError(answer, m_opener);
            end(false);
            return;
        }
        // finished gets true only when the page was actually pushed.
        end(pushThePage(answer));
    }

    bool pushThePage(const QJsonObject& girths)
    {
        ViewController* opener = m_opener;
        AccountScreens* screens = ScreenSeams::account();
        // The page needs an opener that is still on screen, has a navigation controller and has an
        // account-screen factory. Otherwise the fetched data is dropped and finished gets false.
        if (!opener || opener->hasBeenLeft() || !opener->navigationController() || !screens) {
            qCInfo(lcUi) << "the profile page of" << m_options.userID << "has nowhere to open";
            return false;
        }
        const auto profile = CoreDataManager::manager()->queryUserDetailModel(m_options.userID);
        ProfilePageInput input;
        input.dataDict = m_records;
        input.dataLineDict = girths;
        input.titleName = profile ? profile->user_name() : QString();
        input.userID = m_options.userID;
        input.isSelfChangeInfo = m_options.isSelf;
        input.isCloseFamily = m_options.isCloseFamily;
        ScreenSeams::push(opener, screens->makeUserInfoDetailViewController(input), "UserInfoDetailViewController");
        return true;
    }

    // A failed request: no answer, or one that is not a JSON object. Only
    // the girth read of some openers stays quiet, and only about the network.
    void failed(const RequestError& error, bool silentTransport)
    {
        removeOverlay();
        // Transport failures and timeouts count as network trouble; any other kind is also logged.
        // The network alert shows in every case except a network failure with silentTransport set,
        // such as a timed-out girths read when silentGirthTransportFailure is on.
        const bool transport =
            error.kind == RequestError::Kind::Transport || error.kind == RequestError::Kind::TimedOut;
        if (!transport)
            qCWarning(lcBackend).noquote() << error.description;
        if (!(transport && silentTransport))
            Unity::showTheErrorWhenNetworkConnetFailed();
        end(false);
    }

    void removeOverlay()
    {
        if (m_overlayOn)
            Unity::removeLoadingView(m_overlayOn);
    }

    // m_ended makes this run once, so a failure path followed later by the destructor reports only
    // once. finished is moved out and nulled first, since a moved-from std::function is not
    // guaranteed empty, and the hold is released before the callback runs.
    void end(bool pushed)
    {
        if (m_ended)
            return;
        m_ended = true;
        removeOverlay();
        auto finished = std::move(m_options.finished);
        m_options.finished = nullptr;
        m_hold.reset();
        if (finished)
            finished(pushed);
    }

    QPointer<ViewController> m_opener;
    QPointer<QWidget> m_overlayOn;
    ProfileChainOptions m_options;
    std::shared_ptr<void> m_hold;
    QJsonObject m_records;
    bool m_ended = false;
};

} // namespace profile_page_chain
} // namespace

// An empty user ID never starts a run: the alert shows and finished(false) is called here, because
// no ChainRun exists to report it.
void ProfileChainRun::run(ViewController* opener, ProfileChainOptions options)
{
    using namespace profile_page_chain;
    if (TextValue::isMissingText(options.userID)) {
        Unity::showSystemAlertWithMessage(kNoUserText, opener);
        if (options.finished)
            options.finished(false);
        return;
    }
    std::make_shared<ChainRun>(opener, std::move(options))->start();
}
