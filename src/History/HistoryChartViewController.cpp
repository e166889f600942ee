/*
 * Runs the history screen through two backend requests. getData asks for the caption, which fills
 * the top of the main view; its answer then starts the chart request, which asks for the selected
 * period up to that period's end date. Every request draws a number from the one counter
 * m_sequence, and an answer is applied only while its number is still current. m_periodEnds keeps
 * one end date per period; the arrow buttons move it and then refetch. Print and share go through
 * ShareFlow, which is given the main view.
 */
#include "History/HistoryChartViewController.h"

#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Records/BodyIndex.h"
#include "PublicClasses/Screens/NoNetConnectViewController.h"
#include "PublicClasses/Screens/ShareFlow.h"
#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/ImageView.h"
#include "platform/LogCategories.h"
#include "platform/NavigationController.h"
#include "platform/PlatformClock.h"
#include "platform/ScrollView.h"
#include "platform/TextValue.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QJsonDocument>
#include <QPushButton>

namespace {
namespace chart_screen {

// This is the screen's single source of the current time: the end-date clamp, stepForward and
// endsToday all read it here.
QDateTime now()
{
    return PlatformClock::instance().now();
}

QString logText(const QVariantMap& parameters)
{
    // Compact JSON keeps each logged request on one line.
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(parameters)).toJson(QJsonDocument::Compact));
}

QString logText(const QJsonObject& answer)
{
    return QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

// A scalar of the answer as text; "" for null, a missing key or a list.
QString textOf(const QJsonObject& data, const QString& key)
{
    const QJsonValue value = data.value(key);
    return value.isString() || value.isDouble() || value.isBool() ? TextValue::describe(value) : QStringLiteral("");
}

} // namespace chart_screen
} // namespace

HistoryChartViewController::HistoryChartViewController(QWidget* parent)
    : MyBaseViewController(parent)
{
    setObjectName(QStringLiteral("HistoryChartViewController"));
    // An invalid date is replaced by now, so a controller that is never given a date starts all
    // four periods at the current moment.
    setEndDate(QDateTime());
}

void HistoryChartViewController::setEndDate(const QDateTime& date)
{
    const QDateTime current = chart_screen::now();
    // Example: a date an hour later than now is stored as now. Every call resets all four period
    // ends, which drops any steps already made with the arrows.
    m_endDate = (!date.isValid() || date > current) ? current : date;
    m_periodEnds.setAll(m_endDate);
}

QDateTime HistoryChartViewController::periodEndDate(int dateType) const
{
    return m_periodEnds.at(dateType);
}

QString HistoryChartViewController::dateTypeCode(int dateType)
{
    // The bound is applied first. So 0 gives "4", 3 gives "1", and an out-of-range 7 is read as 3
    // and gives "1".
    return QString::number(4 - qBound(0, dateType, 3));
}

int HistoryChartViewController::currentDateType() const
{
    // Until viewDidLoad has created the main view, this reports week (0). A view value outside
    // 0..3 is clamped into that range.
    return m_mainView ? qBound(0, m_mainView->dateType(), 3) : 0;
}

void HistoryChartViewController::viewDidLoad()
{
    MyBaseViewController::viewDidLoad();
    setVc_title(QStringLiteral("历史数据"));
    addTheShareButton();
    // The main view must exist before the hint line and the first request, because every answer
    // handler writes into m_mainView.
    m_mainView = MyBaseMainView::create<HistoryChartMainView>();
    m_mainView->setObjectName(QStringLiteral("mainView"));
    m_mainView->setDelegate(this);
    Unity::UIViewControllerAddMainView(this, m_mainView);
    // The hint line is placed under the item that m_assetSelectType names, through
    // BodyIndex::positionOf, before any data arrives.
    m_mainView->showHintLine(HistoryChartMainView::kItemTagBase + BodyIndex::positionOf(m_assetSelectType), true);
    getData();
}

void HistoryChartViewController::addTheShareButton()
{
    // When addShareButton gives no button, nothing is connected and the screen has no share
    // action.
    if (QPushButton* shareBtn = MyCustomNavBar::addShareButton(this))
        connect(shareBtn, &QPushButton::clicked, this, &HistoryChartViewController::presentPrintAndShareView);
}

