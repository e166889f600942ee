/*
 * Builds and runs the login form. A layout function registered under "LoginMainView" creates the
 * widgets straight into the form's public outlets and places the moving ones through placeView.
 * initWithFrame then colours the tagged views, wires the buttons, length guards, return keys and
 * event filters, and sets the starting state. User actions go out through the
 * LoginMainViewDelegate; login copies the field texts into telNumber and password after a short
 * delay. On screens shorter than 500 points the form slides up while a field has focus and back
 * down when the keyboard is hidden.
 */
#include "Account/LoginMainView.h"

#include "PublicClasses/Widgets/FormGuards.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/Animation.h"
#include "platform/DeviceScreen.h"
#include "platform/GestureRecognizer.h"
#include "platform/ImageView.h"
#include "platform/LayoutLoader.h"
#include "platform/PlatformClock.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Tags let initWithFrame find the divider, the login button and the password underline after the
// layout has built them; only the login button and the underline are recoloured there, and the
// divider keeps its grey.
constexpr qint64 kDividerTag = 13;
constexpr qint64 kLoginBtnTag = 14;
constexpr qint64 kUnderlineTag = 15;

QLineEdit* field(QWidget* parent, const QString& placeholder, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setPlaceholderText(placeholder);
    edit->setFrame(false);
    // As on a phone, a field takes the keyboard only when tapped: never at
    // launch, nor when a guide or an alert that had focus goes away.
    edit->setFocusPolicy(Qt::ClickFocus);
    edit->setFont(Unity::getCurrentFont(16));
    edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: #3d3d3d; }"));
    return edit;
}

// A plain coloured widget used as a 1-point rule, tagged so it can be found later.
QWidget* line(QWidget* parent, qint64 tag, const QColor& color)
{
    auto* divider = new QWidget(parent);
    ViewTags::setTag(divider, tag);
    ViewStyle::setBackgroundColor(divider, color);
    return divider;
}

