/*
 * Drives the feedback screen through a fixture that sets a login id, pushes a
 * FeedBackViewController over a root on the navigation stack and looks up its text view by object
 * name. Helpers feed the text view the way a user would: a clipboard paste, input-method
 * compositions and commits, and taps through the window. The tests check the counter and
 * placeholder, the contact field filled from a stored profile, and a 200-unit limit that never
 * splits a surrogate pair. They also check scrolling and selection, sends against the stub backend
 * with their alerts and the close on success, and the form lift on the short screen height.
 */
#include "support/BackendTestCase.h"

#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "Social/FeedBackMainView.h"
#include "Social/FeedBackViewController.h"
#include "platform/AlertView.h"
#include "platform/DeviceScreen.h"
#include "platform/NavigationController.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

namespace {
namespace feedback_test {

// kLoginId is used both as the session's login id and as the user_id of the profile that
// storePhone adds, which links the stored phone to the account on screen.
const QString kLoginId = QStringLiteral("1024");
const QString kPath = QStringLiteral("/FeedBack/Add");
const QString kNetworkText = QStringLiteral("网络请求失败，请检查您的网络设置！");

// Collects the message of every alert currently visible; tests poll it to wait for an answer and
// then compare the texts.
QStringList alerts()
{
    QStringList messages;
    for (AlertView* alert : AlertView::visibleAlerts())
        messages.append(alert->message());
    return messages;
}

// Presses the first button of each visible alert, so TearDown leaves no alert behind for the next
// test.
void dismissAlerts()
{
    for (AlertView* alert : AlertView::visibleAlerts())
        alert->clickButtonAtIndex(0);
}

} // namespace feedback_test
} // namespace

using namespace feedback_test;

class FeedBack : public UiBackendTestCase {
protected:
    void SetUp() override
    {
        UiBackendTestCase::SetUp();
        // The login id is set after the base SetUp and before any screen is opened.
        Session::instance()->setCurrentLoginID(kLoginId);
    }
    void TearDown() override
    {
        dismissAlerts();
        UiBackendTestCase::TearDown();
    }
    // Stores a profile for the login id with the given phone; the fresh-screen test calls it
    // before open() and expects the phone in the contact field.
    static void storePhone(const QString& phone)
    {
        UserInfoDetailModel profile;
        profile.setUser_id(kLoginId);
        profile.setUser_phone(phone);
        CoreDataManager::manager()->addIntoDataSource(profile);
    }
    // The screen pushed over a root, as the settings row pushes it.
    void open()
    {
        // The root is shown only once, so a second open() in the same test pushes onto the
        // existing navigation.
        if (!navigation())
            showRoot(new ViewController);
        // Editing begins and ends with the focus, which an active window gives.
        window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
        screen = new FeedBackViewController;
        navigation()->pushViewController(screen, false);
        // Runs the clock forward after the unanimated push before the views are looked up.
        advance(600);
        view = screen->getMainView();
        ASSERT_NE(view, nullptr);
        text = child<TextView>(screen, QStringLiteral("contentTextView"));
        ASSERT_NE(text, nullptr);
    }
    // Reads the count label, which the tests expect as "typed/200".
    QString counter() const { return child<QLabel>(screen, QStringLiteral("cntHintLabel"))->text(); }
    // Visibility is taken relative to the screen, not the window.
    bool placeholderShows() const { return child<QLabel>(screen, QStringLiteral("textViewHintLabel"))->isVisibleTo(screen); }
    // Going through the clipboard and Ctrl+V runs the text view's own paste handling, including
    // its length limit.
    void paste(const QString& pasted)
    {
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
    }
    void compose(const QString& preedit)
    {
        // A preedit string with no attributes marks text without committing it; each call replaces
        // the previous preedit.
        QInputMethodEvent event(preedit, {});
        QApplication::sendEvent(text, &event);
    }
    void commit(const QString& committed)
    {
        // An event holding only a commit string ends the composition and inserts the committed
        // text in place of the marked text.
        QInputMethodEvent event;
        event.setCommitString(committed);
        QApplication::sendEvent(text, &event);
    }
    void send() { tapThroughWindow(child<QPushButton>(screen, QStringLiteral("rightBtn"))); }

    // All three pointers are set by open() and point into the screen just pushed.
    FeedBackViewController* screen = nullptr;
    FeedBackMainView* view = nullptr;
    TextView* text = nullptr;
};

