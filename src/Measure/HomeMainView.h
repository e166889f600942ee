#pragma once

#include "PublicClasses/Records/UserInfoDetailModel.h"
#include "platform/DelegatePointer.h"

#include <QList>
#include <QWidget>

class ImageView;
class QPushButton;

class HomeMainViewDelegate {
public:
    virtual ~HomeMainViewDelegate() = default;
    virtual void headImageViewTap(QWidget* sender) { Q_UNUSED(sender); }
    virtual void addUser(QObject* sender) { Q_UNUSED(sender); }
};

// Page 1 of the main screen, home and measuring. So far only the frame the
// main screen talks to: the hint area at the bottom (where the scale hint
// lives), the add-user button, the girth picture and the music icon. The
// pager of users, their tiles and the measuring display come with the
// measuring page.
class HomeMainView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHintAreaHeight = 60;

    explicit HomeMainView(QWidget* parent = nullptr);

    void setDelegate(HomeMainViewDelegate* delegate) { m_delegate = delegate; }
    HomeMainViewDelegate* delegate() const { return m_delegate.get(); }

    QWidget* getHintLableView() const { return m_hintArea; }
    QPushButton* getAddUserBtn() const { return m_addUserBtn; }
    ImageView* waistLinesImagV = nullptr;
    // Where the first-use overlay points at the voice switch.
    ImageView* getMusicImageView() const { return m_musicImageView; }

    QList<UserInfoDetailModel> personDetailInfoArr;

    // Rebuilds the pager of users from the local store (the measuring page
    // fills this in; counted meanwhile so the main screen's calls show).
    void refeshTheScrollViewShow() { ++m_pagerRebuilds; }
    int pagerRebuildCount() const { return m_pagerRebuilds; }
    void setRealCurrentPage(int page) { m_currentPage = page; }
    int realCurrentPage() const { return m_currentPage; }
    void stopPlayMusicImageViews() {}

private:
    DelegatePointer<HomeMainViewDelegate> m_delegate;
    QWidget* m_hintArea = nullptr;
    QPushButton* m_addUserBtn = nullptr;
    ImageView* m_musicImageView = nullptr;
    int m_pagerRebuilds = 0;
    int m_currentPage = 0;
};
