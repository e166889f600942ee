#pragma once

#include "platform/TableView.h"

#include <QDate>
#include <QDateTime>
#include <QJsonValue>
#include <QString>

class ImageView;
class QLabel;

// A girth record's row in the history list, and the base of a measurement's
// row: day, time, two values with their captions, and the tick mark shown in
// edit mode. Made by its layout "UserWeightHistoryCell"; the list fills it.
class UserWeightHistoryCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "plovanterix";
    // Views the list adds to its cells and finds again by tag, as cells are reused.
    static constexpr qint64 kSeparatorTag = 3600000000LL;
    static constexpr qint64 kLoadMoreLabelTag = 3600000001LL;
    // In edit mode a row's content moves this far right, over this long.
    static constexpr int kEditSlide = 30;
    static constexpr qint64 kEditSlideMs = 200;

    explicit UserWeightHistoryCell(QWidget* parent = nullptr);

    QLabel* dateLabel = nullptr;
    QLabel* timeLabel = nullptr;
    QLabel* weightLabel = nullptr;
    QLabel* bodyFatRateLabel = nullptr;
    QLabel* secondLableType = nullptr;
    QLabel* thirdLableType = nullptr;
    ImageView* selecteImageView = nullptr;

    virtual void awakeFromNib() {}
    void setSelected(bool selected, bool animated) override;

    // The edit-mode layout (content slid right) or the normal one; animated
    // from where the content is now, or at once.
    void setEditLayout(bool editing, bool animated);
    // How far the content is slid now, 0 to kEditSlide.
    qreal editSlide() const { return m_slide; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Places the views for the current slide.
    virtual void layoutForSlide();
    // Builds the girth row's views (the measurement row hides them).
    void buildBaseViews(QWidget* parent);

    qreal m_slide = 0;
    qreal m_slideTarget = 0;
};

// The texts of a row, from a record's `created` and values.
namespace HistoryRowTexts {

// The `created` text cut at "T" and "Z", the first two pieces joined by a blank.
QString joinedTime(const QString& created);
// That text read as local time, with or without milliseconds; invalid when neither reads.
QDateTime readTime(const QString& joined);
// "周日" ... "周六".
QString weekdayName(const QDate& day);

struct DateTexts {
    QString dateLabel;    // "今天" or the weekday
    QString timeLabel;    // "09:05" or "03.05 14:22"
    QString dateLabelNew; // "2016-03-05 14:22 周六"
};
DateTexts dateTexts(const QString& created, const QDateTime& now);

// "%.1f" of the value read as a single-precision float, then the unit.
QString oneDecimal(const QJsonValue& value, const QString& unit);
// A girth: "%.1fcm", or "无数据" when that comes out as "0.0cm".
QString girthText(const QJsonValue& value);
// The basal rate as a whole number, then "kcal/d".
QString basalText(const QJsonValue& value);
// The number at 15 points and the unit at 12, as rich text.
QString withSmallUnit(const QString& number, const QString& unit);

} // namespace HistoryRowTexts
