/*
 * Builds and runs the phone, SMS code and password form that two screens share. buildForm creates
 * the widgets in a content view and stores the buttons on the form. initWithFrame then wires
 * length guards, enabling of the next button, the button actions and a background tap, but returns
 * early while captchaBtn is still null. Fields are not kept as members: field finds each one by
 * its tag, so the tags given in buildForm are the only link. The code button copies the phone into
 * telNumber before calling the delegate from formDelegate, and checkTheForm reports only the first
 * failing check.
 */
#include "Account/PhoneCodeFormView.h"

#include "PublicClasses/Widgets/Unity.h"
#include "platform/DeviceScreen.h"
#include "platform/GestureRecognizer.h"
#include "platform/ImageView.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QLineEdit>
#include <QPushButton>

namespace PhoneCodeFormParts {

// Each field gets a 1-point grey rule just below it in the same parent. The rule keeps its 260
// width even when the caller later narrows the field, as happens to the captcha field.
QLineEdit* makeField(QWidget* parent, qint64 tag, const char* name, const QString& placeholder, int y)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    ViewTags::setTag(edit, tag);
    edit->setPlaceholderText(placeholder);
    edit->setFrame(false);
    // With ClickFocus, Tab does not move between fields; focus comes from a click or from
    // showCaptureKeyboard.
    edit->setFocusPolicy(Qt::ClickFocus);
    edit->setFont(Unity::getCurrentFont(15));
    edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: #3d3d3d; }"));
    edit->setGeometry(30, y, 260, 40);
    auto* line = new QWidget(parent);
    ViewStyle::setBackgroundColor(line, QColor(0xdd, 0xdd, 0xdd));
    line->setGeometry(30, y + 40, 260, 1);
    return edit;
}

QPushButton* makeButton(QWidget* parent, const QString& title, const char* name)
{
    auto* button = new QPushButton(title, parent);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace PhoneCodeFormParts

PhoneCodeFormView::PhoneCodeFormView(QWidget* parent)
    : MyBaseMainView(parent)
{
}

QWidget* PhoneCodeFormView::buildForm(PhoneCodeFormView* form, const QString& nextTitle)
{
    using namespace PhoneCodeFormParts;
    auto* content = new QWidget(form);
    ViewStyle::setBackgroundColor(content, Qt::white);
    makeField(content, kTelTag, "telTextField", QStringLiteral("请输入手机号"), 20);
    // The clear-phone icon is 16x16 at 272,32, and the transparent 40x40 button at 260,20 sits
    // centered over it, giving a larger touch area.
    form->deleteImgV = new ImageView(content);
    form->deleteImgV->setObjectName(QStringLiteral("deleteImgV"));
    form->deleteImgV->setImage(ImageResources::named(QStringLiteral("btn_delete_tel")));
    form->deleteImgV->setGeometry(272, 32, 16, 16);
    form->deleteBtn = makeButton(content, QString(), "deleteBtn");
    form->deleteBtn->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    form->deleteBtn->setGeometry(260, 20, 40, 40);

    QLineEdit* captcha = makeField(content, kCaptchaTag, "captchaTextField", QStringLiteral("请输入验证码"), 70);
    // Narrowed from 260 to 160, so the field ends at 190 and the code button (196 to 290) fits to
    // its right.
    captcha->setGeometry(30, 70, 160, 40);
    form->captchaBtn = makeButton(content, QStringLiteral("获取验证码"), "captchaBtn");
    // The code button is tagged too, so it can be found by tag like the fields.
    ViewTags::setTag(form->captchaBtn, kCaptchaBtnTag);
    form->captchaBtn->setFont(Unity::getCurrentFont(13));
    form->captchaBtn->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; background: #75b826; border-radius: 4px; }"
        " QPushButton:disabled { background: #b5b5b5; }"));
    form->captchaBtn->setGeometry(196, 76, 94, 30);

    makeField(content, kPasswordTag, "passwordTextField", QStringLiteral("请输入6-16位密码"), 120)
        ->setEchoMode(QLineEdit::Password);
    makeField(content, kConfirmTag, "confirmTextField", QStringLiteral("请再次输入密码"), 170)
        ->setEchoMode(QLineEdit::Password);

    form->nextBtn = makeButton(content, nextTitle, "nextBtn");
    form->nextBtn->setFont(Unity::getCurrentFont(18));
    form->nextBtn->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #75b826; border-radius: 5px; }"
                                                " QPushButton:disabled { background: #c8e3a8; }"));
    form->nextBtn->setGeometry(30, 236, 260, 42);
    // Drawn for the 320-point screen; wider ones stretch the form (and what
    // the two screens add to it).
    ViewStyle::followWidth(content, DeviceScreen::kWidth);
    return content;
}

