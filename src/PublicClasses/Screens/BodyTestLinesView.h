#pragma once

#include "platform/DelegatePointer.h"

#include <QJsonObject>
#include <QWidget>

class ImageView;
class QLabel;

class BodyTestLinesMainViewDelegate {
public:
    virtual ~BodyTestLinesMainViewDelegate() = default;
    // A tap on the user card.
    virtual void goToTheDetailUserViewControllerLinesData(QObject* sender) = 0;
    // A tap on a girth tile (tag 800 + girth).
    virtual void itemsViewsClickedLinesData(QWidget* tile) = 0;
    virtual void gotoTheTestChartLinesData(QObject* sender) = 0;
};

// One girth record: the user card and six tiles (tags 800 to 805: bust,
// waist, hip, upper arm, thigh, calf). The history screens make it; the
// record screen shows it and fills the card's labels itself.
class BodyTestLinesView : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kTileTagBase = 800;
    static constexpr int kTileCount = 6;

    using QWidget::QWidget;

    void setDelegate(BodyTestLinesMainViewDelegate* delegate) { m_delegate = delegate; }
    // A girth row: `lenbust`, `lenwaist`, `lenhip`, `lenarm`, `lenthigh`, `lencalf`.
    virtual void refreshTheData(const QJsonObject& row) = 0;

    // The user card's outlets.
    ImageView* headImageV = nullptr;
    QLabel* nameLabel = nullptr;
    QLabel* birthDayLabel = nullptr;
    QLabel* statureLabel = nullptr;

protected:
    DelegatePointer<BodyTestLinesMainViewDelegate> m_delegate;
};
