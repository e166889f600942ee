/*
 * Lays out the name editor's form. A registered layout places a white band holding a caption and
 * the name field on a grey background, adds a hint line below, and stores the field in
 * nameTextField. After the base has built that layout, initWithFrame lets Return or a background
 * tap take focus from the field.
 */
#include "Account/Profile/ChangeUserNameMainView.h"

#include "PublicClasses/Widgets/Unity.h"
#include "platform/GestureRecognizer.h"
#include "platform/LayoutLoader.h"
#include "platform/ViewStyle.h"

#include <QLabel>
#include <QLineEdit>

namespace {
namespace change_name_view_detail {

// The band sits 15 points from the top and is 44 high. The field fills it from x 75, leaving 15
// points on the right, and the hint starts at y 64, 5 points below the band.
const bool kChangeUserNameLayout = LayoutLoader::registerLayout(QStringLiteral("ChangeUserNameMainView"), [](QWidget* owner) -> QWidget* {
    auto* form = static_cast<ChangeUserNameMainView*>(owner);
    auto* content = new QWidget(owner);
    ViewStyle::setBackgroundColor(content, Unity::colorWithHexString(QStringLiteral("F0F0F0")));
    auto* band = new QWidget(content);
    ViewStyle::setBackgroundColor(band, Qt::white);
    ViewStyle::pin(band, [](const QRect& r) { return QRect(0, 15, r.width(), 44); });
    auto* caption = new QLabel(QStringLiteral("姓名"), band);
    caption->setFont(Unity::getCurrentFont(15));
    caption->setStyleSheet(QStringLiteral("color: #3d3d3d;"));
    caption->setGeometry(15, 0, 60, 44);
    form->nameTextField = new QLineEdit(band);
    form->nameTextField->setObjectName(QStringLiteral("nameTextField"));
    form->nameTextField->setFrame(false);
    form->nameTextField->setFocusPolicy(Qt::ClickFocus);
    form->nameTextField->setPlaceholderText(QStringLiteral("请输入姓名"));
    form->nameTextField->setFont(Unity::getCurrentFont(15));
    form->nameTextField->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: #3d3d3d; }"));
    ViewStyle::pin(form->nameTextField, [](const QRect& r) { return QRect(75, 0, r.width() - 90, r.height()); });
    auto* hint = new QLabel(QStringLiteral("中英文、数字或下划线，不超过20个字"), content);
    hint->setFont(Unity::getCurrentFont(12));
    hint->setStyleSheet(QStringLiteral("color: #8a8a8a;"));
    ViewStyle::pin(hint, [](const QRect& r) { return QRect(15, 64, r.width() - 30, 24); });
    return content;
});

} // namespace change_name_view_detail
} // namespace

ChangeUserNameMainView::ChangeUserNameMainView(QWidget* parent)
    : MyBaseMainView(parent)
{
    Q_UNUSED(change_name_view_detail::kChangeUserNameLayout);
    setObjectName(QStringLiteral("mainView"));
}

void ChangeUserNameMainView::initWithFrame()
{
    MyBaseMainView::initWithFrame();
    // If the layout was not built, nothing is wired.
    if (!nameTextField)
        return;
    connect(nameTextField, &QLineEdit::returnPressed, nameTextField, [field = nameTextField] { field->clearFocus(); });
    QPointer<ChangeUserNameMainView> self(this);
    // The QPointer turns a tap arriving after destruction into a no-op.
    GestureRecognizer::addTap(this, [self] {
        if (self)
            self->bgClicked();
    });
}

void ChangeUserNameMainView::bgClicked()
{
    if (nameTextField)
        nameTextField->clearFocus();
}
