#pragma once

#include "platform/TableView.h"

#include <QString>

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
