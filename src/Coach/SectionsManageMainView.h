/*
 * Declares the group-management view and the delegate it reports to. The add tap and the confirmed
 * name go to SectionsManageMainViewDelegate, which is set through setDelegate and held in a
 * DelegatePointer. The base panel's protected hooks are overridden here, and the view is created
 * through MyBaseMainView, which is a friend.
 */
#pragma once

#include "Coach/GroupPanelMainView.h"
#include "platform/DelegatePointer.h"

class SectionsManageMainViewDelegate {
public:
    virtual ~SectionsManageMainViewDelegate() = default;
    // Called from the view with a nullptr sender.
    virtual void addNewSection_SectionsManage(QObject* sender) = 0;
    virtual void confirmAddNewSection_SectionsManage(const QString& name) = 0;
};

// "分组管理"'s view; its panel opens with an empty name field.
class SectionsManageMainView : public GroupPanelMainView {
    Q_OBJECT
public:
    void setDelegate(SectionsManageMainViewDelegate* delegate) { m_delegate = delegate; }
    void initWithFrame() override;

protected:
    friend class MyBaseMainView;
    explicit SectionsManageMainView(QWidget* parent = nullptr);

    void addNewSectionTapped() override;
    void newSectionConfirmed(const QString& name) override;
    void panelWillShow() override;

private:
    DelegatePointer<SectionsManageMainViewDelegate> m_delegate;
};
