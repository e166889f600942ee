#pragma once

#include "Coach/CoachGroup.h"
#include "PublicClasses/Widgets/MyBaseMainView.h"
#include "platform/DelegatePointer.h"
#include "platform/TableView.h"

#include <QList>
#include <QStringList>

class QLineEdit;
class QPushButton;
class UserAccountManageCell;

class SearchUserSubViewDelegate {
public:
    virtual ~SearchUserSubViewDelegate() = default;
    virtual void cancel_SearchUser(QObject* sender) = 0;
    virtual void selectedOneUser_SearchUser(const QString& userId) = 0;
    virtual void deSelectedOneUser_SearchUser(const QString& userId) = 0;
    virtual void gotoDetailInfoViewController_SearchUser(const QString& userId) = 0;
    virtual void showActionSheet_SearchUser(const QString& userId) = 0;
};

// The client search over the workspace: finds clients whose remark (or,
// without one, name) holds the typed text, exactly as typed. Its ticks
// change the workspace's own selection list, not a copy.
class SearchUserSubView : public MyBaseMainView, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    void setDelegate(SearchUserSubViewDelegate* delegate) { m_delegate = delegate; }
    void initWithFrame() override;

    // Every client of the groups, group by group; searches again for a query
    // still in the field.
    void initTableViewData(const QList<CoachGroup>& groups);
    void setSelfUseselecteUserArr(QStringList* selection) { selfUseselecteUserArr = selection; }
    void beginSearch();
    void refreshTheHighLight();
    void selectBtnClicked(QPushButton* checkButton);
    void cancelClicked(QObject* sender);
    void deleteContent(QObject* sender);
    void longClickedCell(UserAccountManageCell* cell);

    const QList<UserInfoDetailModel>& results() const { return realDataArr; }
    // The marks of the result rows, one per result.
    const QList<int>& marks() const { return userSelected; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(TableView* tableView) override;

    // Outlets.
    TableView* searchResultTableView = nullptr;
    QWidget* searchFieldBox = nullptr;
    QLineEdit* searchTextField = nullptr;
    QPushButton* deleteBtn = nullptr;
    QPushButton* cancelBtn = nullptr;

protected:
    friend class MyBaseMainView;
    explicit SearchUserSubView(QWidget* parent = nullptr);

private:
    void endEditing();

    QList<UserInfoDetailModel> falseDataArr;
    QList<UserInfoDetailModel> realDataArr;
    // Sized to the results: every result row has its mark.
    QList<int> userSelected;
    DelegatePointer<SearchUserSubViewDelegate> m_delegate;
    QStringList* selfUseselecteUserArr = nullptr;
};
