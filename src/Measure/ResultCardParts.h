#pragma once

#include <QColor>
#include <QString>

class QBoxLayout;
class QLabel;
class QPushButton;
class QWidget;
class Switch;

// The pieces both result cards are made of, so they look alike.
namespace ResultCardParts {

inline constexpr int kTitleHeight = 50;
inline constexpr int kButtonHeight = 50;

// A coloured band with the card's title.
QWidget* titleBand(QWidget* parent, const QString& title, const QColor& color);
// The menstrual-period row: its question, a note, and the switch. The switch
// sits in a holder of its own, so the row is the view two levels above it.
QWidget* periodRow(QWidget* parent, int height, Switch** periodSwitch);
// A flat button of the card's bottom bar.
QPushButton* barButton(QWidget* parent, const QString& name, const QString& title, const QColor& color, bool bold);
// A thin grey line, horizontal or vertical.
QWidget* hairline(QWidget* parent, Qt::Orientation orientation);

} // namespace ResultCardParts
