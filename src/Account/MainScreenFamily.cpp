// The main screen's family loads: the group's profiles fetched once with a
// loading view when the screen is built, and quietly each time the home tab
// comes back, which also drops from the confirmed home selection whoever
// left the group.
#include "Account/AccountMainScreenEntries.h"

#include "PublicClasses/Screens/MainScreenHost.h"
#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Backend/RequestManager.h"
#include "PublicClasses/Screens/MainScreenParts.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/LogCategories.h"
#include "platform/TextValue.h"

#include <QJsonArray>
#include <QPointer>

#include <algorithm>

namespace {
namespace family_loads {

// The member list of the viewed user; the session token goes as `token` here.
RequestManager::Parameters memberListParameters()
{
    Session* app = Session::instance();
    return {{QStringLiteral("UserId"), app->currentID()}, {QStringLiteral("token"), app->token()}};
}

// Every member record of the answer stored (upsert by user id), in answer
// order. A record without a user id has no place in the store.
QList<UserInfoDetailModel> storeTheMembers(const QJsonObject& answer)
{
    QList<UserInfoDetailModel> members;
    const QJsonValue data = answer.value(QStringLiteral("data"));
    if (!data.isArray())
        return members;
    CoreDataManager* store = CoreDataManager::manager();
    for (const QJsonValue& record : data.toArray()) {
        if (!record.isObject())
            continue;
        UserInfoDetailModel profile;
        profile.parseDataFromDataDict(record.toObject());
        if (TextValue::isMissingText(profile.user_id())) {
            qCWarning(lcBackend) << "a family member record came without a user id; it is not kept";
            continue;
        }
        store->addIntoDataSource(profile);
        members.append(profile);
    }
    return members;
}

// No answer at all is the network's business; anything else is logged.
void logTheFailure(const RequestError& error)
{
    if (error.kind != RequestError::Kind::Transport && error.kind != RequestError::Kind::TimedOut)
        qCWarning(lcBackend).noquote() << error.description;
}

// Every status carries the list, which the caller reads; no alert of any
// kind; status 3 repeats the load once the re-login is done.
ScreenRequest::Options memberListOptions(QPointer<AccountMainScreenEntries> self, void (AccountMainScreenEntries::*load)())
{
    return {.again =
                [self, load] {
                    if (self)
                        (self.data()->*load)();
                },
            .refusal = ScreenRequest::Refusal::Caller,
            .networkAlert = false};
}

} // namespace family_loads
} // namespace

void AccountMainScreenEntries::getFamilyDataUseLoading()
{
    if (!m_host)
        return;
    Unity::removeLoadingView(m_host);
    QPointer<AccountMainScreenEntries> self(this);
    ScreenRequest::Options options = family_loads::memberListOptions(self, &AccountMainScreenEntries::getFamilyDataUseLoading);
    options.loading = QStringLiteral("正在加载家庭组数据，请稍候...");
    options.failed = [self](const RequestError& error) {
        if (!self || !self->m_host)
            return;
        family_loads::logTheFailure(error);
        if (MainScreenMeasureEntries* measure = self->m_parts.measure())
            measure->refreshTheBodyAssessmentView();
    };
    ScreenRequest::get(
        m_host, NetworkURLManager::getFamilyMembersListURL().toString(), family_loads::memberListParameters(),
        [self](const QJsonObject& answer) {
            if (!self || !self->m_host)
                return;
            // Any other status carries the list as well; no message for an error.
            family_loads::storeTheMembers(answer);
            if (MainScreenHomePage* homePage = self->m_parts.home())
                homePage->refeshTheScrollViewShow();
            if (MainScreenMeasureEntries* measure = self->m_parts.measure())
                measure->refreshTheBodyAssessmentView();
        },
        std::move(options));
}

void AccountMainScreenEntries::reloadFamily()
{
    if (!m_host)
        return;
    QPointer<AccountMainScreenEntries> self(this);
    ScreenRequest::Options options = family_loads::memberListOptions(self, &AccountMainScreenEntries::reloadFamily);
    // Logged even once the screen has gone.
    options.arrived = [](const QJsonObject*, const RequestError* error) {
        if (error)
            family_loads::logTheFailure(*error);
    };
    ScreenRequest::get(
        m_host, NetworkURLManager::getFamilyMembersListURL().toString(), family_loads::memberListParameters(),
        [self](const QJsonObject& answer) {
            if (!self)
                return;
            const QList<UserInfoDetailModel> members = family_loads::storeTheMembers(answer);
            // Only a successful answer may shrink the selection: an error never empties it.
            if (ReplyEnvelope::status(answer) == ReplyEnvelope::kSuccess)
                self->deleteFamilyUser(members);
        },
        std::move(options));
}

void AccountMainScreenEntries::deleteFamilyUser(const QList<UserInfoDetailModel>& members)
{
    Session* app = Session::instance();
    QStringList& selection = app->familyUserIdArr();
    const qsizetype before = selection.size();
    selection.removeIf([&members](const QString& id) {
        return std::none_of(members.cbegin(), members.cend(),
                            [&id](const UserInfoDetailModel& member) { return member.user_id() == id; });
    });
    if (selection.size() == before)
        return;
    app->storeFamilySelection(selection);
    app->setCurrentID(app->currentLoginID());
    if (MainScreenHomePage* homePage = m_host ? m_parts.home() : nullptr) {
        homePage->setRealCurrentPage(0);
        homePage->refeshTheScrollViewShow();
    }
}
