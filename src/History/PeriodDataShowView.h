#pragma once

#include "History/ChartCanvas.h"

#include <QDate>
#include <QMargins>
#include <QRectF>
#include <QStringList>

#include <optional>

// The trend chart of one period on the trend page: five grid lines whose
// thick middle pair marks the standard band, the unit, the band's two
// labels, the period's ticks and captions, and the value line with a marker
// on its points. The four periods differ only in their slots and captions.
//
// Painted on a canvas that reaches beyond the view's frame, so the band
// labels left of it and the captions below it are not cut off; every item's
// frame is in the view's own coordinates (its `origin` is the frame's
// top-left on the canvas).
class PeriodDataShowView : public ChartCanvas {
    Q_OBJECT
public:
    static constexpr qint64 kUnitLabelTag = 1111;
    static constexpr qint64 kHighLabelTag = 100;
    static constexpr qint64 kLowLabelTag = 101;
    static constexpr qint64 kPlaceholderCaptionTag = 20000;
    static constexpr qint64 kCaptionTag = 40000;
    static constexpr qint64 kMarkerContainerTag = 50000;
    static constexpr qint64 kDrawMs = 500;
    // Room around the frame: the band labels reach 100 to the left, the
    // captions a little past the sides and the bottom.
    static inline const QMargins kOverflow{100, 0, 20, 12};
    static inline const QColor kGridColor{172, 230, 218};

    // Period: 0 week, 1 month, 2 quarter, 3 year.
    PeriodDataShowView(int period, const QRect& frame, QWidget* parent = nullptr);

    int period() const { return m_period; }
    // The view's frame in its parent; the widget covers it with the overflow.
    QRect viewFrame() const { return geometry().marginsRemoved(kOverflow); }

    void changeTheDataUnitLable(const QString& unit);
    // Sets the band (both 0: the viewed user's age ± 1; equal ends: 60 to
    // 80), the y range and the band labels, then redraws.
    void changeTheHightLowLimitedValueUserHighValue(float high, float low);
    void refreshTheShowView();

    const QStringList& dayArr() const { return m_dayArr; }
    void setDayArr(const QStringList& days) { m_dayArr = days; }
    const QStringList& valueArr() const { return m_valueArr; }
    void setValueArr(const QStringList& values) { m_valueArr = values; }

    QRectF lastLineFrme() const { return m_lastLineFrme; }
    float standardHighValue() const { return m_standardHighValue; }
    float standardLowValue() const { return m_standardLowValue; }
    float lowLimit() const { return m_lowLimit; }
    float highLimit() const { return m_highLimit; }
    float rowHeightValue() const { return m_rowHeightValue; }
    float screenRowHeight() const { return m_screenRowHeight; }

    // Whole years from the birthday (its text before "T") to today; none
    // for a text that is no date.
    static std::optional<int> ageOn(const QString& birthDay, const QDate& today);

private:
    qreal frameWidth() const { return m_size.width(); }
    qreal frameHeight() const { return m_size.height(); }
    QPointF originOf(QPointF inView) const { return QPointF(kOverflow.left(), kOverflow.top()) + inView; }
    // The grid, ticks, unit and band labels, drawn first every time.
    void addTheFrame();
    void addTheCaption(qint64 tag, QRectF frame, const QString& text, bool wraps);

    int m_period = 0;
    QSizeF m_size;
    QRectF m_lastLineFrme;
    float m_standardHighValue = 0;
    float m_standardLowValue = 0;
    float m_lowLimit = 0;
    float m_highLimit = 0;
    float m_rowHeightValue = 0;
    float m_screenRowHeight = 0;
    QStringList m_dayArr;
    QStringList m_valueArr;
    QString m_unitText = QStringLiteral("单位（kg）");
    bool m_unitHidden = false;
    QString m_highText = QStringLiteral("0.0");
    QString m_lowText = QStringLiteral("0.0");
};

class WeekDataShowView : public PeriodDataShowView {
    Q_OBJECT
public:
    explicit WeekDataShowView(const QRect& frame, QWidget* parent = nullptr)
        : PeriodDataShowView(0, frame, parent)
    {
    }
};

class MonthDataShowView : public PeriodDataShowView {
    Q_OBJECT
public:
    explicit MonthDataShowView(const QRect& frame, QWidget* parent = nullptr)
        : PeriodDataShowView(1, frame, parent)
    {
    }
};

class QuarterDataShowView : public PeriodDataShowView {
    Q_OBJECT
public:
    explicit QuarterDataShowView(const QRect& frame, QWidget* parent = nullptr)
        : PeriodDataShowView(2, frame, parent)
    {
    }
};

class YearDataShowView : public PeriodDataShowView {
    Q_OBJECT
public:
    explicit YearDataShowView(const QRect& frame, QWidget* parent = nullptr)
        : PeriodDataShowView(3, frame, parent)
    {
    }
};
