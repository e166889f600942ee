#pragma once

#include "PublicClasses/Widgets/MyBaseMainView.h"

#include <QPointer>

class QLineEdit;
class QPushButton;
class TableView;

// The view of the two screens that list a coach's groups ("移动分组",
// "分组管理"): the bar that opens the add-group panel, the groups, and the
// panel (hidden at first) with its name field. Each screen's view registers
// its own layout with buildContent and answers the bar and the panel.
class GroupPanelMainView : public MyBaseMainView {
    Q_OBJECT
public:
    static constexpr qint64 kPanelInMs = 300;
    static constexpr qint64 kPanelOutMs = 200;
    static constexpr qint64 kPanelTitleTag = 22;
    static constexpr qint64 kPanelButtonsTag = 23;

    // The content of a layout: fills the outlets of `view`.
    static QWidget* buildContent(GroupPanelMainView* view);

    void initWithFrame() override;

    // The dimming layer under the panel, and the panel fading in.
    void showAddNewSectionView();
    void cancelAddNewSection();
    // An empty name gets a tip and keeps the panel; otherwise it closes and
    // the name goes on.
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
    explicit GroupPanelMainView(QWidget* parent = nullptr);

    virtual void addNewSectionTapped() = 0;
    virtual void newSectionConfirmed(const QString& name) = 0;
    virtual void panelWillShow() {}

private:
    void closePanel();

    QPointer<QWidget> m_dimming;
};
