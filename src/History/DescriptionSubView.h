#pragma once

#include "PublicClasses/Widgets/MyBaseMainView.h"

class ImageView;
class QLabel;
class QPushButton;

// The description box of the index chart page: a title row in its top 28
// points, the body (2 lines collapsed), and the see-all area at the bottom.
class DescriptionSubView : public MyBaseMainView {
    Q_OBJECT
public:
    static constexpr int kTitleRowHeight = 28;
    static constexpr int kBodyFontSize = 15;

    QLabel* label_top_descrip = nullptr;
    QLabel* label_bottom_descrip = nullptr;
    QPushButton* btn_seeAllContent = nullptr;
    ImageView* imageV_descrip = nullptr;
    // The area around the see-all button that takes the tap.
    QWidget* seeAllArea = nullptr;

protected:
    friend class MyBaseMainView;
    explicit DescriptionSubView(QWidget* parent = nullptr);
};
