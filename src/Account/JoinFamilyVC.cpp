/*
 * Shows the join-family screen: a code field and a join button, built by a layout function
 * registered under "JoinFamilyVC", loaded in viewDidLoad and wired by object name. Tapping the
 * button posts the current user's id and the typed code to the invite-code validation URL; on
 * success it shows an alert and pops the screen. A tap anywhere or the return key drops the
 * keyboard focus, and a right swipe goes back like the bar's back button.
 */
#include "Account/JoinFamilyVC.h"

#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/DeviceScreen.h"
#include "platform/GestureRecognizer.h"
#include "platform/LayoutLoader.h"
#include "platform/NavigationController.h"
#include "platform/ViewStyle.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {
namespace join_family {

// The layout: a hint, the code field and the join button under the bar.
QWidget* build(QWidget* owner)
{
    auto* content = new QWidget(owner);
    content->setObjectName(QStringLiteral("joinFamilyContent"));
    ViewStyle::setBackgroundColor(content, QColor(0xF7, 0xF7, 0xF7));
    auto* field = new QLineEdit(content);
    field->setObjectName(QStringLiteral("textField"));
    field->setPlaceholderText(QStringLiteral("请输入家庭邀请码"));
    // The field and the button keep a 20-point margin on each side of the 320-point design: 20 +
    // 280 + 20 = 320.
    field->setGeometry(20, 30, 280, 44);
    field->setFont(Unity::getSystemFont(16));
    field->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 1px solid #dedede; border-radius: 4px; padding: 0 10px; }"));
    auto* button = new QPushButton(QStringLiteral("加入家庭"), content);
    button->setObjectName(QStringLiteral("joinBtn"));
    button->setGeometry(20, 100, 280, 44);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 4px; font-size: 17px; }")
                              .arg(Unity::getMainStyleColor().name()));
    // Drawn for the 320-point screen; wider ones stretch the field and button.
    ViewStyle::followWidth(content, DeviceScreen::kWidth);
    return content;
}

// Registration runs during static initialisation, so LayoutLoader knows the layout before any
// viewDidLoad loads it by the same name.
const bool kRegistered = LayoutLoader::registerLayout(QStringLiteral("JoinFamilyVC"), build);

} // namespace join_family
} // namespace

JoinFamilyVC::JoinFamilyVC(QWidget* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("JoinFamilyVC"));
}

void JoinFamilyVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    // m_title is read only here, so it must be set before the view loads; a later setTitle does
    // not reach the bar.
    Unity::addNavigationBar(this, m_title, false);
    QWidget* content = LayoutLoader::load(QStringLiteral("JoinFamilyVC"), this);
    Unity::UIViewControllerAddMainView(this, content);
    // These lookups depend on the object names set in build; renaming one there leaves the pointer
    // here null.
    textField = content->findChild<QLineEdit*>(QStringLiteral("textField"));
    joinBtn = content->findChild<QPushButton*>(QStringLiteral("joinBtn"));
    QPointer<JoinFamilyVC> self(this);
    // The click passes the button as sender, though joinFamilyNow ignores it.
    connect(joinBtn, &QPushButton::clicked, this, [self] {
        if (self)
            self->joinFamilyNow(self->joinBtn);
    });
    // The return key closes the keyboard, as a tap anywhere does.
    connect(textField, &QLineEdit::returnPressed, this, &JoinFamilyVC::hiddenTheKeyBoard);
    GestureRecognizer::addTap(view(), [self] {
        if (self)
            self->hiddenTheKeyBoard();
    });
    GestureRecognizer::addRightSwipe(view(), [self] {
        if (self)
            self->leftBtnClicked(nullptr);
    });
}

void JoinFamilyVC::leftBtnClicked(QObject*)
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void JoinFamilyVC::hiddenTheKeyBoard()
{
    if (textField)
        textField->clearFocus();
}

void JoinFamilyVC::joinFamilyNow(QObject*)
{
    Session* app = Session::instance();
    QPointer<JoinFamilyVC> self(this);
    ScreenRequest::post(
        this, NetworkURLManager::getValidateInviteCodeURL().toString(),
        {{QStringLiteral("UserId"), app->currentID()}, {QStringLiteral("KeyCode"), textField ? textField->text() : QString()}},
        [self](const QJsonObject&) {
            Unity::showSystemAlertWithMessage(QStringLiteral("成功加入家庭组！"), self);
            if (self)
                self->leftBtnClicked(nullptr);
        },
        ScreenRequest::outliving(QStringLiteral("加载中，请稍候...")));
}
