/*
 * Shows the guest's stored assessment. viewDidLoad builds the page from a registered layout and
 * adds the navigation bar and the next-step bar. It then asks the measure screens seam for an
 * assessment view to place between them. The guest's name, and the test result when one is stored,
 * are read once from the local store under user id "0" and handed to that view. Next pushes the
 * body info screen; back and a right swipe both pop.
 */
#include "Coach/BodyAssessmentViewController.h"

#include "Coach/BodyInfoViewController.h"
#include "Coach/NextStepView.h"
#include "PublicClasses/Screens/ScreenSeams.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/AnalyticsClient.h"
#include "platform/GestureRecognizer.h"
#include "platform/ImageView.h"
#include "platform/LayoutLoader.h"
#include "platform/NavigationController.h"
#include "platform/ViewStyle.h"

#include <QPointer>
#include <QPushButton>

namespace {
namespace guest_assessment {

// The id under which the local store keeps the guest's records.
const QString kGuestId = QStringLiteral("0");

// The screen's white ground and, at the bar's right end, the share button
// the screen keeps hidden.
QWidget* build(QWidget* owner)
{
    // owner must be a BodyAssessmentViewController. The share button is parented to owner, not
    // content, so viewDidLoad can bring it above the other children.
    auto* screen = static_cast<BodyAssessmentViewController*>(owner);
    auto* content = new QWidget(owner);
    ViewStyle::setBackgroundColor(content, Qt::white);
    ViewStyle::pinToEdges(content);
    screen->shareBtn = new QPushButton(owner);
    screen->shareBtn->setObjectName(QStringLiteral("shareBtn"));
    screen->shareBtn->setFocusPolicy(Qt::NoFocus);
    screen->shareBtn->setIcon(QIcon(ImageResources::named(QStringLiteral("pic_Home_share.png"))));
    screen->shareBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    ViewStyle::pin(screen->shareBtn, [](const QRect& r) { return QRect(r.width() - 50, 20, 44, 44); });
    return content;
}

const bool kRegistered = LayoutLoader::registerLayout(QStringLiteral("BodyAssessmentViewController"), build);

} // namespace guest_assessment
} // namespace

BodyAssessmentViewController::BodyAssessmentViewController(QWidget* parent)
    : ViewController(parent)
{
    Q_UNUSED(guest_assessment::kRegistered);
    setObjectName(QStringLiteral("BodyAssessmentViewController"));
}

BodyAssessmentViewController::~BodyAssessmentViewController() = default;

QWidget* BodyAssessmentViewController::assessmentView() const
{
    // Also null when no measure screens were available, since m_assessment then stays empty.
    return m_assessment ? m_assessment->view() : nullptr;
}

void BodyAssessmentViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    LayoutLoader::load(QStringLiteral("BodyAssessmentViewController"), this);

    Unity::addNavigationBar(this, QStringLiteral("身体评估"), false);

    // Only the button is kept; its bar is reached later through parentWidget to raise it.
    nextBtn = NextStepView::addTo(this)->button();
    QPointer<BodyAssessmentViewController> self(this);
    connect(nextBtn, &QPushButton::clicked, this, [self] {
        if (self)
            self->gotoNextBtnClicked(nullptr);
    });

    // Between the navigation bar and the next-step bar.
    auto* container = new QWidget(this);
    container->setObjectName(QStringLiteral("assessmentContainer"));
    // The container's height leaves out both bars: r's height minus the navigation bar height and
    // the next-step height.
    ViewStyle::pin(container, [](const QRect& r) {
        return QRect(0, MyCustomNavBar::kHeight, r.width(), r.height() - MyCustomNavBar::kHeight - NextStepView::kHeight);
    });
    container->show();
    // Without measure screens the container stays empty and no stored result is shown.
    if (MeasureScreens* measure = ScreenSeams::measure())
        m_assessment = measure->makeBodyAssessmentView(container);
    if (QWidget* view = assessmentView()) {
        ViewStyle::pinToEdges(view);
        view->show();
    }

    GestureRecognizer::addRightSwipe(this, [self] {
        if (self)
            self->swipeGtr();
    });

    CoreDataManager* store = CoreDataManager::manager();
    // Either query may find nothing. A missing guest gives an empty name, and a missing result
    // leaves the view without one.
    const std::optional<UserBodyTestInfoModel> result = store->queryUserTestDataModel(guest_assessment::kGuestId);
    const std::optional<UserInfoDetailModel> guest = store->queryUserDetailModel(guest_assessment::kGuestId);
    if (m_assessment) {
        m_assessment->showTheUser(guest ? guest->user_name() : QString(), QString());
        if (result)
            m_assessment->showTheResult(*result);
    }

    // Raising comes after the container and the assessment view are added, because they would
    // otherwise cover the next-step bar and the share button.
    ViewStyle::bringToFront(nextBtn->parentWidget());
    ViewStyle::bringToFront(shareBtn);
    shareBtn->hide();
}

void BodyAssessmentViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // Page views are logged under the object name set in the constructor, with begin and end
    // paired across appear and disappear.
    AnalyticsClient::shared().beginLogPageView(objectName());
}

void BodyAssessmentViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    AnalyticsClient::shared().endLogPageView(objectName());
}

void BodyAssessmentViewController::gotoNextBtnClicked(QObject*)
{
    // Outside a navigation controller, Next does nothing.
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(new BodyInfoViewController, true);
}

void BodyAssessmentViewController::leftBtnClicked(QObject*)
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void BodyAssessmentViewController::swipeGtr()
{
    leftBtnClicked(nullptr);
}
