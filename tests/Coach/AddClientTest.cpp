/*
 * Drives the add-client screen, reached through the coach workspace, against the stub backend.
 * SetUp leaves the screen on top. The helpers reach its form, phone field and add button, write a
 * vCard address book, pick a person through the people picker, and paste through the clipboard.
 * The tests cover the field's length and clear-control rules, how book numbers are cleaned and
 * offered on a sheet, the status bar around the picker, the POST sent for each backend answer, and
 * the hold on the add button while a request is out.
 */
#include "CoachFixture.h"

#include "Coach/AddOffLineViewController.h"
#include "platform/AddressBook.h"
#include "platform/ImageView.h"
#include "platform/PeoplePicker.h"
#include "platform/PhoneApplication.h"
#include "platform/TableView.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>

namespace {

// "新增客户" opened by the workspace's tool 1 for the coach 1024.
class AddClient : public CoachLaunch {
protected:
    // Taken from the URL manager, so stub replies and request counts use the same path the screen
    // posts to.
    static QString addPath() { return NetworkURLManager::getCoachAddNewUserURL().path(); }

    // Launches as a coach, taps the workspace's tool 1 and waits 600 ms so the pushed screen is on
    // top. A null cast stops the test in SetUp, which matters because every helper dereferences
    // m_screen.
    void SetUp() override
    {
        CoachLaunch::SetUp();
        launchAs(true);
        CoashManageViewController* workspace = openWorkspace();
        workspace->topItemsClicked_CoashManage(1);
        advance(600);
        m_screen = qobject_cast<AddOffLineViewController*>(top());
        ASSERT_NE(m_screen, nullptr);
    }

    AddOffLineMainView* form() const { return m_screen->getMainView(); }
    TextField* field() const { return form()->getTelTextField(); }
    QPushButton* addBtn() const { return form()->getInviteBtn(); }
    // The button and its image are checked together. Tests assert both clearShown and clearHidden,
    // so a control that is only half shown fails either way.
    bool clearShown() const { return !form()->deleteBtn->isHidden() && !form()->deleteImgV->isHidden(); }
    bool clearHidden() const { return form()->deleteBtn->isHidden() && form()->deleteImgV->isHidden(); }

