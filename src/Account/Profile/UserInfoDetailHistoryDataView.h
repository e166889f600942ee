#pragma once

#include "platform/DelegatePointer.h"

#include <QWidget>

class QLabel;
class QPushButton;

class UserInfoDetailHistoryDataViewDelegate {
public:
    virtual ~UserInfoDetailHistoryDataViewDelegate() = default;
    virtual void moreHistory(QPushButton* sender) = 0;
};

// A box of a user's two latest records (measurements or girths): each row
// the record's time on two lines and two values with their captions, and a
// more control that opens the whole list. It starts showing both rows.
class UserInfoDetailHistoryDataView : public QWidget {
    Q_OBJECT
public:
    explicit UserInfoDetailHistoryDataView(QWidget* parent = nullptr);

    void setDelegate(UserInfoDetailHistoryDataViewDelegate* delegate) { m_delegate = delegate; }
    // 0 no record, 1 one record, 2 two or more; other values change nothing.
    void changeTheViewShowStyle(int style);
    void moreBtnClicked(QPushButton* sender);

    // Outlets.
    QLabel* titleLabel = nullptr;
    QWidget* firstDataView = nullptr;
    QLabel* timeTopLabel = nullptr;
    QLabel* timeBottomLabel = nullptr;
    QLabel* weightLabel = nullptr;
    QLabel* secondStypeLabel = nullptr;
    QLabel* fataRateLabel = nullptr;
    QLabel* thirdStypeLabel = nullptr;
    QWidget* secondDataView = nullptr;
    QLabel* timeTopLabel1 = nullptr;
    QLabel* timeBottomLabel1 = nullptr;
    QLabel* weightLabel1 = nullptr;
    QLabel* secondStypeLabel1 = nullptr;
    QLabel* fataRateLabel1 = nullptr;
    QLabel* thirdStypeLabel1 = nullptr;
    QPushButton* moreBtn = nullptr;
    QLabel* moreLabel = nullptr;

private:
    DelegatePointer<UserInfoDetailHistoryDataViewDelegate> m_delegate;
};
