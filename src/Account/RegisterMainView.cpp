/*
 * Registers the registration form's layout and wires its two agreement links to the delegate. The
 * layout builds the shared phone-code form with a 下一步 button. It then adds a grey note at x 30,
 * followed by two flat green links at x 112 and 196, all on the same 24-point row at y 292.
 */
#include "Account/RegisterMainView.h"

#include "PublicClasses/Widgets/Unity.h"
#include "platform/LayoutLoader.h"
#include "platform/ViewStyle.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QPushButton* registerLink(QWidget* parent, const QString& title, const char* name, int x, int width)
{
    auto* link = new QPushButton(title, parent);
    link->setObjectName(QLatin1String(name));
    link->setFlat(true);
    link->setFocusPolicy(Qt::NoFocus);
    link->setFont(Unity::getCurrentFont(12));
    link->setStyleSheet(QStringLiteral("QPushButton { color: #75b826; background: transparent; border: none; }"));
    // The links run on after the note, at the left, whatever the width.
    ViewStyle::pin(link, [x, width](const QRect&) { return QRect(x, 292, width, 24); });
    return link;
}

// Registration happens during static initialisation; the constructor references this flag so it
// counts as used.
const bool kRegisterMainViewLayout = LayoutLoader::registerLayout(QStringLiteral("RegisterMainView"), [](QWidget* owner) -> QWidget* {
    auto* form = static_cast<RegisterMainView*>(owner);
    QWidget* content = PhoneCodeFormView::buildForm(form, QStringLiteral("下一步"));
    auto* note = new QLabel(QStringLiteral("注册即表示同意"), content);
    note->setFont(Unity::getCurrentFont(12));
    note->setStyleSheet(QStringLiteral("color: #8a8a8a;"));
    note->setGeometry(30, 292, 86, 24);
    form->serviceItemsBtn = registerLink(content, QStringLiteral("《服务协议》"), "serviceItemsBtn", 112, 84);
    form->privacyPolicyBtn = registerLink(content, QStringLiteral("《隐私政策》"), "privacyPolicyBtn", 196, 84);
    return content;
});

} // namespace

RegisterMainView::RegisterMainView(QWidget* parent)
    : PhoneCodeFormView(parent)
{
    Q_UNUSED(kRegisterMainViewLayout);
}

void RegisterMainView::initWithFrame()
{
    PhoneCodeFormView::initWithFrame();
    // Without the layout's links there is nothing to connect.
    if (!privacyPolicyBtn)
        return;
    connect(privacyPolicyBtn, &QPushButton::clicked, this, &RegisterMainView::privacyPolicyBtnClicked);
    connect(serviceItemsBtn, &QPushButton::clicked, this, &RegisterMainView::serviceItemsBtnClicked);
}

void RegisterMainView::nextStepBtnClicked()
{
    hideTheKeyboard();
    telNumber.clear();
    passwordNum.clear();
    captchaCode.clear();
    // The three fields are copied into the view's public strings because the controller's nextStep
    // reads them from there. The delegate hears nextStep only when checkTheForm passes.
    telNumber = field(kTelTag)->text();
    passwordNum = field(kPasswordTag)->text();
    captchaCode = field(kCaptchaTag)->text();
    if (checkTheForm())
        m_delegate.call(&RegisterMainViewDelegate::nextStep, nullptr);
}

void RegisterMainView::privacyPolicyBtnClicked()
{
    m_delegate.call(&RegisterMainViewDelegate::privacyPolicy, nullptr);
}

void RegisterMainView::serviceItemsBtnClicked()
{
    m_delegate.call(&RegisterMainViewDelegate::serviceItems, nullptr);
}