    static void writeBook(const QByteArray& vcf)
    {
        // WriteOnly truncates, so each call replaces the whole book. The picker's rows follow the
        // cards' order in this text.
        QFile file(AddressBook::filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(vcf);
    }
    // "通讯录", the book's person at `row`, and the 0.5 s before the decision.
    void pick(int row)
    {
        // Opens the picker from the bar's right button and waits 1000 ms for it to appear; last()
        // takes the newest picker if several are listed.
        QTest::mouseClick(child<QPushButton>(m_screen, QStringLiteral("rightBtn")), Qt::LeftButton);
        advance(1000);
        ASSERT_FALSE(PeoplePicker::visiblePickers().isEmpty());
        auto* picker = child<TableView>(PeoplePicker::visiblePickers().last(), QStringLiteral("peoplePickerTable"));
        QTest::mouseClick(picker, Qt::LeftButton, Qt::NoModifier, picker->rectForRowAtIndexPath({0, row}).center());
        // No sheet may be up yet right after the tap; any sheet comes only after
        // kNumberSheetDelayMs.
        EXPECT_TRUE(ActionSheet::visibleSheets().isEmpty());
        advance(AddOffLineViewController::kNumberSheetDelayMs);
        // Flushes pending deleteLater deletions, so widgets closed by the pick are gone before the
        // caller's checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void paste(const QString& text)
    {
        // Pasting with Ctrl+V sends the whole text in one edit, so the field accepts or refuses it
        // as a unit.
        QGuiApplication::clipboard()->setText(text);
        field()->setFocus();
        QTest::keyClick(field(), Qt::Key_V, Qt::ControlModifier);
    }

    AddOffLineViewController* m_screen = nullptr;
};

} // namespace

TEST_F(AddClient, theFieldTakesElevenCharactersTheButtonWaitsForThemAndTheClearControlFollowsTheEditRange)
{
    EXPECT_EQ(titleOf(m_screen), QStringLiteral("新增客户"));
    EXPECT_EQ(child<QPushButton>(m_screen, QStringLiteral("rightBtn"))->text(), QStringLiteral("通讯录"));
    EXPECT_EQ(field()->placeholderText(), QStringLiteral("请输入手机号"));
    EXPECT_TRUE(field()->inputMethodHints() & Qt::ImhDialableCharactersOnly);
    EXPECT_FALSE(addBtn()->isEnabled());

    struct Step {
        const char* what;
        std::function<void()> edit;
        QString text;
        bool enabled;
        bool clearShown;
    };
    // The steps run in order on one field, and each starts from the text the previous step left.
    // For example, step five pastes "12" after ten digits, which would make twelve, so the text
    // stays at ten digits while the button is expected enabled.
    const Step steps[] = {
        {"ten typed", [&] { QTest::keyClicks(field(), QStringLiteral("1380013800")); }, QStringLiteral("1380013800"), false, true},
        {"the 11th enables", [&] { QTest::keyClick(field(), Qt::Key_0); }, QStringLiteral("13800138000"), true, true},
        {"a 12th is refused", [&] { QTest::keyClick(field(), Qt::Key_1); }, QStringLiteral("13800138000"), true, true},
        {"deleting one disables", [&] { QTest::keyClick(field(), Qt::Key_Backspace); }, QStringLiteral("1380013800"), false, true},
        {"a long paste is refused whole", [&] { paste(QStringLiteral("12")); }, QStringLiteral("1380013800"), true, true},
        {"deleting the first while more follow hides the clear control",
         [&] {
             // With the cursor after the first character, Backspace removes the leading "1",
             // leaving the nine characters "380013800".
             field()->setCursorPosition(1);
             QTest::keyClick(field(), Qt::Key_Backspace);
         },
         QStringLiteral("380013800"), false, false},
        {"typing in front shows it", [&] { field()->setCursorPosition(0); QTest::keyClick(field(), Qt::Key_1); },
         QStringLiteral("1380013800"), false, true},
        {"the clear button empties", [&] { QTest::mouseClick(form()->deleteBtn, Qt::LeftButton); }, QString(), false, false},
        {"the first character shows it", [&] { QTest::keyClick(field(), Qt::Key_1); }, QStringLiteral("1"), false, true},
        {"deleting the only one hides it", [&] { QTest::keyClick(field(), Qt::Key_Backspace); }, QString(), false, false},
    };
    field()->setFocus();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.edit();
        EXPECT_EQ(field()->text(), step.text);
        EXPECT_EQ(addBtn()->isEnabled(), step.enabled);
        EXPECT_EQ(clearShown(), step.clearShown);
        EXPECT_EQ(clearHidden(), !step.clearShown);
        // A screenshot is saved at each step where the field holds exactly kTelLength characters.
        if (field()->text().size() == AddOffLineMainView::kTelLength)
            saveScreenshot(QStringLiteral("add-client-typed"));
    }

    // A refused paste into the empty field enables the button; the empty
    // field is then refused before anything is sent.
    paste(QStringLiteral("138001380001"));
    // The twelve-digit paste is refused whole, so the field stays empty while the button is still
    // enabled.
    EXPECT_TRUE(field()->text().isEmpty());
    ASSERT_TRUE(addBtn()->isEnabled());
    QTest::mouseClick(addBtn(), Qt::LeftButton);
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("请输入手机号！")});
    // Gives any request a moment to reach the stub before the count is checked.
    QTest::qWait(50);
    EXPECT_EQ(backend().countTo(addPath()), 0);
}

