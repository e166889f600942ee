/*
 * Builds the shared pieces of the result cards: a coloured title band, the menstrual-period row
 * with its switch, flat bottom-bar buttons and one-pixel grey lines. Each builder creates its
 * widgets as children of the given parent and returns the outermost one, leaving placement to the
 * caller's layout. periodRow also hands back its switch through an out-parameter. Colours and
 * fonts come from the constants here and from Unity, so the two cards match.
 */
#include "Measure/ResultCardParts.h"

#include "PublicClasses/Widgets/Unity.h"
#include "platform/Switch.h"
#include "platform/ViewStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ResultCardParts {

namespace {
const QColor kCardLineColor(230, 230, 230);
const QColor kCardTextColor(61, 61, 61);
const QColor kCardNoteColor(151, 151, 151);

// Colour and a transparent background are both set through the style sheet, so the label shows
// what is painted behind it, such as the title band's colour.
QLabel* cardLabel(QWidget* parent, const QString& text, const QFont& font, const QColor& color)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name()));
    return label;
}
} // namespace

QWidget* titleBand(QWidget* parent, const QString& title, const QColor& color)
{
    auto* band = new QWidget(parent);
    band->setObjectName(QStringLiteral("titleBand"));
    band->setFixedHeight(kTitleHeight);
    ViewStyle::setBackgroundColor(band, color);
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(0, 0, 0, 0);
    QLabel* label = cardLabel(band, title, Unity::getBoldFont(17), Qt::white);
    label->setObjectName(QStringLiteral("titleLabel"));
    label->setAlignment(Qt::AlignCenter);
    row->addWidget(label);
    return band;
}

// periodSwitch must point to writable storage; it receives the switch just before the row is
// returned.
QWidget* periodRow(QWidget* parent, int height, Switch** periodSwitch)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("periodView"));
    row->setFixedHeight(height);
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The row begins with its own top hairline, so callers add no separator above it.
    column->addWidget(hairline(row, Qt::Horizontal));

    auto* line = new QHBoxLayout;
    line->setContentsMargins(15, 0, 15, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    // A stretch above and below the two texts keeps the question and its note centred vertically
    // in whatever height the caller asks for.
    texts->addStretch(1);
    QLabel* question = cardLabel(row, QStringLiteral("本次是否处于生理期"), Unity::getCurrentFont(14), kCardTextColor);
    question->setObjectName(QStringLiteral("periodLabel"));
    texts->addWidget(question);
    texts->addWidget(
        cardLabel(row, QStringLiteral("生理期的测量会标记在记录中"), Unity::getCurrentFont(11), kCardNoteColor));
    texts->addStretch(1);
    line->addLayout(texts, 1);

    auto* holder = new QWidget(row);
    holder->setObjectName(QStringLiteral("periodSwitchHolder"));
    // The holder is sized to the switch, and the switch is placed at the holder's origin by hand,
    // outside any layout, so only the holder takes part in the row's layout.
    holder->setFixedSize(Switch::kWidth, Switch::kHeight);
    auto* theSwitch = new Switch(holder);
    theSwitch->setObjectName(QStringLiteral("periodSwitch"));
    theSwitch->setOnTintColor(Unity::getMainStyleColor());
    theSwitch->move(0, 0);
    line->addWidget(holder, 0, Qt::AlignVCenter);
    column->addLayout(line, 1);
    *periodSwitch = theSwitch;
    return row;
}

QPushButton* barButton(QWidget* parent, const QString& name, const QString& title, const QColor& color, bool bold)
{
    auto* button = new QPushButton(title, parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setFixedHeight(kButtonHeight);
    button->setFont(bold ? Unity::getBoldFont(16) : Unity::getCurrentFont(16));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; }"
                                         "QPushButton:pressed { background: #eeeeee; }")
                              .arg(color.name()));
    return button;
}

QWidget* hairline(QWidget* parent, Qt::Orientation orientation)
{
    auto* line = new QWidget(parent);
    ViewStyle::setBackgroundColor(line, kCardLineColor);
    // Only the thin side is fixed at 1 px; the other side follows the layout the line is put in.
    if (orientation == Qt::Horizontal)
        line->setFixedHeight(1);
    else
        line->setFixedWidth(1);
    return line;
}

} // namespace ResultCardParts