TEST_F(FeedBack, aFreshScreenShowsTheCounterThePlaceholderAndTheAccountsPhone)
{
    open();
    EXPECT_EQ(counter(), QStringLiteral("0/200"));
    EXPECT_TRUE(placeholderShows());
    EXPECT_TRUE(child<QLineEdit>(screen, QStringLiteral("telTextField"))->text().isEmpty());
    // Popped so that the next open() pushes a new screen, which reads the phone stored in between.
    navigation()->popViewControllerAnimated(false);

    storePhone(QStringLiteral("13800000000"));
    open();
    EXPECT_EQ(child<QLineEdit>(screen, QStringLiteral("telTextField"))->text(), QStringLiteral("13800000000"));
    EXPECT_EQ(child<QPushButton>(screen, QStringLiteral("rightBtn"))->text(), QStringLiteral("发送"));
    saveScreenshot(QStringLiteral("feedback_fresh"));
}

TEST_F(FeedBack, pastingAndTypingStopAt200AndNeverSplitACharacter)
{
    open();
    text->setFocus();
    const QString base(180, QLatin1Char('a'));
    text->setText(base);
    const QString pasted = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN"); // 50
    paste(pasted);
    // 180 characters plus the 50 pasted: only the first 20 fit, because 180 + 20 = 200.
    EXPECT_EQ(text->text(), base + pasted.left(20));
    EXPECT_EQ(counter(), QStringLiteral("200/200"));

    // Full: neither a paste nor a key changes anything.
    paste(QStringLiteral("xyz"));
    QTest::keyClick(text, Qt::Key_Q);
    EXPECT_EQ(text->text(), base + pasted.left(20));
    EXPECT_EQ(counter(), QStringLiteral("200/200"));

    // Deleting counts down; typing counts up again.
    QTest::keyClick(text, Qt::Key_Backspace);
    QTest::keyClick(text, Qt::Key_Backspace);
    // Two backspaces from 200 leave 198, and "zz" brings the text back to 200, so it ends with the
    // first 18 pasted characters.
    EXPECT_EQ(counter(), QStringLiteral("198/200"));
    QTest::keyClicks(text, QStringLiteral("zz"));
    EXPECT_EQ(text->text(), base + pasted.left(18) + QStringLiteral("zz"));

    // A pair of UTF-16 units is never cut in two: 197 + "ab😀" keeps 199.
    const QString emoji = QString::fromUtf8("😀");
    text->setText(QString(197, QLatin1Char('a')));
    paste(QStringLiteral("ab") + emoji);
    EXPECT_EQ(text->text(), QString(197, QLatin1Char('a')) + QStringLiteral("ab"));
    EXPECT_EQ(counter(), QStringLiteral("199/200"));
    // ... and a whole one that fits goes in.
    text->setText(QString(198, QLatin1Char('a')));
    // 198 leaves two units, so exactly one of the two emoji (four units) fits.
    paste(emoji + emoji);
    EXPECT_EQ(text->text(), QString(198, QLatin1Char('a')) + emoji);
    EXPECT_EQ(counter(), QStringLiteral("200/200"));
}

TEST_F(FeedBack, aCompositionMayRunOverUntilItIsCommittedAndCutTo200)
{
    open();
    text->setFocus();
    text->setText(QString(198, QLatin1Char('a')));
    // 198 + "b" = 199.
    QTest::keyClick(text, Qt::Key_B); // the counter follows the last change: 199
    // Each key of the input method composes a little more.
    for (const char* keys : {"n", "ni", "nih", "niha", "nihao"})
        compose(QLatin1String(keys));
    // Each compose replaces the preedit, so it ends as "nihao": five marked units at 199, a text
    // of 204, while the counter still shows the last committed state.
    EXPECT_TRUE(text->hasMarkedText());
    EXPECT_EQ(text->markedTextRange(), (TextRange{199, 5}));
    EXPECT_EQ(text->text().size(), 204);
    EXPECT_EQ(counter(), QStringLiteral("199/200"));
    // Of the three committed characters only one fits: 199 + 1 = 200, and the marked text is gone.
    commit(QString::fromUtf8("你好吗"));
    EXPECT_FALSE(text->hasMarkedText());
    EXPECT_EQ(text->text(), QString(198, QLatin1Char('a')) + QStringLiteral("b") + QString::fromUtf8("你"));
    EXPECT_EQ(counter(), QStringLiteral("200/200"));

    // At 200 a composition cannot even start.
    compose(QStringLiteral("x"));
    // A preedit sent at 200 is refused, so no marked text appears and the length stays 200.
    EXPECT_FALSE(text->hasMarkedText());
    EXPECT_EQ(text->text().size(), 200);

    // Emptied and left, the placeholder is back.
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A then Backspace empties the text, yet the placeholder stays hidden while editing; it
    // only returns once bgClicked ends the editing.
    QTest::keyClick(text, Qt::Key_Backspace);
    EXPECT_EQ(counter(), QStringLiteral("0/200"));
    EXPECT_FALSE(placeholderShows());
    view->bgClicked(nullptr);
    EXPECT_TRUE(placeholderShows());
}