void HistoryChartViewController::presentPrintAndShareView()
{
    ShareFlow::openTheSheet(this, this, m_mainView);
}

void HistoryChartViewController::printBtnClicked(QObject*)
{
    ShareFlow::closeTheSheet(this);
    // The bottom scroll view is unclipped only for the capture, so that content outside its
    // visible bounds is drawn into the image. It is clipped again right after.
    ScrollView* scroll = m_mainView ? m_mainView->getBottomScrollView() : nullptr;
    if (scroll)
        scroll->setClipsToBounds(false);
    const QImage image = Unity::captureScreenShot(scroll);
    if (scroll)
        scroll->setClipsToBounds(true);
    ShareFlow::pushThePrintPreview(this, image);
}

void HistoryChartViewController::shareVersion_2_5()
{
    using namespace chart_screen;
    ShareFlowRequest request;
    // closeTheSheet hands back the channel the user picked, which the request carries.
    request.channel = ShareFlow::closeTheSheet(this);
    const int dateType = currentDateType();
    // The end date is read in local time, so the text has no leading zeros, e.g. "2016-3-7".
    const QDate day = periodEndDate(dateType).toLocalTime().date();
    // The item shown on the page; the page's selection stays as it is.
    const int item = m_mainView ? BodyIndex::numberOf(m_mainView->itemsSelecteType()) : m_assetSelectType;
    const QVariantMap parameters{
        {QStringLiteral("shareType"), QStringLiteral("4")},
        {QStringLiteral("recordId"), m_measureId.isNull() ? QStringLiteral("") : m_measureId},
        {QStringLiteral("endDate"), QStringLiteral("%1-%2-%3").arg(day.year()).arg(day.month()).arg(day.day())},
        {QStringLiteral("dateType"), dateTypeCode(dateType)},
        {QStringLiteral("index"), QString::number(BodyIndex::backendNumber(item))}};
    qCDebug(lcUi).noquote() << QStringLiteral("历史分享= %1").arg(logText(parameters));
    request.overlayOver = this;
    request.url = BackendPath::urlString(BackendPath::Share_Invoke);
    request.post = true;
    request.parameters = parameters;
    request.failureText = QStringLiteral("加载数据错误，请稍候再试！");
    request.messageToShare = &ShareFlow::messageToShare;
    request.logAnswer = [](const QJsonObject& answer) {
        qCDebug(lcUi).noquote() << QStringLiteral("历史记录分享 responseObject= %1, operation=%2")
                                       .arg(logText(answer), BackendPath::urlString(BackendPath::Share_Invoke));
    };
    ShareFlow::run(request);
}

WeiboMessage HistoryChartViewController::messageToShare() const
{
    return ShareFlow::messageToShare();
}

void HistoryChartViewController::getData()
{
    using namespace chart_screen;
    // Raising the shared counter and recording the new number as the caption number makes every
    // chart request sent earlier stale too. Example: caption request 5 makes a pending chart
    // request 4 fail the "sequence > m_captionSequence" test.
    const quint64 sequence = ++m_sequence;
    m_captionSequence = sequence;
    const QVariantMap parameters{{QStringLiteral("id"), m_measureId},
                                 {QStringLiteral("index"), QString::number(BodyIndex::backendNumber(m_assetSelectType))},
                                 {QStringLiteral("userid"), m_userID}};
    qCDebug(lcUi).noquote() << QStringLiteral("历史数据上半部分数据 = %1").arg(logText(parameters));
    ScreenRequest::get(
        this, BackendPath::urlString(BackendPath::MeasureRecord_GetItemCaption), parameters,
        [this](const QJsonObject& answer) { answerTheCaption(answer); },
        {.loading = QStringLiteral("加载中，请稍候..."),
         .again = [this] { getData(); },
         .networkAlert = false,
         .failed = [this](const RequestError&) { m_mainView->loadNoDataView(); },
         .arrived = ScreenRequest::logArrivals(QStringLiteral("历史数据上半部分数据"), "history caption failed:"),
         .current = [this, sequence] { return isCurrentCaption(sequence); }});
}

