/*
 * Fixed colours, fonts and the tab bar height for the app. Each value is built fresh on every
 * call, so callers may change what they get.
 */
#include "PublicClasses/Widgets/Theme.h"

#include "PublicClasses/Widgets/Categories.h"

#include <QApplication>

QColor Theme::getMainStyleColor() { return QColor(117, 184, 38); }
QColor Theme::getGreenColor() { return QColor(117, 184, 38); }
QColor Theme::getBackStyleColor() { return QColor(248, 248, 248); }
QColor Theme::getTabBarSelectedBgColor() { return QColor(224, 224, 224); }
QColor Theme::getTabBarNormalBgColor() { return QColor(240, 240, 240); }

QFont Theme::getCurrentFont(qreal size)
{
    QFont font(QStringLiteral("Arial"));
    // The size is rounded to whole pixels and kept at least 1: 14.6 gives 15, and 0.3 gives 1.
    font.setPixelSize(qMax(1, qRound(size)));
    return font;
}

QFont Theme::getBoldFont(qreal size)
{
    QFont font(QStringLiteral("Helvetica"));
    font.setBold(true);
    font.setPixelSize(qMax(1, qRound(size)));
    return font;
}

QFont Theme::getSystemFont(qreal size)
{
    QFont font = QApplication::font();
    font.setPixelSize(qMax(1, qRound(size)));
    return font;
}

float Theme::getTabBarHeight()
{
    return 49.0f;
}

QColor Theme::colorWithHexString(const QString& text)
{
    bool valid = false;
    const QColor color = ColorHelper::parseHexColor(text, 1.0, &valid);
    // Any text the parser rejects yields opaque red rather than an invalid colour.
    return valid ? color : QColor(Qt::red);
}
