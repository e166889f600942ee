#pragma once

#include "PublicClasses/Widgets/MyBaseMainView.h"

class ImageView;
class QLabel;
class QPushButton;

// One page of the first-launch guide: a picture, a headline, two lines of
// text and, on the last page, the start button.
class GuideMainView : public MyBaseMainView {
    Q_OBJECT
public:
    ImageView* getMyImageView() const { return myImageView; }
    QLabel* getTopLabel() const { return topLabel; }
    QLabel* getBottomLabel() const { return bottomLabel; }
    QLabel* getBottomLabel1() const { return bottomLabel1; }
    QPushButton* getBottomBtn() const { return bottomBtn; }
    // Where the picture sits on a page of this size.
    static QRect pictureFrame(const QRect& page);

    ImageView* myImageView = nullptr;
    QLabel* topLabel = nullptr;
    QLabel* bottomLabel = nullptr;
    QLabel* bottomLabel1 = nullptr;
    QPushButton* bottomBtn = nullptr;

protected:
    friend class MyBaseMainView;
    explicit GuideMainView(QWidget* parent = nullptr);
};
