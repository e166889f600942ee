/*
 * Loads and shows the trend of one body index for one period. pageParameters builds the query from
 * the chosen period, the index and that period's end date. getPageData sends it and numbers each
 * request so that only the latest one is applied. answerThePage splits the answer's points into
 * parallel value and date lists for the period's chart, then passes the data and the description
 * on to the main view. The period buttons, the index strip and the back and forward buttons change
 * this state and then fetch again.
 */
#include "History/HistoryDataViewController.h"

#include "History/PeriodDataShowView.h"
#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Records/BodyIndex.h"
#include "PublicClasses/Screens/ScreenSeams.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/AnalyticsClient.h"
#include "platform/GestureRecognizer.h"
#include "platform/LogCategories.h"
#include "platform/NavigationController.h"
#include "platform/PlatformClock.h"
#include "platform/TextValue.h"

#include <QJsonArray>
#include <QPointer>
#include <QPushButton>

namespace {
namespace trend_page {

// Indexed by period 0..3 in the order week, month, quarter, year, the same order as
// showWeekData..showYearData and m_endDates.
const char* const kGranularities[] = {"week", "month", "quarter", "year"};
// Days before the end date, days back and days forward of each period:
// fixed spans, not calendar months.
constexpr qint64 kWindowDays[] = {6, 30, 90, 365};
// Back and forward steps differ for the month and quarter: a month stepped back (−28) then forward
// (+30) ends 2 days later.
constexpr qint64 kBackDays[] = {6, 28, 84, 365};
constexpr qint64 kForwardDays[] = {6, 30, 90, 365};

// The same name begins and ends the analytics page view, so the two calls pair up.
const QString kPageName = QStringLiteral("HistoryDataViewController");

QString dayText(const QDateTime& moment)
{
    // Local calendar day with no zero padding, so single-digit months and days are written as one
    // digit.
    const QDate day = moment.toLocalTime().date();
    return QStringLiteral("%1-%2-%3").arg(day.year()).arg(day.month()).arg(day.day());
}

// A point's value and date as text; a missing one reads "0" and "", so the
// two lists stay parallel.
QString pointText(const QJsonValue& point, const QString& key, const QString& missing)
{
    // Only an absent key falls back; a present null value still goes through TextValue::describe.
    const QJsonValue value = point.toObject().value(key);
    return value.isUndefined() ? missing : TextValue::describe(value);
}

} // namespace trend_page
} // namespace

HistoryDataViewController::HistoryDataViewController(QWidget* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("HistoryDataViewController"));
}

void HistoryDataViewController::viewDidLoad()
{
    Unity::addNavigationBar(this, QStringLiteral("历史数据"), false);
    if (QPushButton* shareBtn = MyCustomNavBar::addShareButton(this))
        connect(shareBtn, &QPushButton::clicked, this, &HistoryDataViewController::presentPrintAndShareView);
    m_mainView = new HistoryDataMainView;
    m_mainView->setObjectName(QStringLiteral("mainView"));
    m_mainView->setDelegate(this);
    Unity::UIViewControllerAddMainView(this, m_mainView);
    const QDateTime now = PlatformClock::instance().now();
    // End dates set before load are kept; the others all take the same moment, so the four periods
    // start aligned.
    for (QDateTime& end : m_endDates) {
        if (!end.isValid())
            end = now;
    }
    // The index must be set before getPageData, because pageParameters reads descripType from the
    // view.
    m_mainView->setDescripType(m_assetSelectType);
    m_mainView->selectBelowTheHighLightBtn(m_assetSelectType);
    getPageData();
    // The swipe holds a guarded pointer, so a swipe after this controller is gone does nothing.
    QPointer<HistoryDataViewController> self(this);
    GestureRecognizer::addRightSwipe(this, [self] {
        if (self)
            self->swipeGtr();
    });
}

void HistoryDataViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    AnalyticsClient::shared().beginLogPageView(trend_page::kPageName);
}

void HistoryDataViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    AnalyticsClient::shared().endLogPageView(trend_page::kPageName);
}

void HistoryDataViewController::leftBtnClicked(QObject*)
{
    if (NavigationController* navigation = navigationController()) {
        // Pops only when this screen is on top, so a late swipe or tap cannot pop a screen pushed
        // above it.
        if (navigation->topViewController() == this)
            navigation->popViewControllerAnimated(true);
    }
}

void HistoryDataViewController::swipeGtr()
{
    leftBtnClicked(nullptr);
}

void HistoryDataViewController::presentPrintAndShareView()
{
    SocialScreens* social = ScreenSeams::social();
    // Without the social screens the share button only logs a warning.
    if (!social) {
        qCWarning(lcUi) << "the trend page's sharing is not installed";
        return;
    }
    social->presentTrendPrintAndShareView({this, m_mainView, isSelf(), selectType(), descripType(), weekEndDate(),
                                           monthEndData(), seasonEndDate(), yearEndDate()});
}

