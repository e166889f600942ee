/*
 * Runs the login screen. It creates the LoginMainView, pins it at the form's current top, restores
 * the remember switch and the saved phone number, and plays an entrance animation for the buttons
 * and artwork. As the form's delegate it opens registration or password reset. On beginLogin it
 * checks the input, encrypts the password, saves the remember flag and sends the login request.
 * loginAnswered then rejects the answer, continues to registration step two when the account has
 * no user name, or stores the session, number and password and shows the main screen.
 */
#include "Account/LoginViewController.h"

#include "Account/ForgetPasswordViewController.h"
#include "Account/NextRegisterViewController.h"
#include "Account/RegisterViewController.h"

#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Records/UserInfoDetailModel.h"
#include "PublicClasses/State/AppScreens.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Store/SaveFileManager.h"
#include "PublicClasses/Widgets/FormGuards.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/AnalyticsClient.h"
#include "platform/Animation.h"
#include "platform/AppInfo.h"
#include "platform/GestureRecognizer.h"
#include "platform/ImageView.h"
#include "platform/Keychain.h"
#include "platform/LogCategories.h"
#include "platform/NavigationController.h"
#include "platform/PhoneApplication.h"
#include "platform/TextValue.h"
#include "platform/UserDefaults.h"
#include "platform/ViewStyle.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kPageName = QStringLiteral("LoginViewController");

// One entrance: the view, its starting vertical offset in points and how long it takes to reach
// its place.
struct Entrance {
    QWidget* view;
    qreal from;
    qint64 durationMs;
};

} // namespace

LoginViewController::LoginViewController(QWidget* parent)
    : ViewController(parent)
{
    setObjectName(kPageName);
}

LoginViewController::~LoginViewController() = default;

void LoginViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    mainView = MyBaseMainView::create<LoginMainView>(this);
    mainView->setObjectName(QStringLiteral("mainView"));
    mainView->setDelegate(this);
    QPointer<LoginMainView> form(mainView);
    // The pin reads formTop() on each layout, so relayouts during or after setFormTop agree with
    // the form's own animation.
    ViewStyle::pin(mainView, [form](const QRect& r) {
        const int top = form ? form->formTop() : LoginMainView::kFormTop;
        return QRect(0, top, r.width(), r.height() - top);
    });
    mainView->show();

    const auto remember =
        SaveFileManager::getDataDictionaryFromDocumentPath(QString::fromLatin1(IS_REMEMBER_PASSWORD_FILE));
    // With a saved remember file, its stored flag sets the switch and the last login number fills
    // the field, while the password field is left empty. Without the file, remember is switched
    // on.
    if (remember) {
        mainView->changeTheRememberType(
            TextValue::intValue(remember->value(QString::fromLatin1(IS_REMEMBER_PASSWORD_KEY)).toString()));
        mainView->changeTheTelAndPasswordText(
            UserDefaults::standard().stringForKey(QString::fromLatin1(USER_LOGIN_TELNUMBER)), QString());
    } else {
        mainView->changeTheRememberType(1);
    }

    QPointer<LoginViewController> self(this);
    GestureRecognizer::addRightSwipe(this, [self] {
        if (self)
            self->swipeGtr();
    });

    // Hidden first; beginAnimations shows each one as its movement starts.
    for (QWidget* view : {static_cast<QWidget*>(mainView->loginBtn), static_cast<QWidget*>(mainView->registerBtn),
                          static_cast<QWidget*>(mainView->topImageView),
                          static_cast<QWidget*>(mainView->bottomImageView)})
        view->hide();
    beginAnimations();
}

void LoginViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    PhoneApplication::shared().setStatusBarStyle(PhoneApplication::StatusBarStyle::Default);
}

void LoginViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    PhoneApplication::shared().setStatusBarStyle(PhoneApplication::StatusBarStyle::LightContent);
}

void LoginViewController::beginAnimations()
{
    if (!mainView)
        return;
    // The login button starts 20 points below its place, the register button 30 below and the
    // artwork 20 above. All reach 0, the register button over 800 ms and the rest over 500 ms.
    const Entrance entrances[] = {
        {mainView->loginBtn, 20, 500},
        {mainView->registerBtn, 30, 800},
        {mainView->topImageView, -20, 500},
        {mainView->bottomImageView, -20, 500},
    };
    QPointer<LoginMainView> form(mainView);
    for (const Entrance& entrance : entrances) {
        QWidget* view = entrance.view;
        // The views become visible as their movement starts.
        view->show();
        const AnimationSpec spec{.keyPath = "transform.translation.y",
                                 .from = entrance.from,
                                 .to = 0,
                                 .durationMs = entrance.durationMs,
                                 .curve = QEasingCurve::InQuad};
        // Each step hands the offset to the form, which moves only views registered with
        // placeView; all four here were registered that way by the layout.
        Animation::play(view, spec, [form, view](qreal dy) {
            if (form)
                form->setEntranceOffset(view, dy);
        });
    }
}

// Nothing to do here when the number is cleared.
void LoginViewController::deleteTelNumBtnClicked(QObject*) {}

void LoginViewController::forgetPasswordBtnClcked(QObject*)
{
    openPasswordReset();
}

