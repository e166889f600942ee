/*
 * Small rules shared by the history charts. They decide which period slots are marked, turn a date
 * text into a caption, clamp a strip's scroll offset, pick the slots the value line joins, and
 * read backend numbers and colours.
 */
#include "History/HistoryChartRules.h"

#include "PublicClasses/Widgets/Categories.h"
#include "platform/TextValue.h"

#include <QRegularExpression>

namespace HistoryChartRules {

bool isShownSlot(int dateType, int slot)
{
    // Month marks every seventh slot (6, 13, 20, 27), quarter every odd slot, and year every third
    // (2, 5, 8, 11). An unknown period marks no slot.
    switch (dateType) {
    case 0:
        return true;
    case 1:
        return (slot + 1) % 7 == 0;
    case 2:
        return slot % 2 == 1;
    case 3:
        return (slot + 1) % 3 == 0;
    default:
        return false;
    }
}

int captionWidth(int dateType)
{
    return dateType == 0 ? 40 : 80;
}

QString caption(int dateType, const QString& date)
{
    static const QRegularExpression cuts(QStringLiteral("[-T]"));
    const QStringList parts = date.split(cuts);
    if (parts.size() < (dateType == 3 ? 2 : 3))
        return QString();
    if (dateType == 3)
        return QStringLiteral("%1/%2").arg(TextValue::intValue(parts[0])).arg(parts[1]);
    return QStringLiteral("%1/%2").arg(parts[1], parts[2]);
}

int stripOffset(int index, int itemWidth, int contentWidth, int screenWidth)
{
    // Example: index 10, width 80, content 960, screen 320 gives min(800, 640) = 640. A strip
    // narrower than the screen gives a negative bound, which is clamped to 0.
    return qMax(0, qMin(index * itemWidth, contentWidth - screenWidth));
}

QList<int> lineSlots(const QList<float>& values)
{
    QList<int> slotList;
    for (int j = 0; j < values.size(); ++j) {
        if (values[j] != 0)
            slotList.append(j);
    }
    return slotList;
}

float floatOf(const QJsonValue& value)
{
    return TextValue::floatValue(TextValue::describe(value));
}

QColor colorOr(const QJsonValue& value, const QColor& fallback)
{
    if (!value.isString())
        return fallback;
    bool valid = false;
    const QColor color = ColorHelper::parseHexColor(value.toString(), 1.0, &valid);
    return valid ? color : fallback;
}

} // namespace HistoryChartRules
