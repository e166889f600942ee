#pragma once

#include "Coach/VistorInfoMainView.h"
#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "platform/ViewController.h"

// "访客": a walk-in guest's data. Opening it forgets the previous guest;
// going on stores the guest as user "0" and opens the guest weighing.
class VistorInfoViewController : public ViewController,
                                 public MyCustomNavBarDelegate,
                                 public VistorInfoMainViewDelegate {
    Q_OBJECT
public:
    explicit VistorInfoViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void gotoNext(QObject* sender) override;
    void showTheBlackBg(QObject* sender) override;
    void hiddenTheBlackBg(QObject* sender) override;
    void leftBtnClicked(QObject* sender) override;
    void swipeGtr();

    VistorInfoMainView* getMainView() const { return mainView; }

private:
    // The first alert of the form's checks, or nothing when the form is complete.
    QString firstFault() const;
    void openTheGuestWeighing(const QString& vistorBirthdate, float vistorHeight, int vistorGender);

    VistorInfoMainView* mainView = nullptr;
};
