/*
 * Runs the add-record screen. viewDidLoad builds the nav bar and its save button, the entry view
 * with this controller as its delegate, and a right swipe that acts as back. It then fills the
 * rows from m_dataDict and keeps their texts in m_startTexts. Back compares the rows with that
 * snapshot and asks before discarding changes; save posts each row's number under its key and pops
 * on success. On first use a six-page paging guide with a dot indicator covers the screen;
 * scrolling moves the lit dot, and the last page's button fades the guide out. setDataDict must
 * come before the view loads, because viewDidLoad reads it.
 */
#include "History/GirthEntry/BodyLinesInfoViewController.h"

#include "History/BodyTestLinesMainView.h"
#include "History/GirthEntry/BodyLinesGuideView.h"
#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/AnalyticsClient.h"
#include "platform/DeviceScreen.h"
#include "platform/GestureRecognizer.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/TextValue.h"
#include "platform/UserDefaults.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

namespace {
namespace girth_entry_screen {

const QString kPageName = QStringLiteral("BodyLinesInfoViewController");

struct GuidePage {
    const char* image;
    const char* hint;
};

// One picture name and one hint per item, in row order.
const GuidePage kGuidePages[BodyLinesInfoMainView::kItemCount] = {
    {"pic_胸围", "穿单薄衣物，软尺水平围绕胸部最丰满处一周测量"},
    {"pic_腰围", "穿单薄衣物，正常呼吸，将软尺贴着皮肤围绕腰部最细处一周测量（向心性肥胖者在肚脐上方3cm的水平位置），吐气结束时读取数值"},
    {"pic_臀围", "穿单薄衣物，将软尺贴着皮肤围绕臀部最丰满处一周测量"},
    {"pic_上臂", "穿单薄衣物，上臂自然下垂，用软尺围绕上臂中点一周测量"},
    {"pic_大腿", "穿单薄衣物，自然站立，在大腿最上部位，臀折线下，用软尺围绕一周测量"},
    {"pic_小腿", "穿单薄衣物，软尺水平围绕小腿最饱满处一周测量"},
};

// Keys read from the latest record and sent on save, in item order.
const char* const kRecordKeys[BodyLinesInfoMainView::kItemCount] = {"lenbust", "lenwaist", "lenhip",
                                                                    "lenarm",  "lenthigh", "lencalf"};
// Rows are read from the record under kRecordKeys and posted under kSaveKeys.
const char* const kSaveKeys[BodyLinesInfoMainView::kItemCount] = {"LenBust", "LenWaist", "LenHip",
                                                                  "LenArm",  "LenThigh", "LenCalf"};

} // namespace girth_entry_screen
} // namespace

BodyLinesInfoViewController::BodyLinesInfoViewController(QWidget* parent)
    : ViewController(parent)
{
    setObjectName(girth_entry_screen::kPageName);
}

void BodyLinesInfoViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    MyCustomNavBar* bar = Unity::addNavigationBar(this, QStringLiteral("添加记录"), false);
    m_mainView = new BodyLinesInfoMainView(this);
    m_mainView->setDelegate(this);
    Unity::UIViewControllerAddMainView(this, m_mainView);
    QPointer<BodyLinesInfoViewController> self(this);
    // The swipe goes through the same change check as the back button.
    GestureRecognizer::addRightSwipe(this, [self] {
        if (self)
            self->leftBtnClicked(nullptr);
    });
    if (bar) {
        auto* save = new QPushButton(QStringLiteral("保存"), bar);
        save->setObjectName(QStringLiteral("saveBtn"));
        save->setFont(Unity::getCurrentFont(17));
        save->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: white; }"));
        // The save button is 60 by 30 at the bar's right edge, 7 above its bottom.
        ViewStyle::pin(save, [](const QRect& r) { return QRect(r.width() - 60, r.height() - 7 - 30, 60, 30); });
        save->show();
        save->raise();
        connect(save, &QPushButton::clicked, this, &BodyLinesInfoViewController::saveTheChangeData);
    }
    // The rows are filled before the snapshot is taken, so only edits made afterwards count as
    // changes.
    mainViewInit();
    for (int i = 0; i < BodyLinesInfoMainView::kItemCount; ++i)
        m_startTexts << m_mainView->lineLabel(i)->text();
    // The guide is built last, so it is raised above everything built before it.
    showTheGuideOnce();
}

void BodyLinesInfoViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // Paired with endLogPageView in viewWillDisappear.
    AnalyticsClient::shared().beginLogPageView(girth_entry_screen::kPageName);
}

void BodyLinesInfoViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    AnalyticsClient::shared().endLogPageView(girth_entry_screen::kPageName);
}

void BodyLinesInfoViewController::mainViewInit()
{
    // JSON null, like a missing record, leaves the layout's texts.
    if (!m_dataDict.isObject())
        return;
    const QJsonObject record = m_dataDict.toObject();
    for (int i = 0; i < BodyLinesInfoMainView::kItemCount; ++i) {
        BodyTestLinesMainView::showValue(
            m_mainView->lineLabel(i),
            BodyTestLinesMainView::valueText(record.value(QLatin1String(girth_entry_screen::kRecordKeys[i]))));
    }
}

QString BodyLinesInfoViewController::checkTheLableNewStr(const QString& text)
{
    // Maps the empty-row text back to "0.0cm", so an empty row posts "0.0".
    return text == QStringLiteral("无数据") ? QStringLiteral("0.0cm") : text;
}

void BodyLinesInfoViewController::saveTheChangeData()
{
    QVariantMap parameters{{QStringLiteral("userid"), m_curSelfID}};
    for (int i = 0; i < BodyLinesInfoMainView::kItemCount; ++i) {
        const QString text = checkTheLableNewStr(m_mainView->lineLabel(i)->text());
        // Strips the two-character unit, so "85.0cm" posts "85.0". qMax keeps a shorter text from
        // giving a negative count.
        parameters.insert(QLatin1String(girth_entry_screen::kSaveKeys[i]), text.left(qMax(0, int(text.size()) - 2)));
    }
    ScreenRequest::post(
        this, NetworkURLManager::getAddLinesDataURL().toString(), parameters,
        [this](const QJsonObject&) {
            Unity::showSystemAlertWithMessage(QStringLiteral("提交成功！"));
            pop();
        },
        // Every refusal shows the server's text, an expired session too.
        {.loading = QStringLiteral("正在提交，请稍候..."),
         .token = true,
         .reLogin = false,
         .refusal = ScreenRequest::Refusal::RequestErrorText,
         .arrived = ScreenRequest::logFailures("girth record not saved:")});
}

