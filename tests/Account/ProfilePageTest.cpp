/*
 * Tests the profile detail page opened straight through the fixture's open(). It covers the
 * editable layout for the account against the read-only one for a member, the basic-info labels,
 * every form of the measurement and girth boxes, record time texts, head-image loading, scrolling
 * above the keyboard, the head-image sheet height, the more buttons and the girth entry.
 * ProfilePage adds builders for measurement records, and most tests hand these in as the page's
 * data dictionaries instead of scripting requests, then read labels and sizes off the view. Loops
 * pop each page before opening the next, so top() is always the fresh one.
 */
#include "ProfileFixture.h"

#include "Account/Profile/ChangeUserInfoHeadImageView.h"
#include "PublicClasses/State/Session.h"
#include "platform/DeviceScreen.h"
#include "platform/Keyboard.h"
#include "platform/ScrollView.h"
#include "platform/ViewTags.h"

#include <QLineEdit>

class ProfilePage : public ProfileFixture {
protected:
    // One record with the created, weight and bodyfatrate keys that the record box reads.
    static QJsonObject measurement(const QString& created, double weight, double rate)
    {
        return QJsonObject{{QStringLiteral("created"), created},
                           {QStringLiteral("weight"), weight},
                           {QStringLiteral("bodyfatrate"), rate}};
    }
    // Builds count records, newest first. i = 0 gives day 09, weight 60 and rate 20.25, and i = 1
    // gives day 08, weight 61 and rate 21.25, so each later record is a day older and one unit
    // heavier.
    static QJsonArray measurements(int count)
    {
        QJsonArray items;
        for (int i = 0; i < count; ++i)
            items.append(measurement(QStringLiteral("2026-03-0%1T08:05:00").arg(9 - i), 60 + i, 20.25 + i));
        return items;
    }
};

// The account's own page must be editable, have no record boxes, and show the stored name, age,
// sex and height.
TEST_F(ProfilePage, theOwnProfileIsEditableAndShowsTheStoredBasicData)
{
    UserInfoDetailViewController* page = open(kSelf);
    UserInfoDetailMainView* view = page->getMainView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isEditableLayout());
    // The measurement and girth boxes are null, not just hidden, on the account's own page.
    EXPECT_EQ(view->historyDataView, nullptr);
    EXPECT_EQ(view->testLinesDataView, nullptr);
    EXPECT_EQ(child<QLabel>(page, QStringLiteral("titleLabel"))->text(), QStringLiteral("个人资料"));
    UserBasicView* box = view->basicInfoView;
    EXPECT_EQ(box->nameTextField->text(), QStringLiteral("张三"));
    // 36 is the age computed from the stored birthday at the fixture's fixed clock.
    EXPECT_EQ(box->ageLabel->text(), QStringLiteral("36"));
    EXPECT_EQ(box->sexLabel->text(), QStringLiteral("男"));
    // The stored height text 172 is shown with the cm unit appended.
    EXPECT_EQ(box->statureLabel->text(), QStringLiteral("172cm"));
    EXPECT_EQ(view->birthDay, QStringLiteral("1990-01-20T00:00:00"));
    // The edit badge is shown only on an editable page. The member test below expects it hidden.
    EXPECT_TRUE(child<QWidget>(page, QStringLiteral("editBadge"))->isVisible());
    // Styling the boxes of an editable page changes nothing.
    view->changeTheHistoryTestInfoViewStyle(0);
    saveScreenshot(QStringLiteral("profile-own"));

    // The sex row says nothing; the others open their sheet or the editor.
    tap(ViewTags::viewWithTag(box, UserBasicView::kSexRowTag));
    // No dimming view by its tag and no new controller on top: the tap on the sex row opened
    // neither a sheet nor an editor.
    EXPECT_EQ(ViewTags::viewWithTag(page, UserInfoDetailMainView::kDimTag), nullptr);
    EXPECT_EQ(top(), page);
}