QVariantMap HistoryDataViewController::pageParameters() const
{
    using namespace trend_page;
    // Clamped so the array reads stay in range: a selectType of 5 reads as 3 (year), and −1 reads
    // as 0 (week).
    const int period = qBound(0, selectType(), 3);
    const QDateTime end = m_endDates[size_t(period)];
    Session* app = Session::instance();
    // Whose data is shown is decided per request from m_isSelf: the login ID for the account
    // itself, the current ID otherwise.
    return {{QStringLiteral("userid"), m_isSelf ? app->currentLoginID() : app->currentID()},
            {QStringLiteral("timegranularity"), QString::fromLatin1(kGranularities[period])},
            {QStringLiteral("queryindex"), BodyIndex::keyAt(descripType())},
            {QStringLiteral("startdate"), dayText(end.addSecs(-kWindowDays[period] * kDaySeconds))},
            {QStringLiteral("enddate"), dayText(end)},
            {QStringLiteral("ut"), app->token()}};
}

void HistoryDataViewController::getPageData()
{
    // Before viewDidLoad there is no main view, so nothing is sent.
    if (!m_mainView)
        return;
    // Each call raises m_sequence; an older request's callbacks then fail isCurrent, and its
    // answer is only logged as dropped.
    const quint64 sequence = ++m_sequence;
    QPointer<HistoryDataViewController> self(this);
    // Every status but 3 is an answer here.
    ScreenRequest::get(
        this, NetworkURLManager::getTestHistoryChartURL().toString(), pageParameters(),
        [this](const QJsonObject& answer) { answerThePage(answer); },
        {.loading = QStringLiteral("正在获取，请稍候..."),
         .again = [this] { getPageData(); },
         .refusal = ScreenRequest::Refusal::Caller,
         .arrived =
             [self, sequence](const QJsonObject* answer, const RequestError* error) {
                 // Worked out before the failure check, but a failure is only logged, current or
                 // not.
                 const bool current = self && self->isCurrent(sequence);
                 if (!answer) {
                     qCWarning(lcUi).noquote() << "trend page failed:" << error->description;
                     return;
                 }
                 qCDebug(lcUi).noquote() << "trend page answer" << sequence << (current ? "applied" : "dropped");
                 // The units follow the period's answer, an expired session's too.
                 if (current)
                     self->m_mainView->changeTheAllUnits();
             },
         .current = [this, sequence] { return isCurrent(sequence); }});
}

void HistoryDataViewController::answerThePage(const QJsonObject& answer)
{
    using namespace trend_page;
    // The period is read when the answer arrives, not when the request was sent.
    const int period = m_mainView->selectType();
    PeriodDataShowView* chart = m_mainView->showViewOf(period);
    const QJsonObject data = answer.value(QStringLiteral("data")).toObject();
    const QJsonArray points = data.value(QStringLiteral("data")).toArray();
    QStringList values;
    QStringList dates;
    for (const QJsonValue& point : points) {
        values << pointText(point, QStringLiteral("value"), QStringLiteral("0"));
        dates << pointText(point, QStringLiteral("date"), QStringLiteral(""));
    }
    // Any other status is an answer; without points it is an empty window.
    if (points.isEmpty())
        Unity::showSystemAlertWithMessage(QStringLiteral("当前没有数据！"), this);
    if (chart) {
        chart->setValueArr(values);
        chart->setDayArr(dates);
    }
    m_mainView->refreshDataUseDict(data, period);
    const QJsonValue description = data.value(QStringLiteral("desc"));
    // A missing or non-string "desc" becomes an empty description.
    m_mainView->refreshDescription(description.isString() ? description.toString() : QString(),
                                   m_mainView->descripType());
}

void HistoryDataViewController::showPeriod(int period)
{
    // The period must be stored first, because pageParameters reads it to choose the granularity
    // and the end date.
    m_mainView->setSelectType(period);
    getPageData();
}

void HistoryDataViewController::showWeekData(QObject*)
{
    showPeriod(0);
}

void HistoryDataViewController::showmonthData(QObject*)
{
    showPeriod(1);
}

void HistoryDataViewController::showSeasonData(QObject*)
{
    showPeriod(2);
}

void HistoryDataViewController::showYearData(QObject*)
{
    showPeriod(3);
}

// These five do nothing; only belowTheBtnClicked fetches again.
void HistoryDataViewController::belowWeigthBtnClicked(QObject*) {}
void HistoryDataViewController::belowBodyFatRatBtnClicked(QObject*) {}
void HistoryDataViewController::belowBodyWaterBtnClicked(QObject*) {}
void HistoryDataViewController::belowInFatBtnClicked(QObject*) {}
void HistoryDataViewController::belowBMIBtnClicked(QObject*) {}

void HistoryDataViewController::belowTheBtnClicked(QObject*)
{
    // Fetches again with whatever index the view holds at this moment.
    getPageData();
}

void HistoryDataViewController::beforeTimeBtnClicked(QObject*)
{
    const int period = qBound(0, selectType(), 3);
    // Only the chosen period's end moves. For a quarter the end moves 84 days earlier, and the
    // window then starts 90 days before that new end.
    m_endDates[size_t(period)] = m_endDates[size_t(period)].addSecs(-trend_page::kBackDays[period] * kDaySeconds);
    getPageData();
}

void HistoryDataViewController::nextTimeBtnClicked(QObject*)
{
    // No bound: the window may end in the future.
    const int period = qBound(0, selectType(), 3);
    // A week moves 6 days later. Its window runs from 6 days before the end up to the end, so it
    // spans 7 calendar days.
    m_endDates[size_t(period)] = m_endDates[size_t(period)].addSecs(trend_page::kForwardDays[period] * kDaySeconds);
    getPageData();
}
