// The openers of the weight-goal editor.
#include "Measure/MeasureMainScreenEntries.h"

#include "Measure/SettingWeightObjectViewController.h"
#include "PublicClasses/Screens/MainScreenHost.h"
#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Screens/MainScreenParts.h"
#include "PublicClasses/Screens/UserRemoval.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/NavigationController.h"

// m_parts is kept as a reference, so the parts object must outlive these entries.
MeasureMainScreenEntries::MeasureMainScreenEntries(MainScreenHost* host, MainScreenParts& parts)
    : m_host(host)
    , m_parts(parts)
{
}

// Passes itself as the retry after a re-login and leaves the home view unmarked.
void MeasureMainScreenEntries::setWeightReduceObjcet()
{
    fetchTheProfileThenOpenTheEditor(&MeasureMainScreenEntries::setWeightReduceObjcet, false);
}

// Same path as the goal opener, but the home view is marked for a refresh before the editor opens.
void MeasureMainScreenEntries::setFinalWeightNew()
{
    fetchTheProfileThenOpenTheEditor(&MeasureMainScreenEntries::setFinalWeightNew, true);
}

// Fetches the current person's profile before opening the goal editor. The request's own re-login
// is off, because an expired session is handled in the answer, where retry is re-invoked through
// the member pointer. A network failure only alerts, and the editor stays closed.
void MeasureMainScreenEntries::fetchTheProfileThenOpenTheEditor(void (MeasureMainScreenEntries::*retry)(), bool markHome)
{
    if (!m_host)
        return;
    QPointer<MeasureMainScreenEntries> self(this);
    ScreenRequest::get(
        m_host, NetworkURLManager::getUserInfoURL().toString(), {{QStringLiteral("Id"), Session::instance()->currentID()}},
        [self, retry, markHome](const QJsonObject& answer) {
            if (!self || !self->m_host)
                return;
            // Error 1002 clears the current account from the phone, and the editor is not opened.
            if (ReplyEnvelope::error(answer) == 1002) {
                UserRemoval::cleanTheCancelAccount(Session::instance()->currentID());
                return;
            }
            // A cancelled account is told before an expired session.
            if (Unity::reLoginIfExpired(answer, self.data(), [retry](auto* s) { (s->*retry)(); }, self->m_host->keepAlive()))
                return;
            // A profile only replaces the stored one when it is one; the editor opens all the same.
            if (ReplyEnvelope::status(answer) == ReplyEnvelope::kSuccess) {
                const QJsonValue data = answer.value(QStringLiteral("data"));
                if (data.isObject()) {
                    UserInfoDetailModel model;
                    model.parseDataFromDataDict(data.toObject());
                    CoreDataManager::manager()->addIntoDataSource(model);
                }
            }
            // Reached for any answer that is neither a cancelled account nor an expired session,
            // including a non-success status.
            self->openTheWeightEditor(markHome);
        },
        {.loading = QStringLiteral("加载中，请稍候..."),
         .token = true,
         .reLogin = false,
         .refusal = ScreenRequest::Refusal::Caller,
         // The network alert only while the entries are there.
         .networkAlert = false,
         .failed =
             [self](const RequestError&) {
                 if (self && self->m_host)
                     Unity::showTheErrorWhenNetworkConnetFailed();
             }});
}

void MeasureMainScreenEntries::openTheWeightEditor(bool markHome)
{
    if (!m_host)
        return;
    // With markHome, the home page's refresh flag is set to 1. Without it, or with no home page,
    // nothing is marked.
    if (MainScreenHomePage* home = markHome ? m_parts.home() : nullptr)
        home->setNeedRefreshTheHomeView(1);
    // The editor is pushed animated on the host's navigation controller. Without one, nothing
    // opens.
    if (NavigationController* navigation = m_host->navigationController())
        navigation->pushViewController(new SettingWeightObjectViewController, true);
}
