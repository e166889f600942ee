#pragma once

#include <QColor>
#include <QFont>
#include <QJsonValue>
#include <QRect>
#include <QString>

class QLabel;
class QPushButton;

// Small helpers on basic types that screens share.

namespace ColorHelper {
// Six hexadecimal digits ("#", "0X" and blanks allowed around them); the
// clear colour for anything else.
QColor colorWithHexString(const QString& text, qreal alpha = 1.0);
// The parse itself; `valid` is false when the text is not six digits.
QColor parseHexColor(const QString& text, qreal alpha, bool* valid);
} // namespace ColorHelper

namespace DictionaryHelper {
// The JSON value of the text (an object for every text the app gives it);
// undefined for a null text or, logged, for text that is not JSON.
QJsonValue dictionaryWithJsonString(const QString& text);
} // namespace DictionaryHelper

namespace StringHelper {
// Case-sensitive; an empty text is never contained.
bool myContainsString(const QString& receiver, const QString& text);
} // namespace StringHelper

namespace ButtonFactory {
QPushButton* createButtonWithFrame(const QRect& frame, const QString& image, const QString& imagePressed,
                                   QWidget* parent = nullptr);
QPushButton* createButtonWithFrame(const QRect& frame, const QString& title, QWidget* parent = nullptr);
} // namespace ButtonFactory

namespace LabelFactory {
QLabel* creat(const QRect& frame, const QString& title, const QFont& font, const QColor& color,
              QWidget* parent = nullptr);
} // namespace LabelFactory
