/*
 * Registers the layout of a picker panel and implements the panel that loads it. The builder makes
 * a header row of cancel button, title and confirm button above a PickerView. It fills the panel's
 * public pointers, stores the picker through setMyPickerView and wires both buttons to the panel's
 * slots. The constructor loads that layout into itself and pins it to the edges. The slots forward
 * each press to the delegate with a null sender.
 */
#include "PublicClasses/Widgets/ShowSelectPickerView.h"

#include "PublicClasses/Widgets/Unity.h"
#include "platform/LayoutLoader.h"
#include "platform/PickerView.h"
#include "platform/ViewStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const bool kShowSelectPickerViewLayout = LayoutLoader::registerLayout(QStringLiteral("ShowSelectPickerView"), [](QWidget* owner) -> QWidget* {
    // The owner is cast without a check, so this layout may only be loaded for a
    // ShowSelectPickerView.
    auto* panel = static_cast<ShowSelectPickerView*>(owner);
    auto* content = new QWidget(owner);
    ViewStyle::setBackgroundColor(content, Qt::white);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(10, 4, 10, 4);
    panel->cancelButton = new QPushButton(QStringLiteral("取消"), content);
    panel->cancelButton->setObjectName(QStringLiteral("cancleBtn"));
    panel->cancelButton->setFlat(true);
    panel->titleLabel = new QLabel(content);
    panel->titleLabel->setObjectName(QStringLiteral("titleLabel"));
    panel->titleLabel->setAlignment(Qt::AlignCenter);
    panel->titleLabel->setFont(Unity::getCurrentFont(16));
    panel->confirmButton = new QPushButton(QStringLiteral("确定"), content);
    panel->confirmButton->setObjectName(QStringLiteral("confirmBtn"));
    panel->confirmButton->setFlat(true);
    panel->confirmButton->setStyleSheet(QStringLiteral("color: #75b826;"));
    header->addWidget(panel->cancelButton);
    // The title takes the stretch, so both buttons keep their natural width at the sides.
    header->addWidget(panel->titleLabel, 1);
    header->addWidget(panel->confirmButton);
    column->addLayout(header);
    auto* picker = new PickerView(content);
    picker->setObjectName(QStringLiteral("myPickerView"));
    column->addWidget(picker, 1);
    // The picker is stored through the setter, since the panel keeps it in a private member.
    panel->setMyPickerView(picker);
    QObject::connect(panel->confirmButton, &QPushButton::clicked, panel, &ShowSelectPickerView::confirmBtn);
    QObject::connect(panel->cancelButton, &QPushButton::clicked, panel, &ShowSelectPickerView::cancleBtn);
    return content;
});

} // namespace

ShowSelectPickerView::ShowSelectPickerView(QWidget* parent)
    : QWidget(parent)
{
    Q_UNUSED(kShowSelectPickerViewLayout);
    setObjectName(QStringLiteral("ShowSelectPickerView"));
    // When loading yields no widget, nothing is pinned and the builder's pointers are not filled.
    if (QWidget* content = LayoutLoader::load(QStringLiteral("ShowSelectPickerView"), this))
        ViewStyle::pinToEdges(content);
}

void ShowSelectPickerView::setTitleLable(const QString& text)
{
    // Checked because the layout may not have been built.
    if (titleLabel)
        titleLabel->setText(text);
}

void ShowSelectPickerView::setMyPickerView(PickerView* picker)
{
    m_picker = picker;
}

ShowSelectPickerViewDelegate* ShowSelectPickerView::delegate() const
{
    // Gives the raw delegate held by DelegatePointer.
    return m_delegate.get();
}

void ShowSelectPickerView::setDelegate(ShowSelectPickerViewDelegate* delegate)
{
    m_delegate = delegate;
}

void ShowSelectPickerView::confirmBtn()
{
    // Both slots pass a null sender rather than the panel.
    m_delegate.call(&ShowSelectPickerViewDelegate::confirmBtnClicked, nullptr);
}

void ShowSelectPickerView::cancleBtn()
{
    m_delegate.call(&ShowSelectPickerViewDelegate::cancleBtnClicked, nullptr);
}