void PhoneCodeFormView::initWithFrame()
{
    MyBaseMainView::initWithFrame();
    if (!captchaBtn)
        return;
    // The phone guard caps the length at 11. Its callback receives the text as it was before the
    // edit and uses clearButtonHidesAfter to decide whether the clear button and its icon show.
    // The guard is kept so deleteTelNumBtnClicked can reset it.
    m_telGuard = FormGuards::LengthGuard::attach(field(kTelTag), kTelMaxLength, [this](const QString& before) {
        QLineEdit* tel = field(kTelTag);
        const bool hide = FormGuards::clearButtonHidesAfter(before, tel->text(), tel->cursorPosition());
        deleteBtn->setVisible(!hide);
        deleteImgV->setVisible(!hide);
    });
    // The password guards are not kept, since nothing here resets them.
    for (qint64 tag : {kPasswordTag, kConfirmTag})
        FormGuards::LengthGuard::attach(field(tag), kPasswordMaxLength);

    for (qint64 tag : {kTelTag, kCaptchaTag, kPasswordTag, kConfirmTag}) {
        QLineEdit* edit = field(tag);
        // Judged on each keystroke from the texts as they were before it.
        connect(edit, &QLineEdit::textEdited, this, [this, edit] {
            // m_lastTexts starts empty, so the first keystroke in any field counts that field as
            // empty and disables the button. Example: all four fields are filled and the user
            // erases the phone's last digit. The old text was not empty, so valid stays true until
            // editingFinished rechecks the current texts.
            bool valid = true;
            for (qint64 other : {kTelTag, kCaptchaTag, kPasswordTag, kConfirmTag}) {
                QLineEdit* each = field(other);
                if ((each == edit ? m_lastTexts.value(each) : each->text()).isEmpty())
                    valid = false;
            }
            // Recorded after the check, so the next keystroke in this field sees this text.
            m_lastTexts.insert(edit, edit->text());
            updateNextButton(valid);
        });
        // editingFinished recomputes from the current texts, which corrects the lagging check made
        // on each keystroke.
        connect(edit, &QLineEdit::editingFinished, this, [this] { updateNextButton(checkTheInputIsValid()); });
        // Return only drops focus; it submits nothing.
        connect(edit, &QLineEdit::returnPressed, edit, [edit] { edit->clearFocus(); });
    }
    connect(captchaBtn, &QPushButton::clicked, this, &PhoneCodeFormView::sendCaptchaBtnClicked);
    connect(nextBtn, &QPushButton::clicked, this, &PhoneCodeFormView::nextStepBtnClicked);
    connect(deleteBtn, &QPushButton::clicked, this, &PhoneCodeFormView::deleteTelNumBtnClicked);
    QPointer<PhoneCodeFormView> self(this);
    GestureRecognizer::addTap(this, [self] {
        if (self)
            self->hideTheKeyboard();
    });
    // The form starts with the clear button hidden and the next button disabled until typing
    // changes them.
    deleteBtn->hide();
    deleteImgV->hide();
    nextBtn->setEnabled(false);
}

QLineEdit* PhoneCodeFormView::field(qint64 tag) const
{
    // Searches under the form by tag and casts; the result is null if no QLineEdit carries that
    // tag.
    return qobject_cast<QLineEdit*>(ViewTags::viewWithTag(const_cast<PhoneCodeFormView*>(this), tag));
}

void PhoneCodeFormView::updateNextButton(bool valid)
{
    nextBtn->setEnabled(valid);
}

void PhoneCodeFormView::showCaptureKeyboard()
{
    field(kCaptchaTag)->setFocus(Qt::OtherFocusReason);
}

void PhoneCodeFormView::disabledTheCaptchaBtn()
{
    captchaBtn->setEnabled(false);
}

void PhoneCodeFormView::enabledTheCaptchaBtn()
{
    captchaBtn->setEnabled(true);
}

bool PhoneCodeFormView::checkTheInputIsValid() const
{
    for (qint64 tag : {kTelTag, kCaptchaTag, kPasswordTag, kConfirmTag}) {
        if (field(tag)->text().isEmpty())
            return false;
    }
    return true;
}

void PhoneCodeFormView::hideTheKeyboard(QObject*)
{
    for (qint64 tag : {kTelTag, kCaptchaTag, kPasswordTag, kConfirmTag})
        field(tag)->clearFocus();
    // A tap can only enable the button.
    if (checkTheInputIsValid())
        updateNextButton(true);
}

void PhoneCodeFormView::sendCaptchaBtnClicked()
{
    // The phone is copied before the delegate call because PhoneCodeRequest::sendCaptcha reads
    // form->telNumber, not the field.
    telNumber = field(kTelTag)->text();
    if (PhoneCodeFormDelegate* target = formDelegate())
        target->sendCaptcha(nullptr);
}

void PhoneCodeFormView::deleteTelNumBtnClicked()
{
    field(kTelTag)->clear();
    // clear() emits no textEdited, so the guard reset and the remembered text are set by hand; the
    // next keystroke's check then starts from an empty phone.
    m_telGuard->reset();
    m_lastTexts.insert(field(kTelTag), QString());
    deleteBtn->hide();
    deleteImgV->hide();
}

// Returns false when there is no delegate. Example order: phone 13800000000, code 1234, password
// abcdef, confirm abcde. The confirmation has 5 characters, so passwordIsNotLessSix fires before
// the mismatch is ever checked.
bool PhoneCodeFormView::checkTheForm()
{
    PhoneCodeFormDelegate* target = formDelegate();
    if (!target)
        return false;
    const QString tel = field(kTelTag)->text();
    const QString code = field(kCaptchaTag)->text();
    const QString password = field(kPasswordTag)->text();
    const QString confirm = field(kConfirmTag)->text();
    // The two length checks read the confirmation, as the form always did.
    if (tel.isEmpty())
        target->telNumberIsNull();
    else if (code.isEmpty())
        target->captchaCodeIsNull();
    else if (password.isEmpty())
        target->passwordIsNull();
    else if (confirm.isEmpty())
        target->alsoPasswordIsNull();
    else if (confirm.size() <= 5)
        target->passwordIsNotLessSix();
    else if (confirm.size() >= 17)
        target->passwordIsNotMoreSixteen();
    else if (password != confirm)
        target->twoTimePasswordIsNotSame();
    else
        return true;
    return false;
}
