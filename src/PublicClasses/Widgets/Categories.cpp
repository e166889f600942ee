/*
 * Small shared helpers: hex colour parsing, JSON text parsing, a substring test, and factories for
 * image or text buttons and coloured labels.
 */
#include "PublicClasses/Widgets/Categories.h"

#include "platform/ImageView.h"
#include "platform/LogCategories.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLabel>
#include <QPushButton>

namespace ColorHelper {

namespace {
// Hex digits up to the first other character, as a scanner reads them.
int leadingHex(QStringView pair)
{
    // Reads uppercase hex digits until the first other character: "3G" gives 3, "G3" gives 0.
    int value = 0;
    for (const QChar c : pair) {
        const int digit = QStringLiteral("0123456789ABCDEF").indexOf(c);
        if (digit < 0)
            break;
        value = value * 16 + digit;
    }
    return value;
}
} // namespace

QColor parseHexColor(const QString& text, qreal alpha, bool* valid)
{
    *valid = false;
    // Trimmed and uppercased first, so lowercase digits and a "0x" prefix are accepted. Texts
    // shorter than six characters are rejected before the prefixes are removed.
    QString digits = text.trimmed().toUpper();
    if (digits.size() < 6)
        return QColor();
    // "0X" is stripped before "#", so "0X#A1B2C3" is also accepted.
    if (digits.startsWith(QLatin1String("0X")))
        digits = digits.mid(2);
    if (digits.startsWith(QLatin1Char('#')))
        digits = digits.mid(1);
    if (digits.size() != 6)
        return QColor();
    *valid = true;
    QColor color(leadingHex(QStringView(digits).mid(0, 2)), leadingHex(QStringView(digits).mid(2, 2)),
                 leadingHex(QStringView(digits).mid(4, 2)));
    // alpha is a 0–1 fraction applied to the parsed colour.
    color.setAlphaF(float(alpha));
    return color;
}

QColor colorWithHexString(const QString& text, qreal alpha)
{
    bool valid = false;
    const QColor color = parseHexColor(text, alpha, &valid);
    return valid ? color : QColor(Qt::transparent);
}

} // namespace ColorHelper

namespace DictionaryHelper {

QJsonValue dictionaryWithJsonString(const QString& text)
{
    if (text.isNull())
        return QJsonValue(QJsonValue::Undefined);
    QJsonParseError error{};
    // Wrapped so that a lone value parses as well as an object.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + text.toUtf8() + "]", &error);
    if (error.error != QJsonParseError::NoError || doc.array().size() != 1) {
        qCWarning(lcUi).noquote() << QStringLiteral("json解析失败：%1").arg(error.errorString());
        return QJsonValue(QJsonValue::Undefined);
    }
    return doc.array().at(0);
}

} // namespace DictionaryHelper

namespace StringHelper {

bool myContainsString(const QString& receiver, const QString& text)
{
    // An empty needle is reported as not contained, although QString::contains would say it is.
    return !text.isEmpty() && receiver.contains(text, Qt::CaseSensitive);
}

} // namespace StringHelper

namespace ButtonFactory {

QPushButton* createButtonWithFrame(const QRect& frame, const QString& image, const QString& imagePressed,
                                   QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setGeometry(frame);
    button->setFlat(true);
    const QPixmap normal = ImageResources::named(image);
    const QPixmap pressed = ImageResources::named(imagePressed);
    button->setIcon(QIcon(normal));
    button->setIconSize(frame.size());
    // The pixmaps are captured by value and swapped on press and release. Giving the button as
    // context ends the connections with it.
    QObject::connect(button, &QPushButton::pressed, button, [button, pressed] { button->setIcon(QIcon(pressed)); });
    QObject::connect(button, &QPushButton::released, button, [button, normal] { button->setIcon(QIcon(normal)); });
    return button;
}

QPushButton* createButtonWithFrame(const QRect& frame, const QString& title, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setGeometry(frame);
    button->setStyleSheet(QStringLiteral("QPushButton { color: black; background: white; border: none; }"));
    return button;
}

} // namespace ButtonFactory

namespace LabelFactory {

QLabel* creat(const QRect& frame, const QString& title, const QFont& font, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(title, parent);
    label->setGeometry(frame);
    label->setFont(font);
    QPalette pal = label->palette();
    // The label colour is set through the palette's text role.
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    return label;
}

} // namespace LabelFactory
