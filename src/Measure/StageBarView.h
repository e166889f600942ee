#pragma once

#include "PublicClasses/Widgets/MyBaseMainView.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QRectF>
#include <QString>

class QLabel;

// One coloured stretch of the bar, filled with some of its corners rounded.
class StageSegmentView : public QWidget {
    Q_OBJECT
public:
    explicit StageSegmentView(const QColor& color, QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    // The corners drawn round (Qt::Corner bits: 1 << corner); a later call
    // replaces the earlier one.
    void setRoundedCorners(int corners, qreal radius);
    int roundedCorners() const { return m_corners; }
    qreal cornerRadius() const { return m_radius; }

    static constexpr int kLeftCorners = (1 << Qt::TopLeftCorner) | (1 << Qt::BottomLeftCorner);
    static constexpr int kRightCorners = (1 << Qt::TopRightCorner) | (1 << Qt::BottomRightCorner);
    static constexpr int kAllCorners = kLeftCorners | kRightCorners;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    int m_corners = 0;
    qreal m_radius = 0;
};

// A horizontal bar of coloured weight ranges with a marker for a measured
// weight and one for a target weight, and a legend for both. Set the five
// values, then call rebuiltTheView() once. Its content is the layout
// "StageBarView".
class StageBarView : public MyBaseMainView {
    Q_OBJECT
public:
    static constexpr qint64 kSegmentTagBase = 222;
    static constexpr int kTrackY = 10;
    static constexpr int kTrackHeight = 40;
    static constexpr int kSegmentHeight = 9;

    explicit StageBarView(QWidget* parent = nullptr);
    void initWithFrame() override;

    // Each view the drawing places keeps its exact frame here (points may
    // fall between pixels); its widget geometry is that frame rounded.
    static QRectF exactFrame(const QWidget* view);

    const QJsonArray& stageValueArr() const { return m_stageValueArr; }
    void setStageValueArr(const QJsonArray& value) { m_stageValueArr = value; }
    const QString& currentValue() const { return m_currentValue; }
    void setCurrentValue(const QString& value) { m_currentValue = value; }
    const QString& currentColor() const { return m_currentColor; }
    void setCurrentColor(const QString& value) { m_currentColor = value; }
    const QString& objectWeightColor() const { return m_objectWeightColor; }
    void setObjectWeightColor(const QString& value) { m_objectWeightColor = value; }
    float objectWeightValue() const { return m_objectWeightValue; }
    void setObjectWeightValue(float value) { m_objectWeightValue = value; }

    // The five values from a `shapingweight` object of the backend: stages
    // (`ranges`), `weight` and `weightcolor`, `weightgoal` and `weightgoalcolor`.
    void setShapingWeight(const QJsonObject& shapingWeight);

    // Draws the bar from the values, replacing the previous drawing.
    void rebuiltTheView();
    // Hides the target's legend and leaves its marker out of the drawing (a
    // target there would lie over the measured marker).
    void hiddenTheWeightObject();

    // The drawing area and its track (null before the first drawing).
    QWidget* track() const;
    // The marker of the measured and of the target weight; null when none.
    QWidget* currentMarker() const;
    QWidget* objectMarker() const;

    // Outlets.
    QWidget* subV1 = nullptr;
    QLabel* objectLabel = nullptr;
    QWidget* subV2 = nullptr;
    QLabel* currentLabel = nullptr;
    QWidget* stageView = nullptr;

private:
    void createStageView();
    QWidget* addMarker(QWidget* track, float x, float width, const QString& color, const QString& name);

    QJsonArray m_stageValueArr;
    QString m_currentValue;
    QString m_currentColor;
    QString m_objectWeightColor;
    float m_objectWeightValue = 0;
    bool m_weightObjectHidden = false;
};
