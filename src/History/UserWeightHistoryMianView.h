#pragma once

#include "PublicClasses/Records/UserBodyTestInfoModel.h"
#include "PublicClasses/Widgets/MyBaseMainView.h"
#include "platform/DelegatePointer.h"
#include "platform/TableView.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>

#include <variant>

class ImageView;
class UserWeightHistoryCell;
class ViewController;

// One record of a list: a measurement as its record, a girth record as the
// row's dictionary as the backend sent it.
using HistoryRecord = std::variant<UserBodyTestInfoModel, QJsonObject>;

// What the history list tells its host.
class UserWeightHistoryMianViewDelegate {
public:
    virtual ~UserWeightHistoryMianViewDelegate() = default;
    // A row tapped outside edit mode.
    virtual void gotoTheTestDataHistoryViewController(const HistoryRecord& record) = 0;
    // The ticks changed or were rebuilt.
    virtual void selecteArrChanged(QObject* sender) = 0;
};

// The paged list of one user's measurements or girth records, ten at a time
// from the backend, ending in a "加载更多" row while the backend holds another
// number of records than the list. In edit mode rows are ticked and the host
// has the ticked records deleted in one request. The host (a screen) is its
// delegate and carries the loading overlays.
class UserWeightHistoryMianView : public MyBaseMainView, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;
    static constexpr qint64 kPageTimeoutMs = 10000;
    static constexpr int kMeasurementRowHeight = 80;
    static constexpr int kGirthRowHeight = 65;
    static constexpr int kLoadMoreRowHeight = 65;
    static constexpr qint64 kLoadMoreScrollMs = 100;

    explicit UserWeightHistoryMianView(QWidget* parent = nullptr);
    void initWithFrame() override;

    void setController(ViewController* controller) { m_controller = controller; }
    void setDelegate(UserWeightHistoryMianViewDelegate* delegate) { m_delegate = delegate; }
    void setUserID(const QString& userID) { m_userID = userID; }
    QString userID() const { return m_userID; }
    void setIsLinesDataType(bool isLinesDataType) { m_isLinesDataType = isLinesDataType; }
    bool isLinesDataType() const { return m_isLinesDataType; }

    void refreshTableData();
    void getpagedata();
    void loadMoreTableData();
    bool isEdite() const { return m_isEdite; }
    void setIsEdite(bool isEdite);
    void allSelected(QObject* sender = nullptr);
    void deAllSelceted(QObject* sender = nullptr);
    const QStringList& getSelectedArr() const { return m_userSelectArr; }
    QStringList getSelectedDeletedIDs() const;
    void deleteSelectedData();
    bool isNeedCloseAnimation() const { return m_isNeedCloseAnimation; }
    void setIsNeedCloseAnimation(bool value) { m_isNeedCloseAnimation = value; }
    void reloadData();
    // A tap on a row's tick mark.
    void selectImageViewClicked(ImageView* tick);

    TableView* tableView() const { return m_myTableView; }
    const QJsonArray& userDataArr() const { return m_userDataArr; }
    int startItem() const { return m_startItem; }
    int totalPage() const { return m_totalPage; }
    bool isLoadingMore() const { return m_isLoadingMore; }

    // TableViewDataSource and TableViewDelegate.
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didDeselectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

private:
    bool isRecordRow(int row) const { return row >= 0 && row < m_userDataArr.size(); }
    bool isLoadMoreRow(int row) const { return m_isLoadingMore && row == m_userDataArr.size(); }
    void setAllFlags(const QString& flag);
    void pageAnswered(const QJsonObject& answer);
    void pageFailed();
    // For log lines.
    QString listName() const;
    // One delete request for these records.
    void deleteRecords(const QStringList& ids);
    QWidget* deleteOverlayHost() const;
    // The main screen's assessment may have shown a deleted measurement.
    static void refreshTheAssessment();
    void configureCell(UserWeightHistoryCell* cell, int row);

    TableView* m_myTableView = nullptr;
    QJsonArray m_userDataArr;
    QStringList m_userSelectArr;
    int m_startItem = 0;
    bool m_isLoadingMore = false;
    bool m_isEdite = false;
    bool m_isLinesDataType = false;
    bool m_isNeedCloseAnimation = false;
    int m_totalPage = 0;
    DelegatePointer<UserWeightHistoryMianViewDelegate> m_delegate;
    QString m_userID;
    QPointer<ViewController> m_controller;
};
