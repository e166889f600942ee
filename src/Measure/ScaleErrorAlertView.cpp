/*
 * Builds the abnormal-result card from a layout registered under "ScaleErrorAlertView_2x" and
 * fills in its tips. The registration runs once during static initialisation. The constructor then
 * loads that layout into itself, which stores the label, switch and buttons in the card's outlet
 * fields and wires the buttons to saveDataBtn and rescaleBtn. Those two actions only forward the
 * card to its delegate.
 */
#include "Measure/ScaleErrorAlertView.h"

#include "Measure/ResultCardParts.h"
#include "PublicClasses/Widgets/MyBaseMainView.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/LayoutLoader.h"
#include "platform/Switch.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace error_card {

const QColor kTitleColor(240, 140, 50);
// The period row takes exactly the height the card gains over its variant without it: 388 − 330 =
// 58 px.
constexpr int kPeriodRowHeight = ScaleErrorAlertView::kHeight - ScaleErrorAlertView::kHeightForAMan;

const bool kLayout = LayoutLoader::registerLayout(QStringLiteral("ScaleErrorAlertView_2x"), [](QWidget* owner) -> QWidget* {
    // The builder casts its owner to the card to fill its outlets, so this layout may only be
    // loaded with a ScaleErrorAlertView as owner.
    auto* card = static_cast<ScaleErrorAlertView*>(owner);
    auto* mainV = new QWidget(owner);
    mainV->setObjectName(QStringLiteral("mainV"));
    ViewStyle::setBackgroundColor(mainV, Qt::white);
    auto* column = new QVBoxLayout(mainV);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(ResultCardParts::titleBand(mainV, QStringLiteral("温馨提示"), kTitleColor));

    card->titilLabel = new QLabel(mainV);
    card->titilLabel->setObjectName(QStringLiteral("titilLabel"));
    card->titilLabel->setFont(Unity::getCurrentFont(13));
    card->titilLabel->setStyleSheet(
        QStringLiteral("color: #3d3d3d; background: transparent; padding: 10px 10px 10px 15px;"));
    // The tips begin at the top of the body; what the card has to spare
    // stays below them.
    card->titilLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    card->titilLabel->setWordWrap(true);
    // A stretch factor of 1 makes the tips take all the height that the title, period row and
    // bottom bar leave over.
    column->addWidget(card->titilLabel, 1);

    column->addWidget(ResultCardParts::periodRow(mainV, kPeriodRowHeight, &card->periodSwitch));

    column->addWidget(ResultCardParts::hairline(mainV, Qt::Horizontal));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    card->rescaleButton = ResultCardParts::barButton(mainV, QStringLiteral("rescaleBtn"), QStringLiteral("重新测量"),
                                                     QColor(120, 120, 120), false);
    card->saveButton = ResultCardParts::barButton(mainV, QStringLiteral("saveDataBtn"), QStringLiteral("保存数据"),
                                                  Unity::getMainStyleColor(), true);
    // Equal stretch on both buttons splits the bar in half, with a one-pixel vertical line between
    // them.
    buttons->addWidget(card->rescaleButton, 1);
    buttons->addWidget(ResultCardParts::hairline(mainV, Qt::Vertical));
    buttons->addWidget(card->saveButton, 1);
    column->addLayout(buttons);
    QObject::connect(card->saveButton, &QPushButton::clicked, card, &ScaleErrorAlertView::saveDataBtn);
    QObject::connect(card->rescaleButton, &QPushButton::clicked, card, &ScaleErrorAlertView::rescaleBtn);
    return mainV;
});

} // namespace error_card

ScaleErrorAlertView::ScaleErrorAlertView(QWidget* parent)
    : QWidget(parent)
{
    Q_UNUSED(error_card::kLayout);
    setObjectName(QStringLiteral("ScaleErrorAlertView"));
    // When the layout cannot be loaded, nothing is tagged or pinned and the outlets stay null.
    if (QWidget* mainV = LayoutLoader::load(QStringLiteral("ScaleErrorAlertView_2x"), this)) {
        ViewTags::setTag(mainV, MyBaseMainView::kContentTag);
        ViewStyle::pinToEdges(mainV);
        mainV->show();
    }
    // The tips are set only when the layout supplied the label: a heading line and three numbered
    // tips, joined by line breaks.
    if (titilLabel) {
        titilLabel->setText(QStringList{QStringLiteral("本次测量数据异常，建议重新测量~"),
                                        QStringLiteral("1.手脚干湿适宜，如洗手后测量"),
                                        QStringLiteral("2.双手紧握电极，手掌与电极接触"),
                                        QStringLiteral("3.双手与身体躯干呈15度夹角")}
                                .join(QLatin1Char('\n')));
    }
}

void ScaleErrorAlertView::saveDataBtn()
{
    // Both actions pass the card itself as sender, so a delegate serving several cards can tell
    // them apart.
    m_delegate.call(&ScaleErrorAlertViewDelegate::saveData_ScaleErrorAlert, this);
}

void ScaleErrorAlertView::rescaleBtn()
{
    m_delegate.call(&ScaleErrorAlertViewDelegate::rescale_ScaleErrorAlert, this);
}
