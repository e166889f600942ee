/*
 * Shows one stored record of one person. In viewDidLoad, m_isTestLinesType decides whether it
 * creates a composition page itself or takes a girth page from the history screens factory. Both
 * pages fill their user card from the stored profile for m_userID and take their date from the
 * record. The pages' delegate callbacks turn taps into chart input structs and push chart screens
 * through ScreenSeams, while back taps and right swipes pop this screen. The opener's setters must
 * run before the view loads, because viewDidLoad reads the kind and the refresh methods read the
 * record.
 */
#include "Measure/HistoryBodyAssetViewController.h"

#include "PublicClasses/Records/BodyIndex.h"
#include "PublicClasses/Screens/ProfilePageChain.h"
#include "PublicClasses/Screens/ScreenSeams.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/AnalyticsClient.h"
#include "platform/GestureRecognizer.h"
#include "platform/ImageView.h"
#include "platform/LogCategories.h"
#include "platform/NavigationController.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

// Sources are compiled in batches: the helpers keep to a namespace of their own.
namespace {
namespace record_screen {

// Used both as the object name and as the page name in the analytics begin/end pair, so the two
// calls name the same page.
const QString kPageName = QStringLiteral("HistoryBodyAssetViewController");

// "更多" in the bar: 50 x 35, 5 above the bar's bottom, 10 from its right.
constexpr int kMoreWidth = 50;
constexpr int kMoreHeight = 35;
constexpr int kMoreBottom = 5;
constexpr int kMoreRight = 10;


// A record's date: its `created` text up to the first "T".
QString dayOf(const QString& created)
{
    // section() with start and end 0 takes the text before the first T. Text without a T comes
    // back whole: "aTbTc" gives "a" and "abc" gives "abc".
    return created.section(QLatin1Char('T'), 0, 0);
}

} // namespace record_screen
} // namespace

HistoryBodyAssetViewController::HistoryBodyAssetViewController(QWidget* parent)
    : ViewController(parent)
{
    setObjectName(record_screen::kPageName);
}

void HistoryBodyAssetViewController::viewDidLoad()
{
    using namespace record_screen;
    ViewController::viewDidLoad();
    // The title depends on the record kind, so setIsTestLinesType must already have been called.
    MyCustomNavBar* bar = Unity::addNavigationBar(
        this, m_isTestLinesType ? QStringLiteral("身体围度数据") : QStringLiteral("健康评估"), false);

    if (m_isTestLinesType) {
        HistoryScreens* history = ScreenSeams::history();
        // The girth view comes from a factory that may be absent or may return null. In that case
        // the screen shows only the bar and its button.
        linesMainView = history ? history->makeBodyTestLinesMainView(this) : nullptr;
        if (linesMainView) {
            linesMainView->setDelegate(this);
            Unity::UIViewControllerAddMainView(this, linesMainView);
        } else {
            qCWarning(lcUi) << "no girth record view to show";
        }
        if (bar) {
            auto* moreBtn = new QPushButton(QStringLiteral("更多"), bar);
            moreBtn->setObjectName(QStringLiteral("moreBtn"));
            moreBtn->setFont(Unity::getSystemFont(15));
            moreBtn->setStyleSheet(
                QStringLiteral("QPushButton { background: transparent; border: none; color: white; }"));
            // Places the button from the bar's rect: a 375 x 64 bar gives x = 375 - 10 - 50 = 315
            // and y = 64 - 5 - 35 = 24.
            ViewStyle::pin(moreBtn, [](const QRect& r) {
                return QRect(r.width() - kMoreRight - kMoreWidth, r.height() - kMoreBottom - kMoreHeight, kMoreWidth,
                             kMoreHeight);
            });
            moreBtn->show();
            // Raised so that it lies above the bar's child widgets that were added before it.
            moreBtn->raise();
            connect(moreBtn, &QPushButton::clicked, this, [this] { gotoTheMoreMeasureHistory(nullptr); });
        }
        // Filled after the view exists; the method returns early when the factory gave nothing.
        refreshTheBodyAssessmentViewNew();
    } else {
        mainView = new BodyAssessmentMainView(this);
        mainView->setObjectName(QStringLiteral("mainView"));
        mainView->setDelegate(this);
        Unity::UIViewControllerAddMainView(this, mainView);
        refreshTheBodyAssessmentView();
        // On the composition page, the add-girth button is hidden after the data is filled.
        mainView->hiddenTheAddLinesBtn();
    }

    // The swipe callback holds a guarded pointer, so a swipe that arrives after this screen is
    // destroyed does nothing.
    QPointer<HistoryBodyAssetViewController> self(this);
    GestureRecognizer::addRightSwipe(this, [self] {
        if (self)
            self->swipeGtr();
    });
}

void HistoryBodyAssetViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    AnalyticsClient::shared().beginLogPageView(record_screen::kPageName);
}

void HistoryBodyAssetViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    AnalyticsClient::shared().endLogPageView(record_screen::kPageName);
}

void HistoryBodyAssetViewController::leftBtnClicked(QObject*)
{
    NavigationController* navigation = navigationController();
    // Pops only when this screen is on top, so a late tap or swipe after another screen was pushed
    // does not remove that screen.
    if (navigation && navigation->topViewController() == this)
        navigation->popViewControllerAnimated(true);
}

void HistoryBodyAssetViewController::swipeGtr()
{
    leftBtnClicked(nullptr);
}

// --- Filling -----------------------------------------------------------------------

void HistoryBodyAssetViewController::fillTheUserCard(ImageView* headImage, QLabel* name, QLabel* stature) const
{
    // The profile is read once per fill. The default head image is set first, so the card keeps it
    // when there is no profile. With a profile, setHeaderImageURL then gets the stored head image.
    const auto profile = CoreDataManager::manager()->queryUserDetailModel(m_userID);
    if (headImage)
        headImage->setImage(ImageResources::named(QStringLiteral("pic_info_head_defualt")));
    // Without a stored profile the card stays empty; the record is still shown.
    if (name)
        name->setText(profile ? profile->user_name() : QString());
    if (stature)
        stature->setText(profile ? QStringLiteral("%1cm").arg(profile->user_stature()) : QString());
    if (profile)
        Unity::setHeaderImageURL(profile->user_headImage(), headImage);
}

void HistoryBodyAssetViewController::refreshTheBodyAssessmentView()
{
    if (!mainView)
        return;
    // The composition page's card and date come from m_testModel, so setTestModel must run before
    // this.
    fillTheUserCard(mainView->headImageV, mainView->nameLabel, mainView->statureLabel);
    mainView->birthDayLabel->setText(record_screen::dayOf(m_testModel.user_testTime()));
    // The record's own height replaces the profile's.
    mainView->refreshTheData(&m_testModel);
}

void HistoryBodyAssetViewController::refreshTheBodyAssessmentViewNew()
{
    if (!linesMainView)
        return;
    fillTheUserCard(linesMainView->headImageV, linesMainView->nameLabel, linesMainView->statureLabel);
    // The girth record is a JSON row. A missing or non-string "created" leaves the date label
    // empty, and the same label text is later parsed as the chart's end date.
    const QJsonValue created = m_testLinesDict.value(QStringLiteral("created"));
    if (linesMainView->birthDayLabel)
        linesMainView->birthDayLabel->setText(created.isString() ? record_screen::dayOf(created.toString()) : QString());
    linesMainView->refreshTheData(m_testLinesDict);
}

// --- The composition page's actions -------------------------------------------------

void HistoryBodyAssetViewController::goToTheDetailUserViewController(QObject*)
{
    // The user strip of a record opens nothing.
}