QPushButton* flatButton(QWidget* parent, const QString& title, const char* name)
{
    auto* button = new QPushButton(title, parent);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    // Buttons are tapped, never focused; focus is left for the fields.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The layout casts its owner to LoginMainView and fills the outlets directly, so it may only be
// loaded with a LoginMainView as owner.
const bool kLoginLayout = LayoutLoader::registerLayout(QStringLiteral("LoginMainView"), [](QWidget* owner) -> QWidget* {
    auto* form = static_cast<LoginMainView*>(owner);
    auto* content = new QWidget(owner);

    form->bgView = new QWidget(content);
    form->bgView->setObjectName(QStringLiteral("bgView"));
    ViewStyle::setBackgroundColor(form->bgView, Qt::white);
    ViewStyle::pinToEdges(form->bgView);

    form->topImageView = new ImageView(content);
    form->topImageView->setObjectName(QStringLiteral("topImageView"));
    form->topImageView->setImage(ImageResources::named(QStringLiteral("pic_login_top")));
    // Centred horizontally: on a 320-point width the image sits at x = (320 - 120) / 2 = 100.
    form->placeView(form->topImageView, [](const QRect& r) { return QRect((r.width() - 120) / 2, 10, 120, 108); });

    form->telTextField = field(content, QStringLiteral("请输入手机号"), "telTextField");
    form->telTextField->setGeometry(30, 140, 220, 40);
    form->deleteImgV = new ImageView(content);
    form->deleteImgV->setObjectName(QStringLiteral("deleteImgV"));
    form->deleteImgV->setImage(ImageResources::named(QStringLiteral("btn_delete_tel")));
    // The 16-point icon is centred in the 40-point tap area behind it: 250 + 12 = 262 and 140 + 12
    // = 152, so both have their centre at (270, 160).
    form->deleteImgV->setGeometry(262, 152, 16, 16);
    form->deleteBtn = flatButton(content, QString(), "deleteBtn");
    form->deleteBtn->setGeometry(250, 140, 40, 40);
    form->deleteBtn->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    line(content, kDividerTag, QColor(0xdd, 0xdd, 0xdd))->setGeometry(30, 180, 260, 1);

    form->passwordField = field(content, QStringLiteral("请输入密码"), "passwordField");
    form->passwordField->setEchoMode(QLineEdit::Password);
    form->passwordField->setGeometry(30, 186, 260, 40);
    // Drawn white here; initWithFrame finds it by tag and paints it in the main style colour.
    line(content, kUnderlineTag, Qt::white)->setGeometry(30, 226, 260, 1);

    form->isSelectedImgV = new ImageView(content);
    form->isSelectedImgV->setObjectName(QStringLiteral("isSelectedImgV"));
    form->isSelectedImgV->setGeometry(30, 243, 18, 18);
    form->rememberBtn = flatButton(content, QStringLiteral("记住密码"), "rememberBtn");
    form->rememberBtn->setFont(Unity::getCurrentFont(14));
    form->rememberBtn->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; border: none; color: #6b6b6b; padding-left: 24px; text-align: left; }"));
    form->rememberBtn->setGeometry(28, 236, 120, 32);
    form->forgetPasswordBtn = flatButton(content, QStringLiteral("忘记密码？"), "forgetPasswordBtn");
    form->forgetPasswordBtn->setFont(Unity::getCurrentFont(14));
    form->forgetPasswordBtn->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; border: none; color: #75b826; text-align: right; }"));
    form->forgetPasswordBtn->setGeometry(190, 236, 100, 32);

    form->loginBtn = flatButton(content, QStringLiteral("登录"), "loginBtn");
    ViewTags::setTag(form->loginBtn, kLoginBtnTag);
    form->loginBtn->setFont(Unity::getCurrentFont(18));
    // The width follows the form: on 320 points the button is 320 - 60 = 260 wide, 30 points in
    // from each side.
    form->placeView(form->loginBtn, [](const QRect& r) { return QRect(30, 286, r.width() - 60, 42); });

    form->registerBtn = flatButton(content, QStringLiteral("注册新账号"), "registerBtn");
    form->registerBtn->setFont(Unity::getCurrentFont(18));
    form->placeView(form->registerBtn, [](const QRect& r) { return QRect(30, 342, r.width() - 60, 42); });

    form->bottomImageView = new ImageView(content);
    form->bottomImageView->setObjectName(QStringLiteral("bottomImageView"));
    form->bottomImageView->setImage(ImageResources::named(QStringLiteral("pic_login_bottom")));
    // The waves stretch across a wider screen rather than leave bands beside them.
    form->bottomImageView->setCapInsets(QMargins(1, 0, 1, 0));
    // Pinned to the bottom 60 points at full width, so it follows the form's height as setFormTop
    // changes it.
    form->placeView(form->bottomImageView, [](const QRect& r) { return QRect(0, r.height() - 60, r.width(), 60); });
    // Drawn for the 320-point screen; wider ones stretch the form.
    ViewStyle::followWidth(content, DeviceScreen::kWidth);
    return content;
});

} // namespace

LoginMainView::LoginMainView(QWidget* parent)
    : MyBaseMainView(parent)
{
    // Only marks the registration flag as used; the layout itself is registered at static
    // initialisation.
    Q_UNUSED(kLoginLayout);
}

