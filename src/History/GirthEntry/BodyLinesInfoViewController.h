#pragma once

#include "History/GirthEntry/BodyLinesInfoMainView.h"
#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "platform/AlertView.h"
#include "platform/ScrollView.h"
#include "platform/ViewController.h"

#include <QJsonValue>

class QLabel;

// "添加记录": a new girth record of one user, its six lengths set on a wheel
// from the latest record's values and posted as they stand. The first
// opening on this installation shows the measuring guide over it.
class BodyLinesInfoViewController : public ViewController,
                                    public MyCustomNavBarDelegate,
                                    public BodyLinesInfoMainViewDelegate,
                                    public AlertViewDelegate,
                                    public ScrollViewDelegate {
    Q_OBJECT
public:
    static constexpr qint64 kIndicatorTag = 2675;
    static constexpr qint64 kDotTagBase = 200;
    static constexpr qint64 kGuideFadeMs = 300;

    explicit BodyLinesInfoViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void setCurSelfID(const QString& id) { m_curSelfID = id; }
    QString curSelfID() const { return m_curSelfID; }
    // The latest record; anything but an object leaves the rows empty.
    void setDataDict(const QJsonValue& dict) { m_dataDict = dict; }

    void mainViewInit();
    static QString checkTheLableNewStr(const QString& text);
    void saveTheChangeData();
    void leftBtnClicked(QObject* sender) override;
    void alertView(AlertView* alertView, int clickedButtonAtIndex) override;
    void showTheBlackBg(QObject* sender) override;
    void hiddenTheBlackBg(QObject* sender) override;
    void scrollViewDidEndDecelerating(ScrollView* scrollView) override;
    void gotoTheMainView();

    BodyLinesInfoMainView* mainView() const { return m_mainView; }
    // The guide while it is shown.
    ScrollView* guideView() const { return m_guide; }

private:
    void showTheGuideOnce();
    void pop();

    BodyLinesInfoMainView* m_mainView = nullptr;
    // chestLineAll, waistLineAll, hipLineAll, armLineAll, thighLineAll,
    // calfLineAll: the rows as first shown.
    QStringList m_startTexts;
    QJsonValue m_dataDict;
    QString m_curSelfID;
    QPointer<ScrollView> m_guide;
};