void LoginViewController::gotoRegister(QObject*)
{
    openRegistration();
}

void LoginViewController::swipeGtr()
{
    leftBtnClicked(nullptr);
}

void LoginViewController::leftBtnClicked(QObject*)
{
    NavigationController* navigation = navigationController();
    // Pops only when this screen is on top of a stack deeper than one, so a swipe on a root login
    // screen does nothing.
    if (navigation && navigation->viewControllers().size() > 1 && navigation->topViewController() == this)
        navigation->popViewControllerAnimated(true);
}

void LoginViewController::openRegistration()
{
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(new RegisterViewController, true);
}

void LoginViewController::openPasswordReset()
{
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(new ForgetPasswordViewController, true);
}

void LoginViewController::openRegistrationStepTwo(const QString& telNumber, const QString& passwordNum)
{
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    auto* next = new NextRegisterViewController;
    next->setTelNumber(telNumber);
    next->setPasswordNum(passwordNum);
    navigation->pushViewController(next, true);
}

void LoginViewController::beginLogin(QObject*)
{
    const QString telNumber = mainView->telNumber;
    const QString password = mainView->password;
    // The checks run in order: empty number, empty password, number format, then encryption. The
    // first failure shows an alert and stops.
    if (telNumber.isEmpty()) {
        Unity::showSystemAlertWithMessage(QStringLiteral("请输入手机号！"), this);
        return;
    }
    if (password.isEmpty()) {
        Unity::showSystemAlertWithMessage(QStringLiteral("请输入密码！"), this);
        return;
    }
    if (!Unity::telNumberIsRightType(telNumber)) {
        Unity::showSystemAlertWithMessage(QStringLiteral("手机号码格式错误！请重新输入!"), this);
        return;
    }
    // Without the backend's key the password cannot travel safely: nothing goes out.
    const auto encrypted =
        FormGuards::encryptedPasswordOrAlert(password, QStringLiteral("密码加密失败，无法登录！请稍候再试！"), this);
    if (!encrypted)
        return;
    const QString pwd = *encrypted;

    const bool remember = mainView->isMemoriseThePassWord;
    // The remember flag is written before the request, so it is saved whether or not the login
    // succeeds.
    SaveFileManager::writeDictToLocalDocumentPath(
        {{QString::fromLatin1(IS_REMEMBER_PASSWORD_KEY), QString::number(remember ? 1 : 0)}},
        QString::fromLatin1(IS_REMEMBER_PASSWORD_FILE));

    // A login answers every status itself; status 3 too is a refusal.
    ScreenRequest::get(
        this, BackendPath::urlString(BackendPath::User_LoginExt),
        {{QStringLiteral("phone"), telNumber}, {QStringLiteral("pwd"), pwd}},
        [this, telNumber, password, pwd, remember](const QJsonObject& answer) {
            loginAnswered(answer, telNumber, password, pwd, remember);
        },
        {.loading = QStringLiteral("正在登录，请稍候..."), .reLogin = false, .refusal = ScreenRequest::Refusal::Caller});
}

void LoginViewController::loginAnswered(const QJsonObject& answer, const QString& telNumber, const QString& password,
                                        const QString& sentPassword, bool remember)
{
    // The password field is cleared as soon as any answer arrives, whether or not it is a success.
    mainView->cleanThePasswordTextfield();
    // Only status 0 is a login; any other status is the server's refusal or failure.
    if (Unity::networkIsError(answer, this))
        return;
    const QJsonValue data = answer.value(QStringLiteral("data"));
    UserInfoDetailModel model;
    if (data.isObject())
        model.parseDataFromDataDict(data.toObject(), true);
    const QString userId = model.user_id();
    // An answer without a data object, or with a user id that is empty, "(null)" or "<null>", is
    // treated as a failed request.
    if (!data.isObject() || userId.isEmpty() || userId == QLatin1String("(null)")
        || userId == QLatin1String("<null>")) {
        qCWarning(lcUi) << "a login answer without an account record";
        Unity::showSystemAlertWithMessage(QStringLiteral("数据请求错误！请稍候再试！"), this);
        return;
    }
    // An account without a user name goes on to registration step two with the plain password, not
    // the encrypted one.
    if (model.user_name().isEmpty()) {
        openRegistrationStepTwo(telNumber, password);
        return;
    }

    Unity::takeTheLoginSession(answer);
    Session* app = Session::instance();
    app->setCurrentID(userId);
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setObject(telNumber, QString::fromLatin1(USER_LOGIN_TELNUMBER));
    const QString fresh = Unity::encrypt_rsa_stringNSString(password);
    // The password is encrypted afresh for the keychain; if that yields an empty string, the
    // encrypted copy sent with the request is stored instead.
    Keychain::setItem(QString::fromLatin1(USER_LOGIN_PASSWORD), fresh.isEmpty() ? sentPassword : fresh);
    app->setSelectedUserIdArr(Session::storedHomeSelection(userId));
    mainView->cleanThePasswordTextfield();
    // The login marker holds "1" or "0", taken from the remember switch as it was when login was
    // tapped.
    defaults.setObject(remember ? QStringLiteral("1") : QStringLiteral("0"), Unity::loginMarkerKey());
    AppScreens::showMainScreen();
}
