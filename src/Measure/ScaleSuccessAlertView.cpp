/*
 * Builds the good-result card from a layout registered under "ScaleSuccessAlertView": a title
 * band, a saved-result message with a note, the menstrual-period row and a single confirm button.
 * The layout builder fills the outlet fields periodSwitch and confirmButton. The constructor here
 * loads nothing itself, and the confirm action only forwards the card to its delegate.
 */
#include "Measure/ScaleSuccessAlertView.h"

#include "Measure/ResultCardParts.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/LayoutLoader.h"
#include "platform/Switch.h"
#include "platform/ViewStyle.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace success_card {

// 320 − 251 = 69 px, the height this card gains by showing the period row.
constexpr int kPeriodRowHeight = ScaleSuccessAlertView::kHeight - ScaleSuccessAlertView::kHeightForAMan;

const bool kLayout = LayoutLoader::registerLayout(QStringLiteral("ScaleSuccessAlertView"), [](QWidget* owner) -> QWidget* {
    // The owner is cast to this card type to fill its outlets, so only a ScaleSuccessAlertView may
    // load this layout.
    auto* card = static_cast<ScaleSuccessAlertView*>(owner);
    auto* mainV = new QWidget(owner);
    mainV->setObjectName(QStringLiteral("mainV"));
    ViewStyle::setBackgroundColor(mainV, Qt::white);
    auto* column = new QVBoxLayout(mainV);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(ResultCardParts::titleBand(mainV, QStringLiteral("测量完成"), Unity::getMainStyleColor()));

    auto* message = new QLabel(QStringLiteral("本次测量结果已保存"), mainV);
    message->setObjectName(QStringLiteral("messageLabel"));
    message->setFont(Unity::getBoldFont(16));
    message->setStyleSheet(QStringLiteral("color: #3d3d3d; background: transparent;"));
    message->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    auto* note = new QLabel(QStringLiteral("各项数据可在首页和健康评估中查看"), mainV);
    note->setObjectName(QStringLiteral("noteLabel"));
    note->setFont(Unity::getCurrentFont(12));
    note->setStyleSheet(QStringLiteral("color: #979797; background: transparent;"));
    note->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Message and note share the body with equal stretch. The message is aligned to the bottom of
    // its half and the note to the top of its half, so the two lines meet in the middle with 8 px
    // between them.
    column->addWidget(message, 1);
    column->addSpacing(8);
    column->addWidget(note, 1);

    column->addWidget(ResultCardParts::periodRow(mainV, kPeriodRowHeight, &card->periodSwitch));
    column->addWidget(ResultCardParts::hairline(mainV, Qt::Horizontal));
    card->confirmButton = ResultCardParts::barButton(mainV, QStringLiteral("confirmBtn"), QStringLiteral("确定"),
                                                     Unity::getMainStyleColor(), true);
    column->addWidget(card->confirmButton);
    QObject::connect(card->confirmButton, &QPushButton::clicked, card, &ScaleSuccessAlertView::confirmBtnClicked);
    return mainV;
});

} // namespace success_card

ScaleSuccessAlertView::ScaleSuccessAlertView(QWidget* parent)
    : MyBaseMainView(parent)
{
    Q_UNUSED(success_card::kLayout);
    setObjectName(QStringLiteral("ScaleSuccessAlertView"));
}

void ScaleSuccessAlertView::confirmBtnClicked()
{
    m_delegate.call(&ScaleSuccessAlertViewDelegate::confirm_ScaleSuccessAlert, this);
}
