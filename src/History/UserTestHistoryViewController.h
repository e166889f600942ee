#pragma once

#include "History/UserWeightHistoryMianView.h"
#include "PublicClasses/Widgets/MyBaseViewController.h"

#include <QPointer>

#include <functional>
#include <optional>

class ImageView;
class QLabel;
class QPushButton;

// "历史测量数据": the measurement and girth history of one user, in two
// lists behind the tabs "体成分" and "身体围度". On the account's own history
// an edit mode ticks rows and deletes them; a tapped row opens its record.
class UserTestHistoryViewController : public MyBaseViewController, public UserWeightHistoryMianViewDelegate {
    Q_OBJECT
public:
    static constexpr int kTopBarHeight = 40;
    static constexpr qint64 kTabIndicatorTag = 2225;
    static constexpr qint64 kEditBarTag = 3005;
    static constexpr qint64 kSelectAllImageTag = 3006;
    static constexpr qint64 kDeleteButtonTag = 3007;
    static constexpr qint64 kEditButtonTag = 3010;
    static constexpr qint64 kSlideMs = 200;
    static constexpr qint64 kEditBarSlideMs = 300;
    static constexpr int kEditBarHeight = 50;

    explicit UserTestHistoryViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;

    void setUserID(const QString& id) { m_userID = id; }
    QString userID() const { return m_userID; }
    // Opened from the settings page: a girth record opens as the user's own.
    void setIsSettingComing(bool value) { m_isSettingComing = value; }
    bool isSettingComing() const { return m_isSettingComing; }
    // Nonzero: the screen opens on "身体围度".
    void setIsLineTypeComing(int value) { m_isLineTypeComing = value; }
    int isLineTypeComing() const { return m_isLineTypeComing; }

    void leftRightBtnClicked(QPushButton* sender);
    void editBtnClicked(QObject* sender = nullptr);
    void allSelectedClicked(QObject* sender = nullptr);
    void deleteBtnClicked(QObject* sender = nullptr);

    // UserWeightHistoryMianViewDelegate.
    void gotoTheTestDataHistoryViewController(const HistoryRecord& record) override;
    void selecteArrChanged(QObject* sender) override;

    UserWeightHistoryMianView* mainView = nullptr;
    UserWeightHistoryMianView* mainView1 = nullptr;
    QPushButton* tab_leftBtn = nullptr;
    QPushButton* tab_rightBtn = nullptr;
    int topBarHeight = kTopBarHeight;

private:
    UserWeightHistoryMianView* visibleList() const;
    // Steps 2 onwards of opening a record, for the kept record.
    void openKeptRecord();
    void setTabSelected(QPushButton* tab, bool selected);
    bool isTabSelected(const QPushButton* tab) const;
    void setEditButtonSelected(bool selected);
    void moveIndicator(int x);
    void placeList(UserWeightHistoryMianView* list);
    // Folds the tab strip and grows the list (editing), or the reverse,
    // then runs `done` once the list's layout animation has ended.
    void slideEditLayout(UserWeightHistoryMianView* list, bool editing, std::function<void()> done);
    // The end of leaving edit mode: the list's mode and ticks, the bar.
    void leaveEditMode(UserWeightHistoryMianView* list);
    void buildEditBar();
    void removeEditBar();

    QString m_userID;
    bool m_isSettingComing = false;
    int m_isLineTypeComing = 0;
    std::optional<HistoryRecord> invalid_token_objct;
    QWidget* m_topBar = nullptr;
    QPointer<QPushButton> m_editBtn;
    QPointer<QWidget> m_editBar;
    QPointer<ImageView> m_selectAllImage;
    QPointer<QPushButton> m_deleteBtn;
    // The lists' top constraints below the navigation bar.
    int m_mainViewTop = kTopBarHeight;
    int m_mainView1Top = kTopBarHeight;
};
