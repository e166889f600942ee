#pragma once

#include <QWidget>

class ImageView;
class QLabel;

// One page of the girth measuring guide: a picture and its hint.
class BodyLinesGuideView : public QWidget {
    Q_OBJECT
public:
    explicit BodyLinesGuideView(QWidget* parent = nullptr);

    ImageView* myImageView = nullptr;
    QLabel* bottomLabel = nullptr;
};
