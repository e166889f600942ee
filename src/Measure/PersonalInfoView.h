#pragma once

#include "platform/DelegatePointer.h"

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <memory>

class Animation;
class ImageView;
class QLabel;
class QPushButton;

class PersonalInfoViewDelegate {
public:
    virtual ~PersonalInfoViewDelegate() = default;
    // The set-goal button; the argument is always null.
    virtual void setFinalWeight(QObject* sender) = 0;
};

// One page of the home pager: a user's head image and name on top of a ring
// that shows how far the user has come towards the target weight, the
// weight of the latest result inside it, and below it the completion in
// per cent, or a set-goal button for a user without a goal.
//
// The head image and the figures reach outside the tile's square, which Qt
// would clip: the widget covers the square and kOverflow around it. frame()
// and bounds() are the square's; everything inside is placed in the
// square's coordinates (frameInTile()).
class PersonalInfoView : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kHeadImageTag = 203;
    static constexpr qint64 kWeightLabelTag = 204;
    static constexpr qint64 kSetGoalButtonTag = 9965;
    static constexpr qint64 kCompletionCaptionTag = 9966;
    static constexpr qint64 kCompletionValueTag = 9967;
    static constexpr qint64 kNameLabelTag = 9968;

    static constexpr int kOverflow = 20;
    static constexpr float kDefaultLineWidth = 9;
    static constexpr int kHeadSize = 56;
    static constexpr qint64 kRingAnimationMs = 1000;

    // An arc about a centre as a shape layer strokes it; angles in radians,
    // 0 pointing right and growing clockwise on screen. The stroke runs from
    // the start to strokeEnd (0..1) of the arc's sweep.
    struct ShapeLayer {
        QColor strokeColor;
        qreal lineWidth = 0;
        QPointF center;
        qreal radius = 0;
        qreal startAngle = 0;
        qreal endAngle = 0;
        // The clockwise angle from start to end; 0 draws nothing.
        qreal sweep = 0;
        qreal strokeEnd = 1;
    };

    // The frame is the square in the parent's coordinates.
    explicit PersonalInfoView(const QRect& frame, QWidget* parent = nullptr);

    QRect frame() const;
    void setFrame(const QRect& frame);
    QRect bounds() const { return QRect(QPoint(), frame().size()); }
    // A subview's frame in the square's coordinates.
    QRect frameInTile(const QWidget* subview) const;

    float circleRadius() const { return m_circleRadius; }
    const ShapeLayer* aboveCircle() const { return m_aboveCircle.get(); }
    const ShapeLayer* backgroundCircle() const { return m_backgroundCircle.get(); }
    bool isNotPutInWeight() const { return m_isNotPutInWeight; }
    void setIsNotPutInWeight(bool value) { m_isNotPutInWeight = value; }
    float circleLineWidth() const { return m_circleLineWidth; }
    void setCircleLineWidth(float width);
    float weightValue() const { return m_weightValue; }
    void setWeightValue(float value) { m_weightValue = value; }
    float weightPercent() const { return m_weightPercent; }
    void setWeightPercent(float value) { m_weightPercent = value; }
    float offsetY() const { return m_offsetY; }
    void setOffsetY(float value) { m_offsetY = value; }
    void setDelegate(PersonalInfoViewDelegate* delegate) { m_delegate = delegate; }
    const QString& nameStr() const { return m_nameStr; }
    void setNameStr(const QString& name) { m_nameStr = name; }

    // Builds the rings, head, name, weight and the goal figures from the
    // properties; once per tile.
    void addCircle();
    // Grows the progress ring from its start to its end; the argument has no effect.
    void reBeginTheAnimation(float unused);

    ImageView* getHeadImageV() const;
    QLabel* getWeightLable() const;
    // Hides the completion caption and value (the guest's tile).
    void hiddenTheNameAndBtn();
    void setFinalBtnClicked(QObject* sender);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Places a subview by its frame in the square's coordinates.
    void place(QWidget* subview, const QRectF& frameInSquare) const;
    ShapeLayer ringLayer(const QColor& color, qreal sweep) const;

    float m_circleRadius = 0;
    std::unique_ptr<ShapeLayer> m_aboveCircle;
    bool m_isNotPutInWeight = false;
    float m_circleLineWidth = kDefaultLineWidth;
    float m_weightValue = 0;
    float m_weightPercent = 0;
    float m_offsetY = 0;
    ImageView* headImageV = nullptr;
    DelegatePointer<PersonalInfoViewDelegate> m_delegate;
    QString m_nameStr;

    std::unique_ptr<ShapeLayer> m_backgroundCircle;
    QPointer<Animation> m_ringAnimation;
};
