// The health assessment's history-chart button: the viewed person's latest
// girth record, copied into the stored profile and shown on the record screen.
#include "Measure/MeasureMainScreenEntries.h"

#include "PublicClasses/Screens/MainScreenHost.h"
#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Screens/ScreenSeams.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "platform/LogCategories.h"

#include <QJsonDocument>

// Asks for the latest girth record ("singletype" 0) of the person viewed now. It stores the record
// in that person's profile when it is not empty, then pushes the record screen in girth mode. On
// refusal, the request's error text is shown.
void MeasureMainScreenEntries::gotoTheMoreMeasureHistory()
{
    qCDebug(lcUi) << "gotoTheMoreMeasureHistory";
    if (!m_host)
        return;
    // The answer belongs to whoever was viewed when it was asked for.
    const QString person = Session::instance()->currentID();
    QPointer<MeasureMainScreenEntries> self(this);
    ScreenRequest::get(
        m_host, NetworkURLManager::getNewLinesDataURL().toString(),
        {{QStringLiteral("userid"), person}, {QStringLiteral("singletype"), QStringLiteral("0")}},
        [self, person](const QJsonObject& answer) {
            if (!self || !self->m_host)
                return;
            // A missing or non-object "data" gives an empty object. Storing is then skipped, but
            // the record screen still opens with that empty record.
            const QJsonObject latest = answer.value(QStringLiteral("data")).toObject();
            if (!latest.isEmpty())
                CoreDataManager::manager()->storeTheGirths(person, latest);
            RecordScreenInput input;
            input.isTestLinesType = true;
            input.isAllControllerCome = true;
            input.userID = person;
            input.testLinesDict = latest;
            // Without a measure seam, a null screen is handed to push under the given name.
            MeasureScreens* measure = ScreenSeams::measure();
            ScreenSeams::push(self->m_host, measure ? measure->makeHistoryBodyAssetViewController(input) : nullptr,
                              "HistoryBodyAssetViewController");
        },
        {.loading = QStringLiteral("正在加载，请稍候..."),
         .token = true,
         .again = [this] { gotoTheMoreMeasureHistory(); },
         .waiting = this,
         .refusal = ScreenRequest::Refusal::RequestErrorText,
         // A failure only takes the loading view down.
         .networkAlert = false,
         .arrived = [](const QJsonObject* answer, const RequestError* error) {
             // Only logging happens here. With no answer, the error is read for its description,
             // so this path relies on an error being passed whenever the answer is null.
             if (answer)
                 qCDebug(lcUi).noquote() << QStringLiteral("请求最新一条围度数据成功！=%1")
                                                .arg(QString::fromUtf8(QJsonDocument(*answer).toJson(QJsonDocument::Compact)));
             else
                 qCDebug(lcUi).noquote() << QStringLiteral("请求最新一条围度数据失败！=%1").arg(error->description);
         }});
}
