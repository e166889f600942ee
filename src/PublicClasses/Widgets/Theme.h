#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// The app's colours, fonts and bar sizes.
class Theme {
public:
    Theme() = delete;

    static QColor getMainStyleColor();
    static QColor getGreenColor();
    static QColor getBackStyleColor();
    static QColor getTabBarSelectedBgColor();
    static QColor getTabBarNormalBgColor();
    static QFont getCurrentFont(qreal size);
    static QFont getBoldFont(qreal size);
    // The platform's own font of that size: the one text metrics measure in.
    static QFont getSystemFont(qreal size);
    static float getTabBarHeight();
    // Red when the text is not six hexadecimal digits.
    static QColor colorWithHexString(const QString& text);
};
