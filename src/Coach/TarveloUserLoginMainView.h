#pragma once

#include "PublicClasses/Widgets/MyBaseMainView.h"
#include "platform/DelegatePointer.h"

class QLineEdit;
class QPushButton;

class TarveloUserLoginMainViewDelegate {
public:
    virtual ~TarveloUserLoginMainViewDelegate() = default;
    virtual void completeLogin(QObject* sender) = 0;
};

// The advisor verification form: the company account id, its PIN and the
// complete button under a band of the main colour.
class TarveloUserLoginMainView : public MyBaseMainView {
    Q_OBJECT
public:
    void setDelegate(TarveloUserLoginMainViewDelegate* delegate) { m_delegate = delegate; }
    void initWithFrame() override;

    QLineEdit* getTarveloUserId() const { return userIdTextField; }
    QLineEdit* getPassword() const { return passwordTextField; }
    void hideTheKeyboard(QObject* sender);
    void completeBtnClicked(QObject* sender);

    // Outlets.
    QLineEdit* userIdTextField = nullptr;
    QLineEdit* passwordTextField = nullptr;
    QWidget* topColorView = nullptr;
    QPushButton* completeBtn = nullptr;

protected:
    friend class MyBaseMainView;
    explicit TarveloUserLoginMainView(QWidget* parent = nullptr);

private:
    DelegatePointer<TarveloUserLoginMainViewDelegate> m_delegate;
};
