/*
 * Fills the weight-goal form from the stored profile and the latest measurement, keeps the loaded
 * texts so leaving can tell whether anything changed, and asks the backend for the recommended
 * range, whose inner ends go to the form as its limits. Saving posts the form's texts without
 * their unit. On success it writes the same three goal fields into the stored profile, signals the
 * home view, leaves the screen and reloads the plan tab. Back and right swipe share one discard
 * check. The form's picker callbacks add or remove a single dimming layer beneath the form.
 */
#include "Measure/SettingWeightObjectViewController.h"

#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/MainScreenParts.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/AnalyticsClient.h"
#include "platform/GestureRecognizer.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/TextValue.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

// Sources are compiled in batches: the helpers keep to a namespace of their own.
namespace {
namespace weight_goal_screen {

// Serves both as the widget's object name and as the analytics page name, so the page-view begin
// and end calls name the same page.
const QString kPageName = QStringLiteral("SettingWeightObjectViewController");

// Parses the stored text and prints it with one decimal and a "kg" unit, e.g. "60" becomes
// "60.0kg".
QString weightText(const QString& stored)
{
    return QString::asprintf("%.1fkg", double(TextValue::floatValue(stored)));
}

// The field's text without its unit, as the backend takes it.
QString withoutUnit(const QLabel* label)
{
    // Drops the last two characters, the "kg" that weightText appends, so "60.0kg" is sent as
    // "60.0"; the label text must end in that two-character unit.
    QString text = label->text();
    text.chop(2);
    return text;
}

} // namespace weight_goal_screen
} // namespace

SettingWeightObjectViewController::SettingWeightObjectViewController(QWidget* parent)
    : ViewController(parent)
{
    setObjectName(weight_goal_screen::kPageName);
}

SettingWeightObjectViewController::~SettingWeightObjectViewController() = default;

QString SettingWeightObjectViewController::completionTimeText(const QString& stored)
{
    // Static, so the pattern is compiled once; it accepts only digits with optional surrounding
    // whitespace, so "", "-3" or "4.5" all give "0".
    static const QRegularExpression wholeNumber(QStringLiteral("^\\s*\\d+\\s*$"));
    if (!wholeNumber.match(stored).hasMatch())
        return QStringLiteral("0");
    // Whitespace is trimmed but leading zeros are kept: " 007 " is shown as "007".
    const QString digits = stored.trimmed();
    // A stored number too long for the picker is still shown as stored.
    bool ok = false;
    const qulonglong weeks = digits.toULongLong(&ok);
    // An all-zero text such as "000" parses to 0 and is shown as "0".
    if (ok && weeks == 0)
        return QStringLiteral("0");
    return digits;
}

