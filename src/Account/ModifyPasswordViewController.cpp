/*
 * Runs the "修改密码" screen. It validates the three texts locally, encrypts the old and new
 * passwords, and posts them with the login ID. A wrong-old-password error gets its own alert, and
 * any other non-success status gets the generic network message. On success the new password is
 * stored in the keychain under USER_LOGIN_PASSWORD and the screen pops. The form view reports its
 * save press here through ModifyPasswordMainViewDelegate.
 */
#include "Account/ModifyPasswordViewController.h"

#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Widgets/FormGuards.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/AnalyticsClient.h"
#include "platform/GestureRecognizer.h"
#include "platform/Keychain.h"
#include "platform/NavigationController.h"

#include <QLineEdit>

namespace {
namespace modify_password_screen {

// The backend's error code for a wrong old password. It is tested before the status, so it wins
// over the generic failure path.
constexpr int kWrongOldPassword = 1003;
constexpr int kMinLength = 6;
constexpr int kMaxLength = 16;

// The first failed check's message, or a null text when all pass.
QString validationMessage(const QString& old, const QString& fresh, const QString& confirm)
{
    // The order is: emptiness for all three, then minimum length, then maximum length, then
    // whether the two new entries match, then whether the new password equals the old one. For
    // example, old "123456", new "abcdef" and confirm "abcdeg" pass every length check and stop at
    // the mismatch message. A success returns a null QString, which the caller tests with isNull.
    if (old.isEmpty())
        return QStringLiteral("请输入原密码！");
    if (fresh.isEmpty())
        return QStringLiteral("请输入新密码！");
    if (confirm.isEmpty())
        return QStringLiteral("请再次输入新密码！");
    if (old.size() < kMinLength)
        return QStringLiteral("原密码不能小于6位！");
    if (fresh.size() < kMinLength)
        return QStringLiteral("新密码不能小于6位！");
    if (confirm.size() < kMinLength)
        return QStringLiteral("确认新密码不能小于6位！");
    if (old.size() > kMaxLength)
        return QStringLiteral("原密码不能大于16位！");
    if (fresh.size() > kMaxLength)
        return QStringLiteral("新密码不能大于16位！");
    if (confirm.size() > kMaxLength)
        return QStringLiteral("确认新密码不能大于16位！");
    if (fresh != confirm)
        return QStringLiteral("两次新密码输入不一致，请重新输入！");
    if (fresh == old)
        return QStringLiteral("新密码不能和原密码一致！");
    return QString();
}

} // namespace modify_password_screen
} // namespace

ModifyPasswordViewController::ModifyPasswordViewController(QWidget* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("ModifyPasswordViewController"));
}

void ModifyPasswordViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    Unity::addNavigationBar(this, QStringLiteral("修改密码"), false);
    // The form must exist and have this screen as its delegate before its save button can reach
    // saveToServer.
    mainView = MyBaseMainView::create<ModifyPasswordMainView>(this);
    mainView->setObjectName(QStringLiteral("mainView"));
    mainView->setDelegate(this);
    Unity::UIViewControllerAddMainView(this, mainView);
    QPointer<ModifyPasswordViewController> self(this);
    // A right swipe goes back, just like the navigation bar's left button.
    GestureRecognizer::addRightSwipe(this, [self] {
        if (self)
            self->leftBtnClicked(nullptr);
    });
}

void ModifyPasswordViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // The page view is logged under the object name set in the constructor and ended in
    // viewWillDisappear.
    AnalyticsClient::shared().beginLogPageView(objectName());
}

void ModifyPasswordViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    AnalyticsClient::shared().endLogPageView(objectName());
}

void ModifyPasswordViewController::leftBtnClicked(QObject*)
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void ModifyPasswordViewController::saveToServer(QObject*)
{
    const QString old = mainView->firstPasswordTf->text();
    const QString fresh = mainView->secondPasswordTf->text();
    const QString confirm = mainView->thirdPasswordTf->text();
    const QString failure = modify_password_screen::validationMessage(old, fresh, confirm);
    // Only a null result means the form passed; every failure is a non-empty message shown as an
    // alert.
    if (!failure.isNull()) {
        Unity::showSystemAlertWithMessage(failure, this);
        return;
    }
    const QString encryptionFailed = QStringLiteral("密码加密失败，无法提交！请稍候再试！");
    // An empty optional means the helper has already shown encryptionFailed, so the method just
    // stops.
    const auto oldPwd = FormGuards::encryptedPasswordOrAlert(old, encryptionFailed, this);
    if (!oldPwd)
        return;
    const auto newPwd = FormGuards::encryptedPasswordOrAlert(fresh, encryptionFailed, this);
    if (!newPwd)
        return;

    ScreenRequest::post(
        this, NetworkURLManager::getModifyPasswordURL().toString(),
        {{QStringLiteral("Oldpwd"), *oldPwd},
         {QStringLiteral("pwd"), *newPwd},
         {QStringLiteral("Userid"), Session::instance()->currentLoginID()}},
        [this, fresh, sent = *newPwd](const QJsonObject& answer) {
            if (ReplyEnvelope::error(answer) == modify_password_screen::kWrongOldPassword) {
                Unity::showSystemAlertWithMessage(QStringLiteral("原密码错误，请重新输入！"), this);
                return;
            }
            // Any status other than success, including refusals, gets the generic network alert;
            // only the wrong-password code gets a specific one.
            if (ReplyEnvelope::status(answer) != ReplyEnvelope::kSuccess) {
                Unity::showTheErrorWhenNetworkConnetFailed();
                return;
            }
            Unity::showSystemAlertWithMessage(QStringLiteral("密码修改成功！"), this);
            // As the login stores it: a fresh encryption, or the form that was sent.
            const QString stored = Unity::encrypt_rsa_stringNSString(fresh);
            // If re-encryption returns an empty string, the value that was sent is stored instead,
            // so the keychain never receives an empty password from this path.
            Keychain::setItem(QString::fromLatin1(USER_LOGIN_PASSWORD), stored.isEmpty() ? sent : stored);
            if (NavigationController* navigation = navigationController())
                navigation->popViewControllerAnimated(true);
        },
        // The repeat reads the fields again.
        {.loading = QStringLiteral("正在加载，请稍候..."),
         .again = [this] { saveToServer(nullptr); },
         .refusal = ScreenRequest::Refusal::Caller});
}
