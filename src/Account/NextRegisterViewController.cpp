/*
 * Drives registration step 2. It checks the profile form held by mainView and posts it with the
 * phone number; on one's own registration it also sends the encrypted password and then handles
 * the reply. m_isNotLogin chooses the ending in both leftBtnClicked and registered. The assisted
 * path pops back through popToTheAssistingScreen. The own path stores the new user's id, phone,
 * encrypted password and token, then pushes a new AllControlViewController as the main screen.
 * completeTheRegister reads the phone, password and mode at the moment of the press, so the
 * setters must be called first, and mainView exists only once viewDidLoad has run.
 */
#include "Account/NextRegisterViewController.h"

#include "Account/RegisterViewController.h"
#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Records/UserInfoDetailModel.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/State/AppScreens.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/FormGuards.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/AnalyticsClient.h"
#include "platform/GestureRecognizer.h"
#include "platform/Keychain.h"
#include "platform/NavigationController.h"
#include "platform/TextValue.h"
#include "platform/UserDefaults.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

NextRegisterViewController::NextRegisterViewController(QWidget* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("NextRegisterViewController"));
}

void NextRegisterViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    Unity::addNavigationBar(this, QStringLiteral("注册"), false);
    // mainView is created here, so completeTheRegister and showTheBlackBg may dereference it only
    // after viewDidLoad.
    mainView = MyBaseMainView::create<NextRegisterMainView>(this);
    mainView->setObjectName(QStringLiteral("mainView"));
    mainView->setDelegate(this);
    Unity::UIViewControllerAddMainView(this, mainView);
    // The QPointer lets the layout lambda survive the form: if the form is gone, the offset falls
    // back to 0 instead of reading a dangling pointer.
    QPointer<NextRegisterMainView> form(mainView);
    ViewStyle::pin(mainView, [form](const QRect& r) {
        // The top adds formOffset to the bar height, but the height subtracts only the bar. For
        // example, a 64-point bar and an offset of 20 give a top of 84 and a height of r.height()
        // - 64.
        const int top = MyCustomNavBar::kHeight + (form ? form->formOffset() : 0);
        return QRect(0, top, r.width(), r.height() - MyCustomNavBar::kHeight);
    });
    QPointer<NextRegisterViewController> self(this);
    // A right swipe acts exactly like the back button, incomplete-profile alert included; after
    // the controller is destroyed the QPointer turns the swipe into a no-op.
    GestureRecognizer::addRightSwipe(this, [self] {
        if (self)
            self->leftBtnClicked(nullptr);
    });
}

void NextRegisterViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // Page-view timing is keyed by objectName, fixed in the constructor, so the begin here and the
    // end in viewWillDisappear use the same key.
    AnalyticsClient::shared().beginLogPageView(objectName());
}

void NextRegisterViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    AnalyticsClient::shared().endLogPageView(objectName());
}

void NextRegisterViewController::showTheBlackBg(QObject*)
{
    Unity::addBlackBgView(this, mainView);
}

void NextRegisterViewController::hiddenTheBlackBg(QObject*)
{
    // Only direct children of the controller are scanned. Each widget tagged 102 is untagged,
    // hidden and scheduled for deletion; untagging first stops a second call, made before the
    // deferred delete runs, from matching it again.
    for (QObject* object : children()) {
        auto* view = qobject_cast<QWidget*>(object);
        if (view && ViewTags::tag(view) == 102) {
            ViewTags::setTag(view, 0);
            view->hide();
            view->deleteLater();
        }
    }
}

void NextRegisterViewController::leftBtnClicked(QObject*)
{
    // The alert appears on every back action in both modes, before either kind of pop.
    Unity::showSystemAlertWithMessage(QStringLiteral("该账号没有完善资料，请在下次登录的时候完善！"), this);
    if (m_isNotLogin) {
        popToTheAssistingScreen();
        return;
    }
    // Own registration returns to the navigation root; without a navigation controller nothing
    // pops.
    if (NavigationController* navigation = navigationController())
        navigation->popToRootViewControllerAnimated(true);
}

void NextRegisterViewController::popToTheAssistingScreen()
{
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    const QList<ViewController*> stack = navigation->viewControllers();
    for (ViewController* screen : stack) {
        // inherits matches the class name through the meta-object, so no header for the coach page
        // is needed here; the search starts at the root, so the lowest match wins.
        if (screen->inherits("CoashManageViewController")) {
            navigation->popToViewController(screen, true);
            return;
        }
    }
    // The client list after becoming a coach has no coach page below: back
    // to whatever opened registration step 1.
    for (qsizetype i = stack.size() - 1; i > 0; --i) {
        // Searching from the top finds the nearest RegisterViewController, and i stops at 1 so
        // stack.at(i - 1) always exists. For example, with the stack [Home, Register,
        // NextRegister], i = 2 misses, i = 1 hits, and Home is shown.
        if (qobject_cast<RegisterViewController*>(stack.at(i))) {
            navigation->popToViewController(stack.at(i - 1), true);
            return;
        }
    }
    // When neither screen is found, or the RegisterViewController is the root, this goes back just
    // one level.
    navigation->popViewControllerAnimated(true);
}

