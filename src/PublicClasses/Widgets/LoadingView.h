#pragma once

#include <QWidget>

class ImageView;
class QLabel;

// The view laid over a screen while a backend request runs: a spinning
// image and a text. It takes every touch meant for the view below.
class LoadingView : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kTag = 93;

    explicit LoadingView(QWidget* parent = nullptr);

    void changeLoadingLabelTitle(const QString& text);

    ImageView* circleImageV = nullptr;
    QLabel* loadingLabel = nullptr;
};
