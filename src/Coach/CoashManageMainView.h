#pragma once

#include "PublicClasses/Widgets/MyBaseMainView.h"
#include "platform/DelegatePointer.h"

class TableView;

class CoashManageMainViewDelegate {
public:
    virtual ~CoashManageMainViewDelegate() = default;
    // The tool's index, 0 to 3.
    virtual void topItemsClicked_CoashManage(quint64 index) = 0;
    virtual void search_CoashManage(QObject* sender) = 0;
};

// The client workspace's view: a strip of four tools, the search strip
// below it (which slides up behind the tools and back) and the client table.
class CoashManageMainView : public MyBaseMainView {
    Q_OBJECT
public:
    static constexpr float kTopViewHeight = 70;
    static constexpr int kSearchStripHeight = 40;
    // The search strip's offset from its place below the tools: shown or hidden.
    static constexpr int kSearchShown = 0;
    static constexpr int kSearchHidden = -40;
    static constexpr qint64 kSearchSlideMs = 300;

    void setDelegate(CoashManageMainViewDelegate* delegate) { m_delegate = delegate; }
    void initWithFrame() override;

    // Lays the four tools in topView for the screen's width.
    void initSubviews();
    void topSubviewClicked(QWidget* tool);
    void searchClicked(QObject* sender);
    void showSearchBarView();
    void hideSearchBarView();
    // Where the search strip is: kSearchShown or kSearchHidden (the end of a slide under way).
    int searchStripTop() const { return m_searchStripTarget; }

    // Outlets.
    float topViewHeight = kTopViewHeight;
    TableView* userTableVeiw = nullptr;
    QWidget* topView = nullptr;
    QWidget* searchStrip = nullptr;
    QWidget* searchBarView = nullptr;

protected:
    friend class MyBaseMainView;
    explicit CoashManageMainView(QWidget* parent = nullptr);
    void resizeEvent(QResizeEvent* event) override;

private:
    void slideSearchStrip(int from, int to);
    void placeStrips();

    DelegatePointer<CoashManageMainViewDelegate> m_delegate;
    int m_searchStripTop = kSearchShown;
    int m_searchStripTarget = kSearchShown;
};