// A name of 20 characters, the most allowed, does not fit its row: as every
// text that does not fit, it ends in "…", its last glyph on the screen three
// dots rather than the name's last character.
TEST_F(ProfilePage, aNameTooLongForItsRowEndsInAnEllipsis)
{
    // Twenty characters, as the ASSERT below checks, which is the longest name the field allows.
    const QString name = QStringLiteral("一二三四五六七八九十甲乙丙丁戊己庚辛中国");
    ASSERT_EQ(name.size(), 20);
    // Replaces the account's stored profile before opening, so the page reads the long name from
    // the store.
    storeProfile(QString::fromLatin1(kSelf), name, QStringLiteral("1990-01-20T00:00:00"), QStringLiteral("1"),
                 QStringLiteral("172"), QString());
    UserInfoDetailViewController* page = open(kSelf);
    QLineEdit* field = page->getMainView()->basicInfoView->nameTextField;
    ASSERT_EQ(field->text(), name);
    // The grab is in device pixels. scale turns logical coordinates into them, for example 2.0 on
    // a display with twice the pixel density.
    const QImage picture = window()->grab().toImage();
    const qreal scale = picture.width() / qreal(window()->width());
    // The field's rectangle in window coordinates, the area searched for ink.
    const QRect area(field->mapTo(window(), QPoint()), field->size());
    // The ink of the rightmost glyph: the columns of ink at the right end,
    // up to the first blank column.
    int x = area.right();
    // Returns the rows in one column whose pixel, scaled into the image, has lightness below 200,
    // meaning it carries ink rather than background.
    const auto inkRows = [&](int column) {
        QList<int> rows;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (picture.pixelColor(QPoint(column, y) * scale).lightness() < 200)
                rows.append(y);
        }
        return rows;
    };
    // Walks left from the field's right edge over blank columns until it reaches the first column
    // with ink.
    while (x > area.left() && inkRows(x).isEmpty())
        --x;
    // Reaching the field's left edge means the field drew no text at all.
    ASSERT_GT(x, area.left()) << "no text drawn";
    int top = area.bottom();
    int bottom = area.top();
    // Walks on over the unbroken run of inked columns, widening top and bottom to the full height
    // of that last glyph's ink.
    for (; x > area.left() && !inkRows(x).isEmpty(); --x) {
        top = std::min(top, int(inkRows(x).first()));
        bottom = std::max(bottom, int(inkRows(x).last()));
    }
    // Dots sit on one line at most three rows tall. A full character from the name would be many
    // rows high and fail this check.
    EXPECT_LE(bottom - top + 1, 3) << "the last glyph is no dot but " << bottom - top + 1 << " rows high";
    saveScreenshot(QStringLiteral("profile-long-name"));
}