void SettingWeightObjectViewController::viewDidLoad()
{
    using namespace weight_goal_screen;
    ViewController::viewDidLoad();
    ViewStyle::setBackgroundColor(this, QColor(248, 248, 248));
    // The bar can be missing, and then the screen has no save button.
    MyCustomNavBar* bar = Unity::addNavigationBar(this, QStringLiteral("塑形目标"), false);
    if (bar) {
        auto* saveBtn = new QPushButton(QStringLiteral("保存"), bar);
        saveBtn->setObjectName(QStringLiteral("saveBtn"));
        saveBtn->setFont(Unity::getSystemFont(15));
        saveBtn->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: white; }"));
        // Pinned to the bar's right end, 60 by 30 and 7 above its bottom: in a 375 by 64 bar that
        // is QRect(315, 27, 60, 30).
        ViewStyle::pin(saveBtn, [](const QRect& r) { return QRect(r.width() - 60, r.height() - 7 - 30, 60, 30); });
        saveBtn->show();
        saveBtn->raise();
        connect(saveBtn, &QPushButton::clicked, this, [this] { saveTheChangeData(nullptr); });
    }

    mainView = new SettingWeightObjectMainView(this);
    mainView->setObjectName(QStringLiteral("mainView"));
    // The form reports picker opening and closing through this delegate, which drives the shade
    // methods below.
    mainView->setDelegate(this);
    Unity::UIViewControllerAddMainView(this, mainView);

    const QString userId = Session::instance()->currentID();
    // Either record can be missing: no measurement shows "0.0kg", and no profile leaves the weeks
    // at "0" because an empty text fails the whole-number pattern.
    const auto measured = CoreDataManager::manager()->queryUserTestDataModel(userId);
    const auto profile = CoreDataManager::manager()->queryUserDetailModel(userId);
    // These four strings are the baseline that leftBtnClicked compares the labels against.
    currentWeightStr = measured ? weightText(measured->user_weight()) : QStringLiteral("0.0kg");
    initWeightStr = weightText(profile ? profile->user_weightInit() : QString());
    objectWeightStr = weightText(profile ? profile->user_weightObject() : QString());
    cycleStr = completionTimeText(profile ? profile->user_cycle() : QString());
    mainView->currentWeightLabel->setText(currentWeightStr);
    mainView->initialWeightLabel->setText(initWeightStr);
    mainView->objectWeightLabel->setText(objectWeightStr);
    mainView->completeTimeLabel->setText(cycleStr);

    // The swipe callback may outlive the controller; the guarded pointer turns it into a no-op
    // then.
    QPointer<SettingWeightObjectViewController> self(this);
    GestureRecognizer::addRightSwipe(this, [self] {
        if (self)
            self->swipeGtr();
    });
    // Requested after the labels are filled; until the answer arrives the form keeps its previous
    // limits.
    getWeightLimitsData();
}

void SettingWeightObjectViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    AnalyticsClient::shared().beginLogPageView(weight_goal_screen::kPageName);
}

void SettingWeightObjectViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    AnalyticsClient::shared().endLogPageView(weight_goal_screen::kPageName);
}

void SettingWeightObjectViewController::swipeGtr()
{
    // A swipe goes through the same unsaved-changes check as the back button.
    leftBtnClicked(nullptr);
}

void SettingWeightObjectViewController::getWeightLimitsData()
{
    ScreenRequest::get(
        this, NetworkURLManager::getBodyThinPlayDataURL().toString(),
        {{QStringLiteral("userid"), Session::instance()->currentID()}},
        [this](const QJsonObject& answer) {
            // The range list sits at data.shapingweight.ranges; any missing level yields an empty
            // array, which the size check then rejects.
            const QJsonArray ranges = answer.value(QStringLiteral("data"))
                                          .toObject()
                                          .value(QStringLiteral("shapingweight"))
                                          .toObject()
                                          .value(QStringLiteral("ranges"))
                                          .toArray();
            // The middle stretch's two ends; with fewer than three entries they would cross.
            if (ranges.size() < 3)
                return;
            const auto valueAt = [&ranges](qsizetype i) {
                return TextValue::floatValue(TextValue::describe(ranges.at(i).toObject(), QStringLiteral("value")));
            };
            // The inner ends skip the outermost entries: with five ranges the low limit is entry 1
            // and the high limit entry 3; with exactly three, both come from entry 1.
            mainView->setWeightLow(valueAt(1));
            mainView->setWeightHigh(valueAt(ranges.size() - 2));
        },
        {.token = true, .again = [this] { getWeightLimitsData(); }});
}

