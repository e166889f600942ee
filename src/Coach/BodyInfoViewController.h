#pragma once

#include "PublicClasses/Records/BodyIndex.h"
#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "platform/ViewController.h"

#include <QColor>
#include <QJsonObject>
#include <QString>

class ImageView;
class QLabel;
class QPushButton;
class ScrollView;

// The backend's written estimate of the guest's last weighing ("身体评估"):
// one text per body index under a strip of twelve tabs, the guest's weight
// stages, and the measured weight on a healthy-weight bar worked out here.
// Made with no arguments; reads the guest (user "0") from the local store
// and the record id from the main screen.
class BodyInfoViewController : public ViewController, public MyCustomNavBarDelegate {
    Q_OBJECT
public:
    static constexpr int kTabCount = BodyIndex::kCount;
    static constexpr qint64 kTabTagBase = 70;
    static constexpr qint64 kUnderlineTag = 99;
    static constexpr qint64 kDescriptionTag = 95;
    static constexpr qint64 kStageBarTag = 991;
    static constexpr int kTabWidth = 105;
    static constexpr int kTabHeight = 34;
    static constexpr int kMarkerWidth = 54;

    // A description text as shown: the heading of its first segment, then
    // each further segment after a blank line; the heading's colour when the
    // text gives one as "#" and six hex digits (else invalid).
    struct Description {
        QString heading;
        QString text;
        QColor headingColor;
    };
    static Description readDescription(const QString& markup);

    // How far right of the bar's centre the measured weight sits, in points,
    // between the healthy limits low and high on a screen this wide; NaN when
    // it cannot be placed.
    static float markerOffset(float weight, float low, float high, int screenWidth);

    explicit BodyInfoViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void initBelowScrollView();
    void itemBtnClicked(QPushButton* sender);
    void addTheHighlight(int index);
    void removeTheHighlight(int index);
    void beginGetData();
    void refreshTheBelowScrollView(const QString& text);
    void refreshTheBodyThinPlanView(const QJsonObject& shapingWeight);
    void refreshBodyThinTheView();
    void makeNextStepView();
    void gotoNextBtnClicked(QObject* sender);
    void leftBtnClicked(QObject* sender) override;
    void swipeGtr();

    const QJsonObject& descriptDataDict() const { return m_descriptDataDict; }
    int descripType() const { return m_descripType; }
    int belowSelect() const { return m_belowSelect; }
    // The marker's distance left of the healthy-weight bar's centre.
    float middleVCenterXConstant() const { return m_middleVCenterX; }

    // Outlets.
    ScrollView* belowScrollView = nullptr;
    ScrollView* descriptionScrollView = nullptr;
    QWidget* healthyWeightView = nullptr;
    QLabel* leftLabel = nullptr;
    QLabel* rightLabel = nullptr;
    QLabel* middleLabel = nullptr;
    QLabel* middleLabelBottom = nullptr;
    QWidget* middleV = nullptr;
    QLabel* standardLabel = nullptr;
    ImageView* midleImageView = nullptr;
    QPushButton* nextBtn = nullptr;

private:
    QPushButton* tab(int index) const;
    void answerTheData(const QJsonObject& answer);
    // The marker's frame in the bar's container for the current constant.
    QRect markerFrame(const QRect& container) const;

    QJsonObject m_descriptDataDict;
    int m_descripType = 0;
    int m_belowSelect = 0;
    float m_middleVCenterX = 0;
};
