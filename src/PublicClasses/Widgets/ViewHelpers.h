#pragma once

#include "platform/Animation.h"

#include <QImage>
#include <QString>

class ImageView;
class MyCustomNavBar;
class QWidget;
class ViewController;

// What many screens do to their views: dimming, text sizes, snapshots, head
// images, the shared animations, the loading view, bars and main views.
class ViewHelpers {
public:
    ViewHelpers() = delete;

    // Dims the view (black at 0.6, tag 102) directly below the given subview.
    static QWidget* addBlackBgView(QWidget* view, QWidget* belowSubView);
    static qreal getLabelHeightWithWidth(qreal width, qreal defaultHeight, qreal fontSize, const QString& text);
    static qreal getLabelSingleLineWidth(const QString& text, float fontSize);

    static QImage captureScreenShot(QWidget* view);
    // The thumbnail of a head-image URL: without its last 4 characters, then
    // "_x1.jpg"; null for a URL shorter than 5 characters.
    static QString headImageThumbnailURL(const QString& url);
    static void setHeaderImageURL(const QString& url, ImageView* imageView);
    static AnimationSpec getStrokeBrokenLineAnimation();
    static AnimationSpec animaitonFromLeftToRight(float offset, float duration);
    static void setExtraCellLineHidden(QWidget* tableView);

    // Loading view (tag 93) over a view while a request runs.
    static void addLoadingView(QWidget* view, const QString& loadingTitle);
    static void removeLoadingView(QWidget* view);

    static MyCustomNavBar* addNavigationBar(ViewController* controller, const QString& titile, bool hiddenTheBackBtn);
    static MyCustomNavBar* addNavigationBarInView(QWidget* view, const QString& titile, bool hiddenTheBackBtn);
    static void UIViewControllerAddMainView(ViewController* controller, QWidget* mainView);
    static QWidget* UIViewAddMainView(QWidget* view);
};