// A finger on the typed text scrolls it, as on the phone, and selects
// nothing; a tap puts the cursor where it lands, the keyboard selects and a
// double tap takes a word.
TEST_F(FeedBack, aDragScrollsTheTextATapPlacesTheCursorAndTheKeyboardSelects)
{
    open();
    tapThroughWindow(text);
    // Ten lines joined by Return give a text taller than the area, so the scroll bar gets a range.
    for (int line = 1; line <= 10; ++line) {
        if (line > 1)
            QTest::keyClick(text, Qt::Key_Return);
        QTest::keyClicks(text, QStringLiteral("line %1").arg(line));
    }
    const QString typed = text->text();
    QScrollBar* bar = text->verticalScrollBar();
    ASSERT_GE(bar->maximum(), 2);
    // Where a line's place `at` shows in the area.
    const auto lineAt = [this](int line, int at = 0) {
        QTextCursor cursor(text->document()->findBlockByNumber(line - 1));
        cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, at);
        return text->cursorRect(cursor).center();
    };

    // A downward drag with the text already at the top leaves the scroll value at 0.
    dragThroughWindow(text->viewport(), QPoint(0, 120));
    EXPECT_EQ(bar->value(), 0);
    const int lineSevenWas = lineAt(7).y();
    dragThroughWindow(text->viewport(), QPoint(0, -30), lineAt(7, 2));
    EXPECT_GT(bar->value(), 0);
    EXPECT_NEAR(lineAt(7).y(), lineSevenWas - 30, text->fontMetrics().lineSpacing());
    EXPECT_FALSE(text->textCursor().hasSelection());
    EXPECT_EQ(text->textCursor().position(), int(typed.size()));
    EXPECT_EQ(text->text(), typed);
    saveScreenshot(QStringLiteral("feedback_scrolled"));

    // Beyond the end of line 8.
    tapThroughWindow(text->viewport(), QPoint(text->viewport()->width() - 10, lineAt(8).y()));
    QTest::keyClicks(text, QStringLiteral("X"));
    EXPECT_EQ(text->document()->findBlockByNumber(7).text(), QStringLiteral("line 8X"));
    QTest::keyClick(text, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(text, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(text->textCursor().selectedText(), QStringLiteral("8X"));

    QTest::mouseDClick(window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                       text->viewport()->mapTo(window(), lineAt(9, 2)));
    QCoreApplication::processEvents();
    EXPECT_EQ(text->textCursor().selectedText(), QStringLiteral("line"));
}

TEST_F(FeedBack, theSendPostsBothTextsAndOnlySuccessCloses)
{
    storePhone(QStringLiteral("13800000000"));
    open();
    struct Case {
        StubReply reply;
        QString shown;
    };
    // The first case shows the message carried in the reply; the second, code 5 without a message,
    // shows a fixed text; a dropped connection shows the network text.
    const Case failures[] = {
        {StubReply::envelope(1, QJsonValue::Undefined, QStringLiteral("请填写您的意见！")), QStringLiteral("请填写您的意见！")},
        {StubReply::envelope(5), QStringLiteral("请求失败，请稍候再试！")},
        {StubReply::dropConnection(), kNetworkText},
    };
    // Nothing typed: sent all the same, with an empty content.
    for (const Case& c : failures) {
        SCOPED_TRACE(c.shown.toStdString());
        // The scripts are cleared so that only this case's reply answers the send.
        backend().clearScripts();
        backend().on(kPath, c.reply);
        send();
        ASSERT_TRUE(QTest::qWaitFor([] { return !alerts().isEmpty(); }, 5000));
        EXPECT_EQ(alerts(), QStringList{c.shown});
        dismissAlerts();
        EXPECT_EQ(navigation()->topViewController(), screen);
    }
    // Three sends were recorded; the first is a POST whose content is empty and whose contact is
    // the stored phone.
    const auto sent = backend().requestsTo(kPath);
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0].method, QStringLiteral("POST"));
    EXPECT_EQ(sent[0].formValue(QStringLiteral("content")), QString(""));
    EXPECT_EQ(sent[0].formValue(QStringLiteral("contact")), QStringLiteral("13800000000"));

    // Refused, the texts stay for another try; accepted, the screen closes.
    QTest::keyClicks(text, QStringLiteral("scale"));
    backend().clearScripts();
    // Code 5 with a message: an alert appears and the typed text is kept.
    backend().on(kPath, StubReply::envelope(5, QJsonValue::Undefined, QStringLiteral("稍后再试")));
    send();
    ASSERT_TRUE(QTest::qWaitFor([] { return !alerts().isEmpty(); }, 5000));
    dismissAlerts();
    EXPECT_EQ(text->text(), QStringLiteral("scale"));
    backend().clearScripts();
    backend().on(kPath, StubReply::envelope(0));
    // The count before the double tap is taken so that exactly one more request can be checked
    // afterwards.
    const int before = backend().countTo(kPath);
    // Pressed twice at once: sent once.
    doubleTapThroughWindow(child<QPushButton>(screen, QStringLiteral("rightBtn")));
    ASSERT_TRUE(QTest::qWaitFor([] { return !alerts().isEmpty(); }, 5000));
    EXPECT_EQ(alerts(), QStringList{QStringLiteral("您的反馈已成功提交！")});
    // Runs the clock so the success alert's close of the screen can finish.
    advance(600);
    EXPECT_EQ(backend().countTo(kPath), before + 1);
    EXPECT_NE(navigation()->topViewController(), screen);
    EXPECT_EQ(backend().requestsTo(kPath).last().formValue(QStringLiteral("content")), QStringLiteral("scale"));
}

