#pragma once

#include "PublicClasses/Widgets/MyBaseMainView.h"
#include "Social/NotificationCellModel.h"
#include "platform/TableView.h"

#include <QList>
#include <QString>

#include <memory>

class NotificationCenterCell;
class QPushButton;

// The message centre's list: the account's messages page by page in the
// backend's order, a "加载更多" row while the backend holds more, an accept
// button on open requests (not for coaches), and a swipe to delete any
// message. Every call it makes is its own: the page, the accept, the delete.
class NotificationCenterMainView : public MyBaseMainView, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    static constexpr qint64 kSeparatorTag = 36;
    static constexpr qint64 kDimmingTag = 99;
    // An accept button's tag is its row plus this.
    static constexpr qint64 kAgreeTagBase = 1000;

    explicit NotificationCenterMainView(QWidget* parent = nullptr);
    // Loads the first page.
    void initWithFrame() override;

    // From the first page again, the list emptied first.
    void refreshData();
    // The next page, added below.
    void getPageData();
    void agreenBtnClicked(QPushButton* sender);
    void agreeTheRequest();
    void deleteOneRowToServer(int row);

    bool isLoadingMore() const { return m_isLoadingMore; }
    TableView* myTableView() const { return m_myTableView; }
    const QList<std::shared_ptr<NotificationCellModel>>& dataArr() const { return m_dataArr; }
    int pageIndex() const { return m_pageIndex; }

    // TableViewDataSource and TableViewDelegate.
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    bool canEditRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void commitEditingStyle(TableView* tableView, EditingStyle editingStyle, const IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    QString titleForDeleteConfirmationButtonForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

private:
    bool isMessageRow(int row) const { return row >= 0 && row < m_dataArr.size(); }
    void pageAnswered(const QJsonObject& answer);
    void configureCell(NotificationCenterCell* cell, int row);
    void reloadData();

    TableView* m_myTableView = nullptr;
    QList<std::shared_ptr<NotificationCellModel>> m_dataArr;
    int m_pageIndex = 1;
    QString m_agreeMessageID;
    bool m_isLoadingMore = false;
    // Raised by every refresh: a page asked for before it is not added.
    quint64 m_listGeneration = 0;
};
