#pragma once

#include "Measure/SettingWeightObjectMainView.h"
#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "platform/AlertView.h"
#include "platform/ViewController.h"

#include <QPointer>
#include <QString>

// "塑形目标": the viewed user's weight goal (initial weight, target weight,
// weeks to reach it) with the current weight and the recommended target
// range; saved to the backend and the stored profile, then the home view and
// the plan tab reload.
class SettingWeightObjectViewController : public ViewController,
                                          public MyCustomNavBarDelegate,
                                          public SettingWeightObjectMainViewDelegate,
                                          public AlertViewDelegate {
    Q_OBJECT
public:
    static constexpr qint64 kShadeTag = 22;

    explicit SettingWeightObjectViewController(QWidget* parent = nullptr);
    ~SettingWeightObjectViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void saveTheChangeData(QObject* sender);
    void leftBtnClicked(QObject* sender) override;
    void swipeGtr();
    void showThePickerView(QObject* sender) override;
    void hiddenThePickerView(QObject* sender) override;
    void alertView(AlertView* alertView, int clickedButtonAtIndex) override;
    // The recommended target range, from the shaping plan.
    void getWeightLimitsData();

    SettingWeightObjectMainView* getMainView() const { return mainView; }
    // A weeks text as the form shows it: a positive whole number as stored,
    // "0" for anything else.
    static QString completionTimeText(const QString& stored);

private:
    SettingWeightObjectMainView* mainView = nullptr;
    QPointer<QWidget> m_shade;
    QString currentWeightStr;
    QString initWeightStr;
    QString objectWeightStr;
    QString cycleStr;
};