TEST_F(AddClient, numbersFromTheBookAreCleanedCheckedAndChosenFromASheetByTheirCount)
{
    // Four cards, shown in this order as picker rows 0 to 3: one number, five numbers, six numbers
    // and none.
    writeBook("BEGIN:VCARD\r\nFN:一号\r\nTEL:+86 138-1234-5678\r\nEND:VCARD\r\n"
              "BEGIN:VCARD\r\nFN:五号\r\nTEL:+86 138-1234-5678\r\nTEL:+8613812345678\r\nTEL:138 1234 5678\r\n"
              "TEL:+86\r\nTEL:+86 1381234567\r\nEND:VCARD\r\n"
              "BEGIN:VCARD\r\nFN:六号\r\nTEL:13800000001\r\nTEL:2\r\nTEL:3\r\nTEL:4\r\nTEL:5\r\nTEL:6\r\nEND:VCARD\r\n"
              "BEGIN:VCARD\r\nFN:空号\r\nEND:VCARD\r\n");

    // Five numbers, cleaned, in the card's order; "取消" last.
    pick(1);
    ASSERT_EQ(ActionSheet::visibleSheets().size(), 1);
    ActionSheet* sheet = ActionSheet::lastSheet();
    EXPECT_EQ(sheet->title(), QStringLiteral("请问你要选择哪个号码？"));
    const QString cleaned = QStringLiteral("13812345678");
    // The bare "+86" cleans to an empty entry, and the ten-digit number keeps its short form;
    // cleaning does not drop any entry.
    EXPECT_EQ(sheet->buttonTitles(), (QStringList{cleaned, cleaned, cleaned, QString(), QStringLiteral("1381234567"),
                                                  QStringLiteral("取消")}));
    // Index 5 is "取消", right after the five numbers; no button is marked destructive.
    EXPECT_EQ(sheet->cancelButtonIndex(), 5);
    EXPECT_EQ(sheet->destructiveButtonIndex(), -1);
    saveScreenshot(QStringLiteral("add-client-number-sheet"));

    // The cleaning table: "+86 138-1234-5678", "+8613812345678" and "138 1234 5678"
    // are accepted; "+86" alone and "+86 1381234567" are refused.
    struct Choice {
        int index;
        bool accepted;
    };
    // The sheet from the first pick is still open for the first choice; every later choice reopens
    // it with pick(1).
    bool sheetOpen = true;
    for (const Choice& choice : {Choice{3, false}, Choice{4, false}, Choice{0, true}, Choice{1, true}, Choice{2, true}}) {
        SCOPED_TRACE(choice.index);
        // Emptying the field first means an accepted choice is seen only by its own text. It also
        // explains why the clear control is still hidden afterwards: filling the field from the
        // sheet does not show it.
        form()->deleteTelClicked(nullptr);
        if (!sheetOpen)
            pick(1);
        sheetOpen = false;
        ASSERT_NE(ActionSheet::lastSheet(), nullptr);
        ActionSheet::lastSheet()->clickButtonAtIndex(choice.index);
        if (choice.accepted) {
            EXPECT_TRUE(alertMessages().isEmpty());
            EXPECT_EQ(field()->text(), cleaned);
            EXPECT_TRUE(addBtn()->isEnabled());
            // The clear control keeps its state.
            EXPECT_TRUE(clearHidden());
        } else {
            // A refused choice alerts, leaves the field empty and the button disabled.
            EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("手机号格式错误！")});
            EXPECT_TRUE(field()->text().isEmpty());
            EXPECT_FALSE(addBtn()->isEnabled());
        }
        dismissAlerts();
    }

    // One number: its own title and style; "取消" leaves the field as it was.
    pick(0);
    ASSERT_EQ(ActionSheet::visibleSheets().size(), 1);
    sheet = ActionSheet::lastSheet();
    EXPECT_EQ(sheet->title(), QStringLiteral("请选择手机号码"));
    EXPECT_EQ(sheet->buttonTitles(), (QStringList{cleaned, QStringLiteral("取消")}));
    EXPECT_EQ(sheet->actionSheetStyle(), ActionSheet::Style::BlackOpaque);
    // Backspace drops the last digit first, so "1381234567" after tapping "取消" proves the cancel
    // left the field untouched.
    QTest::keyClick(field(), Qt::Key_Backspace);
    sheet->clickButtonAtIndex(1);
    EXPECT_EQ(field()->text(), QStringLiteral("1381234567"));
    // phones() holds the cleaned numbers of the last picked card, even when the sheet is
    // cancelled.
    EXPECT_EQ(m_screen->phones(), QStringList{cleaned});

    // Six numbers: nothing at all; none: "空号码". The field stays.
    pick(2);
    EXPECT_TRUE(ActionSheet::visibleSheets().isEmpty());
    EXPECT_TRUE(alertMessages().isEmpty());
    // With six numbers no sheet and no alert appear, yet phones() still holds all six.
    EXPECT_EQ(m_screen->phones().size(), 6);
    pick(3);
    EXPECT_TRUE(ActionSheet::visibleSheets().isEmpty());
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("空号码")});
    // After the empty card's alert, the field still has the text left from the one-number case,
    // and no add request was ever sent.
    EXPECT_EQ(field()->text(), QStringLiteral("1381234567"));
    EXPECT_EQ(backend().countTo(addPath()), 0);
}

