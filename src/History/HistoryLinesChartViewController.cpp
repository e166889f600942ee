/*
 * Fetches one girth's history for one user and hands it to HistoryLinesChartMainView. viewDidLoad
 * builds the page, selects the girth passed in and fetches. Every delegate call from the page ends
 * in getData, which sends the user, the period name, the girth name and the current period's end
 * day. m_periodEnds keeps one end per period, and the arrow handlers move only the current
 * period's end before refetching.
 */
#include "History/HistoryLinesChartViewController.h"

#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Screens/NoNetConnectViewController.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/NavigationController.h"
#include "platform/PlatformClock.h"

#include <QJsonArray>
#include <QPushButton>

namespace {
namespace girth_chart_screen {

QDateTime now()
{
    return PlatformClock::instance().now();
}

} // namespace girth_chart_screen
} // namespace

HistoryLinesChartViewController::HistoryLinesChartViewController(QWidget* parent)
    : MyBaseViewController(parent)
{
    setObjectName(QStringLiteral("HistoryLinesChartViewController"));
    // This starts all four period ends at the current time.
    setEndDate(QDateTime());
}

void HistoryLinesChartViewController::setEndDate(const QDateTime& date)
{
    m_endDate = date;
    m_periodEnds.setAll(date.isValid() ? date : girth_chart_screen::now());
}

QString HistoryLinesChartViewController::queryIndex(int girth)
{
    // Indexes outside 0 to 5 are clamped to the nearest end. The waist entry keeps its trailing
    // blank.
    static const char* const kIndexes[] = {"LenBust", "LenWaist ", "LenHip", "LenArm", "LenThigh", "LenCalf"};
    return QString::fromLatin1(kIndexes[qBound(0, girth, 5)]);
}

QString HistoryLinesChartViewController::timeGranularity(int dateType)
{
    static const char* const kPeriods[] = {"week", "month", "quarter", "year"};
    return QString::fromLatin1(kPeriods[qBound(0, dateType, 3)]);
}

int HistoryLinesChartViewController::currentDateType() const
{
    // Before viewDidLoad there is no page, and the week period is used.
    return m_mainView ? qBound(0, m_mainView->dateType(), 3) : 0;
}

void HistoryLinesChartViewController::viewDidLoad()
{
    MyBaseViewController::viewDidLoad();
    setVc_title(QStringLiteral("历史数据"));
    m_mainView = MyBaseMainView::create<HistoryLinesChartMainView>();
    m_mainView->setObjectName(QStringLiteral("mainView"));
    m_mainView->setDelegate(this);
    Unity::UIViewControllerAddMainView(this, m_mainView);
    // The girth passed in is selected, and the strip is scrolled to show it.
    m_mainView->showHintLine(HistoryChartParts::kItemTagBase + m_assetSelectType, true);
    getData();
}

void HistoryLinesChartViewController::getData()
{
    // Each request takes a new sequence number, and .current drops a reply once a newer request
    // has gone out. The period is captured when the request is sent, so the reply is checked
    // against the period it was asked for.
    const quint64 sequence = ++m_sequence;
    const int dateType = currentDateType();
    const QVariantMap parameters{
        {QStringLiteral("userid"), m_userID},
        {QStringLiteral("timegranularity"), timeGranularity(dateType)},
        {QStringLiteral("queryindex"), queryIndex(m_mainView ? m_mainView->itemsSelecteType() : m_assetSelectType)},
        {QStringLiteral("enddate"), m_periodEnds.dayText(dateType)}};
    ScreenRequest::get(
        this, NetworkURLManager::getTestLinesDataChartURL().toString(), parameters,
        [this, dateType](const QJsonObject& answer) { answerTheChart(dateType, answer); },
        {.loading = QStringLiteral("加载中，请稍候..."),
         .token = true,
         .again = [this] { getData(); },
         .networkAlert = false,
         .failed = [this](const RequestError&) { m_mainView->loadNoDataView(); },
         .arrived = ScreenRequest::logArrivals(QStringLiteral("围度历史数据"), "girth chart failed:"),
         .current = [this, sequence] { return sequence == m_sequence; }});
}

void HistoryLinesChartViewController::answerTheChart(int dateType, const QJsonObject& answer)
{
    const QJsonObject data = answer.value(QStringLiteral("data")).toObject();
    m_mainView->setChartValueArr(data.value(QStringLiteral("data")).toArray());
    m_mainView->loadHaveDataView();
    // This runs after loadHaveDataView, which recreates the arrows. When the period already ends
    // today, the right arrow is hidden.
    if (m_periodEnds.endsToday(dateType, girth_chart_screen::now())) {
        if (QPushButton* right = m_mainView->getRightBtn())
            right->hide();
    }
}

void HistoryLinesChartViewController::refreshTheData_HistoryLinesChart(QObject*)
{
    getData();
}

void HistoryLinesChartViewController::refreshChart_HistoryLinesChart(QObject*)
{
    getData();
}

void HistoryLinesChartViewController::beforeTimeBtnClicked_HistoryLinesChart(QObject*)
{
    m_periodEnds.stepBack(currentDateType());
    refreshChart_HistoryLinesChart(nullptr);
}

void HistoryLinesChartViewController::nextTimeBtnClicked_HistoryLinesChart(QObject*)
{
    // Stepping forward also takes the current time.
    m_periodEnds.stepForward(currentDateType(), girth_chart_screen::now());
    refreshChart_HistoryLinesChart(nullptr);
}

void HistoryLinesChartViewController::gotoNoNetWorkController_HistoryLinesChart(QObject*)
{
    // The no-network screen is pushed only when this screen sits in a navigation stack.
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(new NoNetConnectViewController, true);
}
