#pragma once

#include "platform/DelegatePointer.h"

#include <QWidget>

class QPushButton;

class ChangeUserInfoHeadImageViewDelegate {
public:
    virtual ~ChangeUserInfoHeadImageViewDelegate() = default;
    virtual void changePicThroughCamera(QObject* sender) = 0;
    virtual void changePicThroughAlbum(QObject* sender) = 0;
    virtual void cancleSelectPic(QObject* sender) = 0;
};

// The head-image sheet at the bottom of the profile page: "拍照",
// "从相册选择", "取消". It only reports the choice; the page places it.
class ChangeUserInfoHeadImageView : public QWidget {
    Q_OBJECT
public:
    explicit ChangeUserInfoHeadImageView(QWidget* parent = nullptr);

    // 150 points on screens up to 500 points tall, 202 on taller ones.
    static int sheetHeight();

    void setDelegate(ChangeUserInfoHeadImageViewDelegate* delegate) { m_delegate = delegate; }
    void cameraBtnClicked(QObject* sender);
    void albumBtnClicked(QObject* sender);
    void cancleBtnClicked(QObject* sender);

    QPushButton* cameraBtn = nullptr;
    QPushButton* albumBtn = nullptr;
    QPushButton* cancleBtn = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    DelegatePointer<ChangeUserInfoHeadImageViewDelegate> m_delegate;
};
