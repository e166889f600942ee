#pragma once

#include "PublicClasses/Records/UserInfoDetailModel.h"
#include "platform/TableView.h"

#include <QPointer>
#include <QString>

#include <functional>

class ImageView;
class QLabel;
class QPushButton;

// The row of one person in the coach's client lists and the family list:
// head image, name, phone number and a check box saying whether the person
// is picked for the home pager. A button (tag 333) lies over the check box;
// the lists find it by that tag and handle its taps. The cell has no
// behaviour of its own: whoever fills it sets everything it shows. Made by
// its layout "UserAccountManageCell".
class UserAccountManageCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr qint64 kCheckButtonTag = 333;
    static constexpr int kRowHeight = 66;
    // The coach's lists: their reuse identifier and the separator's tag.
    static constexpr const char* kClientReuseIdentifier = "plovanterix";
    static constexpr qint64 kSeparatorTag = 9995;
    static constexpr int kSeparatorInset = 20;

    // What a client list does with a row's check button and long press.
    struct ClientRowActions {
        std::function<void(QPushButton* checkButton)> selectBtnClicked;
        std::function<void(UserAccountManageCell* cell)> longClickedCell;
    };
    // A client row from the table's spares, or a new one set up once: no
    // selection look, the check button and the long press wired to the
    // list, a round head image and the separator (tag 9995).
    static UserAccountManageCell* dequeueClientRow(TableView* table, const ClientRowActions& actions);
    // The actions of a list that answers selectBtnClicked and longClickedCell
    // itself, for as long as it exists.
    template <typename List>
    static ClientRowActions actionsOf(List* list)
    {
        QPointer<List> self(list);
        return {[self](QPushButton* button) {
                    if (self)
                        self->selectBtnClicked(button);
                },
                [self](UserAccountManageCell* cell) {
                    if (self)
                        self->longClickedCell(cell);
                }};
    }
    // Shows the client: the remark over the name, the phone ("" without),
    // the head image or the placeholder, the mark. The check button carries
    // the row, and the group (-1: a plain list, nothing carried). The last
    // row of a group draws its separator across the whole width.
    void fillClient(const UserInfoDetailModel& client, bool picked, int row, int group, bool fullWidthSeparator);
    // What a check button carries; -1 when nothing.
    static int carriedRow(const QObject* checkButton);
    static int carriedGroup(const QObject* checkButton);
    static void dropCarried(QObject* checkButton);

    explicit UserAccountManageCell(QWidget* parent = nullptr);

    // The row is the family manager (set only by the family list).
    bool isManager() const { return m_isManager; }
    void setIsManager(bool isManager) { m_isManager = isManager; }
    // The row's user id (set only by the family list).
    QString ID() const { return m_ID; }
    void setID(const QString& id) { m_ID = id; }

    ImageView* userHeadImageV = nullptr;
    QLabel* nameLabel = nullptr;
    ImageView* isSelectedImageV = nullptr;
    QLabel* phoneLabel = nullptr;

    // The button over the check box (tag 333).
    QPushButton* checkButton() const { return m_checkButton; }

    void awakeFromNib() {}
    void setSelected(bool selected, bool animated) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool m_isManager = false;
    QString m_ID;
    QPushButton* m_checkButton = nullptr;
};
