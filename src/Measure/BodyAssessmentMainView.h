#pragma once

#include "PublicClasses/Records/BodyIndex.h"
#include "platform/DelegatePointer.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class ImageView;
class QLabel;
class QPushButton;
class ScrollView;
class UserBodyTestInfoModel;

class BodyAssessmentMainViewDelegate {
public:
    virtual ~BodyAssessmentMainViewDelegate() = default;
    virtual void goToTheDetailUserViewController(QObject* sender) = 0;
    // The tapped index row (tag 800 + i).
    virtual void itemsViewsClicked(QWidget* sender) = 0;
    virtual void gotoTheTestChart(QObject* sender) = 0;
};

// One measurement result as a health assessment, in a vertical scroll view:
// the user strip (head image, name, date, height), the body type with its
// picture and the backend's description in a speech bubble, and the twelve
// body indexes with their values and the backend's judgements. It computes
// nothing; everything comes with the result record. Its content is the
// layout "BodyAssessmentMainView".
class BodyAssessmentMainView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowCount = BodyIndex::kCount;
    // Tags other code relies on.
    static constexpr qint64 kUserStripTag = 9990;
    static constexpr qint64 kArrowTag = 9991;
    static constexpr qint64 kHistoryButtonTag = 9992;
    static constexpr qint64 kRowTagBase = 800;
    static constexpr qint64 kValueTagBase = 900;
    static constexpr qint64 kJudgementTagBase = 1000;

    static constexpr int kUserInfoHeight = 63;
    static constexpr int kBodyTypeHeight = 163;
    static constexpr int kNameWidth = 145;
    // The name's width limits beside the menstrual-period badge.
    static constexpr int kNameLimitSmall = 75;
    static constexpr int kNameLimitMedium = 130;
    static constexpr int kNameLimitLarge = 168;
    static constexpr int kBadgeGap = 8;

    // Builds the view in its empty state; owners place it themselves.
    explicit BodyAssessmentMainView(QWidget* parent = nullptr);

    void setDelegate(BodyAssessmentMainViewDelegate* delegate) { m_delegate = delegate; }

    // The empty state: no result.
    void refreshTheDataInit();
    // Shows one result; null only hides the badge. The owner sets the name,
    // the date and the head image itself.
    void refreshTheData(const UserBodyTestInfoModel* model);
    // Hides the strip's arrow (9991) and history button (9992).
    void hiddenTheAddLinesBtn();
    ScrollView* getMyScrollView() const { return myScrollView; }

    // 35 points on screens less than 500 points high, else 40.
    static int rowHeight();
    // The name label's width limit by screen height (168, 130 or 75).
    static int nameWidthLimit();
    // The body-type picture of a result: "pic_0%d男1" / "pic_0%d女1"; empty
    // for a gender other than 1 or 2.
    static QString bodyPictureName(int bodyType, int gender);

    // Outlets.
    ImageView* headImageV = nullptr;
    QLabel* nameLabel = nullptr;
    QLabel* birthDayLabel = nullptr;
    QLabel* statureLabel = nullptr;
    QLabel* phyPeriod = nullptr;
    ScrollView* myScrollView = nullptr;

    // Actions.
    void basicInfoBgViewClicked();
    void historyChartBtn();
    void viewItemsTap(QWidget* row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct IndexRow {
        QWidget* view = nullptr;
        QLabel* title = nullptr;
        QLabel* value = nullptr;
        QLabel* judgement = nullptr;
        QWidget* separator = nullptr;
    };

    void buildUserStrip(QWidget* content);
    void buildBodyTypeBlock(QWidget* content);
    void addRows(const QStringList& values, bool lastTappable);
    void removeRows();
    // Places everything for the content's width and the current state.
    void layoutContent();
    // The fixed text of the type wrapped to the width, in whole points.
    int bodyTextHeight(int textWidth) const;

    DelegatePointer<BodyAssessmentMainViewDelegate> m_delegate;

    int userInfoHeight = kUserInfoHeight;
    int bodyTypeHeight = kBodyTypeHeight;
    bool isHaveAddTheLabel = false;
    QStringList keyArr;
    ImageView* bodyImageV = nullptr;
    ImageView* bgImageV = nullptr;
    QLabel* textL = nullptr;

    QWidget* m_userStrip = nullptr;
    QWidget* m_arrow = nullptr;
    QPushButton* m_historyBtn = nullptr;
    QWidget* m_bodyTypeBlock = nullptr;
    QList<IndexRow> m_rows;
    bool m_bodyTypeShown = false;
    // The rows were built for a result (judgement labels 80 wide, all rows
    // tappable); the empty state keeps them so.
    bool m_rowsBuiltForResult = false;
    int m_nameWidth = kNameWidth;
    int m_bodyType = 0;
};
