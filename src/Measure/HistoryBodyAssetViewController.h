#pragma once

#include "Measure/BodyAssessmentMainView.h"
#include "PublicClasses/Records/UserBodyTestInfoModel.h"
#include "PublicClasses/Screens/BodyTestLinesView.h"
#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "platform/ViewController.h"

#include <QJsonObject>
#include <QString>

class QPushButton;

// One stored record of one person: a body-composition measurement as a
// health assessment ("健康评估"), or a girth record ("身体围度数据"). It shows
// what its opener hands over and loads nothing for its own page; from it the
// person reaches the charts and, for a girth record the main screen opened,
// the profile page.
class HistoryBodyAssetViewController : public ViewController,
                                       public MyCustomNavBarDelegate,
                                       public BodyAssessmentMainViewDelegate,
                                       public BodyTestLinesMainViewDelegate {
    Q_OBJECT
public:
    explicit HistoryBodyAssetViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void leftBtnClicked(QObject* sender) override;
    void swipeGtr();
    // Fill the composition page / the girth page.
    void refreshTheBodyAssessmentView();
    void refreshTheBodyAssessmentViewNew();

    // The composition page's actions.
    void goToTheDetailUserViewController(QObject* sender) override;
    void itemsViewsClicked(QWidget* sender) override;
    void gotoTheTestChart(QObject* sender) override;
    // The girth page's actions.
    void goToTheDetailUserViewControllerLinesData(QObject* sender) override;
    void itemsViewsClickedLinesData(QWidget* tile) override;
    void gotoTheTestChartLinesData(QObject* sender) override;
    // "更多" in the bar of a girth record.
    void gotoTheMoreMeasureHistory(QObject* sender);
    // The profile page of userID, after its three reads.
    void getTwoItemsUserTestData(bool isSelf);

    // Set by the opener before the push; read when the page is built and on each tap.
    const UserBodyTestInfoModel& testModel() const { return m_testModel; }
    void setTestModel(const UserBodyTestInfoModel& model) { m_testModel = model; }
    const QJsonObject& testLinesDict() const { return m_testLinesDict; }
    void setTestLinesDict(const QJsonObject& row) { m_testLinesDict = row; }
    bool isSelf() const { return m_isSelf; }
    void setIsSelf(bool value) { m_isSelf = value; }
    bool isTestLinesType() const { return m_isTestLinesType; }
    void setIsTestLinesType(bool value) { m_isTestLinesType = value; }
    const QString& userID() const { return m_userID; }
    void setUserID(const QString& id) { m_userID = id; }
    bool isAllControllerCome() const { return m_isAllControllerCome; }
    void setIsAllControllerCome(bool value) { m_isAllControllerCome = value; }

    // Only the page of the record's kind exists; null until the view loads.
    BodyAssessmentMainView* getMainView() const { return mainView; }
    BodyTestLinesView* getLinesMainView() const { return linesMainView; }

private:
    // The stored profile's name, height and head image on a page's user card.
    void fillTheUserCard(ImageView* headImage, QLabel* name, QLabel* stature) const;

    BodyAssessmentMainView* mainView = nullptr;
    BodyTestLinesView* linesMainView = nullptr;

    UserBodyTestInfoModel m_testModel;
    QJsonObject m_testLinesDict;
    bool m_isSelf = false;
    bool m_isTestLinesType = false;
    QString m_userID;
    bool m_isAllControllerCome = false;
};
