#pragma once

#include "PublicClasses/Screens/PrintAndShareMainViewDelegate.h"
#include "platform/DelegatePointer.h"

#include <QRectF>
#include <QStringList>
#include <QWidget>

class QPushButton;

// The share-and-print sheet: a white panel sliding in at the bottom of the
// whole screen with 朋友圈, 微信好友, 微博 and 打印, and "取消". It reports a tap
// to its delegate and remembers the share channel; the delegate closes it.
class PrintAndShareMainView : public QWidget, public PrintAndShareSheet {
    Q_OBJECT
public:
    static constexpr const char* kSlideInKey = "plovanterix";
    static constexpr int kPanelHeight = 173;
    static constexpr int kItemSize = 54;
    static constexpr qint64 kItemSlideMs = 200;
    static constexpr qint64 kCancelSlideMs = 250;
    static constexpr qint64 kCloseMs = 300;
    static constexpr qreal kSlideDistance = 120;

    // Made with the whole screen as frame.
    explicit PrintAndShareMainView(const QRect& frame, QWidget* parent = nullptr);

    // Where item i sits on a screen of width w and height h.
    static QRectF itemFrame(int index, qreal w, qreal h);

    int shareChannel() const override { return m_shareChannel; }
    void setShareChannel(int channel) { m_shareChannel = channel; }
    void setDelegate(PrintAndShareMainViewDelegate* delegate) { m_delegate = delegate; }
    PrintAndShareMainViewDelegate* delegate() const { return m_delegate.get(); }

    void newSubViews();
    void btnsClicked(QPushButton* sender);
    void closeView() override;

    const QStringList titleArr;
    const QStringList picTitleArr;

private:
    void slideIn(QWidget* view, qint64 durationMs);

    int m_shareChannel = 0;
    bool m_closing = false;
    DelegatePointer<PrintAndShareMainViewDelegate> m_delegate;
};
