#pragma once

#include "Coach/ModifyRemarkMainView.h"
#include "PublicClasses/Widgets/MyBaseViewController.h"
#include "platform/DelegatePointer.h"

class ModifyRemarkViewControllerDelegate {
public:
    virtual ~ModifyRemarkViewControllerDelegate() = default;
    // The editor has begun to close; the confirmed text is its remarkName().
    virtual void back_ModifyRemark(QObject* sender) = 0;
};

// Edits one line of text for its opener, presented modally: a client's
// remark ("修改备注") or a group's name ("修改分组名称"). The opener keeps it
// and reuses it; the title is fixed when its view first loads.
class ModifyRemarkViewController : public MyBaseViewController {
    Q_OBJECT
public:
    explicit ModifyRemarkViewController(QWidget* parent = nullptr);

    void setDelegate(ModifyRemarkViewControllerDelegate* delegate) { m_delegate = delegate; }
    bool isModifySectionName() const { return m_isModifySectionName; }
    void setIsModifySectionName(bool value) { m_isModifySectionName = value; }
    const QString& remarkName() const { return m_remarkName; }
    // Also into the field when the view exists already.
    void setRemarkName(const QString& text);

    void viewDidLoad() override;
    void rightBtnClicked(QObject* sender) override;

    ModifyRemarkMainView* getMainView() const { return mainView; }

private:
    ModifyRemarkMainView* mainView = nullptr;
    DelegatePointer<ModifyRemarkViewControllerDelegate> m_delegate;
    bool m_isModifySectionName = false;
    QString m_remarkName;
};
