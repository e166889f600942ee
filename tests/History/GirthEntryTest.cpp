// The girth entry screen: its rows from the latest record, the wheel that
// sets one, leaving, saving against the stub backend, and the first-use guide.
#include "support/BackendTestCase.h"

#include "History/GirthEntry/BodyLinesInfoViewController.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Widgets/BottomSheet.h"
#include "PublicClasses/Widgets/LoadingView.h"
#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/AlertView.h"
#include "platform/DeviceScreen.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/PickerView.h"
#include "platform/ScrollView.h"
#include "platform/UserDefaults.h"
#include "platform/ViewTags.h"

#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// The save request is posted to this path. Each save case scripts the stub backend here, and the
// recorded requests are read back from here.
const QString kAddPath = QStringLiteral("/fillrecord/add");
// The form field names in row order, 0 for the bust through 5 for the calf. The save test looks up
// indices 1 to 5 here and checks index 0 by its literal name.
const char* const kSaveKeys[] = {"LenBust", "LenWaist", "LenHip", "LenArm", "LenThigh", "LenCalf"};

// Compares a row's colour by the WindowText role of its palette, so a label's colour is read the
// way it is drawn.
QColor textColor(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}

} // namespace

// Each test starts with a logged-in session and a plain root screen. Entry screens are pushed onto
// that root, so seeing the root on top again means the entry screen was left.
class GirthEntry : public UiBackendTestCase {
protected:
    void SetUp() override
    {
        UiBackendTestCase::SetUp();
        // The save test later expects this token in the request's "ut" field.
        Session::instance()->setToken(QStringLiteral("tok"));
        // The guide was seen on this phone, unless a test says otherwise.
        UserDefaults::standard().setObject(QStringLiteral("1"), QString::fromLatin1(USER_FIRST_USE_DATA_LINE));
        // Tests compare the navigation's top controller with this root to tell whether the entry
        // screen has closed.
        m_root = new ViewController;
        m_root->setObjectName(QStringLiteral("profilePage"));
        showRoot(m_root);
    }
    void TearDown() override
    {
        // Alerts still open are dismissed with their first button, so one test's alert cannot
        // reach into the next.
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->clickButtonAtIndex(0);
        UiBackendTestCase::TearDown();
    }
    // Each call builds a new screen and pushes it without animation, so earlier screens stay on
    // the stack under it. The default user "1024" is what most tests open as.
    BodyLinesInfoViewController* open(const QJsonValue& latest, const QString& user = QStringLiteral("1024"))
    {
        auto* screen = new BodyLinesInfoViewController;
        screen->setCurSelfID(user);
        screen->setDataDict(latest);
        navigation()->pushViewController(screen, false);
        // Pending layout runs here, so rows and labels have their geometry before a test reads
        // them.
        QCoreApplication::processEvents();
        // m_screen always follows the newest screen, and the helpers below read only that one.
        m_screen = screen;
        return screen;
    }
    BodyLinesInfoMainView* view() const { return m_screen->mainView(); }
    QString text(int item) const { return view()->lineLabel(item)->text(); }
    PickerView* wheels() const { return view()->myShowPickerView->myPickerView(); }
    // A row is found by tag: item 2 is kRowTagBase + 2. The tap goes straight to that row view.
    void openRow(int item) { tap(ViewTags::viewWithTag(view(), BodyLinesInfoMainView::kRowTagBase + item)); }
    // The whole centimetres the wheel stands on.
    int wholeShown() const { return wheels()->wheel(0)->item(wheels()->selectedRowInComponent(0))->text().toInt(); }
    // The panel's buttons are found by object name, used as they stand ("cancleBtn",
    // "confirmBtn").
    void panelButton(const char* name) { tap(child<QPushButton>(view()->myShowPickerView, QString::fromLatin1(name))); }
    // Counts the visible direct children tagged 102 on both the screen and the main view's root.
    // The wheel test expects 2 while the panel is up and 0 after it closes.
    int dimsShown() const
    {
        int count = 0;
        // m_screen.data() and the static_cast give the braced list a single element type,
        // QWidget*.
        for (QWidget* parent : {static_cast<QWidget*>(m_screen.data()), view()->root()}) {
            for (QWidget* child : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                count += ViewTags::tag(child) == 102 && child->isVisible() ? 1 : 0;
        }
        return count;
    }
    // Gives the message of every visible alert, in the order AlertView::visibleAlerts returns
    // them.
    static QStringList alerts()
    {
        QStringList messages;
        for (AlertView* alert : AlertView::visibleAlerts())
            messages << alert->message();
        return messages;
    }
    // Pressed twice at once, as a double click does: sent once.
    void save()
    {
        // A double tap through the window reaches the button the way a real double click would.
        doubleTapThroughWindow(child<QPushButton>(m_screen, QStringLiteral("saveBtn")));
        // The wait ends either when the screen is gone, which nulls the QPointer after a
        // successful save pops it, or when the loading view is removed. A slower reply fails the
        // expectation after 5 seconds.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !m_screen || !ViewTags::viewWithTag(m_screen, LoadingView::kTag); }, 5000));
        // Lets the alert that follows the reply show before the test reads it.
        QCoreApplication::processEvents();
    }

    ViewController* m_root = nullptr;
    // A QPointer, so it reads null once a closed screen is deleted rather than dangling.
    QPointer<BodyLinesInfoViewController> m_screen;
};

TEST_F(GirthEntry, rowsStartFromTheLatestRecordWithNoDataWhereItHasNone)
{
    // A waist of 0 counts as no value: the row shows 无数据 in grey, as the loop below checks.
    open(QJsonObject{{QStringLiteral("lenbust"), 88.5}, {QStringLiteral("lenwaist"), 0}});
    auto* bar = qobject_cast<MyCustomNavBar*>(ViewTags::viewWithTag(m_screen, MyCustomNavBar::kTag));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getTitleLabel()->text(), QStringLiteral("添加记录"));
    QPushButton* saveBtn = child<QPushButton>(bar, QStringLiteral("saveBtn"));
    ASSERT_NE(saveBtn, nullptr);
    // The save button sits flush with the bar's right edge, 60 by 30, at y = 64 - 37 = 27.
    EXPECT_EQ(saveBtn->geometry(), QRect(bar->width() - 60, 64 - 37, 60, 30));
    EXPECT_EQ(text(0), QStringLiteral("88.5cm"));
    // A row with a value uses the main style colour. Rows without one use (128, 128, 128).
    EXPECT_EQ(textColor(view()->chestLineLabel), Unity::getMainStyleColor());
    for (int item = 1; item < 6; ++item) {
        EXPECT_EQ(text(item), QStringLiteral("无数据")) << item;
        EXPECT_EQ(textColor(view()->lineLabel(item)), QColor(128, 128, 128)) << item;
    }
    // lineLabel(i) maps to the named labels in row order: 1 is the waist and 5 the calf.
    EXPECT_EQ(view()->lineLabel(1), view()->waistLineLabel);
    EXPECT_EQ(view()->lineLabel(5), view()->calfLineLabel);

