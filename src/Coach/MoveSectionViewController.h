/*
 * Declares the move-group controller. It is its own table data source, its table delegate and its
 * main view's delegate, so one object holds the group list, the ticked row and the network calls.
 */
#pragma once

#include "Coach/MoveSectionMainView.h"
#include "PublicClasses/Widgets/MyBaseViewController.h"
#include "platform/TableView.h"

#include <QJsonValue>
#include <QList>

#include <functional>

// "移动分组": moves one client into another of the coach's groups, or into a
// group made here on the spot. Hands nothing back: the opener reloads.
class MoveSectionViewController : public MyBaseViewController,
                                  public TableViewDataSource,
                                  public TableViewDelegate,
                                  public MoveSectionMainViewDelegate {
    Q_OBJECT
public:
    // Used both for the row cells' geometry and for every row's height.
    static constexpr int kRowHeight = 50;

    struct GroupEntry {
        // The id is kept as it came in the JSON and turned into text only when posted.
        QJsonValue groupid;
        QString groupname;
    };

    explicit MoveSectionViewController(QWidget* parent = nullptr);

    void setUserId(const QString& userId) { m_userId = userId; }
    const QString& userId() const { return m_userId; }
    // Lets the opener preset which row shows the tick; -1 ticks none.
    void setHighLightIndex(int index) { highLightIndex = index; }
    int getHighLightIndex() const { return highLightIndex; }
    const QList<GroupEntry>& groups() const { return dataArr; }

    void viewDidLoad() override;
    // followUp runs only after a successful fetch, once the table is reloaded.
    void getData_MoveSection(std::function<void()> followUp);
    // success and fail may be empty; each runs only when given.
    void changeSectionToServer(const QJsonValue& groupid, std::function<void()> success, std::function<void()> fail);

    void moveNewSection_MoveSection(QObject* sender) override;
    void confirmAddNewSection_MoveSection(QObject* sender) override;

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    MoveSectionMainView* getMainView() const { return mainView; }

private:
    MoveSectionMainView* mainView = nullptr;
    QString m_userId;
    // A row index into dataArr; -1 means no row is ticked.
    int highLightIndex = -1;
    QList<GroupEntry> dataArr;
};
