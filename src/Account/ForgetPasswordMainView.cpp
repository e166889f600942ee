#include "Account/ForgetPasswordMainView.h"

#include "PublicClasses/Widgets/Unity.h"
#include "platform/LayoutLoader.h"
#include "platform/PressHold.h"
#include "platform/ViewStyle.h"

#include <QLineEdit>

namespace {

const bool kForgetPasswordMainViewLayout =
    LayoutLoader::registerLayout(QStringLiteral("ForgetPasswordMainView"), [](QWidget* owner) -> QWidget* {
        auto* form = static_cast<ForgetPasswordMainView*>(owner);
        QWidget* content = PhoneCodeFormView::buildForm(form, QStringLiteral("确定"));
        // The band takes no height: the green above the form is the
        // navigation bar's alone, as high as on every other screen.
        form->topBgView = new QWidget(content);
        form->topBgView->setObjectName(QStringLiteral("topBgView"));
        ViewStyle::pin(form->topBgView, [](const QRect& r) { return QRect(0, 0, r.width(), 0); });
        return content;
    });

} // namespace

ForgetPasswordMainView::ForgetPasswordMainView(QWidget* parent)
    : PhoneCodeFormView(parent)
{
    Q_UNUSED(kForgetPasswordMainViewLayout);
}

void ForgetPasswordMainView::initWithFrame()
{
    PhoneCodeFormView::initWithFrame();
    if (topBgView)
        ViewStyle::setBackgroundColor(topBgView, Unity::getMainStyleColor());
}

void ForgetPasswordMainView::nextStepBtnClicked()
{
    telNumber.clear();
    passwordNum.clear();
    captchaCode.clear();
    // A failed check leaves the keyboard where it is.
    if (!checkTheForm())
        return;
    telNumber = field(kTelTag)->text();
    captchaCode = field(kCaptchaTag)->text();
    passwordNum = field(kPasswordTag)->text();
    for (qint64 tag : {kTelTag, kCaptchaTag, kPasswordTag, kConfirmTag})
        field(tag)->clearFocus();
    QPointer<ForgetPasswordMainView> self(this);
    // 确定 takes no second press meanwhile, nor while the reset is out.
    PressHold::afterRelease(kNextDelayMs, this, [self] {
        if (self)
            self->m_delegate.call(&ForgetPasswordMainViewDelegate::nextStep, nullptr);
    });
}