    // No record, or JSON null: the rows as laid out.
    for (const QJsonValue& none : {QJsonValue(), QJsonValue(QJsonValue::Null)}) {
        // An absent value and JSON null are each opened on a new screen, and both leave all six
        // rows at 无数据.
        open(none);
        for (int item = 0; item < 6; ++item)
            EXPECT_EQ(text(item), QStringLiteral("无数据"));
    }
}

TEST_F(GirthEntry, theWheelOpensOnTheRowsValueClampedToItsRangeAndSetsTheRow)
{
    // The bust lies below its wheel's range, the waist inside it and the hip above it. The arm,
    // thigh and calf have no value and fall back to each row's own default.
    open(QJsonObject{{QStringLiteral("lenbust"), 35}, {QStringLiteral("lenwaist"), 85.5}, {QStringLiteral("lenhip"), 260.5}});
    const struct {
        int item;
        int whole;
        QString title;
    } cases[] = {
        {0, 50, QStringLiteral("胸围")},    // 35.0 below the range: its first value
        {1, 85, QStringLiteral("腰围")},    // the whole centimetres of 85.5
        {2, 250, QStringLiteral("臀围")},   // 260.5 above the range: its last
        {3, 30, QStringLiteral("上臂围")},  // 无数据: the usual value
        {4, 50, QStringLiteral("大腿围")},
        {5, 40, QStringLiteral("小腿围")},
    };
    // For each row, opening brings the sheet up to offset 0 with two dimmed layers, and cancelling
    // drops it to kHeight at once. The layers are gone only after pending events run.
    for (const auto& c : cases) {
        openRow(c.item);
        EXPECT_EQ(wholeShown(), c.whole) << c.item;
        EXPECT_EQ(view()->myShowPickerView->titleLabel->text(), c.title);
        EXPECT_EQ(BottomSheet::bottomOffset(view()->myShowPickerView), 0);
        EXPECT_EQ(dimsShown(), 2);
        panelButton("cancleBtn");
        EXPECT_EQ(BottomSheet::bottomOffset(view()->myShowPickerView), BottomSheet::kHeight);
        QCoreApplication::processEvents();
        EXPECT_EQ(dimsShown(), 0);
    }
    // Cancelling never writes the wheel's value, so the hip keeps its 260.5 even though its wheel
    // stood on 250.
    EXPECT_EQ(text(2), QStringLiteral("260.5cm")); // cancelled: as it was

    // The first use of the decimal wheel stands on .0.
    openRow(1);
    // Row r of the waist's whole wheel stands for 40 + r, as the pick of 72 - 40 below shows, so
    // its 161 rows run from 40 to 200.
    EXPECT_EQ(wheels()->numberOfRowsInComponent(0), 161);
    EXPECT_EQ(wheels()->wheel(1)->item(3)->text(), QStringLiteral(".3cm"));
    // Confirming without moving the wheels gives 85.0, not 85.5. The decimal wheel starts at .0
    // and replaces the .5.
    panelButton("confirmBtn");
    EXPECT_EQ(text(1), QStringLiteral("85.0cm"));

    // 72 and .3; the decimal stays for the next row, and a tap on the dimming cancels.
    openRow(1);
    // Row 32 is 72 cm, and decimal row 3 is .3, giving 72.3cm.
    wheels()->pickRow(72 - 40, 0);
    wheels()->pickRow(3, 1);
    panelButton("confirmBtn");
    EXPECT_EQ(text(1), QStringLiteral("72.3cm"));
    EXPECT_EQ(textColor(view()->waistLineLabel), Unity::getMainStyleColor());
    openRow(4);
    // The decimal wheel opens the thigh on row 3, kept from the waist's pick rather than reset.
    EXPECT_EQ(wheels()->selectedRowInComponent(1), 3);
    saveScreenshot(QStringLiteral("girth_entry_picker"));
    // A tap on the kDimTag layer behaves like cancel: the thigh stays 无数据 and both layers hide.
    tap(ViewTags::viewWithTag(view()->root(), BodyLinesInfoMainView::kDimTag));
    QCoreApplication::processEvents();
    EXPECT_EQ(text(4), QStringLiteral("无数据"));
    EXPECT_EQ(dimsShown(), 0);

    // A hip without a value opens on 100.
    open(QJsonObject());
    // The hip's default of 100 differs from the clamped 250 seen earlier, because a row without a
    // value uses its own default rather than a range end.
    openRow(2);
    EXPECT_EQ(wholeShown(), 100);
}

