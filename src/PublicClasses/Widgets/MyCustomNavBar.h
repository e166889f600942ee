#pragma once

#include "platform/DelegatePointer.h"

#include <QWidget>

class QLabel;
class QPushButton;

class MyCustomNavBarDelegate {
public:
    virtual ~MyCustomNavBarDelegate() = default;
    virtual void leftBtnClicked(QObject* sender) { Q_UNUSED(sender); }
};

// The green bar across the top of a screen: title, and a back button that
// is hidden until asked for.
class MyCustomNavBar : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kTag = 101;
    static constexpr int kHeight = 64;
    static constexpr qint64 kContentTag = 7;
    static constexpr qint64 kBackArrowTag = 8;
    static constexpr qint64 kBackgroundTag = 112;

    // The share button at the right end of the bar in `container` (named
    // "shareBtn", the picture "pic_Home_share.png" over it), shown at once;
    // null without a bar. The caller connects it.
    static QPushButton* addShareButton(QWidget* container);

    explicit MyCustomNavBar(QWidget* parent = nullptr);

    void setLeftBtnHiddenNO();
    void setTitle(const QString& title);
    QLabel* getTitleLabel() const { return titleLabel; }

    void setDelegate(MyCustomNavBarDelegate* delegate);
    MyCustomNavBarDelegate* delegate() const;

    // The back button's action.
    void leftBtnClick();

    QPushButton* leftBtn = nullptr;
    QLabel* titleLabel = nullptr;

private:
    DelegatePointer<MyCustomNavBarDelegate> m_delegate;
};
