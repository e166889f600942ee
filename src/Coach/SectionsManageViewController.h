#pragma once

#include "Coach/ModifyRemarkViewController.h"
#include "Coach/SectionsManageMainView.h"
#include "PublicClasses/Widgets/MyBaseViewController.h"
#include "platform/ActionSheet.h"
#include "platform/TableView.h"

#include <QJsonValue>
#include <QList>
#include <QPointer>

// "分组管理", presented over the client workspace: the coach's groups in
// their stored order, the default group first and fixed. Adds, renames and
// deletes go to the backend at once; the order only with "完成", which also
// closes the screen.
class SectionsManageViewController : public MyBaseViewController,
                                     public TableViewDataSource,
                                     public TableViewDelegate,
                                     public SectionsManageMainViewDelegate,
                                     public ModifyRemarkViewControllerDelegate,
                                     public ActionSheetDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 45;
    // Longest group name, in UTF-16 code units.
    static constexpr int kMaxNameLength = 10;

    struct GroupEntry {
        QJsonValue groupid;
        QString groupname;
        QString ishave; // "1" when the group had clients when listed
    };

    // The last accepted move, shared by every instance for the life of the process.
    static inline int lastMovedFromRow = 0;
    static inline int lastMovedToRow = 0;

    explicit SectionsManageViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;

    void getData_SectionsManage();
    void deleteRow(int row);
    void synchroToServer(int row);
    void nameLabelClicked(int row);
    void rightBtnClicked(QObject* sender) override;
    void commitNewOrderToServer();

    void addNewSection_SectionsManage(QObject* sender) override;
    void confirmAddNewSection_SectionsManage(const QString& name) override;
    void back_ModifyRemark(QObject* sender) override;
    void actionSheet(ActionSheet* actionSheet, int clickedButtonAtIndex) override;

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    bool canEditRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    bool canMoveRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void commitEditingStyle(TableView* tableView, EditingStyle editingStyle, const IndexPath& indexPath) override;
    void moveRowAtIndexPath(TableView* tableView, const IndexPath& sourceIndexPath,
                            const IndexPath& destinationIndexPath) override;

    // For tests.
    SectionsManageMainView* getMainView() const { return mainView; }
    ModifyRemarkViewController* getRenameEditor() const { return mrvc; }
    const QList<GroupEntry>& groups() const { return dataArr; }

private:
    enum class OrderPost { Closing, Repeat };
    void sendOrder(OrderPost kind);
    void closeTheScreen();
    void undoTheLastMove();

    SectionsManageMainView* mainView = nullptr;
    QList<GroupEntry> dataArr;
    QPointer<ModifyRemarkViewController> mrvc;
    int selcetRenameRow = -1;
    // The row whose delete waits for the action sheet.
    int deletingRow = -1;
};