TEST_F(GirthEntry, leavingAsksOnlyWhenARowChanged)
{
    open(QJsonObject{{QStringLiteral("lenbust"), 88.5}});
    // With nothing changed, the back button pops straight to the root without asking.
    tap(child<QPushButton>(m_screen, QStringLiteral("leftBtn")));
    QCoreApplication::processEvents();
    EXPECT_EQ(navigation()->topViewController(), m_root);
    EXPECT_TRUE(alerts().isEmpty());

    open(QJsonObject{{QStringLiteral("lenbust"), 88.5}});
    openRow(0);
    // Moves the whole wheel off the row it opened on, so confirming changes the bust and the
    // screen has an edit to give up.
    wheels()->pickRow(40, 0);
    panelButton("confirmBtn");
    // A right swipe is a way out just as the back button is, and it asks the same question.
    swipeRight(m_screen);
    ASSERT_EQ(alerts(), QStringList{QStringLiteral("是否放弃本次修改？")});
    EXPECT_EQ(AlertView::lastAlert()->buttonTitles(), (QStringList{QStringLiteral("是"), QStringLiteral("否")}));
    // Index 1 (否) keeps the screen open and leaves the edit in place.
    AlertView::lastAlert()->clickButtonAtIndex(1);
    EXPECT_EQ(navigation()->topViewController(), m_screen.data());
    tap(child<QPushButton>(m_screen, QStringLiteral("leftBtn")));
    // Index 0 (是) gives up the edit and pops the screen.
    AlertView::lastAlert()->clickButtonAtIndex(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(navigation()->topViewController(), m_root);
}

TEST_F(GirthEntry, savingPostsTheSixLengthsAndClosesOnlyOnSuccess)
{
    // The screen is opened for user "77", which the request must carry as userid.
    open(QJsonObject{{QStringLiteral("lenbust"), 88.5}, {QStringLiteral("lenwaist"), 0}}, QStringLiteral("77"));
    const struct {
        const char* what;
        StubReply reply;
        QStringList alerts;
        bool closes;
    } cases[] = {
        {"expired, with a text", StubReply::envelope(3, QJsonValue::Undefined, QStringLiteral("登录已过期")),
         {QStringLiteral("登录已过期")}, false},
        {"refused without a text", StubReply::envelope(1), {QStringLiteral("数据请求错误！请稍候再试！")}, false},
        {"connection lost", StubReply::dropConnection(), {QStringLiteral("网络请求失败，请检查您的网络设置！")}, false},
        {"saved", StubReply::envelope(0), {QStringLiteral("提交成功！")}, true},
    };
    // The same screen saves again after each failure, since a failure leaves it open. Each case
    // clears the scripts and sets a single reply, and only the last case, a success, closes the
    // screen.
    for (const auto& c : cases) {
        backend().clearScripts();
        backend().on(kAddPath, c.reply);
        save();
        // A refusal with a text shows that text. A refusal without one, or a lost connection,
        // shows a fixed message of its own.
        EXPECT_EQ(alerts(), c.alerts) << c.what;
        EXPECT_EQ(navigation()->topViewController() == m_root, c.closes) << c.what;
        // Dismissing the alerts keeps each case's check limited to its own alerts, and also clears
        // the success alert.
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->clickButtonAtIndex(0);
    }
    const QList<RecordedRequest> sent = backend().requestsTo(kAddPath);
    // Four save() calls each double tap, yet four requests arrive, so each double tap sends once.
    ASSERT_EQ(sent.size(), 4);
    const RecordedRequest last = sent.last();
    EXPECT_EQ(last.method, QStringLiteral("POST"));
    EXPECT_EQ(last.formValue(QStringLiteral("ut")), QStringLiteral("tok"));
    EXPECT_EQ(last.formValue(QStringLiteral("userid")), QStringLiteral("77"));
    // The bust is sent as "88.5". Rows with no value, including the waist given as 0, are sent as
    // "0.0".
    EXPECT_EQ(last.formValue(QStringLiteral("LenBust")), QStringLiteral("88.5"));
    for (int item = 1; item < 6; ++item)
        EXPECT_EQ(last.formValue(QString::fromLatin1(kSaveKeys[item])), QStringLiteral("0.0")) << item;
    // No silent re-login for this request.
    EXPECT_EQ(backend().countTo(QStringLiteral("/User/LoginExt")), 0);
}

// The guide covers the screen: a right drag turns it back a page, and on its
// first page, with nothing to turn back to, leaves the screen as the bar's
// back button would (nothing changed, so without a question).
TEST_F(GirthEntry, aRightDragTurnsTheGuideBackAndOnItsFirstPageLeavesTheScreen)
{
    // With the first-use key removed, the next opening shows the guide.
    UserDefaults::standard().removeObjectForKey(QString::fromLatin1(USER_FIRST_USE_DATA_LINE));
    open(QJsonObject());
    ScrollView* guide = m_screen->guideView();
    ASSERT_NE(guide, nullptr);
    const int width = DeviceScreen::width();

    // A 150-point left drag turns one page, so the offset settles at one screen width after the
    // 600 ms of paging.
    dragThroughWindow(guide, QPoint(-150, 0));
    advance(600);
    ASSERT_EQ(guide->contentOffset(), QPoint(width, 0));
    dragThroughWindow(guide, QPoint(150, 0));
    advance(600);
    EXPECT_EQ(guide->contentOffset(), QPoint(0, 0));
    // Turning back from the second page only moves the guide and leaves the screen in place.
    EXPECT_EQ(navigation()->topViewController(), m_screen.data());

    // The same drag on page 0 has no page to turn back to, so it leaves the screen. No row
    // changed, so no alert appears.
    dragThroughWindow(guide, QPoint(150, 0));
    advance(600);
    EXPECT_TRUE(alerts().isEmpty());
    EXPECT_EQ(navigation()->topViewController(), m_root);
}

TEST_F(GirthEntry, theGuideShowsOnTheFirstOpeningOnlyWhoeverOpensIt)
{
    UserDefaults::standard().removeObjectForKey(QString::fromLatin1(USER_FIRST_USE_DATA_LINE));
    open(QJsonObject());
    ScrollView* guide = m_screen->guideView();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->geometry(), m_screen->rect());
    // Six pages, each one screen wide and one screen tall.
    EXPECT_EQ(guide->contentSize(), QSize(6 * DeviceScreen::width(), DeviceScreen::height()));
    // The opening itself writes "1" under the key, so later openings find it and skip the guide.
    EXPECT_EQ(UserDefaults::standard().stringForKey(QString::fromLatin1(USER_FIRST_USE_DATA_LINE)), QStringLiteral("1"));
    QWidget* indicator = ViewTags::viewWithTag(m_screen, BodyLinesInfoViewController::kIndicatorTag);
    ASSERT_NE(indicator, nullptr);
    // A 106 by 10 indicator, centred across the screen and 62 points above its bottom edge.
    EXPECT_EQ(indicator->geometry(), QRect((DeviceScreen::width() - 106) / 2, DeviceScreen::height() - 62, 106, 10));
    // Page p's dot is tagged 200 + p, so page 2's dot is 202.
    auto dot = [indicator](int page) { return qobject_cast<ImageView*>(ViewTags::viewWithTag(indicator, 200 + page)); };
    EXPECT_TRUE(dot(0)->isHighlighted());
    saveScreenshot(QStringLiteral("girth_guide_first"));

    guide->setContentOffset(QPoint(2 * DeviceScreen::width(), 0));
    // setContentOffset alone does not call the delegate, so the callback is made by hand. It
    // highlights page 2, that is, two widths divided by one width.
    m_screen->scrollViewDidEndDecelerating(guide);
    for (int page = 0; page < 6; ++page)
        EXPECT_EQ(dot(page)->isHighlighted(), page == 2) << page;
    EXPECT_NE(child<QLabel>(guide, QStringLiteral("bottomLabel"))->text(), QString());

    guide->setContentOffset(QPoint(5 * DeviceScreen::width(), 0));
    QCoreApplication::processEvents();
    saveScreenshot(QStringLiteral("girth_guide_last"));
    tap(child<QPushButton>(guide, QStringLiteral("gotoTheMainViewBtn")));
    // Runs the fade for its full length before checking that the guide has been removed.
    advance(BodyLinesInfoViewController::kGuideFadeMs);
    // Runs pending deferred deletes, so a guide released through deleteLater is really gone before
    // guideView() is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_screen->guideView(), nullptr);
    EXPECT_EQ(ViewTags::viewWithTag(m_screen, BodyLinesInfoViewController::kIndicatorTag), nullptr);

    // Another user, another opening: no guide.
    open(QJsonObject(), QStringLiteral("77"));
    // The key is not tied to a user, so user "77" also gets no guide once any user has seen it.
    EXPECT_EQ(m_screen->guideView(), nullptr);
}
