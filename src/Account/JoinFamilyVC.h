#pragma once

#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "platform/ViewController.h"

class QLineEdit;
class QPushButton;

// "申请加入家庭": joins a family group with the invitation code sent to the
// account's phone. The code goes out as typed; the backend judges it.
class JoinFamilyVC : public ViewController, public MyCustomNavBarDelegate {
    Q_OBJECT
public:
    explicit JoinFamilyVC(QWidget* parent = nullptr);

    // The bar's title; set before the screen is shown.
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

    void viewDidLoad() override;
    void leftBtnClicked(QObject* sender) override;

    void hiddenTheKeyBoard();
    void joinFamilyNow(QObject* sender);

private:
    QLineEdit* textField = nullptr;
    QPushButton* joinBtn = nullptr;
    QString m_title;
};
