/*
 * Declares the tab bar and the delegate it reports to. Each of the four item handlers selects its
 * index and then calls the matching delegate method. All four delegate methods are pure, so a
 * delegate must handle every tab.
 */
#pragma once

#include "platform/DelegatePointer.h"

#include <QWidget>

class ImageView;
class QPushButton;

class MyCustomTabBarDelegate {
public:
    virtual ~MyCustomTabBarDelegate() = default;
    virtual void firstItemSelected(QObject* sender) = 0;
    virtual void secondItemSelected(QObject* sender) = 0;
    virtual void thirdItemSelected(QObject* sender) = 0;
    virtual void fourItemSelected(QObject* sender) = 0;
};

// The main screen's bottom bar of four tab buttons. The selected button has
// the darker background and its icon highlighted.
class MyCustomTabBar : public QWidget {
    Q_OBJECT
public:
    // Tags under which the layout stores the container and buttons 10 to 13; itemButton() depends
    // on them.
    static constexpr qint64 kContainerTag = 32;
    static constexpr qint64 kFirstButtonTag = 10;

    explicit MyCustomTabBar(QWidget* parent = nullptr);

    void setDelegate(MyCustomTabBarDelegate* delegate) { m_delegate = delegate; }
    MyCustomTabBarDelegate* delegate() const { return m_delegate.get(); }

    // The sender is ignored, so calling one of these from code selects that tab just as a tap
    // does.
    void firstItemBtnClicked(QObject* sender = nullptr);
    void secondItemBtnClicked(QObject* sender = nullptr);
    void thirdItemBtnClicked(QObject* sender = nullptr);
    void fourItemBtnClicked(QObject* sender = nullptr);

    // The button with tag 10 + index (0 to 3).
    QPushButton* itemButton(int index) const;

    ImageView* firstImageV = nullptr;
    ImageView* secondImageV = nullptr;
    ImageView* thirdImageV = nullptr;
    ImageView* fourImageV = nullptr;

private:
    void select(int index);

    DelegatePointer<MyCustomTabBarDelegate> m_delegate;
};