void HistoryChartViewController::answerTheCaption(const QJsonObject& answer)
{
    using namespace chart_screen;
    const QJsonObject data = answer.value(QStringLiteral("data")).toObject();
    // The answer's values are pushed into the view before loadHaveDataView, which builds the data
    // view from them.
    m_mainView->setStageValueArr(data.value(QStringLiteral("range")).toArray());
    m_mainView->setCurrentColor(textOf(data, QStringLiteral("color")));
    m_mainView->setCurrentTariangleColor(textOf(data, QStringLiteral("arrowcolor")));
    m_mainView->setCurrentUnit(textOf(data, QStringLiteral("unit")));
    m_mainView->setCurrentValue(textOf(data, QStringLiteral("value")));
    m_mainView->setIndexdescription(textOf(data, QStringLiteral("indexdescription")));
    m_mainView->setObjectDict(answer);
    m_mainView->loadHaveDataView();
    // Each caption answer is followed by a fresh chart request. That request takes a number above
    // the caption's, so it passes isCurrentChart.
    refreshChart_HistoryChart(nullptr);
}

void HistoryChartViewController::refreshTheData_HistoryChart(QObject*)
{
    // The index newly picked on the view is stored first, so that both the caption request and the
    // chart request it chains to use it.
    m_assetSelectType = BodyIndex::numberOf(m_mainView->itemsSelecteType());
    getData();
}

void HistoryChartViewController::refreshChart_HistoryChart(QObject*)
{
    using namespace chart_screen;
    // This leaves m_captionSequence untouched, so a caption request already in flight stays
    // current. Only earlier chart requests become stale.
    const quint64 sequence = ++m_sequence;
    m_chartSequence = sequence;
    const int dateType = currentDateType();
    const QVariantMap parameters{
        {QStringLiteral("endDate"), m_periodEnds.dayText(dateType)},
        {QStringLiteral("index"), QString::number(BodyIndex::backendNumber(m_assetSelectType))},
        {QStringLiteral("dateType"), dateTypeCode(dateType)},
        {QStringLiteral("userid"), m_userID}};
    qCDebug(lcUi).noquote() << QStringLiteral("历史数据下半部分数据 = %1").arg(logText(parameters));
    ScreenRequest::get(
        this, BackendPath::urlString(BackendPath::MeasureRecord_GetHistoryRecord), parameters,
        [this, dateType](const QJsonObject& answer) { answerTheChart(dateType, answer); },
        {.loading = QStringLiteral("加载中，请稍候..."),
         .again = [this] { refreshChart_HistoryChart(nullptr); },
         .failed = [this](const RequestError&) { m_mainView->loadNoDataView(); },
         .arrived = ScreenRequest::logArrivals(QStringLiteral("历史数据下半部分数据"), "history chart failed:"),
         .current = [this, sequence] { return isCurrentChart(sequence); }});
}

void HistoryChartViewController::answerTheChart(int dateType, const QJsonObject& answer)
{
    const QJsonObject data = answer.value(QStringLiteral("data")).toObject();
    m_mainView->setChartStageArr(data.value(QStringLiteral("yaxisdata")).toArray());
    m_mainView->setChartValueArr(data.value(QStringLiteral("xaxisdata")).toArray());
    m_mainView->createChartView();
    // When the shown period ends on today's date, the next arrow is hidden, because stepForward
    // never moves an end past now.
    if (m_periodEnds.endsToday(dateType, chart_screen::now())) {
        if (QPushButton* right = m_mainView->getRightBtn())
            right->hide();
    }
}

void HistoryChartViewController::beforeTimeBtnClicked_HistoryChart(QObject*)
{
    // The selected period's end moves back by its step, and then only the chart is fetched again;
    // the caption is not.
    m_periodEnds.stepBack(currentDateType());
    refreshChart_HistoryChart(nullptr);
}

void HistoryChartViewController::nextTimeBtnClicked_HistoryChart(QObject*)
{
    // The step forward is capped at now, and the chart is refetched.
    m_periodEnds.stepForward(currentDateType(), chart_screen::now());
    refreshChart_HistoryChart(nullptr);
}

void HistoryChartViewController::gotoNoNetWorkController_HistoryChart(QObject*)
{
    // Without a navigation controller the tap does nothing.
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(new NoNetConnectViewController, true);
}