class FeedBackOnBothHeights : public FeedBack, public ::testing::WithParamInterface<int> {
protected:
    // The device height is set before the base SetUp so the screen lays out for it, and TearDown
    // restores the tall height after the base TearDown so later tests start tall.
    void SetUp() override
    {
        ASSERT_TRUE(DeviceScreen::setHeight(GetParam()));
        FeedBack::SetUp();
    }
    void TearDown() override
    {
        FeedBack::TearDown();
        DeviceScreen::setHeight(DeviceScreen::kTallHeight);
    }
};

TEST_P(FeedBackOnBothHeights, theContactFieldLiftsTheFormOnlyOnTheShortScreen)
{
    open();
    // The short height is expected to be below 500 and the tall one not; only the short one lifts.
    const bool lifts = GetParam() < 500;
    QWidget* form = child<QWidget>(screen, QStringLiteral("formView"));
    auto* tel = child<QLineEdit>(screen, QStringLiteral("telTextField"));
    EXPECT_EQ(form->y(), 20);
    QTest::mouseClick(tel, Qt::LeftButton);
    advance(200);
    EXPECT_TRUE(tel->hasFocus());
    // On the short screen, focusing the contact field moves the form from y 20 to -20, 40 up.
    EXPECT_EQ(form->y(), lifts ? -20 : 20);
    saveScreenshot(QStringLiteral("feedback_contact_%1").arg(GetParam()));
    // A tap into the text area edits there (the background's tap is not
    // its), and the form comes back.
    QTest::mouseClick(text->viewport(), Qt::LeftButton);
    advance(200);
    EXPECT_TRUE(text->hasFocus());
    EXPECT_FALSE(placeholderShows());
    EXPECT_EQ(form->y(), 20);
    QTest::mouseClick(tel, Qt::LeftButton);
    advance(200);
    // A tap on the background below the form ends the editing.
    tapWindowAt(QPoint(160, DeviceScreen::height() - 40));
    // The background tap 40 from the bottom ends the editing, so the form is back at 20, the
    // contact field loses focus and the empty text shows its placeholder again.
    advance(200);
    EXPECT_EQ(form->y(), 20);
    EXPECT_FALSE(tel->hasFocus());
    EXPECT_TRUE(placeholderShows());
}

// Runs the suite at the short and the tall height; each instance is named "h" followed by its
// height.
INSTANTIATE_TEST_SUITE_P(BothHeights, FeedBackOnBothHeights,
                         ::testing::Values(int(DeviceScreen::kShortHeight), int(DeviceScreen::kTallHeight)),
                         [](const ::testing::TestParamInfo<int>& info) { return "h" + std::to_string(info.param); });
