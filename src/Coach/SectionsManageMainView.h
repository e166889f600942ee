#pragma once

#include "PublicClasses/Widgets/MyBaseMainView.h"
#include "platform/DelegatePointer.h"

#include <QPointer>

class QLineEdit;
class QPushButton;
class TableView;

class SectionsManageMainViewDelegate {
public:
    virtual ~SectionsManageMainViewDelegate() = default;
    virtual void addNewSection_SectionsManage(QObject* sender) = 0;
    virtual void confirmAddNewSection_SectionsManage(const QString& name) = 0;
};

// "分组管理"'s view: the bar that opens the add-group panel, the groups,
// and the panel (hidden at first) with its name field.
class SectionsManageMainView : public MyBaseMainView {
    Q_OBJECT
public:
    static constexpr qint64 kPanelInMs = 300;
    static constexpr qint64 kPanelOutMs = 200;
    static constexpr qint64 kPanelTitleTag = 22;
    static constexpr qint64 kPanelButtonsTag = 23;

    void setDelegate(SectionsManageMainViewDelegate* delegate) { m_delegate = delegate; }
    void initWithFrame() override;

    // An empty name field, the dimming layer under the panel, and the panel fading in.
    void showAddNewSectionView();
    void cancelAddNewSection();
    void confirmAddNewSection();
    // The dimming layer while the panel shows; null otherwise.
    QWidget* dimmingLayer() const { return m_dimming; }

    // Outlets.
    QWidget* topView = nullptr;
    TableView* sectionsTableView = nullptr;
    QWidget* addNewSectionView = nullptr;
    QLineEdit* sectionNameTf = nullptr;
    QPushButton* panelCancelBtn = nullptr;
    QPushButton* panelConfirmBtn = nullptr;

protected:
    friend class MyBaseMainView;
    explicit SectionsManageMainView(QWidget* parent = nullptr);

private:
    void closePanel();

    DelegatePointer<SectionsManageMainViewDelegate> m_delegate;
    QPointer<QWidget> m_dimming;
};
