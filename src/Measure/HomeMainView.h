#pragma once

#include "Measure/PersonalInfoView.h"
#include "PublicClasses/Records/UserBodyTestInfoModel.h"
#include "PublicClasses/Records/UserInfoDetailModel.h"
#include "platform/DelegatePointer.h"
#include "platform/ScrollView.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

class ImageView;
class PageControl;
class QLabel;
class QPushButton;

// What the home view reports; each is optional, the argument null unless
// said otherwise.
class HomeMainViewDelegate {
public:
    virtual ~HomeMainViewDelegate() = default;
    virtual void addUser(QObject* sender) { Q_UNUSED(sender); }
    virtual void setFinalWeightNew(QObject* sender) { Q_UNUSED(sender); }
    virtual void firstViewTap(QObject* sender) { Q_UNUSED(sender); }
    virtual void secondViewTap(QObject* sender) { Q_UNUSED(sender); }
    virtual void thirdViewTap(QObject* sender) { Q_UNUSED(sender); }
    virtual void fourViewTap(QObject* sender) { Q_UNUSED(sender); }
    // The sender is the tapped tile's head image.
    virtual void headImageViewTap(QObject* sender) { Q_UNUSED(sender); }
    virtual void gotoTheHistoryWeight(QObject* sender) { Q_UNUSED(sender); }
    virtual void scrollViewEndScrolling(QObject* sender) { Q_UNUSED(sender); }
    virtual void gotoTheAddNewWaistLinesData(QObject* sender) { Q_UNUSED(sender); }
    virtual void bleBeginConnecting(QObject* sender) { Q_UNUSED(sender); }
    virtual void startPlayMusicImageViews_HomeMain_Version_2_5(QObject* sender) { Q_UNUSED(sender); }
    virtual void stopPlayMusicImageViews_HomeMain_Version_2_5(QObject* sender) { Q_UNUSED(sender); }
};

// The home (measuring) tab's content: a pager with one user tile for each
// user this phone shows, the four headline values of the current user's
// latest stored result, the area where the owner puts the scale hint, the
// music icon that switches the voice prompts, and the share and coach
// buttons. It reads profiles, results and the home selection from the
// phone, makes the visible page's user the current one, and reports taps to
// its delegate. Typed 0 it is the main screen's home; typed 1 the guest
// weighing screen's, with the guest's tile and without the user controls.
class HomeMainView : public QWidget, public PersonalInfoViewDelegate, public ScrollViewDelegate {
    Q_OBJECT
public:
    // Tags other code relies on.
    static constexpr qint64 kContentTag = 27;
    static constexpr qint64 kHintBandTag = 25;
    static constexpr qint64 kHintContainerTag = 26;
    static constexpr qint64 kPageControlTag = 111;
    static constexpr qint64 kTileTagBase = 222;

    // After a drag begins the pager takes no touches for this long.
    static constexpr qint64 kScrollLockMs = 500;
    static constexpr int kMusicFrameCount = 4;
    static constexpr qint64 kMusicCycleMs = 2000;

    explicit HomeMainView(QWidget* parent = nullptr);

    // "HomeMainView-3.5" on screens more than 600 points high, else "HomeMainView-3.5New".
    static QString layoutName();

    // Rebuilds the pager from the home selection (user mode) and the four values.
    void refeshTheScrollViewShow();
    // Rebuilds the pager with the guest's tile (guest mode).
    void refeshTheScrollViewShowVistor();
    void refreshTheViewAccordingModel(const UserBodyTestInfoModel& model);
    // All four values "0".
    void refreshTheViewInit();
    void setFirstLabelTitle(const QString& text);
    void setSecondLabelTitle(const QString& text);
    void setThirdLabelTitle(const QString& text);
    void setFourLabelTitle(const QString& text);

    int realCurrentPage() const { return m_realCurrentPage; }
    // Shows page n at once.
    void setRealCurrentPage(int page);
    // Rebuilds of the user-mode pager so far.
    int pagerRebuildCount() const { return m_pagerRebuilds; }

    // The container of the scale hint (tag 27, then 25, then 26).
    QWidget* getHintLableView() const;
    ScrollView* getUserScrollView() const { return myUserScrollView; }
    // The coach entry, which the main screen shows for coaches only.
    QPushButton* getAddUserBtn() const { return addWaistLinesBtn; }
    // The music icon, the gate of the voice prompts.
    ImageView* getMusicImageView() const { return playMudictImageView; }
    void stopPlayMusicImageViews();

    // How far a user has come from the initial weight I towards the target G
    // at the weight C: 0 to 1.
    static float getThePercentAccordInitWeight(float initWeight, float objectWeight, float currentWeight);

    uint typeOfView() const { return m_typeOfView; }
    void setTypeOfView(uint type) { m_typeOfView = type; }
    void setDelegate(HomeMainViewDelegate* delegate) { m_delegate = delegate; }
    HomeMainViewDelegate* delegate() const { return m_delegate.get(); }
    // The pager's bounds at its first layout; empty before.
    QRect newBounds() const { return m_newBounds; }
    PageControl* pageControl() const { return m_pageControl; }

    // Outlets, filled by the layout.
    ScrollView* myUserScrollView = nullptr;
    QLabel* firstLabel = nullptr;
    QLabel* secondLabel = nullptr;
    QLabel* thirdLabel = nullptr;
    QLabel* fourLabel = nullptr;
    QWidget* pageControlSuperView = nullptr;
    QWidget* bleView = nullptr;
    QPushButton* addUserBtn = nullptr;
    QPushButton* addWaistLinesBtn = nullptr;
    QLabel* addWaistLinesLabel = nullptr;
    ImageView* addWaistLinesImagV = nullptr;
    ImageView* waistLinesImagV = nullptr;
    ImageView* homePic = nullptr;
    ImageView* playMudictImageView = nullptr;
    // The home sub-menu; its owners show and hide it.
    QWidget* subSelectedView = nullptr;

    // The profiles on the pager, in page order.
    QList<UserInfoDetailModel> personDetailInfoArr;

    // Actions.
    void firstClicke();
    void secondClicke();
    void thirdClicke();
    void fourClicke();
    void bleViewClicked();
    void startPlayMusicImageViews();
    void startPlayMusicImageViewsAnimation();
    void addUserBtnClicked();
    void addNewLinesData();
    void headImageTap(QWidget* headImage);
    void gotoTheWeightHistory();
    void enableTheScrollView();

    void setFinalWeight(QObject* sender) override;
    void scrollViewWillBeginDragging(ScrollView* scrollView) override;
    void scrollViewDidEndDecelerating(ScrollView* scrollView) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Both modes, once the tiles are made: the dots, the page, the offset.
    void showThePages();
    void removeTheTiles();
    PersonalInfoView* makeTile(int page, const UserInfoDetailModel& profile, int tileSide, const QString& name,
                               float weight);
    void hiddenTheNameAndObjectBtn();
    int pageAtOffset() const;

    DelegatePointer<HomeMainViewDelegate> m_delegate;
    int m_currentPage = 0;
    QRect m_newBounds;
    int m_realCurrentPage = 0;
    uint m_typeOfView = 0;
    PageControl* m_pageControl = nullptr;
    QList<QPointer<PersonalInfoView>> m_tiles;
    int m_pagerRebuilds = 0;
};
