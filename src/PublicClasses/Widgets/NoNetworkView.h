/*
 * Declares the no-network placeholder and its delegate interface. The view exposes the widgets its
 * registered layout creates and forwards reload and detail taps to a delegate. Both views have
 * protected constructors, so only their friend MyBaseMainView creates them.
 */
#pragma once

#include "PublicClasses/Widgets/MyBaseMainView.h"

#include "platform/DelegatePointer.h"


class QLabel;
class QPushButton;

class NoNetworkViewDelegate {
public:
    virtual ~NoNetworkViewDelegate() = default;
    virtual void reloadContent_NoNetworkView(QObject* sender) = 0;
    virtual void moveToDetailNetWrok_NoNetworkView(QObject* sender) = 0;
};

// The placeholder shown where content failed to load for lack of network.
class NoNetworkView : public MyBaseMainView {
    Q_OBJECT
public:
    static constexpr qint64 kTag = 678;

    void initWithFrame() override;
    // Routes the reload button and the explanation area to the delegate.
    void addActions();
    void reloadBtnClicked();
    void gotoDetailClicked();

    void setDelegate(NoNetworkViewDelegate* delegate);

    // These are filled by the layout builder and stay null until it runs; each use in the view
    // checks them first.
    QLabel* netTitleLabel = nullptr;
    QLabel* topLabel = nullptr;
    QLabel* bottomLabel = nullptr;
    QPushButton* reloadBtn = nullptr;
    QWidget* noNetWorkView = nullptr;

protected:
    friend class MyBaseMainView;
    explicit NoNetworkView(QWidget* parent = nullptr);

private:
    // Set through setDelegate; both click slots call through it.
    DelegatePointer<NoNetworkViewDelegate> m_delegate;
};

class NoNetConnectMainView : public MyBaseMainView {
    Q_OBJECT
protected:
    friend class MyBaseMainView;
    explicit NoNetConnectMainView(QWidget* parent = nullptr);
};
