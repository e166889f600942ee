/*
 * Lays out the cancel-account form and turns its presses into delegate calls. A layout registered
 * under the class name builds the notice, the code field with its underline, the code button and
 * the cancel button, and stores them in the form's public outlets. After the base set-up,
 * initWithFrame caps the code field, connects both buttons and adds a background tap that drops
 * the keyboard. The code button always asks the delegate for a new code, while the cancel button
 * reaches the delegate only when the field holds text.
 */
#include "Account/CancelAccountMainView.h"

#include "PublicClasses/Widgets/FormGuards.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/GestureRecognizer.h"
#include "platform/LayoutLoader.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
namespace cancel_account_form {

// Both buttons are flat and take no keyboard focus, so pressing one leaves focus where it was; the
// caller supplies the colours through the style sheet.
QPushButton* makeButton(QWidget* parent, const QString& title, const char* name, const QString& style)
{
    auto* button = new QPushButton(title, parent);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(style);
    return button;
}

// The owner is cast to CancelAccountMainView without a check, so this layout may be loaded only
// for that class.
const bool kCancelAccountMainViewLayout =
    LayoutLoader::registerLayout(QStringLiteral("CancelAccountMainView"), [](QWidget* owner) -> QWidget* {
        auto* form = static_cast<CancelAccountMainView*>(owner);
        auto* content = new QWidget(form);
        ViewStyle::setBackgroundColor(content, Qt::white);

        form->titleLabel = new QLabel(content);
        form->titleLabel->setObjectName(QStringLiteral("titleLabel"));
        form->titleLabel->setWordWrap(true);
        form->titleLabel->setFont(Unity::getCurrentFont(14));
        form->titleLabel->setStyleSheet(QStringLiteral("QLabel { color: #3d3d3d; }"));
        // The fixed geometry is the starting frame, and the pin lambda derives the frame from a
        // rect r with 30 on each side. For r 320 wide it gives 320 - 60 = 260, which matches the
        // start.
        form->titleLabel->setGeometry(30, 20, 260, 40);
        ViewStyle::pin(form->titleLabel, [](const QRect& r) { return QRect(30, 20, r.width() - 60, 40); });

        form->captchTextField = new QLineEdit(content);
        form->captchTextField->setObjectName(QStringLiteral("captchTextField"));
        form->captchTextField->setPlaceholderText(QStringLiteral("请输入验证码"));
        form->captchTextField->setFrame(false);
        form->captchTextField->setFocusPolicy(Qt::ClickFocus);
        form->captchTextField->setFont(Unity::getCurrentFont(15));
        form->captchTextField->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: #3d3d3d; }"));
        form->captchTextField->setGeometry(30, 70, 160, 40);
        // A 1-high separator sits right under the 40-high field, at 70 + 40 = 110.
        auto* line = new QWidget(content);
        ViewStyle::setBackgroundColor(line, QColor(0xdd, 0xdd, 0xdd));
        line->setGeometry(30, 110, 260, 1);
        ViewStyle::pin(line, [](const QRect& r) { return QRect(30, 110, r.width() - 60, 1); });

        form->captchaBtn = makeButton(content, QStringLiteral("重新获取"), "captchaBtn",
                                      QStringLiteral("QPushButton { color: white; background: #75b826; border-radius: 4px; }"
                                                     " QPushButton:disabled { background: #b5b5b5; }"));
        form->captchaBtn->setFont(Unity::getCurrentFont(13));
        form->captchaBtn->setGeometry(196, 76, 94, 30);
        // The button is anchored to the right edge: r.width() - 124 leaves 30 after its width of
        // 94. At 320 wide, x is 196, the same as the starting frame.
        ViewStyle::pin(form->captchaBtn, [](const QRect& r) { return QRect(r.width() - 124, 76, 94, 30); });

        form->cancelBtn = makeButton(content, QStringLiteral("注销账号"), "cancelBtn",
                                     QStringLiteral("QPushButton { color: white; background: #e64340; border-radius: 5px; }"));
        form->cancelBtn->setFont(Unity::getCurrentFont(18));
        form->cancelBtn->setGeometry(30, 140, 260, 42);
        ViewStyle::pin(form->cancelBtn, [](const QRect& r) { return QRect(30, 140, r.width() - 60, 42); });
        return content;
    });

} // namespace cancel_account_form
} // namespace

CancelAccountMainView::CancelAccountMainView(QWidget* parent)
    : MyBaseMainView(parent)
{
    Q_UNUSED(cancel_account_form::kCancelAccountMainViewLayout);
}

void CancelAccountMainView::initWithFrame()
{
    MyBaseMainView::initWithFrame();
    // The guard limits the code to kCodeMaxLength, which is 8 characters, and Return only drops
    // focus rather than submitting.
    FormGuards::LengthGuard::attach(captchTextField, kCodeMaxLength);
    connect(captchTextField, &QLineEdit::returnPressed, captchTextField, [this] { captchTextField->clearFocus(); });
    connect(captchaBtn, &QPushButton::clicked, this, &CancelAccountMainView::captchBtnClicked);
    connect(cancelBtn, &QPushButton::clicked, this, &CancelAccountMainView::cancelBtnClicked);
    // The tap closure holds a QPointer, so a tap that arrives after the view is gone does nothing.
    // If no child carries kContentTag, no tap is added at all.
    QPointer<CancelAccountMainView> self(this);
    if (QWidget* content = ViewTags::viewWithTag(this, kContentTag)) {
        GestureRecognizer::addTap(content, [self] {
            if (self)
                self->bgClicked();
        });
    }
}

void CancelAccountMainView::disabledTheCaptchaBtn()
{
    captchaBtn->setEnabled(false);
}

void CancelAccountMainView::enabledTheCaptchaBtn()
{
    captchaBtn->setEnabled(true);
}

void CancelAccountMainView::captchBtnClicked()
{
    // The view only reports the press, with no sender. Sending the code and running the countdown
    // are left to the delegate.
    m_delegate.call(&CancelAccountMainViewDelegate::sendCaptch_CancelAccount, nullptr);
}

void CancelAccountMainView::cancelBtnClicked()
{
    // Focus is cleared first, so the keyboard goes away even when the alert below is shown.
    captchTextField->clearFocus();
    // An empty field stops here with an alert and no delegate call. Any non-empty text passes, and
    // its length is bounded only by the guard attached in initWithFrame.
    if (captchTextField->text().isEmpty()) {
        Unity::showSystemAlertWithMessage(QStringLiteral("请输入验证码！"));
        return;
    }
    m_delegate.call(&CancelAccountMainViewDelegate::cancelAccount_CancelAccount, nullptr);
}

void CancelAccountMainView::bgClicked()
{
    captchTextField->clearFocus();
}