void LoginMainView::initWithFrame()
{
    MyBaseMainView::initWithFrame();
    for (qint64 tag : {kLoginBtnTag, kUnderlineTag}) {
        if (QWidget* view = ViewTags::viewWithTag(this, tag))
            ViewStyle::setBackgroundColor(view, Unity::getMainStyleColor());
    }
    // Without the layout's outlets there is nothing to wire, so the rest is skipped.
    if (!telTextField)
        return;
    // The buttons' own looks on top of the shared background colour.
    loginBtn->setStyleSheet(loginBtn->styleSheet() + QStringLiteral(" QPushButton { color: white; border-radius: 5px; }"));
    registerBtn->setStyleSheet(QStringLiteral(
        "QPushButton { color: #75b826; background: white; border: 1px solid #75b826; border-radius: 5px; }"));

    connect(deleteBtn, &QPushButton::clicked, this, &LoginMainView::deleteTelClicked);
    connect(loginBtn, &QPushButton::clicked, this, &LoginMainView::loginClicked);
    connect(registerBtn, &QPushButton::clicked, this, &LoginMainView::registerClicked);
    connect(forgetPasswordBtn, &QPushButton::clicked, this, &LoginMainView::forgetPasswordClicked);
    connect(rememberBtn, &QPushButton::clicked, this, &LoginMainView::selectIsMemoriseThePassword);

    // The phone number is capped at 11 characters and the password at 16. The phone guard also
    // reports each change along with the text before it, which telChanged uses to show or hide the
    // clear button.
    m_telGuard = FormGuards::LengthGuard::attach(telTextField, kTelMaxLength,
                                                 [this](const QString& before) { telChanged(before); });
    m_passwordGuard = FormGuards::LengthGuard::attach(passwordField, kPasswordMaxLength);
    connect(telTextField, &QLineEdit::returnPressed, this, [this] { hideTheKeyboard(); });
    // Return in the password field logs in at once; return in the phone field only drops the
    // keyboard.
    connect(passwordField, &QLineEdit::returnPressed, this, &LoginMainView::loginClicked);
    telTextField->installEventFilter(this);
    passwordField->installEventFilter(this);

    QPointer<LoginMainView> self(this);
    GestureRecognizer::addTap(this, [self] {
        if (self)
            self->hideTheKeyboard();
    });
    // Starts with the clear button hidden and remember on; the controller then overrides both from
    // saved settings.
    hiddenTheDeleteBtn();
    changeTheRememberType(1);
}

void LoginMainView::telChanged(const QString& before)
{
    // Deleting the one character at the start (the last one left, as a rule)
    // hides the clear button; every other change shows it.
    const QString now = telTextField->text();
    if (FormGuards::clearButtonHidesAfter(before, now, telTextField->cursorPosition()))
        hiddenTheDeleteBtn();
    else
        showTheDeleteBtn();
}

