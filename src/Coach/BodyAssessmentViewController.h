#pragma once

#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "platform/ViewController.h"

#include <memory>

class MainScreenAssessmentPage;
class QPushButton;

// "身体评估" after a guest has been weighed: the stored result of the guest
// (user "0") in the assessment tab's view, read once from the local store,
// and the next step to the written estimate. Made with no arguments.
class BodyAssessmentViewController : public ViewController, public MyCustomNavBarDelegate {
    Q_OBJECT
public:
    explicit BodyAssessmentViewController(QWidget* parent = nullptr);
    ~BodyAssessmentViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void leftBtnClicked(QObject* sender) override;
    void gotoNextBtnClicked(QObject* sender);
    void swipeGtr();

    // The assessment view; null before the view is loaded.
    QWidget* assessmentView() const;

    // Outlets.
    QPushButton* nextBtn = nullptr;
    QPushButton* shareBtn = nullptr;

private:
    std::unique_ptr<MainScreenAssessmentPage> m_assessment;
};
