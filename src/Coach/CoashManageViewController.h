#pragma once

#include "Coach/CoachGroup.h"
#include "Coach/CoashManageMainView.h"
#include "Coach/ModifyRemarkViewController.h"
#include "Coach/SearchUserSubView.h"
#include "PublicClasses/Widgets/MyBaseViewController.h"
#include "platform/ActionSheet.h"
#include "platform/AlertView.h"
#include "platform/TableView.h"

#include <QPointer>
#include <QStringList>

#include <array>
#include <memory>

class UserAccountManageCell;

// "客户管理", the coach's client workspace: the clients in the coach's
// groups (one foldable section each, with how many are picked), check
// boxes that pick up to ten clients for the home pager on a working copy
// that "确认" saves, the four tools, the search, and the client actions.
class CoashManageViewController : public MyBaseViewController,
                                  public SearchUserSubViewDelegate,
                                  public ModifyRemarkViewControllerDelegate,
                                  public AlertViewDelegate,
                                  public CoashManageMainViewDelegate,
                                  public TableViewDataSource,
                                  public TableViewDelegate,
                                  public ActionSheetDelegate {
    Q_OBJECT
public:
    static constexpr int kFoldStates = 10000;
    static constexpr int kHeaderHeight = 50;
    static constexpr qint64 kSearchSheetTag = 2345;
    static constexpr qint64 kSearchFadeMs = 300;

    explicit CoashManageViewController(QWidget* parent = nullptr);
    ~CoashManageViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void getData();
    void refreshTheHighLight();
    void checkIsHaveDeleteUser();
    void rightBtnClicked(QObject* sender) override;
    void selectBtnClicked(QPushButton* checkButton);
    void sectionClicked(QWidget* header);
    void getTwoItemsUserTestData(const QString& userId);

    // The tools and the search strip.
    void topItemsClicked_CoashManage(quint64 index) override;
    void search_CoashManage(QObject* sender) override;

    // The search overlay.
    void showSearchView();
    void hiddenSearchView();
    void cancel_SearchUser(QObject* sender) override;
    void selectedOneUser_SearchUser(const QString& userId) override;
    void deSelectedOneUser_SearchUser(const QString& userId) override;
    void gotoDetailInfoViewController_SearchUser(const QString& userId) override;
    void showActionSheet_SearchUser(const QString& userId) override;

    // The client actions.
    void longClickedCell(UserAccountManageCell* cell);
    void willPresentActionSheet(ActionSheet* actionSheet) override;
    void actionSheet(ActionSheet* actionSheet, int clickedButtonAtIndex) override;
    void handleActionSheet(int index, const UserInfoDetailModel& client, int groupIndex);
    void alertView(AlertView* alertView, int clickedButtonAtIndex) override;
    void back_ModifyRemark(QObject* sender) override;

    // The table.
    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForHeaderInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(TableView* tableView) override;
    void scrollViewWillBeginDecelerating(TableView* tableView) override;

    // For tests and the screens it opens.
    CoashManageMainView* getMainView() const { return mainView; }
    SearchUserSubView* getSearchView() const { return searchView; }
    ModifyRemarkViewController* getRemarkEditor() const { return mrvc; }
    const QList<CoachGroup>& groups() const { return dataArr; }
    const QList<QStringList>& marks() const { return selectHintArr; }
    const QStringList& pageSelection() const { return selectedUserIdsArr; }
    bool isOpen(int section) const { return section >= 0 && section < kFoldStates && (*sectionSelected)[section] == 1; }
    bool needsRefresh() const { return isNeedRefresh; }

private:
    // The client of the last sheet and its group, or nothing (a stale place).
    bool clientOfSheet(ActionSheet* sheet, UserInfoDetailModel* client, int* groupIndex) const;
    void showTheActionSheet(qint64 tag);
    void storeTheAppSelection() const;

    CoashManageMainView* mainView = nullptr;
    QList<CoachGroup> dataArr;
    QList<QStringList> selectHintArr;
    std::unique_ptr<std::array<int, kFoldStates>> sectionSelected;
    SearchUserSubView* searchView = nullptr;
    bool isNeedRefresh = false;
    int longPressRow = -1;
    int longPressSection = -1;
    QPointer<ModifyRemarkViewController> mrvc;
    QStringList selectedUserIdsArr;
    QString searchLongSelectUserid;
    // The client the remark or delete under way is for.
    UserInfoDetailModel actionClient;
    // The list's offset when a drag began.
    float dragBeganOffset = 0;
};