TEST_F(AddClient, thePickerDarkensTheStatusBarAndCancelLightensItWithoutASheet)
{
    writeBook("BEGIN:VCARD\r\nFN:一号\r\nTEL:+86 138-1234-5678\r\nEND:VCARD\r\n");
    QTest::mouseClick(child<QPushButton>(m_screen, QStringLiteral("rightBtn")), Qt::LeftButton);
    ASSERT_EQ(PeoplePicker::visiblePickers().size(), 1);
    // Opening the picker switches the shared status bar to Default; its cancel button restores
    // LightContent.
    EXPECT_EQ(PhoneApplication::shared().statusBarStyle(), PhoneApplication::StatusBarStyle::Default);
    QTest::mouseClick(child<QPushButton>(window(), QStringLiteral("peoplePickerCancel")), Qt::LeftButton);
    EXPECT_TRUE(PeoplePicker::visiblePickers().isEmpty());
    EXPECT_EQ(PhoneApplication::shared().statusBarStyle(), PhoneApplication::StatusBarStyle::LightContent);
    // Waits past the sheet delay to show that a cancelled picker opens no sheet and sends no alert
    // later.
    advance(1000);
    EXPECT_TRUE(ActionSheet::visibleSheets().isEmpty());
    EXPECT_TRUE(alertMessages().isEmpty());
    EXPECT_TRUE(field()->text().isEmpty());
}

TEST_F(AddClient, theNumberGoesOutAsTypedAndEachAnswerIsShownWhileTheScreenStays)
{
    // Each case gives the replies in order, the expected alert, the number of add requests and the
    // number of logins.
    struct Case {
        const char* what;
        QList<StubReply> replies;
        QString alert;
        int adds;
        int logins;
    };
    const QString added = QStringLiteral("已将该用户添加为您的客户！");
    const Case cases[] = {
        {"done: the backend's words", {StubReply::envelope(0, added)}, added, 1, 0},
        {"refused: its message", {StubReply::envelope(1, QJsonValue::Null, QStringLiteral("该用户已经是您的客户！"))},
         QStringLiteral("该用户已经是您的客户！"), 1, 0},
        {"refused without a message", {StubReply::envelope(1)}, QStringLiteral("请求失败，请稍候再试！"), 1, 0},
        {"no answer", {StubReply::dropConnection()}, QStringLiteral("网络请求失败，请检查您的网络设置！"), 1, 0},
        {"an expired session: one re-login, one repeat", {StubReply::envelope(3), StubReply::envelope(0, added)}, added, 2, 1},
    };
    const QString number = QStringLiteral("13900000011");
    // The number is typed once; every case also checks that the field still holds it afterwards.
    QTest::keyClicks(field(), number);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backend().clearRequests();
        // replace sets the first reply, and on adds the later ones. In the expired-session case,
        // status 3 triggers one login and then one repeated POST that gets the success reply.
        backend().replace(addPath(), c.replies.first());
        for (qsizetype i = 1; i < c.replies.size(); ++i)
            backend().on(addPath(), c.replies[i]);
        tapThroughWindow(addBtn());
        ASSERT_TRUE(waitFor([] { return !alertMessages().isEmpty(); }));
        // Gives a late or repeated request time to arrive before the counts are compared.
        QTest::qWait(50);
        EXPECT_EQ(alertMessages(), QStringList{c.alert});
        const QList<RecordedRequest> sent = backend().requestsTo(addPath());
        ASSERT_EQ(sent.size(), c.adds);
        for (const RecordedRequest& request : sent) {
            EXPECT_EQ(request.method, QStringLiteral("POST"));
            EXPECT_EQ(request.form, (RecordedRequest::Pairs{{QStringLiteral("phone"), number}}));
            // The userid header must carry the login id, while only the presence of ut and version
            // is checked.
            EXPECT_EQ(request.header("userid"), kLoginId.toUtf8());
            EXPECT_TRUE(request.hasHeader("ut"));
            EXPECT_TRUE(request.hasHeader("version"));
        }
        EXPECT_EQ(backend().countTo(loginPath()), c.logins);
        EXPECT_EQ(top(), m_screen);
        EXPECT_EQ(field()->text(), number);
        dismissAlerts();
    }
}