void HistoryBodyAssetViewController::itemsViewsClicked(QWidget* sender)
{
    // Only composition taps act here; a girth record or a null sender returns at once.
    if (m_isTestLinesType || !sender)
        return;
    HistoryScreens* history = ScreenSeams::history();
    if (!history)
        return;
    IndexChartInput input;
    // endDate is the record's day text turned into a date, and the measurement id selects the
    // record itself.
    input.endDate = Unity::stringDateToDate(record_screen::dayOf(m_testModel.user_testTime()));
    input.measureId = m_testModel.user_testid();
    input.userID = m_userID;
    // Rows carry tags offset from kRowTagBase, so a tag of kRowTagBase + 3 gives row 3, which
    // BodyIndex::numberOf turns into the chart's selection.
    const int row = int(ViewTags::tag(sender) - BodyAssessmentMainView::kRowTagBase);
    input.assetSelectType = BodyIndex::numberOf(row);
    ScreenSeams::push(this, history->makeHistoryChartViewController(input), "HistoryChartViewController");
}

void HistoryBodyAssetViewController::gotoTheTestChart(QObject*)
{
    // Its button is hidden on this page.
    if (HistoryScreens* history = ScreenSeams::history())
        ScreenSeams::push(this, history->makeHistoryDataViewController(false), "HistoryDataViewController");
}

// --- The girth page's actions -------------------------------------------------------

void HistoryBodyAssetViewController::goToTheDetailUserViewControllerLinesData(QObject*)
{
    // The profile page opens only when the opener set m_isAllControllerCome; otherwise the tap is
    // ignored.
    if (m_isAllControllerCome)
        getTwoItemsUserTestData(m_isSelf);
}

void HistoryBodyAssetViewController::itemsViewsClickedLinesData(QWidget* tile)
{
    if (!m_isTestLinesType || !tile || !linesMainView)
        return;
    HistoryScreens* history = ScreenSeams::history();
    if (!history)
        return;
    Session* app = Session::instance();
    GirthChartInput input;
    // The end date is read back from the label set in refreshTheBodyAssessmentViewNew(), so an
    // empty label gives an empty date string.
    input.endDate = Unity::stringDateToDate(linesMainView->birthDayLabel ? linesMainView->birthDayLabel->text() : QString());
    // Uses the logged-in account for the person's own record and the currently selected person
    // otherwise.
    input.userID = m_isSelf ? app->currentLoginID() : app->currentID();
    // Tiles carry tags offset from kTileTagBase, so the difference is the chart's selection.
    input.assetSelectType = int(ViewTags::tag(tile) - BodyTestLinesView::kTileTagBase);
    ScreenSeams::push(this, history->makeHistoryLinesChartViewController(input), "HistoryLinesChartViewController");
}

void HistoryBodyAssetViewController::gotoTheTestChartLinesData(QObject*) {}

void HistoryBodyAssetViewController::gotoTheMoreMeasureHistory(QObject*)
{
    HistoryScreens* history = ScreenSeams::history();
    if (!history)
        return;
    GirthChartInput input;
    input.userID = m_userID;
    // No end date is set, and the selection is the one a tile tagged kTileTagBase would give.
    input.assetSelectType = 0;
    ScreenSeams::push(this, history->makeHistoryLinesChartViewController(input), "HistoryLinesChartViewController");
}

// --- The profile page ---------------------------------------------------------------

void HistoryBodyAssetViewController::getTwoItemsUserTestData(bool isSelf)
{
    // The page opens as any profile page other than the settings row's: not
    // in its own-profile form, whoever the record belongs to.
    ProfileChainOptions options;
    options.userID = m_userID;
    options.overlayOn = this;
    QPointer<HistoryBodyAssetViewController> self(this);
    // Restart runs the whole chain again with the same flag, but only while this screen still
    // exists.
    options.restart = [self, isSelf] {
        if (self)
            self->getTwoItemsUserTestData(isSelf);
    };
    ProfilePageChain::run(this, std::move(options));
}
