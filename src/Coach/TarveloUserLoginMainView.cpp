/*
 * Builds the advisor login form from a layout registered by name and wires it up. The layout
 * builder fills the public outlets, and initWithFrame then connects them. Either field's return
 * key, or a tap anywhere on the view, drops keyboard focus. The complete button hands off to the
 * delegate's completeLogin, and the view itself neither reads nor checks the text.
 */
#include "Coach/TarveloUserLoginMainView.h"

#include "PublicClasses/Widgets/Unity.h"
#include "platform/GestureRecognizer.h"
#include "platform/LayoutLoader.h"
#include "platform/ViewStyle.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {
namespace advisor_form {

// Adds one caption-and-field row at height y inside parent: a 70-wide caption at x 25, the field
// from x 95 to 25 short of the right edge, and a 1-pixel rule under both at y + 44. On a 375-wide
// card the field is 255 wide and the rule runs from 25 to 350. Only the field is returned; the
// caption and rule live on as children of parent.
QLineEdit* makeField(QWidget* parent, const char* name, const QString& caption, const QString& placeholder, int y)
{
    auto* label = new QLabel(caption, parent);
    label->setFont(Unity::getCurrentFont(15));
    label->setStyleSheet(QStringLiteral("color: #3d3d3d;"));
    label->setGeometry(25, y, 70, 44);
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setPlaceholderText(placeholder);
    edit->setFrame(false);
    // Click focus only, so tabbing never moves into the fields.
    edit->setFocusPolicy(Qt::ClickFocus);
    edit->setFont(Unity::getCurrentFont(15));
    edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: #3d3d3d; }"));
    ViewStyle::pin(edit, [y](const QRect& r) { return QRect(95, y, r.width() - 120, 44); });
    auto* line = new QWidget(parent);
    ViewStyle::setBackgroundColor(line, QColor(0xde, 0xde, 0xde));
    ViewStyle::pin(line, [y](const QRect& r) { return QRect(25, y + 44, r.width() - 50, 1); });
    return edit;
}

// Runs at static initialisation and registers the builder under the view's class name. The builder
// assigns all four outlets on the owner, which must be a TarveloUserLoginMainView for the cast to
// hold. Rows at y 5 and 55 fit the 110-high card, which starts 20 below the 70-high band; the
// button sits 30 below the card.
const bool kAdvisorFormLayout =
    LayoutLoader::registerLayout(QStringLiteral("TarveloUserLoginMainView"), [](QWidget* owner) -> QWidget* {
        auto* form = static_cast<TarveloUserLoginMainView*>(owner);
        auto* content = new QWidget(form);
        ViewStyle::setBackgroundColor(content, QColor(248, 248, 248));
        form->topColorView = new QWidget(content);
        form->topColorView->setObjectName(QStringLiteral("topColorView"));
        ViewStyle::setBackgroundColor(form->topColorView, Unity::getMainStyleColor());
        ViewStyle::pin(form->topColorView, [](const QRect& r) { return QRect(0, 0, r.width(), 70); });
        auto* hint = new QLabel(QStringLiteral("请使用营养顾问账号登录"), form->topColorView);
        hint->setAlignment(Qt::AlignCenter);
        hint->setFont(Unity::getCurrentFont(16));
        hint->setStyleSheet(QStringLiteral("color: white;"));
        ViewStyle::pinToEdges(hint);
        auto* card = new QWidget(content);
        ViewStyle::setBackgroundColor(card, Qt::white);
        ViewStyle::pin(card, [](const QRect& r) { return QRect(0, 90, r.width(), 110); });
        form->userIdTextField = makeField(card, "userIdTextField", QStringLiteral("账号"), QStringLiteral("请输入营养顾问账号"), 5);
        form->passwordTextField = makeField(card, "passwordTextField", QStringLiteral("密码"), QStringLiteral("请输入密码"), 55);
        form->passwordTextField->setEchoMode(QLineEdit::Password);
        form->completeBtn = new QPushButton(QStringLiteral("完成"), content);
        form->completeBtn->setObjectName(QStringLiteral("completeBtn"));
        form->completeBtn->setFlat(true);
        // No focus, so clicking the button leaves focus in the field until completeLogin clears
        // it.
        form->completeBtn->setFocusPolicy(Qt::NoFocus);
        form->completeBtn->setFont(Unity::getCurrentFont(18));
        form->completeBtn->setStyleSheet(
            QStringLiteral("QPushButton { color: white; background: #75b826; border-radius: 5px; }"));
        ViewStyle::pin(form->completeBtn, [](const QRect& r) { return QRect(25, 230, r.width() - 50, 44); });
        return content;
    });

} // namespace advisor_form
} // namespace

TarveloUserLoginMainView::TarveloUserLoginMainView(QWidget* parent)
    : MyBaseMainView(parent)
{
    // Naming the registration flag here keeps it from being reported as unused.
    Q_UNUSED(advisor_form::kAdvisorFormLayout);
}

void TarveloUserLoginMainView::initWithFrame()
{
    MyBaseMainView::initWithFrame();
    // Return in either field only drops focus; it does not submit.
    for (QLineEdit* field : {userIdTextField, passwordTextField})
        connect(field, &QLineEdit::returnPressed, this, [this] { hideTheKeyboard(nullptr); });
    connect(completeBtn, &QPushButton::clicked, this, [this] { completeBtnClicked(completeBtn); });
    QPointer<TarveloUserLoginMainView> self(this);
    // The guard makes a tap that arrives after the view is gone do nothing.
    GestureRecognizer::addTap(this, [self] {
        if (self)
            self->hideTheKeyboard(nullptr);
    });
}

void TarveloUserLoginMainView::hideTheKeyboard(QObject*)
{
    userIdTextField->clearFocus();
    passwordTextField->clearFocus();
}

void TarveloUserLoginMainView::completeBtnClicked(QObject*)
{
    // Passes no sender; the delegate reads the fields itself through the getters.
    m_delegate.call(&TarveloUserLoginMainViewDelegate::completeLogin, nullptr);
}
