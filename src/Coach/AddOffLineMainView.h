/*
 * Declares the add-client form view and the interface its owner implements to hear that add was
 * pressed. MyBaseMainView creates the view and is a friend so it can reach the protected
 * constructor. The public outlet pointers stay null until the layout fills them, and both the view
 * and its controller reach the widgets through them.
 */
#pragma once

#include "PublicClasses/Widgets/MyBaseMainView.h"
#include "platform/DelegatePointer.h"
#include "platform/TextField.h"

class ImageView;
class QPushButton;

// Implemented by the screen that owns the form. sendInvite_AddOffLine is called with a null sender
// when add is pressed.
class AddOffLineMainViewDelegate {
public:
    virtual ~AddOffLineMainViewDelegate() = default;
    virtual void sendInvite_AddOffLine(QObject* sender) = 0;
};

// The phone field of "新增客户" with its clear control and the add button,
// which waits for eleven characters.
class AddOffLineMainView : public MyBaseMainView, public TextFieldDelegate {
    Q_OBJECT
public:
    // This is both the threshold and the ceiling: add is enabled at this many characters, and
    // edits past it are refused.
    static constexpr int kTelLength = 11;

    void setDelegate(AddOffLineMainViewDelegate* delegate) { m_delegate = delegate; }
    void initWithFrame() override;

    QString getTelNumber() const;
    TextField* getTelTextField() const { return telTextField; }
    QPushButton* getInviteBtn() const { return sendInviteBtn; }

    void bgClicked(QObject* sender);
    void deleteTelClicked(QObject* sender);
    void sendInviteClicked(QObject* sender);
    void showTheDeleteBtn();
    void hiddenTheDeleteBtn();

    // The typing rule of the phone field.
    bool textField(TextField* textField, TextRange shouldChangeCharactersInRange,
                   const QString& replacementString) override;

    // Outlets.
    ImageView* deleteImgV = nullptr;
    TextField* telTextField = nullptr;
    QPushButton* deleteBtn = nullptr;
    QPushButton* sendInviteBtn = nullptr;

protected:
    friend class MyBaseMainView;
    explicit AddOffLineMainView(QWidget* parent = nullptr);

private:
    DelegatePointer<AddOffLineMainViewDelegate> m_delegate;
};
