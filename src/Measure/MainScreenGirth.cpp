// The health assessment's history-chart button: the viewed person's latest
// girth record, copied into the stored profile and shown on the record screen.
#include "Measure/MeasureMainScreenEntries.h"

#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Backend/RequestManager.h"
#include "PublicClasses/Screens/ScreenSeams.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/LogCategories.h"

#include <QJsonDocument>

void MeasureMainScreenEntries::gotoTheMoreMeasureHistory()
{
    qCDebug(lcUi) << "gotoTheMoreMeasureHistory";
    if (!m_host)
        return;
    Unity::addLoadingView(m_host, QStringLiteral("正在加载，请稍候..."));
    Session* app = Session::instance();
    // The answer belongs to whoever was viewed when it was asked for.
    const QString person = app->currentID();
    QPointer<MeasureMainScreenEntries> self(this);
    auto hold = m_host->keepAlive();
    RequestManager::GET(
        NetworkURLManager::getNewLinesDataURL().toString(),
        {{QStringLiteral("ut"), app->token()}, {QStringLiteral("userid"), person}, {QStringLiteral("singletype"), QStringLiteral("0")}},
        [self, hold, person](RequestTask*, const QJsonObject& answer) {
            qCDebug(lcUi).noquote() << QStringLiteral("请求最新一条围度数据成功！=%1")
                                           .arg(QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact)));
            if (!self || !self->m_host)
                return;
            Unity::removeLoadingView(self->m_host);
            if (Unity::reLoginIfExpired(answer, self.data(), [](auto* s) { s->gotoTheMoreMeasureHistory(); }, hold))
                return;
            if (Unity::networkIsError(answer, self->m_host))
                return;
            const QJsonObject latest = answer.value(QStringLiteral("data")).toObject();
            if (!latest.isEmpty())
                CoreDataManager::manager()->storeTheGirths(person, latest);
            RecordScreenInput input;
            input.isTestLinesType = true;
            input.isAllControllerCome = true;
            input.userID = person;
            input.testLinesDict = latest;
            MeasureScreens* measure = ScreenSeams::measure();
            ScreenSeams::push(self->m_host, measure ? measure->makeHistoryBodyAssetViewController(input) : nullptr,
                              "HistoryBodyAssetViewController");
        },
        [self, hold](RequestTask*, const RequestError& error) {
            qCDebug(lcUi).noquote() << QStringLiteral("请求最新一条围度数据失败！=%1").arg(error.description);
            if (self && self->m_host)
                Unity::removeLoadingView(self->m_host);
        });
}
