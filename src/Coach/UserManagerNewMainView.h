/*
 * Declares the coach page view and the delegate it reports taps to, with one callback for ending
 * the binding and one for becoming a coach. The registered layout fills the public outlets. The
 * constructor is protected and MyBaseMainView is a friend, so instances are made through
 * MyBaseMainView::create, as UserManagerNewViewController does.
 */
#pragma once

#include "PublicClasses/Widgets/MyBaseMainView.h"
#include "platform/DelegatePointer.h"

class ImageView;
class QLabel;

class UserManagerNewMainViewDelegate {
public:
    virtual ~UserManagerNewMainViewDelegate() = default;
    virtual void cancelBindCoash_UserManagerNew(QObject* sender) = 0;
    virtual void becomCoash_UserManagerNew(QObject* sender) = 0;
};

// The account's coach: head image, name and phone, and two choices: end
// the binding, or become a coach oneself.
class UserManagerNewMainView : public MyBaseMainView {
    Q_OBJECT
public:
    void setDelegate(UserManagerNewMainViewDelegate* delegate) { m_delegate = delegate; }
    void initWithFrame() override;

    void becomeClicked(QObject* gesture);
    void cancelClicked(QObject* gesture);

    // Outlets.
    QWidget* becomeCoashView = nullptr;
    QWidget* cancelCoashView = nullptr;
    QWidget* cancelCoashFrame = nullptr;
    QLabel* nameLabel = nullptr;
    QLabel* telLabel = nullptr;
    ImageView* headerImgView = nullptr;

protected:
    friend class MyBaseMainView;
    explicit UserManagerNewMainView(QWidget* parent = nullptr);

private:
    DelegatePointer<UserManagerNewMainViewDelegate> m_delegate;
};