TEST_F(AddClient, aDoublePressOnAddSendsOnceWhileTheAnswerIsOutThoughNoOverlayShows)
{
    // The reply never comes, so the request stays out for the rest of the test.
    backend().replace(addPath(), StubReply::neverAnswer());
    QTest::keyClicks(field(), QStringLiteral("13900000011"));
    ASSERT_TRUE(addBtn()->isEnabled());
    doubleTapThroughWindow(addBtn());
    // Both taps of the double press yield a single request.
    ASSERT_TRUE(backend().waitForRequestsTo(addPath(), 1));
    tapThroughWindow(addBtn());
    QTest::qWait(100);
    EXPECT_EQ(backend().countTo(addPath()), 1);
    // The hold works without a loading view: no view with LoadingView's tag is in the window.
    EXPECT_EQ(ViewTags::viewWithTag(window(), LoadingView::kTag), nullptr);
}

// The hold on 添加 lasts only while the answer is out: the screen stays after
// an answer, a refusal and no answer at all, and a press through the window
// then sends again.
TEST_F(AddClient, afterAnAnswerARefusalOrNoAnswerAtAllAPressSendsAgain)
{
    struct Case {
        const char* what;
        StubReply reply;
        QString alert;
    };
    const QString added = QStringLiteral("已将该用户添加为您的客户！");
    const Case cases[] = {
        {"an answer", StubReply::envelope(0, added), added},
        {"a refused status", StubReply::envelope(1, QJsonValue::Null, QStringLiteral("该用户已经是您的客户！")),
         QStringLiteral("该用户已经是您的客户！")},
        {"no answer", StubReply::dropConnection(), QStringLiteral("网络请求失败，请检查您的网络设置！")},
    };
    QTest::keyClicks(field(), QStringLiteral("13900000011"));
    // A running total, because waitForRequestsTo counts all add requests sent since the test
    // began.
    int sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backend().replace(addPath(), c.reply);
        tapThroughWindow(addBtn());
        ASSERT_TRUE(backend().waitForRequestsTo(addPath(), ++sent));
        ASSERT_TRUE(waitFor([] { return !alertMessages().isEmpty(); }));
        EXPECT_EQ(alertMessages(), QStringList{c.alert});
        dismissAlerts();
        EXPECT_EQ(top(), m_screen);
    }
    backend().replace(addPath(), StubReply::envelope(0, added));
    tapThroughWindow(addBtn());
    // After three finished requests, a fourth tap still sends, so the hold was released each time.
    EXPECT_TRUE(backend().waitForRequestsTo(addPath(), ++sent));
}