bool LoginMainView::eventFilter(QObject* watched, QEvent* event)
{
    // The tab key still goes between the two fields once one is edited.
    if (event->type() == QEvent::KeyPress && (watched == telTextField || watched == passwordField)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            QLineEdit* other = watched == telTextField ? passwordField : telTextField;
            other->setFocus(key == Qt::Key_Tab ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            // Returning true consumes the key, so the default focus chain does not move focus a
            // second time.
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn && (watched == telTextField || watched == passwordField)) {
        // Below 500 points of screen height the keyboard would cover the form, so the form is
        // raised to -120.
        if (DeviceScreen::height() < 500)
            setFormTop(kFormTopWhileEditing);
    }
    return MyBaseMainView::eventFilter(watched, event);
}

void LoginMainView::setFormTop(int top)
{
    // A call with the current top does nothing, so focusing the second field does not restart the
    // animation.
    if (top == m_formTop)
        return;
    const int from = m_formTop;
    // The target is stored before the animation runs, so during the move formTop() already gives
    // the controller's pin the end position.
    m_formTop = top;
    QPointer<LoginMainView> self(this);
    Animation::start(this, 200, [self, from, top](qreal progress) {
        if (!self || !self->parentWidget())
            return;
        // Linear interpolation: from 20 to -120 at progress 0.5 gives y = 20 + int(-140 * 0.5) =
        // -50. The height changes by the same amount, so the bottom edge stays at the parent's
        // bottom.
        const int y = from + int((top - from) * progress);
        self->setGeometry(0, y, self->parentWidget()->width(), self->parentWidget()->height() - y);
    });
}

void LoginMainView::placeView(QWidget* view, std::function<QRect(const QRect&)> frame)
{
    m_frames.insert(view, frame);
    QPointer<QWidget> target(view);
    // The pin reads the entrance offset from the view's property on every layout, so a relayout
    // mid-animation keeps the offset instead of snapping the view to its place.
    ViewStyle::pin(view, [target, frame](const QRect& r) {
        const int dy = target ? target->property("entranceOffset").toInt() : 0;
        return frame(r).translated(0, dy);
    });
}

void LoginMainView::setEntranceOffset(QWidget* view, qreal dy)
{
    const auto frame = m_frames.constFind(view);
    // Only views placed with placeView have a stored frame; other views, and views without a
    // parent, are ignored.
    if (frame == m_frames.constEnd() || !view->parentWidget())
        return;
    // The offset is stored for later relayouts and also applied at once, because the pin runs only
    // when layout happens.
    view->setProperty("entranceOffset", qRound(dy));
    view->setGeometry((*frame)(view->parentWidget()->rect()).translated(0, qRound(dy)));
}

void LoginMainView::deleteTelClicked()
{
    // Clearing the number clears the password too, and both length guards are reset with them.
    telTextField->clear();
    passwordField->clear();
    m_telGuard->reset();
    m_passwordGuard->reset();
    hiddenTheDeleteBtn();
    m_delegate.call(&LoginMainViewDelegate::deleteTelNumBtnClicked, nullptr);
}

void LoginMainView::loginClicked()
{
    hideTheKeyboard();
    // Mouse input is ignored for the 500 ms until the delegate is called, so a second tap cannot
    // start another login.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    QPointer<LoginMainView> self(this);
    PlatformClock::instance().callAfter(kLoginDelayMs, this, [self] {
        if (!self)
            return;
        // The texts are read when the timer fires, not at the moment of the tap.
        self->telNumber = self->telTextField->text();
        self->password = self->passwordField->text();
        self->m_delegate.call(&LoginMainViewDelegate::beginLogin, nullptr);
        // The delegate's work may destroy the form, so the pointer is checked again before input
        // is re-enabled.
        if (self)
            self->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    });
}

void LoginMainView::registerClicked()
{
    m_delegate.call(&LoginMainViewDelegate::gotoRegister, nullptr);
}

void LoginMainView::forgetPasswordClicked()
{
    m_delegate.call(&LoginMainViewDelegate::forgetPasswordBtnClcked, nullptr);
}

void LoginMainView::selectIsMemoriseThePassword()
{
    // Toggles the switch: 1 selects it and 0 clears it.
    changeTheRememberType(isMemoriseThePassWord ? 0 : 1);
}

void LoginMainView::changeTheRememberType(int type)
{
    // Any nonzero type counts as remembered, so a stored 2 acts the same as 1.
    isMemoriseThePassWord = type != 0;
    isSelectedImgV->setImage(ImageResources::named(
        isMemoriseThePassWord ? QStringLiteral("btn_checkbox_press") : QStringLiteral("btn_checkbox_normal")));
}

void LoginMainView::changeTheTelAndPasswordText(const QString& tel, const QString& password)
{
    telTextField->setText(tel);
    passwordField->setText(password);
    m_telGuard->reset();
    m_passwordGuard->reset();
    // Here the text is set from code, so the clear button simply follows whether the number is
    // empty.
    if (tel.isEmpty())
        hiddenTheDeleteBtn();
    else
        showTheDeleteBtn();
}

void LoginMainView::cleanThePasswordTextfield()
{
    passwordField->clear();
    m_passwordGuard->reset();
}

void LoginMainView::hideTheKeyboard(QObject*)
{
    telTextField->clearFocus();
    passwordField->clearFocus();
    // Restores the normal top on short screens; setFormTop does nothing if the form is already
    // there.
    if (DeviceScreen::height() < 500)
        setFormTop(kFormTop);
}

void LoginMainView::showTheDeleteBtn()
{
    deleteImgV->show();
    deleteBtn->show();
}

void LoginMainView::hiddenTheDeleteBtn()
{
    deleteImgV->hide();
    deleteBtn->hide();
}
