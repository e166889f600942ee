#pragma once

#include "platform/DelegatePointer.h"

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

class BodyThinPlanMainViewDelegate {
public:
    virtual ~BodyThinPlanMainViewDelegate() = default;
    virtual void setWeightReduceObjcet(QObject* sender) = 0;
};

// The shaping plan's content: the daily intake and expenditure, room for the
// stage bar, and the set-target button. Its content is one of five layouts,
// chosen by the screen height and the system version.
class BodyThinPlanMainView : public QWidget {
    Q_OBJECT
public:
    // The tags the styling looks for: 56 and 57 inside 55 in the main colour.
    static constexpr qint64 kHeaderTag = 55;
    static constexpr qint64 kHeaderMarkTag = 56;
    static constexpr qint64 kHeaderLineTag = 57;

    explicit BodyThinPlanMainView(QWidget* parent = nullptr);
    void setDelegate(BodyThinPlanMainViewDelegate* delegate) { m_delegate = delegate; }

    // The layout for the screen height (points) and system version now set.
    static QString layoutName();
    static QString layoutName(int screenHeight, const QString& systemVersion);

    void setObjectWeightBtnClicked(QObject* sender);

    // Outlets.
    QLabel* feedInValueLabel = nullptr;
    QLabel* sportOutValueLabel = nullptr;
    QLabel* standardLabel = nullptr;
    QPushButton* setObjWeightBtn = nullptr;
    QWidget* subV1 = nullptr;
    QWidget* subV2 = nullptr;

private:
    DelegatePointer<BodyThinPlanMainViewDelegate> m_delegate;
};
