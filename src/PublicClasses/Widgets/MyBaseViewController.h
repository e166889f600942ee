#pragma once

#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "platform/ViewController.h"

class QPushButton;

// Base of most screens: a green bar with the title (and a back button), the
// main view below it, a right swipe to go back, and page logging under the
// bar's title.
class MyBaseViewController : public ViewController, public MyCustomNavBarDelegate {
    Q_OBJECT
public:
    // A screen made in code: goes back on a right swipe.
    explicit MyBaseViewController(QWidget* parent = nullptr);
    // A screen made from a layout: no swipe.
    explicit MyBaseViewController(const QString& nibName, QWidget* parent = nullptr);

    bool backIsHidden() const { return m_backIsHidden; }
    void setBackIsHidden(bool hidden) { m_backIsHidden = hidden; }
    bool isRightGesture() const { return m_isRightGesture; }
    void setIsRightGesture(bool enabled) { m_isRightGesture = enabled; }

    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Builds the bar at once; the title is not kept anywhere else.
    void setVc_title(const QString& title);
    void leftBtnClicked(QObject* sender) override;
    void showRightBtn(const QString& title);
    virtual void rightBtnClicked(QObject* sender);
    void addRightGesture();

    // The page name: the title of the bar among the view's direct children.
    QString pageName() const;

private:
    bool m_backIsHidden = false;
    bool m_isRightGesture = false;
};