void SettingWeightObjectViewController::saveTheChangeData(QObject*)
{
    using namespace weight_goal_screen;
    if (!mainView)
        return;
    Session* app = Session::instance();
    // Captured by value into the success callback, so the stored profile receives exactly the
    // texts that were posted, even if the labels change meanwhile.
    const QString weightInitial = withoutUnit(mainView->initialWeightLabel);
    const QString weightGoal = withoutUnit(mainView->objectWeightLabel);
    // The weeks text is sent as shown, since it carries no unit to strip.
    const QString cycle = mainView->completeTimeLabel->text();
    // The current weight is sent as well, although only the three goal fields are written back
    // locally.
    const ScreenRequest::Parameters parameters{{QStringLiteral("userid"), app->currentID()},
                                               {QStringLiteral("weightinitial"), weightInitial},
                                               {QStringLiteral("weightgoal"), weightGoal},
                                               {QStringLiteral("weight"), withoutUnit(mainView->currentWeightLabel)},
                                               {QStringLiteral("cycle"), cycle}};
    ScreenRequest::post(
        this, NetworkURLManager::getSettingObjectWeightURL().toString(), parameters,
        [this, weightInitial, weightGoal, cycle](const QJsonObject&) {
            Unity::showSystemAlertWithMessage(QStringLiteral("修改成功！"), this);
            Session* app = Session::instance();
            // Without a stored profile the local record is left alone, but the rest of the success
            // path still runs.
            const auto stored = CoreDataManager::manager()->queryUserDetailModel(app->currentID());
            if (stored) {
                // The stored record is copied and three fields are changed; update is given both
                // the old and the changed record.
                UserInfoDetailModel changed = *stored;
                changed.setUser_weightInit(weightInitial);
                changed.setUser_weightObject(weightGoal);
                changed.setUser_cycle(cycle);
                CoreDataManager::manager()->update(stored, changed);
            }
            // Lets the home scroll view reload with the new goal.
            NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(REFRESH_HOME_SCROLLVIEW));
            if (NavigationController* navigation = navigationController())
                navigation->popViewControllerAnimated(true);
            // The plan tab reloads only when the main screen's parts and its plan page exist.
            MainScreenParts* parts = MainScreenParts::current();
            if (MainScreenPlanPage* plan = parts ? parts->plan() : nullptr)
                plan->refeshTheThinData();
        },
        {.loading = QStringLiteral("正在提交，请稍候..."), .token = true, .again = [this] { saveTheChangeData(nullptr); }});
}

void SettingWeightObjectViewController::leftBtnClicked(QObject*)
{
    if (!mainView)
        return;
    // Only the three goal labels are compared; the current weight does not count toward a change.
    if (mainView->completeTimeLabel->text() == cycleStr && mainView->initialWeightLabel->text() == initWeightStr
        && mainView->objectWeightLabel->text() == objectWeightStr) {
        if (NavigationController* navigation = navigationController())
            navigation->popViewControllerAnimated(true);
        return;
    }
    // The first button, index 0, is the one alertView treats as leaving without saving.
    auto* alert = new AlertView(QStringLiteral("提示"), QStringLiteral("是否放弃本次修改？"), this,
                                QStringLiteral("是"), {QStringLiteral("否")});
    alert->setSafeButtonIndex(1);
    alert->show();
}

void SettingWeightObjectViewController::alertView(AlertView*, int clickedButtonAtIndex)
{
    // Any other button keeps the screen and the unsaved edits.
    if (clickedButtonAtIndex != 0)
        return;
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void SettingWeightObjectViewController::showThePickerView(QObject*)
{
    // Only one shade exists at a time; a second open request while it is up does nothing.
    if (m_shade)
        return;
    auto* shade = new QWidget(this);
    shade->setObjectName(QStringLiteral("pickerShade"));
    ViewTags::setTag(shade, kShadeTag);
    // Black at alpha 153 of 255, about 60 percent dimming.
    ViewStyle::setBackgroundColor(shade, QColor(0, 0, 0, 153));
    ViewStyle::pinToEdges(shade);
    // Placed directly beneath the form, so the form and its picker stay above the dim layer while
    // the other siblings go under it.
    ViewStyle::insertBelow(shade, mainView);
    shade->show();
    m_shade = shade;
}

void SettingWeightObjectViewController::hiddenThePickerView(QObject*)
{
    // Unparented at once so it leaves the view tree immediately; the object itself is freed later
    // by the event loop.
    if (m_shade) {
        m_shade->hide();
        m_shade->setParent(nullptr);
        m_shade->deleteLater();
    }
    // Cleared in every case, also when the shade was already destroyed and the guarded pointer had
    // become null.
    m_shade = nullptr;
}
