/*
 * Declares the delegate MoveSectionMainView reports to: one call when adding a group is requested
 * and one when the new name is confirmed, both with a null sender.
 */
#pragma once

#include "Coach/GroupPanelMainView.h"
#include "platform/DelegatePointer.h"

class MoveSectionMainViewDelegate {
public:
    virtual ~MoveSectionMainViewDelegate() = default;
    // Sent when the add-group control is tapped; the handler opens the input panel.
    virtual void moveNewSection_MoveSection(QObject* sender) = 0;
    // Sent on confirm; the handler reads and checks the typed name itself.
    virtual void confirmAddNewSection_MoveSection(QObject* sender) = 0;
};

// "移动分组"'s view; the delegate reads the new name from the field.
class MoveSectionMainView : public GroupPanelMainView {
    Q_OBJECT
public:
    void setDelegate(MoveSectionMainViewDelegate* delegate) { m_delegate = delegate; }

protected:
    friend class MyBaseMainView;
    explicit MoveSectionMainView(QWidget* parent = nullptr);

    void addNewSectionTapped() override;
    void newSectionConfirmed(const QString& name) override;

private:
    DelegatePointer<MoveSectionMainViewDelegate> m_delegate;
};