void BodyLinesInfoViewController::pop()
{
    // Does nothing when the screen is not in a navigation stack.
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void BodyLinesInfoViewController::leftBtnClicked(QObject*)
{
    bool changed = false;
    for (int i = 0; i < BodyLinesInfoMainView::kItemCount; ++i)
        changed = changed || m_mainView->lineLabel(i)->text() != m_startTexts.value(i);
    if (!changed) {
        pop();
        return;
    }
    // Button 0 ("是") discards the changes in alertView; index 1 ("否") is set as the safe button.
    auto* alert = new AlertView(QStringLiteral("提示"), QStringLiteral("是否放弃本次修改？"), this, QStringLiteral("是"),
                                {QStringLiteral("否")});
    alert->setSafeButtonIndex(1);
    alert->show();
}

void BodyLinesInfoViewController::alertView(AlertView*, int clickedButtonAtIndex)
{
    // Only button 0 pops; "否" leaves the edits in place.
    if (clickedButtonAtIndex == 0)
        pop();
}

void BodyLinesInfoViewController::showTheBlackBg(QObject*)
{
    // hiddenTheBlackBg later removes this dim by looking for kDimTag among the controller's direct
    // children.
    if (QWidget* dim = Unity::addBlackBgView(this, m_mainView))
        dim->setObjectName(QStringLiteral("screenDim"));
}

void BodyLinesInfoViewController::hiddenTheBlackBg(QObject*)
{
    // Only direct children are searched. Each tag is cleared, so a repeat call before the deferred
    // deletion skips that view.
    for (QObject* object : children()) {
        auto* view = qobject_cast<QWidget*>(object);
        if (view && ViewTags::tag(view) == BodyLinesInfoMainView::kDimTag) {
            ViewTags::setTag(view, 0);
            view->hide();
            view->deleteLater();
        }
    }
}

void BodyLinesInfoViewController::showTheGuideOnce()
{
    using namespace girth_entry_screen;
    UserDefaults& defaults = UserDefaults::standard();
    const QString seen = defaults.stringForKey(QString::fromLatin1(USER_FIRST_USE_DATA_LINE));
    // Any stored value other than 1, including none, shows the guide.
    if (!seen.isEmpty() && TextValue::intValue(seen) == 1)
        return;
    // Once per installation, whoever opens it, even if it is left at once.
    defaults.setObject(QStringLiteral("1"), QString::fromLatin1(USER_FIRST_USE_DATA_LINE));

    const QSize screen = DeviceScreen::size();
    // m_guide is a QPointer, so guideView returns null once the guide has been deleted.
    m_guide = new ScrollView(this);
    m_guide->setObjectName(QStringLiteral("guideScrollView"));
    m_guide->setPagingEnabled(true);
    m_guide->setBounces(false);
    m_guide->setShowsHorizontalScrollIndicator(false);
    m_guide->setDelegate(this);
    ViewStyle::pinToEdges(m_guide);
    for (int i = 0; i < BodyLinesInfoMainView::kItemCount; ++i) {
        auto* page = new BodyLinesGuideView(m_guide->contentView());
        page->setObjectName(QStringLiteral("guidePage%1").arg(i));
        // Pages sit side by side, one screen width apart. On a 375-wide screen the fourth page
        // starts at x = 3 × 375 = 1125.
        page->setGeometry(i * screen.width(), 0, screen.width(), screen.height());
        page->myImageView->setImage(ImageResources::named(QString::fromUtf8(kGuidePages[i].image)));
        page->bottomLabel->setText(QString::fromUtf8(kGuidePages[i].hint));
        // Only the last page gets the button that leaves the guide.
        if (i == BodyLinesInfoMainView::kItemCount - 1) {
            auto* start = new QPushButton(QStringLiteral("填写围度"), page);
            start->setObjectName(QStringLiteral("gotoTheMainViewBtn"));
            start->setFont(Unity::getCurrentFont(20));
            start->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; }")
                                     .arg(Unity::getMainStyleColor().name()));
            start->setGeometry(0, screen.height() - 42, screen.width(), 42);
            connect(start, &QPushButton::clicked, this, &BodyLinesInfoViewController::gotoTheMainView);
        }
    }
    // The content is six screens wide, so paging stops on each page.
    m_guide->setContentSize(QSize(screen.width() * BodyLinesInfoMainView::kItemCount, screen.height()));
    m_guide->show();
    m_guide->raise();

    auto* indicator = new QWidget(this);
    indicator->setObjectName(QStringLiteral("guideIndicator"));
    ViewTags::setTag(indicator, kIndicatorTag);
    // The 106-point width fits six 10-point dots spaced 19 apart (5 × 19 + 10 = 105). The row is
    // centred 62 above the bottom edge.
    ViewStyle::pin(indicator, [](const QRect& r) { return QRect((r.width() - 106) / 2, r.height() - 52 - 10, 106, 10); });
    for (int i = 0; i < BodyLinesInfoMainView::kItemCount; ++i) {
        auto* dot = new ImageView(indicator);
        ViewTags::setTag(dot, kDotTagBase + i);
        dot->setImage(ImageResources::named(QStringLiteral("pic_蒙板分页0")));
        dot->setHighlightedImage(ImageResources::named(QStringLiteral("pic_蒙板分页1")));
        // The first dot is lit for the opening page.
        dot->setHighlighted(i == 0);
        dot->setGeometry(i * 19, 0, 10, 10);
    }
    indicator->show();
    indicator->raise();
}

void BodyLinesInfoViewController::scrollViewDidEndDecelerating(ScrollView* scrollView)
{
    // Integer division gives the page, and qMax avoids dividing by zero. An offset of 750 on a
    // 375-wide screen gives page 2, which lights the third dot.
    const int page = scrollView->contentOffset().x() / qMax(1, DeviceScreen::width());
    QWidget* indicator = ViewTags::viewWithTag(this, kIndicatorTag);
    for (int i = 0; indicator && i < BodyLinesInfoMainView::kItemCount; ++i) {
        if (auto* dot = qobject_cast<ImageView*>(ViewTags::viewWithTag(indicator, kDotTagBase + i)))
            dot->setHighlighted(i == page);
    }
}

void BodyLinesInfoViewController::gotoTheMainView()
{
    // A tap after the guide is gone does nothing.
    if (!m_guide)
        return;
    // Guarded pointers, so the fade's completion touches only views that still exist.
    QPointer<ScrollView> guide = m_guide;
    QPointer<QWidget> indicator = ViewTags::viewWithTag(this, kIndicatorTag);
    // Fades the guide to zero over kGuideFadeMs, then hides and deletes both the guide and the
    // indicator.
    ViewStyle::animateAlpha(guide, 0, kGuideFadeMs, [guide, indicator] {
        for (QWidget* view : {static_cast<QWidget*>(guide.data()), indicator.data()}) {
            if (view) {
                view->hide();
                view->deleteLater();
            }
        }
    });
}
