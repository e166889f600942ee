#pragma once

#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "Social/WeightRememberMainView.h"
#include "platform/ViewController.h"

class QPushButton;

// "测量提醒": the weekly weighing reminder's time and weekdays. "保存"
// stores them and turns the reminder on; the main screen reschedules when
// it shows again.
class WeightRememberViewController : public ViewController,
                                     public MyCustomNavBarDelegate,
                                     public WeightRememberMainViewDelegate {
    Q_OBJECT
public:
    explicit WeightRememberViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void addSavaBtn();
    void saveTheChangeData(QObject* sender);
    void leftBtnClicked(QObject* sender) override;
    void swipeGtr(QObject* recognizer);

    void showTheBlackBg() override;
    void hiddenTheBlackBg() override;

    WeightRememberMainView* getMainView() const { return mainView; }

private:
    WeightRememberMainView* mainView = nullptr;
};
