#pragma once

#include "platform/DelegatePointer.h"

#include <QWidget>

class QLabel;
class QLineEdit;

class UserBasicViewDelegate {
public:
    virtual ~UserBasicViewDelegate() = default;
    virtual void nameTextFieldBeginEdit(QObject* sender) = 0;
    virtual void nameTextFieldEndEdit(QObject* sender) = 0;
    // The tapped row's label or field.
    virtual void changeTheBasicInfoLable(QWidget* label) = 0;
};

// The profile's basic box: name, age, sex and height, one row each (tags 233,
// 230, 231 and 232). The own profile's layout ("UserBasicView_New") reports a
// tap on a row, except on the sex row, which cannot change; the other
// person's ("UserBasicView") is made insensitive by its host.
class UserBasicView : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kAgeRowTag = 230;
    static constexpr qint64 kSexRowTag = 231;
    static constexpr qint64 kStatureRowTag = 232;
    static constexpr qint64 kNameRowTag = 233;

    explicit UserBasicView(QWidget* parent = nullptr);

    bool isSelf() const { return m_isSelf; }
    void setIsSelf(bool isSelf) { m_isSelf = isSelf; }
    void setDelegate(UserBasicViewDelegate* delegate) { m_delegate = delegate; }

    // Loads the layout of isSelf; once.
    void initSubviews();
    void viewTap(qint64 rowTag);

    // Outlets.
    QLineEdit* nameTextField = nullptr;
    QLabel* ageLabel = nullptr;
    QLabel* sexLabel = nullptr;
    QLabel* statureLabel = nullptr;
    QLabel* nameLabel = nullptr;
    QLabel* label1 = nullptr;
    QLabel* label2 = nullptr;
    QLabel* label3 = nullptr;
    QLabel* label4 = nullptr;
    QLabel* label5 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_isSelf = false;
    bool m_loaded = false;
    DelegatePointer<UserBasicViewDelegate> m_delegate;
};
