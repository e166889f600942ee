/*
 * Builds a history table row: six labels and a tick image, all positioned by layoutForSlide from
 * the cell width and a horizontal slide offset. setEditLayout moves that offset between 0 and
 * kEditSlide, either at once or over an animation. A layout registered under
 * "UserWeightHistoryCell" produces white cells. HistoryRowTexts turns the backend's created-time
 * text and values into row texts: day and time relative to now, one-decimal numbers with units,
 * "无数据" for a zero girth, and HTML with a smaller unit.
 */
#include "History/UserWeightHistoryCell.h"

#include "PublicClasses/Widgets/Unity.h"
#include "platform/Animation.h"
#include "platform/ImageView.h"
#include "platform/LayoutLoader.h"
#include "platform/PlatformClock.h"
#include "platform/TextValue.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QLabel>
#include <QPointer>
#include <QRegularExpression>

#include <cstdio>

namespace {
namespace weight_history_cell {

// Colour goes through the palette's WindowText rather than a style sheet.
QLabel* makeLabel(QWidget* parent, const char* name, int pixelSize, const QColor& color, Qt::Alignment alignment)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(Unity::getSystemFont(pixelSize));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setAlignment(alignment);
    return label;
}

} // namespace weight_history_cell
} // namespace

UserWeightHistoryCell::UserWeightHistoryCell(QWidget* parent)
    : TableViewCell(QString::fromLatin1(kReuseIdentifier), parent)
{
    buildBaseViews(contentView());
}

void UserWeightHistoryCell::buildBaseViews(QWidget* parent)
{
    using namespace weight_history_cell;
    const QColor dark(0x33, 0x33, 0x33);
    const QColor grey(0x99, 0x99, 0x99);
    // Only created here; each label gets its geometry in layoutForSlide on the first resize.
    dateLabel = makeLabel(parent, "dateLabel", 15, dark, Qt::AlignLeft | Qt::AlignVCenter);
    timeLabel = makeLabel(parent, "timeLabel", 12, grey, Qt::AlignLeft | Qt::AlignVCenter);
    weightLabel = makeLabel(parent, "weightLabel", 16, dark, Qt::AlignCenter);
    secondLableType = makeLabel(parent, "secondLableType", 12, grey, Qt::AlignCenter);
    bodyFatRateLabel = makeLabel(parent, "bodyFatRateLabel", 16, dark, Qt::AlignCenter);
    thirdLableType = makeLabel(parent, "thirdLableType", 12, grey, Qt::AlignCenter);

    selecteImageView = new ImageView(parent);
    selecteImageView->setObjectName(QStringLiteral("selecteImageView"));
    selecteImageView->setImage(ImageResources::named(QStringLiteral("icon_x02.png")));
    selecteImageView->setHighlightedImage(ImageResources::named(QStringLiteral("icon_x01.png")));
    selecteImageView->hide();
}

void UserWeightHistoryCell::setSelected(bool selected, bool animated)
{
    TableViewCell::setSelected(selected, animated);
}

void UserWeightHistoryCell::resizeEvent(QResizeEvent* event)
{
    TableViewCell::resizeEvent(event);
    // Every resize re-lays the views at the current slide offset, so a width change mid-slide
    // stays consistent.
    layoutForSlide();
}

void UserWeightHistoryCell::setEditLayout(bool editing, bool animated)
{
    const qreal target = editing ? kEditSlide : 0;
    // A row already in place, or on its way there, keeps going.
    if (qFuzzyCompare(target + 1, m_slideTarget + 1))
        return;
    m_slideTarget = target;
    // Cancels a running slide, so a reversal starts from the current m_slide.
    Animation::stopAll(this);
    if (!animated) {
        m_slide = target;
        layoutForSlide();
        return;
    }
    const qreal from = m_slide;
    QPointer<UserWeightHistoryCell> self(this);
    Animation::start(this, kEditSlideMs, [self, from, target](qreal progress) {
        if (!self)
            return;
        self->m_slide = from + (target - from) * progress;
        self->layoutForSlide();
    });
}

// Normal: day and time 20 in, the chest value centred, the waist value 8
// from the trailing edge, the separator from 15; all 30 further right in
// edit mode, where the waist value reaches past the edge.
void UserWeightHistoryCell::layoutForSlide()
{
    const int w = width();
    // Rounded once, so every view moves by the same whole pixel.
    const int slide = qRound(m_slide);
    dateLabel->setGeometry(20 + slide, 12, 90, 20);
    timeLabel->setGeometry(20 + slide, 34, 100, 18);
    weightLabel->setGeometry(w / 2 - 50 + slide, 12, 100, 20);
    secondLableType->setGeometry(w / 2 - 50 + slide, 34, 100, 18);
    bodyFatRateLabel->setGeometry(w - 8 + slide - 90, 12, 90, 20);
    thirdLableType->setGeometry(w - 8 + slide - 90, 34, 90, 18);
    // The tick is never slid; it sits at x 8 and is centred vertically. With a height of 65 its y
    // is 22.
    selecteImageView->setGeometry(8, (height() - 20) / 2, 20, 20);
    if (QWidget* line = ViewTags::viewWithTag(this, kSeparatorTag))
        line->setGeometry(15 + slide, 64, w - 15, 1);
}

