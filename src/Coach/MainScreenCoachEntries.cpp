// The main screen's coach entries: the settings row, the home view's coach
// entry, and the client list fetched once after a verification.
#include "Coach/CoachMainScreenEntries.h"

#include "PublicClasses/Screens/MainScreenHost.h"
#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Backend/RequestManager.h"
#include "PublicClasses/Screens/MainScreenParts.h"
#include "PublicClasses/Screens/ScreenSeams.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/LogCategories.h"

#include <QPointer>

namespace {
namespace coach_entries {

// Loading text shown while the coach of the account is requested in managerTheUser.
const QString kCoachLoading = QStringLiteral("加载中，请稍候...");

void pushCoachScreen(ViewController* from, ViewController* (CoachScreens::*make)(), const char* what)
{
    // With the coach screens absent, null is passed to ScreenSeams::push along with the screen's
    // name.
    CoachScreens* screens = ScreenSeams::coach();
    ScreenSeams::push(from, screens ? (screens->*make)() : nullptr, what);
}

} // namespace coach_entries
} // namespace

CoachMainScreenEntries::CoachMainScreenEntries(MainScreenHost* host, MainScreenParts& parts)
    : m_host(host)
    , m_parts(parts)
{
}

CoachMainScreenEntries* CoachMainScreenEntries::ofTheMainScreen()
{
    // Null when no main screen parts are current or when the coach part is not of this class.
    MainScreenParts* parts = MainScreenParts::current();
    return parts ? dynamic_cast<CoachMainScreenEntries*>(parts->coach()) : nullptr;
}

void CoachMainScreenEntries::screenDidAppear()
{
    // The nonzero flag marks a pending client list. fetchTheClientList clears it, so only one
    // appearance fetches.
    if (m_isGotoTheUserManagerController != 0)
        fetchTheClientList();
}

void CoachMainScreenEntries::managerTheUser()
{
    using namespace coach_entries;
    // An administering account goes straight to the manage screen; any other account first asks
    // the backend for its coach.
    if (Unity::getIsHaveAdminister()) {
        pushCoachScreen(m_host, &CoachScreens::makeCoashManageViewController, "CoashManageViewController");
        return;
    }
    QPointer<MainScreenHost> self(m_host);
    ScreenRequest::get(
        m_host, BackendPath::urlString(BackendPath::User_GetCustomerCoach), {},
        [self](const QJsonObject& answer) {
            if (!self)
                return;
            const QJsonValue data = answer.value(QStringLiteral("data"));
            // A missing or null "data" leads to the login screen. A non-object gets an alert. An
            // object is parsed into the coach for the user-manager screen.
            if (data.isUndefined() || data.isNull()) {
                pushCoachScreen(self, &CoachScreens::makeTarveloUserLoginViewController, "TarveloUserLoginViewController");
                return;
            }
            if (!data.isObject()) {
                qCWarning(lcBackend) << "the coach of the account came as no record";
                Unity::showSystemAlertWithMessage(QStringLiteral("数据请求错误！请稍候再试！"), self);
                return;
            }
            UserInfoDetailModel coach;
            coach.parseDataFromDataDict(data.toObject());
            CoachScreens* screens = ScreenSeams::coach();
            ScreenSeams::push(self, screens ? screens->makeUserManagerNewViewController(coach) : nullptr,
                              "UserManagerNewViewController");
        },
        ScreenRequest::outliving(kCoachLoading));
}

void CoachMainScreenEntries::gotoTheAddNewWaistLinesData()
{
    using namespace coach_entries;
    if (Unity::getIsHaveAdminister()) {
        // The pick may change there: the home pager is rebuilt on the way back.
        if (MainScreenHomePage* home = m_host ? m_parts.home() : nullptr)
            home->setNeedRefreshTheHomeView(1);
        pushCoachScreen(m_host, &CoachScreens::makeCoashManageViewController, "CoashManageViewController");
        return;
    }
    // Without administering rights the login screen opens instead.
    pushCoachScreen(m_host, &CoachScreens::makeTarveloUserLoginViewController, "TarveloUserLoginViewController");
}

// The new coach's clients, fetched once after a verification. The flag goes
// as the request does, so a later appearance fetches nothing; a re-login
// repeats the request itself.
void CoachMainScreenEntries::fetchTheClientList()
{
    // Without a host, the flag stays set, so the next appearance tries again.
    if (!m_host)
        return;
    m_isGotoTheUserManagerController = 0;
    const RequestManager::Parameters parameters{{QStringLiteral("userid"), Session::instance()->currentID()}};
    QPointer<CoachMainScreenEntries> self(this);
    ScreenRequest::get(
        m_host, NetworkURLManager::getCoachGetAllUsersURL().toString(), parameters,
        [self](const QJsonObject& answer) {
            if (!self || !self->m_host)
                return;
            // The answer's users are stored, and the list that comes back is what the opened
            // screen shows.
            const QList<UserInfoDetailModel> users = CoreDataManager::manager()->addUsersIntoDataSource(answer.value(QStringLiteral("data")));
            if (MainScreenHomePage* home = self->m_parts.home())
                home->setNeedRefreshTheHomeView(1);
            self->openTheClientList(users);
        },
        {.loading = QStringLiteral("正在加载，请稍候..."),
         .loadingOverReLogin = true,
         .token = true,
         .again =
             [self] {
                 // The repeat goes through this method again, with its own host check and the same
                 // parameters.
                 if (self)
                     self->fetchTheClientList();
             },
         .refusal = ScreenRequest::Refusal::RequestErrorText,
         .networkAlert = false});
}

void CoachMainScreenEntries::openTheClientList(const QList<UserInfoDetailModel>& users)
{
    // With the coach screens absent, null goes to ScreenSeams::push along with the screen's name.
    CoachScreens* screens = ScreenSeams::coach();
    ScreenSeams::push(m_host, screens ? screens->makeUserAccountManageViewController(users) : nullptr,
                      "UserAccountManageViewController");
}
