/*
 * Builds the add-client form and wires its behaviour. A layout registered under the class name
 * creates the hint, the phone field with its clear control, and the add button, and stores them in
 * the view's public outlets. initWithFrame connects those outlets. The textField delegate method
 * then decides, on each edit, whether the clear control shows, whether add is enabled and whether
 * the edit is accepted. Pressing add calls the delegate's sendInvite_AddOffLine, which reads the
 * number back through getTelNumber.
 */
#include "Coach/AddOffLineMainView.h"

#include "PublicClasses/Widgets/Unity.h"
#include "platform/GestureRecognizer.h"
#include "platform/ImageView.h"
#include "platform/LayoutLoader.h"
#include "platform/ViewStyle.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {
namespace add_client_form {

// owner must be an AddOffLineMainView, because the static_cast is unchecked. The build fills the
// form's outlets as a side effect and returns the content widget.
const bool kAddClientLayout = LayoutLoader::registerLayout(QStringLiteral("AddOffLineMainView"), [](QWidget* owner) -> QWidget* {
    auto* form = static_cast<AddOffLineMainView*>(owner);
    auto* content = new QWidget(form);
    ViewStyle::setBackgroundColor(content, QColor(248, 248, 248));

    auto* hint = new QLabel(QStringLiteral("输入客户的手机号，或从通讯录中选择"), content);
    hint->setFont(Unity::getCurrentFont(14));
    hint->setStyleSheet(QStringLiteral("color: #8a8a8a;"));
    // Each pin lambda derives the child's rect from the rect it is given. With r 375 wide, the
    // hint starts at x 20 and is 335 wide.
    ViewStyle::pin(hint, [](const QRect& r) { return QRect(20, 12, r.width() - 40, 24); });

    auto* box = new QWidget(content);
    ViewStyle::setBackgroundColor(box, Qt::white);
    ViewStyle::pin(box, [](const QRect& r) { return QRect(0, 44, r.width(), 50); });
    form->telTextField = new TextField(box);
    form->telTextField->setObjectName(QStringLiteral("telTextField"));
    form->telTextField->setPlaceholderText(QStringLiteral("请输入手机号"));
    // A phone pad: digits and the dialling signs.
    form->telTextField->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    form->telTextField->setFrame(false);
    form->telTextField->setFocusPolicy(Qt::ClickFocus);
    form->telTextField->setFont(Unity::getCurrentFont(17));
    form->telTextField->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: #3d3d3d; }"));
    // The field leaves 50 points at the right for the clear control. The 16-point image sits at
    // width - 36, and the 40-point button at width - 48 gives a tap area larger than the image.
    ViewStyle::pin(form->telTextField, [](const QRect& r) { return QRect(20, 0, r.width() - 70, r.height()); });
    form->deleteImgV = new ImageView(box);
    form->deleteImgV->setObjectName(QStringLiteral("deleteImgV"));
    form->deleteImgV->setImage(ImageResources::named(QStringLiteral("btn_delete_tel")));
    ViewStyle::pin(form->deleteImgV, [](const QRect& r) { return QRect(r.width() - 36, 17, 16, 16); });
    form->deleteBtn = new QPushButton(box);
    form->deleteBtn->setObjectName(QStringLiteral("deleteBtn"));
    form->deleteBtn->setFlat(true);
    form->deleteBtn->setFocusPolicy(Qt::NoFocus);
    form->deleteBtn->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    ViewStyle::pin(form->deleteBtn, [](const QRect& r) { return QRect(r.width() - 48, 5, 40, 40); });
    // Nothing to clear in an empty field.
    form->deleteImgV->hide();
    form->deleteBtn->hide();

    form->sendInviteBtn = new QPushButton(QStringLiteral("添加"), content);
    form->sendInviteBtn->setObjectName(QStringLiteral("sendInviteBtn"));
    form->sendInviteBtn->setFlat(true);
    form->sendInviteBtn->setFocusPolicy(Qt::NoFocus);
    form->sendInviteBtn->setFont(Unity::getCurrentFont(18));
    form->sendInviteBtn->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; background: #75b826; border: none; border-radius: 5px; }"
        "QPushButton:pressed { background: #5e9a1c; }"
        "QPushButton:disabled { color: #f0f0f0; background: #c4c4c4; }"));
    // The white box runs from 44 to 94, so the add button starts 30 points below it, at 124.
    ViewStyle::pin(form->sendInviteBtn, [](const QRect& r) { return QRect(20, 124, r.width() - 40, 44); });
    return content;
});

} // namespace add_client_form
} // namespace

AddOffLineMainView::AddOffLineMainView(QWidget* parent)
    : MyBaseMainView(parent)
{
    // Only refers to the registration flag, which was set when this file's statics were
    // initialised.
    Q_UNUSED(add_client_form::kAddClientLayout);
}

void AddOffLineMainView::initWithFrame()
{
    // The outlets are dereferenced below, so they must be set by the time the base call returns.
    MyBaseMainView::initWithFrame();
    telTextField->setDelegate(this);
    // The tap lambda holds a QPointer, so a tap after the view has gone does nothing.
    QPointer<AddOffLineMainView> self(this);
    GestureRecognizer::addTap(this, [self] {
        if (self)
            self->bgClicked(nullptr);
    });
    connect(telTextField, &QLineEdit::returnPressed, this, [this] { telTextField->clearFocus(); });
    connect(deleteBtn, &QPushButton::clicked, this, [this] { deleteTelClicked(deleteBtn); });
    connect(sendInviteBtn, &QPushButton::clicked, this, [this] { sendInviteClicked(sendInviteBtn); });
    // Add starts disabled with the empty field. Only textField or selectPhoneNumber enables it.
    sendInviteBtn->setEnabled(false);
}

QString AddOffLineMainView::getTelNumber() const
{
    return telTextField->text();
}

void AddOffLineMainView::bgClicked(QObject*)
{
    telTextField->clearFocus();
}

void AddOffLineMainView::deleteTelClicked(QObject*)
{
    // The clear control and the add button are reset here directly, not left to the typing rule.
    telTextField->clear();
    hiddenTheDeleteBtn();
    sendInviteBtn->setEnabled(false);
}

void AddOffLineMainView::sendInviteClicked(QObject*)
{
    telTextField->clearFocus();
    // The number is not passed along; the delegate reads it back with getTelNumber.
    m_delegate.call(&AddOffLineMainViewDelegate::sendInvite_AddOffLine, nullptr);
}

void AddOffLineMainView::showTheDeleteBtn()
{
    deleteImgV->show();
    deleteBtn->show();
}

void AddOffLineMainView::hiddenTheDeleteBtn()
{
    deleteImgV->hide();
    deleteBtn->hide();
}

// Returns whether the edit is applied. Edits to any other field pass with no effect on the form.
bool AddOffLineMainView::textField(TextField* field, TextRange range, const QString& replacement)
{
    if (field != telTextField)
        return true;
    // The clear control follows the edit's range alone, accepted or not.
    if (range.location == 0 && range.length == 1)
        hiddenTheDeleteBtn();
    else
        showTheDeleteBtn();
    // The new length is the current length, minus the replaced range, plus the replacement. Typing
    // one digit at the end of 10 gives 11: add is enabled and the edit is accepted. Pasting two
    // digits onto 10 gives 12: the button is enabled from that computed length and the edit is
    // refused.
    const int newLength = int(field->text().size()) - range.length + int(replacement.size());
    sendInviteBtn->setEnabled(newLength >= kTelLength);
    // Too long is refused whole: nothing is cut to fit.
    return newLength <= kTelLength;
}