// The layout is decided when the page opens. Changing the login id to 5555 afterwards must not
// change it.
TEST_F(ProfilePage, whoIsShownDecidesTheLayoutOnce)
{
    struct Case {
        const char* id;
        bool isSelfChangeInfo;
        bool editable;
    };
    // The account opened by any list is its own; a member never is.
    const Case cases[] = {{kSelf, false, true}, {kMember, false, false}, {kMember, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The second argument sets isSelfChangeInfo. The third case turns it on for the member and
        // expects an editable page.
        UserInfoDetailViewController* page = open(c.id, c.isSelfChangeInfo);
        EXPECT_EQ(page->getMainView()->isEditableLayout(), c.editable);
        // A different login id after opening. The second check shows that the layout does not
        // follow it.
        Session::instance()->setCurrentLoginID(QStringLiteral("5555"));
        EXPECT_EQ(page->getMainView()->isEditableLayout(), c.editable);
        // The real login id is restored before the back button, so the next case opens normally.
        Session::instance()->setCurrentLoginID(QString::fromLatin1(kSelf));
        page->leftBtnClicked(nullptr);
        advance(1000);
    }
}

// A member's page with ten measurement records and one girth record must be read-only and show the
// latest values.
TEST_F(ProfilePage, aMembersProfileIsReadOnlyWithItsLatestRecords)
{
    // One girth record with a bust value and a waist of 0, so one row carries data and the other
    // has none.
    QJsonArray girths;
    girths.append(QJsonObject{{QStringLiteral("created"), QStringLiteral("2026-03-10T08:05:00")},
                              {QStringLiteral("lenbust"), 36.5},
                              {QStringLiteral("lenwaist"), 0}});
    // Both lists are handed in as dictionaries, so the page has its records without answering any
    // request.
    UserInfoDetailViewController* page = open(kMember, false, listAnswer(measurements(10)), listAnswer(girths));
    UserInfoDetailMainView* view = page->getMainView();
    ASSERT_NE(view->historyDataView, nullptr);
    EXPECT_FALSE(view->isEditableLayout());
    EXPECT_FALSE(child<QWidget>(page, QStringLiteral("editBadge"))->isVisible());
    // The basic box ignores mouse events, so its rows cannot be tapped on a member's page.
    EXPECT_TRUE(view->basicInfoView->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(view->basicInfoView->sexLabel->text(), QStringLiteral("女"));
    // The member's stored sex and age: 15 comes from the stored birthday at the fixture's clock.
    EXPECT_EQ(view->basicInfoView->ageLabel->text(), QStringLiteral("15"));
    // Ten records: the first two of the answer.
    EXPECT_EQ(view->historyDataView->weightLabel->text(), QStringLiteral("60.0kg"));
    EXPECT_EQ(view->historyDataView->fataRateLabel1->text(), QStringLiteral("21.2%"));
    // The first record is one day before the fixture's clock, so its time reads as a weekday plus
    // a month, day and time line, not as today.
    EXPECT_EQ(view->historyDataView->timeTopLabel->text(), QStringLiteral("周一"));
    EXPECT_EQ(view->historyDataView->timeBottomLabel->text(), QStringLiteral("03.09 08:05"));
    // A girth of 0 has no data; one girth shows one row.
    EXPECT_EQ(view->testLinesDataView->weightLabel->text(), QStringLiteral("36.5cm"));
    EXPECT_EQ(view->testLinesDataView->fataRateLabel->text(), QStringLiteral("无数据"));
    EXPECT_EQ(view->testLinesDataView->thirdStypeLabel->text(), QStringLiteral("腰围"));
    // A single girth row gives a box 100 high, the same height the record box takes for one
    // record.
    EXPECT_EQ(view->girthBoxHeight(), 100);
    // isVisibleTo checks visibility relative to the box, so this holds even if the page itself is
    // off screen.
    EXPECT_FALSE(view->testLinesDataView->secondDataView->isVisibleTo(view->testLinesDataView));
    saveScreenshot(QStringLiteral("profile-member"));

    // Tapping the head image does nothing.
    tap(view->getHeadImage());
    // The sheet's bottom offset stays at its full height, so the head-image sheet is still hidden
    // below the page.
    EXPECT_EQ(page->headSheetBottomOffset(), ChangeUserInfoHeadImageView::sheetHeight());
}

// Table of record counts against the record box's height, row visibility, more button state and
// more text.
TEST_F(ProfilePage, theRecordBoxTakesItsFormFromTheNumberOfRecords)
{
    // answered false hands the page an empty object in place of a list answer. The first two cases
    // show this is treated as zero records.
    struct Case {
        int items;
        bool answered;
        int height;
        bool first, second, moreEnabled;
        QString more;
    };
    // The height steps 70, 100, 152 for zero, one, and two or more records. Ten records look the
    // same as two, since only two rows exist.
    const Case cases[] = {
        {0, false, 70, false, false, false, QStringLiteral("暂时没有测量数据")},
        {0, true, 70, false, false, false, QStringLiteral("暂时没有测量数据")},
        {1, true, 100, true, false, true, QStringLiteral("更多")},
        {2, true, 152, true, true, true, QStringLiteral("更多")},
        {10, true, 152, true, true, true, QStringLiteral("更多")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        // Only the measurement dictionary is given. The girth dictionary stays empty.
        UserInfoDetailViewController* page = open(kMember, false, c.answered ? listAnswer(measurements(c.items)) : QJsonObject());
        UserInfoDetailHistoryDataView* box = page->getMainView()->historyDataView;
        EXPECT_EQ(page->getMainView()->historyBoxHeight(), c.height);
        // Checked twice: historyBoxHeight is what the page computed, and height() is what the box
        // was actually given.
        EXPECT_EQ(box->height(), c.height);
        EXPECT_EQ(box->firstDataView->isVisibleTo(box), c.first);
        EXPECT_EQ(box->secondDataView->isVisibleTo(box), c.second);
        EXPECT_EQ(box->moreBtn->isEnabled(), c.moreEnabled);
        EXPECT_EQ(box->moreLabel->text(), c.more);
        // One record leaves the second row as it was.
        if (c.items == 1) {
            EXPECT_EQ(box->weightLabel1->text(), QString());
        }
        // Each case pops its page and advances a second, so the next open pushes onto the same
        // stack.
        page->leftBtnClicked(nullptr);
        advance(1000);
    }
    // Any other style collapses the box.
    UserInfoDetailViewController* page = open(kMember);
    page->getMainView()->changeTheHistoryTestInfoViewStyle(3);
    EXPECT_EQ(page->getMainView()->historyDataView->height(), 0);
}

// recordTimeTexts is called directly with a fixed now, without opening a page. Each case gives the
// expected top and bottom texts.
TEST_F(ProfilePage, aRecordsTimeReadsTodayOrItsWeekday)
{
    const QDateTime now(QDate(2026, 3, 10), QTime(12, 0));
    struct Case {
        QString created, top, bottom;
    };
    // A fractional second part and a trailing Z are both accepted. A space in place of the T is
    // not, and any text that cannot be read comes back unchanged as the top text, with -- below.
    const Case cases[] = {
        {QStringLiteral("2026-03-10T08:05:00"), QStringLiteral("今天"), QStringLiteral("08:05")},
        {QStringLiteral("2026-03-10T08:05:00.123"), QStringLiteral("今天"), QStringLiteral("08:05")},
        {QStringLiteral("2026-03-10T08:05:00.123Z"), QStringLiteral("今天"), QStringLiteral("08:05")},
        // 3 March 2022 was a Thursday.
        {QStringLiteral("2022-03-03T21:40:12"), QStringLiteral("周四"), QStringLiteral("03.03 21:40")},
        {QStringLiteral("2022-03-03T21:40:12.345Z"), QStringLiteral("周四"), QStringLiteral("03.03 21:40")},
        {QStringLiteral("2026-03-08T00:00:00"), QStringLiteral("周日"), QStringLiteral("03.08 00:00")},
        {QStringLiteral("2026-03-10 08:05:00"), QStringLiteral("2026-03-10"), QStringLiteral("--")},
        {QStringLiteral("<null>"), QStringLiteral("<null>"), QStringLiteral("--")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.created.toStdString());
        // Returns a pair, top text first and bottom text second.
        const auto [top, bottom] = UserInfoDetailViewController::recordTimeTexts(c.created, now);
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(bottom, c.bottom);
    }
}

// A stored URL ending in a.jpg loads its thumbnail, with _x1 inserted before the extension. A text
// without an extension, or an empty URL, sends no request and still leaves a non-null image.
TEST_F(ProfilePage, theHeadImageShowsTheThumbnailOfTheStoredURL)
{
    struct Case {
        QString stored;
        bool loads;
    };
    const Case cases[] = {{QStringLiteral("a.jpg"), true}, {QStringLiteral("ajpg"), false}, {QString(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        // Builds a URL on the backend's base address for the a.jpg case. The empty case stays an
        // empty string.
        const QString url = c.stored.isEmpty() ? QString() : backend().baseURL() + QStringLiteral("/h/") + c.stored;
        // The ajpg case stores the bare text, not a URL. The other two store the url built above.
        storeProfile(QString::fromLatin1(kMember), QStringLiteral("李四"), QString(), QStringLiteral("2"),
                     QStringLiteral("160"), c.stored == QLatin1String("ajpg") ? c.stored : url);
        backend().clearRequests();
        UserInfoDetailViewController* page = open(kMember);
        if (c.loads) {
            // a.jpg turns into a request for a_x1.jpg at the same path.
            ASSERT_TRUE(backend().waitForRequestsTo(QStringLiteral("/h/a_x1.jpg"), 1));
        } else {
            // A short real wait gives any stray request time to reach the backend before checking
            // that none did.
            QTest::qWait(50);
            EXPECT_TRUE(backend().requests().isEmpty());
            // Even without a download the head image is not null, so a default picture was set.
            EXPECT_FALSE(page->getMainView()->getHeadImage()->image().isNull());
        }
        page->leftBtnClicked(nullptr);
        advance(1000);
    }
    // A birthday too short to read is shown as it is.
    storeProfile(QString::fromLatin1(kMember), QStringLiteral("李四"), QStringLiteral("199"), QStringLiteral("2"),
                 QStringLiteral("160"), QString());
    // A birthday of only three characters cannot be turned into an age, so the label shows the
    // stored text.
    EXPECT_EQ(open(kMember)->getMainView()->basicInfoView->ageLabel->text(), QStringLiteral("199"));
}

TEST_F(ProfilePage, theNameFieldStaysAboveTheKeyboard)
{
    // Opens the account's own page, where the name field is editable.
    UserInfoDetailMainView* view = open(kSelf)->getMainView();
    ScrollView* scroll = view->myScrollView;
    // 240 is the keyboard height before any keyboard notice arrives.
    EXPECT_EQ(view->keyboardHeight, 240.0f);
    // The box ends at 312 in the content, above the default keyboard's 328.
    view->nameTextFieldBeginEdit(nullptr);
    advance(500);
    // 568 - 240 = 328 is below the box's end at 312, so no scroll is needed.
    EXPECT_EQ(scroll->contentOffset().y(), 0);
    view->nameTextFieldEndEdit(nullptr);

    // A posted keyboard of 300 is stored as 330, thirty more than the reported height.
    Keyboard::postDidShow(300);
    EXPECT_EQ(view->keyboardHeight, 330.0f);
    view->nameTextFieldBeginEdit(nullptr);
    advance(500);
    // 568 - 330 = 238 now lies above 312, so the content moves up 312 - 238 = 74 to keep the box
    // in view.
    EXPECT_EQ(scroll->contentOffset().y(), 312 - (568 - 330));
    view->nameTextFieldEndEdit(nullptr);
    // Ending the edit puts the offset straight back to 0.
    EXPECT_EQ(scroll->contentOffset().y(), 0);
}

TEST_F(ProfilePage, theHeadImageSheetFollowsTheScreenHeight)
{
    // 202 on the tall screen, read before any page exists.
    EXPECT_EQ(ChangeUserInfoHeadImageView::sheetHeight(), 202);
    UserInfoDetailViewController* page = open(kSelf);
    ChangeUserInfoHeadImageView* sheet = page->getChangeUserHeadView();
    EXPECT_EQ(sheet->height(), 202);
    // The sheet starts with its top at the page's bottom edge, so it is out of view until it is
    // opened.
    EXPECT_EQ(sheet->y(), page->height());
    // On the short height the same call gives 150. The height is set back to tall afterwards for
    // the tests that follow.
    ASSERT_TRUE(DeviceScreen::setHeight(DeviceScreen::kShortHeight));
    EXPECT_EQ(ChangeUserInfoHeadImageView::sheetHeight(), 150);
    DeviceScreen::setHeight(DeviceScreen::kTallHeight);
}

// Each more button, and a sender carrying tag 5, must open the history list on the right tab, and
// that list must load both of the user's lists.
TEST_F(ProfilePage, theMoreButtonsOpenTheHistoryListOnTheirOwnTab)
{
    UserInfoDetailViewController* page = open(kMember, false, listAnswer(measurements(2)), listAnswer(measurements(2)));
    // Empty answers for the history list's own requests to both list paths.
    backend().on(QStringLiteral("/measurerecord/getpagelist"), StubReply::json(listAnswer(QJsonArray())));
    backend().on(QStringLiteral("/fillrecord/getpagelist"), StubReply::json(listAnswer(QJsonArray())));
    // A button that belongs to no box, tagged 5 and handed straight to moreHistoryNew. The table
    // expects it to open the girth tab, like the girth box's button.
    QPushButton untagged;
    ViewTags::setTag(&untagged, 5);
    const struct {
        const char* what;
        std::function<void()> tap;
        bool girths;
    } cases[] = {
        {"the girth box", [&] { QTest::mouseClick(page->getMainView()->testLinesDataView->moreBtn, Qt::LeftButton); },
         true},
        {"the measurement box", [&] { QTest::mouseClick(page->getMainView()->historyDataView->moreBtn, Qt::LeftButton); },
         false},
        {"a button of another tag", [&] { page->moreHistoryNew(&untagged); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        backend().clearRequests();
        c.tap();
        advance(1000);
        ViewController* list = top();
        ASSERT_NE(list, page);
        ASSERT_TRUE(list->inherits("UserTestHistoryViewController"));
        // Exactly one of mainView and mainView1 is hidden. For girths it is mainView, and for
        // measurements mainView1.
        EXPECT_EQ(child<QWidget>(list, QStringLiteral("mainView"))->isHidden(), c.girths);
        EXPECT_EQ(child<QWidget>(list, QStringLiteral("mainView1"))->isHidden(), !c.girths);
        // Each tab button's selected property must match the list that is shown.
        EXPECT_EQ(child<QPushButton>(list, QStringLiteral("tab_rightBtn"))->property("selected").toBool(), c.girths);
        EXPECT_EQ(child<QPushButton>(list, QStringLiteral("tab_leftBtn"))->property("selected").toBool(), !c.girths);
        // Both lists of the shown user load, the hidden one too.
        waitUntilAnswered();
        for (const char* path : {"/measurerecord/getpagelist", "/fillrecord/getpagelist"}) {
            const QList<RecordedRequest> asked = backend().requestsTo(QString::fromLatin1(path));
            ASSERT_EQ(asked.size(), 1) << path;
            EXPECT_EQ(asked[0].queryValue(QStringLiteral("userid")), QString::fromLatin1(kMember)) << path;
        }
        // Popped without animation, so the next case starts from the detail page, as the ASSERT
        // checks.
        mainScreen()->navigationController()->popViewControllerAnimated(false);
        advance(1000);
        ASSERT_EQ(top(), page);
    }
}

// The girth entry button fetches the latest single girth record, asking with singletype 0, the
// member's userid and the login token tok-1. It writes the record into the stored profile and
// opens the entry screen.
TEST_F(ProfilePage, theGirthEntryReadsTheLatestGirthsIntoTheStoredProfile)
{
    const QString path = QStringLiteral("/fillrecord/getsingle");
    // The filled answer is scripted first and the empty one second. The assertions rely on the
    // first press receiving the filled answer and the second press the empty one.
    backend().on(path, StubReply::envelope(0, QJsonObject{{QStringLiteral("lenwaist"), 71.5},
                                                          {QStringLiteral("lenhip"), 90},
                                                          {QStringLiteral("lenbust"), 88},
                                                          {QStringLiteral("lenarm"), 25},
                                                          {QStringLiteral("lenthigh"), 50},
                                                          {QStringLiteral("lencalf"), 33}}));
    backend().on(path, StubReply::envelope(0, QJsonObject()));
    UserInfoDetailViewController* page = open(kMember);
    QTest::mouseClick(child<QPushButton>(page, QStringLiteral("addNewLinesDataBtn")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return top()->inherits("BodyLinesInfoViewController"); }));
    // The request the first press sent. Its query carries userid, singletype and ut.
    const RecordedRequest sent = backend().requestsTo(path).first();
    EXPECT_EQ(sent.queryValue(QStringLiteral("userid")), QString::fromLatin1(kMember));
    EXPECT_EQ(sent.queryValue(QStringLiteral("singletype")), QStringLiteral("0"));
    EXPECT_EQ(sent.queryValue(QStringLiteral("ut")), QStringLiteral("tok-1"));
    // 71.5 is stored as the text 71.5, and the whole number 33 as 33 with no decimal part.
    EXPECT_EQ(stored(kMember)->user_lenWaist(), QStringLiteral("71.5"));
    EXPECT_EQ(stored(kMember)->user_lenCalf(), QStringLiteral("33"));
    // An empty answer still opens the entry and leaves the profile as it was.
    top()->navigationController()->popViewControllerAnimated(false);
    QTest::mouseClick(child<QPushButton>(page, QStringLiteral("addNewLinesDataBtn")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return top()->inherits("BodyLinesInfoViewController"); }));
    // The waist is still 71.5 after the empty answer, which wrote nothing into the profile.
    EXPECT_EQ(stored(kMember)->user_lenWaist(), QStringLiteral("71.5"));
    EXPECT_TRUE(alertMessages().isEmpty());
}
