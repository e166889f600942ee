/*
 * Runs the rename screen. viewDidLoad builds the form, adds a save button to the custom navigation
 * bar and fills the field from m_nameStr, so m_nameStr must be set before the view loads. Saving
 * posts the user id and the new name with the token. On success, saved pops the screen if it is
 * still on top, writes the name into the delegate view's field and the stored user record, and
 * posts the home refresh notification.
 */
#include "Account/Profile/ChangeUserNameViewController.h"

#include "Account/Profile/ChangeUserNameMainView.h"
#include "Account/Profile/UserBasicView.h"
#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QLineEdit>
#include <QPushButton>

ChangeUserNameViewController::ChangeUserNameViewController(QWidget* parent)
    : MyBaseViewController(parent)
{
    setObjectName(QStringLiteral("ChangeUserNameViewController"));
}

void ChangeUserNameViewController::viewDidLoad()
{
    MyBaseViewController::viewDidLoad();
    setVc_title(QStringLiteral("修改姓名"));
    mainView = MyBaseMainView::create<ChangeUserNameMainView>();
    Unity::UIViewControllerAddMainView(this, mainView);
    // The save button is added only when the bar is found by its tag; otherwise no save button
    // appears.
    if (QWidget* bar = ViewTags::viewWithTag(this, MyCustomNavBar::kTag)) {
        auto* save = new QPushButton(QStringLiteral("保存"), bar);
        save->setObjectName(QStringLiteral("saveBtn"));
        ViewTags::setTag(save, kSaveBtnTag);
        save->setFont(Unity::getSystemFont(15));
        save->setFlat(true);
        save->setFocusPolicy(Qt::NoFocus);
        save->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: white; }"));
        // Pinned to the bar's right edge: 60 wide, 30 high, with its bottom 7 points above the
        // bar's bottom.
        ViewStyle::pin(save, [](const QRect& r) { return QRect(r.width() - 60, r.height() - 7 - 30, 60, 30); });
        save->show();
        save->raise();
        connect(save, &QPushButton::clicked, this, [this, save] { saveBtnClicked(save); });
    }
    if (mainView->nameTextField)
        mainView->nameTextField->setText(m_nameStr);
}

void ChangeUserNameViewController::saveBtnClicked(QObject*)
{
    if (!mainView || !mainView->nameTextField)
        return;
    mainView->nameTextField->clearFocus();
    // Without a user id there is nobody to rename: nothing is sent.
    const QString id = m_userId.trimmed();
    if (id.isEmpty() || id == QLatin1String("(null)") || id == QLatin1String("<null>")) {
        Unity::showSystemAlertWithMessage(QStringLiteral("程序数据异常！请退出程序再试！"), this);
        return;
    }
    // The name is sent exactly as typed, untrimmed; only the id is checked above.
    const QString name = mainView->nameTextField->text();
    ScreenRequest::post(
        this, NetworkURLManager::getChangeUserInfoURL().toString(),
        {{QStringLiteral("id"), m_userId}, {QStringLiteral("UserName"), name}},
        [this, name](const QJsonObject&) { saved(name); },
        {.loading = QStringLiteral("提交中，请稍候..."),
         .token = true,
         // The repeat reads the field as it is then.
         .again = [this] { saveBtnClicked(nullptr); },
         .refusal = ScreenRequest::Refusal::RequestErrorText});
}

void ChangeUserNameViewController::saved(const QString& name)
{
    // Pop only a screen still shown: a reply to an editor already left
    // still stores and notifies.
    NavigationController* navigation = navigationController();
    if (navigation && !hasBeenLeft() && navigation->topViewController() == this)
        navigation->popViewControllerAnimated(true);
    if (m_delegateView && m_delegateView->nameTextField)
        m_delegateView->nameTextField->setText(name);
    // Only an existing record for this id is changed; none is created.
    CoreDataManager* store = CoreDataManager::manager();
    if (std::optional<UserInfoDetailModel> stored = store->queryUserDetailModel(m_userId)) {
        stored->setUser_name(name);
        store->update(stored, *stored);
    }
    // The refresh notification is posted even when no stored record was found.
    NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(REFRESH_HOME_SCROLLVIEW));
}
