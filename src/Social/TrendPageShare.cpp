/*
 * Acts as the trend page's share sheet delegate: one instance per page, found by object name among
 * the page's children and owned by it. presentPrintAndShareView stores the page's input and opens
 * the sheet. The print action renders the page's main view into an image and pushes the print
 * preview. Each share button closes the sheet and sends a ShareFlow request built from the stored
 * input by chartShareParameters. The page is held through a QPointer, so every action stops once
 * the page is gone.
 */
#include "Social/TrendPageShare.h"

#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Records/BodyIndex.h"
#include "PublicClasses/Screens/ShareFlow.h"
#include "PublicClasses/State/Session.h"
#include "platform/DeviceScreen.h"
#include "platform/ViewController.h"

#include <QPainter>

namespace {
namespace trend_share {

// backSeconds is how far the period's start lies before its end: 518400 is six days, so a week
// ending on the 14th starts on the 8th; the month spans 30 days, the quarter 90 and the year 365.
struct Period {
    const char* granularity;
    qint64 backSeconds;
};

// Week, month, quarter, year: the span ends on the period's last day.
constexpr Period kPeriods[] = {{"week", 518400}, {"month", 2592000}, {"quarter", 7776000}, {"year", 31536000}};

QString dayText(const QDateTime& moment)
{
    // Converted to local time first. Month and day are written without zero padding, so day 5 of
    // month 3 comes out as the year followed by "-3-5".
    const QDate day = moment.toLocalTime().date();
    return QStringLiteral("%1-%2-%3").arg(day.year()).arg(day.month()).arg(day.day());
}

} // namespace trend_share
} // namespace

TrendPageShare::TrendPageShare(ViewController* page)
    : QObject(page)
    , m_page(page)
{
    setObjectName(QStringLiteral("trendPageShare"));
}

TrendPageShare* TrendPageShare::of(ViewController* page)
{
    if (!page)
        return nullptr;
    // Searches direct children only, by the name set in the constructor, so repeated calls return
    // the same helper instead of stacking new ones.
    if (auto* existing = page->findChild<TrendPageShare*>(QStringLiteral("trendPageShare"), Qt::FindDirectChildrenOnly))
        return existing;
    return new TrendPageShare(page);
}

QVariantMap TrendPageShare::chartShareParameters(const TrendShareInput& input)
{
    using namespace trend_share;
    // selectType is clamped to 0..3, so an out-of-range type falls back to week when below 0 and
    // to year when above 3.
    const int period = qBound(0, input.selectType, 3);
    const QDateTime ends[] = {input.weekEndDate, input.monthEndData, input.seasonEndDate, input.yearEndDate};
    const QDateTime end = ends[period];
    const Session* app = Session::instance();
    // The user is the logged-in one when the trend is the user's own, and the current one
    // otherwise.
    return {{QStringLiteral("userid"), input.isSelf ? app->currentLoginID() : app->currentID()},
            {QStringLiteral("timegranularity"), QString::fromLatin1(kPeriods[period].granularity)},
            {QStringLiteral("queryindex"), BodyIndex::keyAt(input.descripType)},
            {QStringLiteral("startdate"), dayText(end.addSecs(-kPeriods[period].backSeconds))},
            {QStringLiteral("enddate"), dayText(end)}};
}

void TrendPageShare::presentPrintAndShareView(const TrendShareInput& input)
{
    // The input is kept for the sheet's later print and share taps, which arrive without any input
    // of their own.
    m_input = input;
    if (m_page)
        ShareFlow::openTheSheet(m_page, this, input.mainView);
}

void TrendPageShare::printBtnClicked(QObject*)
{
    if (!m_page)
        return;
    ShareFlow::closeTheSheet(m_page);
    QWidget* mainView = m_input.mainView;
    if (!mainView)
        return;
    // The screen's width by the page's height, one pixel per point.
    QImage image(DeviceScreen::width(), mainView->height(), QImage::Format_ARGB32_Premultiplied);
    // A ratio of 1 keeps one image pixel per widget point, so the preview is not scaled by the
    // screen's density.
    image.setDevicePixelRatio(1.0);
    // Filled white first, so areas the page leaves transparent come out white.
    image.fill(Qt::white);
    QPainter painter(&image);
    mainView->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter.end();
    ShareFlow::pushThePrintPreview(m_page, image);
}

void TrendPageShare::weixinShareBtnClicked(QObject*)
{
    share(PrintAndShareSheet::WeChatFriend);
}

void TrendPageShare::friendShareBtnClicked(QObject*)
{
    share(PrintAndShareSheet::WeChatMoments);
}

void TrendPageShare::sinaShareBtnClicked(QObject*)
{
    share(PrintAndShareSheet::Weibo);
}

WeiboMessage TrendPageShare::messageToShare() const
{
    return ShareFlow::messageToShare();
}

void TrendPageShare::share(int channel)
{
    if (!m_page)
        return;
    ShareFlow::closeTheSheet(m_page);
    ShareFlowRequest request;
    request.channel = channel;
    request.overlayOver = m_page;
    request.url = NetworkURLManager::getPrintSharedHistroyDataViewURL().toString();
    // The request is sent as a GET with the chart parameters plus the session token as `ut`. The
    // failure text is shown when the reply's status is not success, or when it lacks a code or
    // page.
    request.post = false;
    request.parameters = chartShareParameters(m_input);
    request.parameters.insert(QStringLiteral("ut"), Session::instance()->token());
    request.failureText = QStringLiteral("您当前没有测量数据，请上秤测量！");
    request.messageToShare = &ShareFlow::messageToShare;
    // Only a QPointer to the page is captured, so a transport failure after the page is gone
    // leaves it untouched.
    QPointer<ViewController> page = m_page;
    request.onTransportFailure = [page] {
        if (page)
            ShareFlow::closeTheSheet(page);
    };
    ShareFlow::run(request);
}