void NextRegisterViewController::completeTheRegister(QObject*)
{
    // Checks run in this order and stop at the first failure with its own alert; QQ and WeChat are
    // optional and are sent as they are, even when empty.
    const NextRegisterMainView& form = *mainView;
    if (form.nameStr.isEmpty()) {
        Unity::showSystemAlertWithMessage(QStringLiteral("请输入姓名！"), this);
        return;
    }
    if (!Unity::userNameIsRightType(form.nameStr)) {
        Unity::showSystemAlertWithMessage(QStringLiteral("姓名格式错误，请输入中英文、数字或下划线！"), this);
        return;
    }
    if (form.birthStr.isEmpty()) {
        Unity::showSystemAlertWithMessage(QStringLiteral("请输入生日！"), this);
        return;
    }
    if (form.sexStr.isEmpty()) {
        Unity::showSystemAlertWithMessage(QStringLiteral("请输入性别！"), this);
        return;
    }
    if (form.statureStr.isEmpty()) {
        Unity::showSystemAlertWithMessage(QStringLiteral("请输入身高！"), this);
        return;
    }
    // One's own registration keeps the password for the silent re-login:
    // without its encrypted form nothing is sent.
    QString encrypted;
    if (!m_isNotLogin) {
        const auto pwd = FormGuards::encryptedPasswordOrAlert(
            m_passwordNum, QStringLiteral("密码加密失败，无法提交！请稍候再试！"), this);
        if (!pwd)
            return;
        encrypted = *pwd;
    }
    // The request carries no password field in either mode. On the assisted path encrypted stays
    // empty and is only passed through to registered.
    const ScreenRequest::Parameters parameters{
        {QStringLiteral("UserName"), form.nameStr},
        {QStringLiteral("Phone"), m_telNumber},
        {QStringLiteral("Birthdate"), form.birthStr},
        {QStringLiteral("Gender"), form.sexStr},
        {QStringLiteral("Height"), form.statureStr},
        {QStringLiteral("QQ"), form.qqStr},
        {QStringLiteral("WeChat"), form.weixinStr},
        {QStringLiteral("DeviceNumber"), Unity::getCurrentDeviceVersion()},
        {QStringLiteral("Source"), QStringLiteral("1")},
    };
    // On success, registered receives the reply together with the encrypted password captured by
    // value; a refusal is shown through the request-error text.
    ScreenRequest::post(
        this, NetworkURLManager::getRegisterURL().toString(), parameters,
        [this, encrypted](const QJsonObject& answer) { registered(answer, encrypted); },
        {.loading = QStringLiteral("正在注册，请稍候..."),
         .reLogin = false,
         .refusal = ScreenRequest::Refusal::RequestErrorText});
}

void NextRegisterViewController::registered(const QJsonObject& answer, const QString& encryptedPassword)
{
    // Assisted registrations leave the store, defaults and session as they were and only go back.
    if (m_isNotLogin) {
        Unity::showSystemAlertWithMessage(QStringLiteral("协助注册成功！"), this);
        popToTheAssistingScreen();
        return;
    }
    const QJsonValue data = answer.value(QStringLiteral("data"));
    UserInfoDetailModel model;
    if (data.isObject())
        model.parseDataFromDataDict(data.toObject(), true);
    const QString userId = model.user_id();
    // The id must be a real value. An empty id or the literal texts (null) and <null> are
    // rejected, and then nothing is stored and no screen changes.
    if (!data.isObject() || userId.isEmpty() || userId == QLatin1String("(null)") || userId == QLatin1String("<null>")) {
        Unity::showSystemAlertWithMessage(QStringLiteral("数据请求错误！请稍候再试！"), this);
        return;
    }
    // Storing happens in this order: the model into the store, the id into defaults and into the
    // session as both login and current id, the phone into defaults, and the encrypted password
    // into the keychain.
    CoreDataManager::manager()->addIntoDataSource(model);
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setObject(userId, QString::fromLatin1(APP_LOGIN_USER_CURRENT_LOGIN_ID));
    Session* app = Session::instance();
    app->setCurrentLoginID(userId);
    app->setCurrentID(userId);
    defaults.setObject(m_telNumber, QString::fromLatin1(USER_LOGIN_TELNUMBER));
    Keychain::setItem(QString::fromLatin1(USER_LOGIN_PASSWORD), encryptedPassword);
    const QJsonValue token = answer.value(QStringLiteral("token"));
    // A string token is kept as it is, a numeric one is turned into text by TextValue::describe,
    // and any other value clears the token.
    app->setToken(token.isString() ? token.toString() : token.isDouble() ? TextValue::describe(token) : QString());
    // The admin flag is true only when the model's user type reads as the integer 1.
    app->setIsHaveAdminister(TextValue::intValue(model.user_userType()) == 1);
    // The new main screen is registered with AppScreens before it is pushed on top of the
    // registration screens.
    auto* main = new AllControlViewController;
    AppScreens::setMainScreen(main);
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(main, true);
}
