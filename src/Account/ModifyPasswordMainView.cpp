/*
 * Builds the change-password form and hands its save press to a delegate. A layout registered
 * under "ModifyPasswordMainView" creates three masked password fields, each with a thin underline,
 * plus a green save button, and stores them in the form's outlets. initWithFrame then styles the
 * placeholders, caps each field's length, and wires the return key, the save button and a tap
 * anywhere on the form. initWithFrame dereferences all four outlets, so the layout must have
 * filled them by then. A save press drops the keyboard and, after a press-hold delay, calls the
 * delegate's saveToServer.
 */
#include "Account/ModifyPasswordMainView.h"

#include "PublicClasses/Widgets/FormGuards.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/GestureRecognizer.h"
#include "platform/LayoutLoader.h"
#include "platform/PressHold.h"
#include "platform/ViewStyle.h"

#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace {
namespace modify_password_form {

// Fields are laid out at x 30 and 40 px tall; the y values 20, 70 and 120 passed in give a 50 px
// pitch, and each underline sits directly below its field at y + 40. ClickFocus means a field
// gains focus only by being tapped, never by tabbing.
QLineEdit* makePasswordField(QWidget* parent, const char* name, const QString& placeholder, int y)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setPlaceholderText(placeholder);
    edit->setEchoMode(QLineEdit::Password);
    edit->setFrame(false);
    edit->setFocusPolicy(Qt::ClickFocus);
    edit->setFont(Unity::getCurrentFont(15));
    edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: #3d3d3d; }"));
    edit->setGeometry(30, y, 260, 40);
    // On each resize the field keeps a 30 px margin on both sides; for example, a 375 px wide
    // content gives a 315 px field. The underline below follows the same rule.
    ViewStyle::pin(edit, [y](const QRect& r) { return QRect(30, y, r.width() - 60, 40); });
    auto* line = new QWidget(parent);
    ViewStyle::setBackgroundColor(line, QColor(0xdd, 0xdd, 0xdd));
    line->setGeometry(30, y + 40, 260, 1);
    ViewStyle::pin(line, [y](const QRect& r) { return QRect(30, y + 40, r.width() - 60, 1); });
    return edit;
}

// Registered during static initialisation. The builder static_casts its owner without checking it,
// so this layout may only be loaded for a ModifyPasswordMainView.
const bool kModifyPasswordMainViewLayout =
    LayoutLoader::registerLayout(QStringLiteral("ModifyPasswordMainView"), [](QWidget* owner) -> QWidget* {
        auto* form = static_cast<ModifyPasswordMainView*>(owner);
        auto* content = new QWidget(form);
        ViewStyle::setBackgroundColor(content, Qt::white);
        form->firstPasswordTf = makePasswordField(content, "firstPasswordTf", QStringLiteral("请输入原密码"), 20);
        form->secondPasswordTf = makePasswordField(content, "secondPasswordTf", QStringLiteral("请输入6-16位新密码"), 70);
        form->thirdPasswordTf = makePasswordField(content, "thirdPasswordTf", QStringLiteral("请再次输入新密码"), 120);
        form->saveBtn = new QPushButton(QStringLiteral("保存"), content);
        form->saveBtn->setObjectName(QStringLiteral("saveBtn"));
        form->saveBtn->setFlat(true);
        form->saveBtn->setFocusPolicy(Qt::NoFocus);
        form->saveBtn->setFont(Unity::getCurrentFont(18));
        form->saveBtn->setStyleSheet(
            QStringLiteral("QPushButton { color: white; background: #75b826; border-radius: 5px; }"));
        // The button starts 30 px below the third field's underline, which is at y 161.
        form->saveBtn->setGeometry(30, 190, 260, 42);
        ViewStyle::pin(form->saveBtn, [](const QRect& r) { return QRect(30, 190, r.width() - 60, 42); });
        return content;
    });

} // namespace modify_password_form
} // namespace

ModifyPasswordMainView::ModifyPasswordMainView(QWidget* parent)
    : MyBaseMainView(parent)
{
    // Naming the registration flag here keeps it referenced from the class and silences the
    // unused-variable warning.
    Q_UNUSED(modify_password_form::kModifyPasswordMainViewLayout);
}

void ModifyPasswordMainView::initWithFrame()
{
    MyBaseMainView::initWithFrame();
    for (QLineEdit* field : {firstPasswordTf, secondPasswordTf, thirdPasswordTf}) {
        QPalette palette = field->palette();
        palette.setColor(QPalette::PlaceholderText, QColor(0, 164, 156));
        field->setPalette(palette);
        // kPasswordMaxLength caps input at 16 characters; the minimum length is checked only by
        // the controller.
        FormGuards::LengthGuard::attach(field, kPasswordMaxLength);
        // Return simply drops focus, which hides the keyboard; it does not submit the form.
        connect(field, &QLineEdit::returnPressed, field, [field] { field->clearFocus(); });
    }
    connect(saveBtn, &QPushButton::clicked, this, &ModifyPasswordMainView::saveBtnClicked);
    QPointer<ModifyPasswordMainView> self(this);
    // The QPointer keeps a tap that arrives after the form is destroyed from touching it.
    GestureRecognizer::addTap(this, [self] {
        if (self)
            self->hiddenTheKeyboard();
    });
}

void ModifyPasswordMainView::hiddenTheKeyboard()
{
    for (QLineEdit* field : {firstPasswordTf, secondPasswordTf, thirdPasswordTf})
        field->clearFocus();
}

void ModifyPasswordMainView::saveBtnClicked()
{
    // Focus is cleared before the delay so the keyboard goes down at once.
    hiddenTheKeyboard();
    QPointer<ModifyPasswordMainView> self(this);
    // 保存 takes no second press meanwhile, nor while the change is out.
    PressHold::afterRelease(kSaveDelayMs, this, [self] {
        // The delegate is called with no sender. The QPointer skips the call if the form was
        // destroyed during the hold.
        if (self)
            self->m_delegate.call(&ModifyPasswordMainViewDelegate::saveToServer, nullptr);
    });
}
