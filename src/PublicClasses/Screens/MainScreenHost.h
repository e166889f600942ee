#pragma once

#include "platform/ViewController.h"

class SetingMainView;

// The main screen as its pages and the features' entries see it: the screen
// they show alerts on, send requests from and push over, the page containers
// they draw in or capture, and the little it does for them. Only the shell
// (AllControlViewController) is one; the pages never need its own type.
class MainScreenHost : public ViewController {
    Q_OBJECT
public:
    using ViewController::ViewController;

    // The page the share and print panel captures: 0 home, 1 health
    // assessment, 2 shaping plan.
    virtual quint64 getTypePrint() const = 0;
    virtual QWidget* getHomeMainV() const = 0;
    virtual QWidget* getBodyAssessmentBgView() const = 0;
    virtual QWidget* getBodyThinPlanBgView() const = 0;
    virtual QWidget* getBodyThinPlanMainV() const = 0;
    virtual SetingMainView* getSetingMainView() const = 0;
    // The no-network view over a page (once per view).
    virtual void showNoNetWorkViewSuperView(QWidget* view) = 0;
    // Ends the local session without the backend and always shows a new
    // login screen (a broken session, a refused silent re-login).
    virtual void convertToTheLogin() = 0;
};