namespace {
// Registered during static initialisation; the bool exists only to force the call.
const bool kGirthCellLayout = LayoutLoader::registerLayout(QStringLiteral("UserWeightHistoryCell"), [](QWidget* owner) -> QWidget* {
    auto* cell = new UserWeightHistoryCell(owner);
    ViewStyle::setBackgroundColor(cell->contentView(), Qt::white);
    cell->awakeFromNib();
    return cell;
});
} // namespace

// Texts ------------------------------------------------------------------------

namespace HistoryRowTexts {

QString joinedTime(const QString& created)
{
    static const QRegularExpression cuts(QStringLiteral("[TZ]"));
    // Splitting at T or Z joins the date and time parts with a space. A text with neither letter
    // comes back unchanged, and an empty text gives an empty string.
    const QStringList pieces = created.split(cuts);
    return pieces.size() >= 2 ? pieces[0] + QLatin1Char(' ') + pieces[1] : pieces.value(0);
}

QDateTime readTime(const QString& joined)
{
    // The backend's texts carry milliseconds; the stand-in's do not.
    QDateTime time = QDateTime::fromString(joined, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (!time.isValid())
        time = QDateTime::fromString(joined, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return time;
}

QString weekdayName(const QDate& day)
{
    static const char* const names[] = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, mapped to indexes 0 to 6. An invalid date
    // gives an empty name.
    return day.isValid() ? QString::fromUtf8(names[day.dayOfWeek() - 1]) : QString();
}

DateTexts dateTexts(const QString& created, const QDateTime& now)
{
    const QString joined = joinedTime(created);
    const QDateTime time = readTime(joined);
    DateTexts texts;
    // An unreadable time fills only dateLabelNew with the first 16 characters; dateLabel and
    // timeLabel stay empty.
    if (!time.isValid()) {
        texts.dateLabelNew = joined.left(16);
        return texts;
    }
    const QString hours = Unity::getStringFromIntAccordingIsBigTen(time.time().hour());
    const QString minutes = Unity::getStringFromIntAccordingIsBigTen(time.time().minute());
    const QString weekday = weekdayName(time.date());
    // Today is judged against now's local date. The parsed time carries no zone.
    if (time.date() == now.toLocalTime().date()) {
        texts.dateLabel = QStringLiteral("今天");
        texts.timeLabel = QStringLiteral("%1:%2").arg(hours, minutes);
    } else {
        texts.dateLabel = weekday;
        texts.timeLabel = QStringLiteral("%1.%2 %3:%4")
                              .arg(Unity::getStringFromIntAccordingIsBigTen(time.date().month()),
                                   Unity::getStringFromIntAccordingIsBigTen(time.date().day()), hours, minutes);
    }
    // The first 16 characters are the "yyyy-MM-dd HH:mm" part, followed by the weekday name.
    texts.dateLabelNew = joined.left(16) + QLatin1Char(' ') + weekday;
    return texts;
}

namespace {
float floatOf(const QJsonValue& value)
{
    // Reads the value through its text description, then parses it as a float.
    return TextValue::floatValue(TextValue::describe(value));
}
} // namespace

QString oneDecimal(const QJsonValue& value, const QString& unit)
{
    // The C library's rounding of the float's exact value: 14.25 gives 14.2.
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", double(floatOf(value)));
    return QString::fromLatin1(text) + unit;
}

QString girthText(const QJsonValue& value)
{
    const QString text = oneDecimal(value, QStringLiteral("cm"));
    // Any value that prints as 0.0 becomes "无数据", for example 0.04.
    return text == QLatin1String("0.0cm") ? QStringLiteral("无数据") : text;
}

QString basalText(const QJsonValue& value)
{
    return Unity::decimalwithFormat(QStringLiteral("0"), floatOf(value)) + QStringLiteral("kcal/d");
}

QString withSmallUnit(const QString& number, const QString& unit)
{
    // Both parts are escaped so they show as text: the number at 15px, the unit at 12px.
    return QStringLiteral("<span style=\"font-size:15px\">%1</span><span style=\"font-size:12px\">%2</span>")
        .arg(number.toHtmlEscaped(), unit.toHtmlEscaped());
}

} // namespace HistoryRowTexts
