/*
 * Runs the guest entry screen. On load it clears the stored guest with id "0", builds the form
 * view and becomes its delegate. When the form asks to go on, the first failing check is shown as
 * an alert. Otherwise the form's texts become a birth date, a height and a gender code, are
 * written as the guest's profile, and are passed to a newly pushed weighing screen.
 */
#include "Coach/VistorInfoViewController.h"

#include "Coach/GuestWeighController.h"
#include "PublicClasses/Records/UserInfoDetailModel.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/AnalyticsClient.h"
#include "platform/GestureRecognizer.h"
#include "platform/LogCategories.h"
#include "platform/NavigationController.h"
#include "platform/PlatformClock.h"
#include "platform/TextValue.h"
#include "platform/ViewTags.h"

#include <QLabel>
#include <QLineEdit>

namespace {
namespace guest_entry {

// The one user id every guest is stored under, so a new guest takes the previous one's place.
const QString kGuestId = QStringLiteral("0");

} // namespace guest_entry
} // namespace

VistorInfoViewController::VistorInfoViewController(QWidget* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("VistorInfoViewController"));
}

void VistorInfoViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // The previous guest's profile and result go; a new guest starts here.
    CoreDataManager::manager()->deleteUserDetailInfo(guest_entry::kGuestId);
    CoreDataManager::manager()->deleteUserBodyTestAccording(guest_entry::kGuestId);
    Unity::addNavigationBar(this, QStringLiteral("访客"), false);
    mainView = MyBaseMainView::create<VistorInfoMainView>(this);
    mainView->setObjectName(QStringLiteral("mainView"));
    mainView->setDelegate(this);
    Unity::UIViewControllerAddMainView(this, mainView);
    // The swipe callback may outlive the controller; the guarded pointer becomes null then and the
    // call is skipped.
    QPointer<VistorInfoViewController> self(this);
    GestureRecognizer::addRightSwipe(this, [self] {
        if (self)
            self->swipeGtr();
    });
}

void VistorInfoViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    AnalyticsClient::shared().beginLogPageView(objectName());
}

void VistorInfoViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    AnalyticsClient::shared().endLogPageView(objectName());
}

// Checks stop at the first failure in this order, so an empty name is reported before anything
// else; the weight row is never checked.
QString VistorInfoViewController::firstFault() const
{
    const QString name = mainView->nameTextField->text();
    if (name.isEmpty())
        return QStringLiteral("请输入您的名字！");
    if (!Unity::userNameIsRightType(name))
        return QStringLiteral("姓名格式错误，请输入中英文、数字或下划线！");
    if (mainView->birthdayLabel->text().isEmpty())
        return QStringLiteral("请输入您的生日！");
    if (mainView->sexLabel->text().isEmpty())
        return QStringLiteral("请输入您的性别！");
    if (mainView->statureLabel->text().isEmpty())
        return QStringLiteral("请输入您的身高！");
    return QString();
}

void VistorInfoViewController::gotoNext(QObject*)
{
    if (!mainView)
        return;
    const QString fault = firstFault();
    if (!fault.isEmpty()) {
        Unity::showSystemAlertWithMessage(fault, this);
        return;
    }
    // The birthday row holds an age: age 30 gives January 1 of the clock's current year minus 30.
    const int thisYear = PlatformClock::instance().now().toLocalTime().date().year();
    const int age = TextValue::intValue(mainView->birthdayLabel->text());
    const QString vistorBirthdate = QStringLiteral("%1-01-01").arg(thisYear - age);
    const QString stature = mainView->statureLabel->text();
    // Drops the last three characters before parsing, so a seven-character text keeps its first
    // four; qMax keeps the count at zero for shorter texts.
    const float vistorHeight = TextValue::floatValue(stature.left(qMax(0, int(stature.size()) - 3)));
    // Only the exact text "男" gives 1; any other text gives 2.
    const int vistorGender = mainView->sexLabel->text() == QStringLiteral("男") ? 1 : 2;

    // The initial weight is not carried on: the guest's weight comes from the scale.
    const auto fill = [&](UserInfoDetailModel& guest) {
        guest.setUser_id(guest_entry::kGuestId);
        guest.setUser_name(mainView->nameTextField->text());
        // Stored as a whole number, so 175.9 becomes "175".
        guest.setUser_stature(QString::number(int(vistorHeight)));
        guest.setUser_weightInit(QStringLiteral("0.0"));
        guest.setUser_birthDay(vistorBirthdate);
        guest.setUser_gender(QString::number(vistorGender));
    };
    CoreDataManager* store = CoreDataManager::manager();
    // An existing row for the guest id is updated in place; otherwise a new row is added.
    if (std::optional<UserInfoDetailModel> stored = store->queryUserDetailModel(guest_entry::kGuestId)) {
        fill(*stored);
        store->update(stored, *stored);
    } else {
        UserInfoDetailModel guest;
        fill(guest);
        store->addIntoDataSource(guest);
    }
    openTheGuestWeighing(vistorBirthdate, vistorHeight, vistorGender);
}

void VistorInfoViewController::openTheGuestWeighing(const QString& vistorBirthdate, float vistorHeight, int vistorGender)
{
    auto* weighing = new GuestWeighController;
    weighing->setVistorBirthdate(vistorBirthdate);
    weighing->setVistorHeight(vistorHeight);
    weighing->setVistorGender(vistorGender);
    // Without a navigation controller nothing takes ownership of the new screen, so it is deleted
    // here.
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(weighing, true);
    else
        delete weighing;
}

void VistorInfoViewController::showTheBlackBg(QObject*)
{
    Unity::addBlackBgView(this, mainView);
}

void VistorInfoViewController::hiddenTheBlackBg(QObject*)
{
    // Only direct children are searched, so a dim view placed deeper is not found.
    for (QObject* object : children()) {
        auto* view = qobject_cast<QWidget*>(object);
        if (view && ViewTags::tag(view) == VistorInfoMainView::kDimTag) {
            // Clearing the tag keeps a view already waiting for deleteLater from being matched by
            // a later call.
            ViewTags::setTag(view, 0);
            view->hide();
            view->deleteLater();
        }
    }
}

void VistorInfoViewController::leftBtnClicked(QObject*)
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// A right swipe does the same as the navigation bar's back button.
void VistorInfoViewController::swipeGtr()
{
    leftBtnClicked(nullptr);
}
