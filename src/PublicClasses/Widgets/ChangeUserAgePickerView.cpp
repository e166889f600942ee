/*
 * Birthday picker sheet. Its widgets are built by a layout function that is registered with
 * LayoutLoader under the class name when the program starts; the constructor loads that layout and
 * stretches it over the sheet. The build step fills the sheet's button, label and picker members
 * and wires confirm and cancel to slots that forward to the delegate. configureBirthdayRange then
 * bounds the picker against today.
 */
#include "PublicClasses/Widgets/ChangeUserAgePickerView.h"

#include "PublicClasses/Widgets/Unity.h"
#include "platform/DatePicker.h"
#include "platform/LayoutLoader.h"
#include "platform/ViewStyle.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

struct ChangeUserAgePickerViewLayout {
    static QWidget* build(QWidget* owner)
    {
        // The cast assumes the owner is a ChangeUserAgePickerView, as it is when the constructor
        // loads this layout.
        auto* sheet = static_cast<ChangeUserAgePickerView*>(owner);
        auto* content = new QWidget(owner);
        ViewStyle::setBackgroundColor(content, Qt::white);
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* header = new QHBoxLayout;
        header->setContentsMargins(10, 4, 10, 4);
        sheet->cancelButton = new QPushButton(QStringLiteral("取消"), content);
        sheet->cancelButton->setObjectName(QStringLiteral("cancleBtn"));
        sheet->cancelButton->setFlat(true);
        sheet->cancelButton->setFocusPolicy(Qt::NoFocus);
        sheet->titleLabel = new QLabel(content);
        sheet->titleLabel->setObjectName(QStringLiteral("titleLabel"));
        sheet->titleLabel->setAlignment(Qt::AlignCenter);
        sheet->titleLabel->setFont(Unity::getCurrentFont(16));
        sheet->confirmButton = new QPushButton(QStringLiteral("确定"), content);
        sheet->confirmButton->setObjectName(QStringLiteral("confirmBtn"));
        sheet->confirmButton->setFlat(true);
        sheet->confirmButton->setFocusPolicy(Qt::NoFocus);
        sheet->confirmButton->setStyleSheet(QStringLiteral("color: #75b826;"));
        header->addWidget(sheet->cancelButton);
        header->addWidget(sheet->titleLabel, 1);
        header->addWidget(sheet->confirmButton);
        column->addLayout(header);
        sheet->m_picker = new DatePicker(content);
        sheet->m_picker->setObjectName(QStringLiteral("myPickerView"));
        column->addWidget(sheet->m_picker, 1);
        // Clicks go to the sheet's slots, which pass them on to the delegate.
        QObject::connect(sheet->confirmButton, &QPushButton::clicked, sheet, &ChangeUserAgePickerView::confirmBtn);
        QObject::connect(sheet->cancelButton, &QPushButton::clicked, sheet, &ChangeUserAgePickerView::cancleBtn);
        return content;
    }
};

namespace {
const bool kChangeUserAgePickerViewLayout =
    LayoutLoader::registerLayout(QStringLiteral("ChangeUserAgePickerView"), &ChangeUserAgePickerViewLayout::build);
} // namespace

ChangeUserAgePickerView::ChangeUserAgePickerView(QWidget* parent)
    : QWidget(parent)
{
    Q_UNUSED(kChangeUserAgePickerViewLayout);
    setObjectName(QStringLiteral("ChangeUserAgePickerView"));
    // If loading fails, the member widgets stay null, and the methods below check them before use.
    if (QWidget* content = LayoutLoader::load(QStringLiteral("ChangeUserAgePickerView"), this))
        ViewStyle::pinToEdges(content);
}

void ChangeUserAgePickerView::setTitleLable(const QString& text)
{
    if (titleLabel)
        titleLabel->setText(text);
}

void ChangeUserAgePickerView::configureBirthdayRange(const QDate& initial, const QDate& today)
{
    if (!m_picker)
        return;
    // Widest first, so that neither end cuts the other while they are set.
    m_picker->setMinimumDate(QDate(today.year() - 100, 1, 1));
    m_picker->setMaximumDate(QDate(today.year() - 6, 1, 1));
    m_picker->setDate(initial);
}

void ChangeUserAgePickerView::confirmBtn()
{
    // Only forwards to the delegate; the chosen date stays in the picker for the delegate to read.
    m_delegate.call(&ChangeUserAgePickerViewDelegate::dateConfirmBtnClicked, nullptr);
}

void ChangeUserAgePickerView::cancleBtn()
{
    m_delegate.call(&ChangeUserAgePickerViewDelegate::dateCancleBtnClicked, nullptr);
}
