/*
 * Tests the profile detail page of the signed-in user against a scripted fake backend. The tests
 * cover picking a birthday or height on bottom sheets and saving it, the head image sheet,
 * cropping and uploading a camera or library picture, the album file dialog, and the separate name
 * editor. SetUp in ProfileEdits opens the page and finds its basic info box, so every test starts
 * on that page. Each test queues backend replies with backend().on before it taps anything, then
 * checks the recorded requests, the alerts, the stored profile and m_refreshes. AlbumDialog runs
 * one test at two screen heights, and NameEditor adds helpers for the name editor.
 */
#include "ProfileFixture.h"
#include "support/AtScreenHeight.h"

#include "Account/Profile/ChangeUserInfoHeadImageView.h"
#include "Account/Profile/ChangeUserNameMainView.h"
#include "Account/Profile/ChangeUserNameViewController.h"
#include "PublicClasses/Widgets/ChangeUserAgePickerView.h"
#include "PublicClasses/Widgets/ShowSelectPickerView.h"
#include "platform/AppPaths.h"
#include "platform/DatePicker.h"
#include "platform/ImagePicker.h"
#include "platform/PickerView.h"
#include "platform/PlatformClock.h"
#include "platform/ViewTags.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QLabel>
#include <QImage>
#include <QAbstractButton>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Paths as the fake backend records them; tests both queue replies for them and count the requests
// sent to them.
const QString kUpdatePath = QStringLiteral("/User/UpdateById");
const QString kUploadPath = QStringLiteral("/Image/Upload");

// A successful envelope (status argument 0) whose data carries id 1024, the same id the update
// forms send as "id".
StubReply updated()
{
    return StubReply::envelope(0, QJsonObject{{QStringLiteral("id"), 1024}});
}

// A plain JSON refusal with status 1 and the given message; the tests expect that message to
// appear as the page's alert.
StubReply refused(const QString& message)
{
    return StubReply::json(QJsonObject{{QStringLiteral("status"), 1},
                                       {QStringLiteral("error"), 1001},
                                       {QStringLiteral("error_message"), message}});
}

} // namespace

class ProfileEdits : public ProfileFixture {
protected:
    // The fixture's own SetUp must run first, since open() and the lookups below need its window
    // and backend; box is found by object name, and every row() lookup searches inside it.
    void SetUp() override
    {
        ProfileFixture::SetUp();
        page = open(kSelf, true);
        view = page->getMainView();
        box = child<UserBasicView>(view, QStringLiteral("basicInfoView"));
    }
    // The picker's test answers are set through static calls, so they are reset here or a library
    // answer or camera setting from one test would reach the next.
    void TearDown() override
    {
        ImagePicker::setNextLibraryAnswer(std::nullopt);
        ImagePicker::setSourceAvailabilityForTests(ImagePicker::Camera, std::nullopt);
        ProfileFixture::TearDown();
    }
    // Finds a row of the basic info box by its tag; the row, not the value label, is what takes a
    // tap.
    QWidget* row(qint64 tag) const { return ViewTags::viewWithTag(box, tag); }
    // Opens the age row's date sheet, sets the wheel directly instead of scrolling it, confirms,
    // then lets 500 ms pass so the sheet has closed before the caller checks anything.
    void confirmBirthday(const QDate& date)
    {
        tap(row(UserBasicView::kAgeRowTag));
        view->myDatePickerView->myPickerView()->setDate(date);
        QTest::mouseClick(view->myDatePickerView->confirmButton, Qt::LeftButton);
        advance(500);
    }
    // row is the wheel's zero-based index: row 171 shows 172cm, so confirmHeight(179) saves a
    // height of 180 and confirmHeight(169) saves 170.
    void confirmHeight(int row)
    {
        tap(this->row(UserBasicView::kStatureRowTag));
        view->myShowPickerView->myPickerView()->pickRow(row, 0);
        QTest::mouseClick(view->myShowPickerView->confirmButton, Qt::LeftButton);
        advance(500);
    }
    // EXPECT_TRUE records a failure but does not stop the test; if no request came, an empty
    // RecordedRequest is returned so the caller's checks fail instead of reading past an empty
    // list.
    RecordedRequest lastUpdate()
    {
        EXPECT_TRUE(backend().waitForRequestsTo(kUpdatePath, 1));
        const auto sent = backend().requestsTo(kUpdatePath);
        return sent.isEmpty() ? RecordedRequest() : sent.last();
    }
    // The picker on screen; a dismissed one waits for its deletion.
    ImagePicker* picker() const
    {
        // Searches every ImagePicker under the window and returns the first one presented; nullptr
        // is how tests tell that no picker opened.
        for (ImagePicker* shown : window()->findChildren<ImagePicker*>()) {
            if (shown->isPresented())
                return shown;
        }
        return nullptr;
    }
    // Lists only plain files in the data root's Album folder; the tests use its count to tell
    // which pictures the app kept.
    QStringList album() const
    {
        return QDir(AppPaths::dataRoot() + QStringLiteral("/Album")).entryList(QDir::Files);
    }
    // A picture of three bands, red, green and blue, 300 x 200.
    static QImage bands()
    {
        // Green covers x 100 to 199, so a centred 200 x 200 crop starts at x 50 and its centre
        // pixel (100, 100) comes from x 150, which is green.
        QImage image(300, 200, QImage::Format_RGB32);
        for (int x = 0; x < 300; ++x) {
            const QColor color = x < 100 ? Qt::red : x < 200 ? Qt::green : Qt::blue;
            for (int y = 0; y < 200; ++y)
                image.setPixelColor(x, y, color);
        }
        return image;
    }
    void showSheet()
    {
        // Tapping the head image brings up the sheet; 500 ms lets it finish sliding in.
        tap(view->getHeadImage());
        advance(500);
    }
    // 从相册选择 on the sheet: the file dialog once on screen.
    QFileDialog* openAlbum()
    {
        showSheet();
        // tapThroughWindow sends the press through the window's hit testing, as a finger would,
        // rather than straight to the button.
        tapThroughWindow(page->getChangeUserHeadView()->albumBtn);
        auto* dialog = picker() ? picker()->findChild<QFileDialog*>() : nullptr;
        // Returns nullptr if the picker made no file dialog or the dialog is not visible within 5
        // seconds, so callers must assert on the result.
        if (!dialog || !QTest::qWaitFor([dialog] { return dialog->isVisible(); }, 5000))
            return nullptr;
        return dialog;
    }

    // Filled by SetUp before each test; box is the basic info box inside view.
    UserInfoDetailViewController* page = nullptr;
    UserInfoDetailMainView* view = nullptr;
    UserBasicView* box = nullptr;
};

TEST_F(ProfileEdits, aConfirmedBirthdaySavesTheSixFieldsAsThePageShowsThem)
{
    // The reply is queued before the tap so that the save finds it ready.
    backend().on(kUpdatePath, updated());
    tap(row(UserBasicView::kAgeRowTag));
    EXPECT_EQ(view->myDatePickerView->titleLabel->text(), QStringLiteral("年龄"));
    // The sheet opens on the stored birthday.
    EXPECT_EQ(view->myDatePickerView->myPickerView()->date(), QDate(1990, 1, 20));
    // While the sheet is up, a dim overlay with this tag sits on the view; later tests check that
    // it goes away.
    EXPECT_NE(ViewTags::viewWithTag(view, UserInfoDetailMainView::kDimTag), nullptr);
    saveScreenshot(QStringLiteral("profile-birthday-sheet"));
    view->myDatePickerView->myPickerView()->setDate(QDate(1990, 1, 5));
    // Pressed twice at once: one save.
    doubleTapThroughWindow(view->myDatePickerView->confirmButton);
    advance(500);
    // The edited birthday is held as year-month-day without zero padding, unlike the stored form
    // "1990-01-20T00:00:00".
    EXPECT_EQ(view->birthDay, QStringLiteral("1990-1-5"));
    const RecordedRequest sent = lastUpdate();
    // Gender 1, Height 172 and UserName come from the values the page already shows, so a single
    // edit still sends every field.
    EXPECT_EQ(sent.form, (RecordedRequest::Pairs{{QStringLiteral("Birthdate"), QStringLiteral("1990-1-5")},
                                                 {QStringLiteral("Gender"), QStringLiteral("1")},
                                                 {QStringLiteral("Height"), QStringLiteral("172")},
                                                 {QStringLiteral("UserName"), QStringLiteral("张三")},
                                                 {QStringLiteral("id"), QStringLiteral("1024")},
                                                 {QStringLiteral("ut"), QStringLiteral("tok-1")}}));
    // Exactly one refresh, so the double press of confirm refreshed once as well as saving once.
    ASSERT_TRUE(waitFor([&] { return m_refreshes == 1; }));
    EXPECT_EQ(stored(kSelf)->user_birthDay(), QStringLiteral("1990-1-5"));
    // From 5 January 1990 to 10 March 2026 the birthday has passed, so the age is 2026 - 1990 =
    // 36.
    EXPECT_EQ(box->ageLabel->text(), QStringLiteral("36"));
    EXPECT_TRUE(alertMessages().isEmpty());
    EXPECT_EQ(top(), page);
    EXPECT_EQ(backend().countTo(kUpdatePath), 1);
}

TEST_F(ProfileEdits, theBirthdaySheetStartsFromTheEditedTheStoredOrTheShownAge)
{
    // Each case sets the edited birthday, the stored birthday and the shown age; opens is the date
    // the wheel must show.
    struct Case {
        QString birthDay, userBirthDay, age;
        QDate opens;
    };
    // Today is 10 March 2026; the sheet reaches back to 1926 and up to 1 January 2020.
    const Case cases[] = {
        {QStringLiteral("1985-7-9"), QStringLiteral("1990-01-20T00:00:00"), QStringLiteral("36"), QDate(1985, 7, 9)},
        {QString(), QStringLiteral("1990-01-20T00:00:00"), QStringLiteral("36"), QDate(1990, 1, 20)},
        {QString(), QString(), QStringLiteral("30"), QDate(1996, 1, 20)},
        {QStringLiteral("(null)"), QStringLiteral("(null)"), QStringLiteral("40"), QDate(1986, 1, 20)},
        // Twenty January of 2023 is beyond the sheet: it keeps its date.
        {QString(), QString(), QStringLiteral("3"), QDate(1986, 1, 20)},
    };
    // The edited birthday wins over the stored one, and either wins over the age. Age 30 gives 20
    // January 1996, which is 2026 - 30 with the month and day kept. "(null)" counts as absent, so
    // age 40 gives 1986. Age 3 would give 2023, which is past the sheet's last date, so the wheel
    // keeps the 1986 date from the case before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age.toStdString());
        view->birthDay = c.birthDay;
        view->userBirthDay = c.userBirthDay;
        box->ageLabel->setText(c.age);
        tap(row(UserBasicView::kAgeRowTag));
        EXPECT_EQ(view->myDatePickerView->myPickerView()->date(), c.opens);
        // Each case cancels, so no save is made and the next case starts with no sheet open.
        QTest::mouseClick(view->myDatePickerView->cancelButton, Qt::LeftButton);
        advance(500);
    }
    EXPECT_EQ(backend().countTo(kUpdatePath), 0);
}

// A row's value takes no press itself: a tap on it is the row's.
TEST_F(ProfileEdits, aTapOnTheAgeOrTheHeightOpensItsRowsSheet)
{
    // The press lands on the age label, and the row behind it must open the date sheet.
    tapThroughWindow(box->ageLabel);
    ASSERT_NE(view->myDatePickerView, nullptr);
    EXPECT_TRUE(view->myDatePickerView->isVisible());
    QTest::mouseClick(view->myDatePickerView->cancelButton, Qt::LeftButton);
    advance(500);
    // After cancel the dim overlay is removed, not just hidden.
    EXPECT_EQ(ViewTags::viewWithTag(view, UserInfoDetailMainView::kDimTag), nullptr);

    tapThroughWindow(box->statureLabel);
    ASSERT_NE(view->myShowPickerView, nullptr);
    EXPECT_TRUE(view->myShowPickerView->isVisible());
    EXPECT_EQ(view->myShowPickerView->titleLabel->text(), QStringLiteral("身高"));
}

TEST_F(ProfileEdits, aChildsAgeBringsTheNoticeAndStillSaves)
{
    // Every confirm below saves, so one success reply is queued for all of them.
    backend().on(kUpdatePath, updated());
    struct Case {
        QDate birthday;
        QString age;
        bool notice;
    };
    // Today is 10 March 2026.
    const Case cases[] = {{QDate(2008, 3, 11), QStringLiteral("17"), true},
                          {QDate(2008, 3, 10), QStringLiteral("18"), false},
                          {QDate(2008, 2, 28), QStringLiteral("18"), false}};
    int saves = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age.toStdString());
        confirmBirthday(c.birthday);
        EXPECT_EQ(box->ageLabel->text(), c.age);
        EXPECT_EQ(alertMessages().contains(QStringLiteral("6-18岁儿童青少年处于生长发育期，体成分波动较大，测量数据仅作参考。")),
                  c.notice);
        // Requests are not cleared between cases, so the expected count grows by one with each
        // case.
        ASSERT_TRUE(backend().waitForRequestsTo(kUpdatePath, ++saves));
        ASSERT_TRUE(waitFor([&] { return m_refreshes == saves; }));
        // Alerts are dismissed so that the next case checks only the notice it produced itself.
        dismissAlerts();
    }
}

TEST_F(ProfileEdits, theHeightWheelOpensOnTheShownHeightAndSavesItsRow)
{
    backend().on(kUpdatePath, updated());
    struct Case {
        QString shown;
        int row;
    };
    // All 250 rows are searched; "cm" alone keeps the row the wheel had.
    const Case cases[] = {{QStringLiteral("172cm"), 171}, {QStringLiteral("230cm"), 229},
                          {QStringLiteral("250cm"), 249}, {QStringLiteral("cm"), 249}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        box->statureLabel->setText(c.shown);
        tap(row(UserBasicView::kStatureRowTag));
        EXPECT_EQ(view->myShowPickerView->titleLabel->text(), QStringLiteral("身高"));
        // The height wheel has 250 rows, one for each centimetre from 1 to 250.
        EXPECT_EQ(view->myShowPickerView->myPickerView()->numberOfRowsInComponent(0), 250);
        EXPECT_EQ(view->myShowPickerView->myPickerView()->selectedRowInComponent(0), c.row);
        // A tap on the dimmed area cancels: nothing changes, nothing is sent.
        tap(ViewTags::viewWithTag(view, UserInfoDetailMainView::kDimTag));
        advance(500);
        EXPECT_EQ(box->statureLabel->text(), c.shown);
    }
    EXPECT_EQ(backend().countTo(kUpdatePath), 0);
    // The shown sex is sent as well: 女 must go out as Gender 2. Birthdate goes out in its stored
    // form because it was not edited.
    box->statureLabel->setText(QStringLiteral("172cm"));
    box->sexLabel->setText(QStringLiteral("女"));
    tap(row(UserBasicView::kStatureRowTag));
    saveScreenshot(QStringLiteral("profile-height-sheet"));
    // No new wheel row is picked, so confirming sends the row the wheel opened on, 171, which is
    // 172cm.
    QTest::mouseClick(view->myShowPickerView->confirmButton, Qt::LeftButton);
    const RecordedRequest sent = lastUpdate();
    EXPECT_EQ(sent.formValue(QStringLiteral("Height")), QStringLiteral("172"));
    EXPECT_EQ(sent.formValue(QStringLiteral("Gender")), QStringLiteral("2"));
    EXPECT_EQ(sent.formValue(QStringLiteral("Birthdate")), QStringLiteral("1990-01-20T00:00:00"));
}

TEST_F(ProfileEdits, aSaveAnsweredWithStatusThreeIsSentAgainAfterTheSilentReLogin)
{
    backend().clearScripts();
    // Replies for one path are used in the order queued: status 3 first, then success. The login
    // reply hands out the new token tok-2.
    backend().on(kUpdatePath, StubReply::envelope(3));
    backend().on(kUpdatePath, updated());
    backend().on(QStringLiteral("/User/LoginExt"), StubReply::json(loginAnswer(QStringLiteral("tok-2"))));
    confirmHeight(179);
    ASSERT_TRUE(backend().waitForRequestsTo(kUpdatePath, 2));
    const auto sent = backend().requestsTo(kUpdatePath);
    // The second send carries the same edit, row 179 or 180cm, with the token from the re-login.
    EXPECT_EQ(sent.last().formValue(QStringLiteral("Height")), QStringLiteral("180"));
    EXPECT_EQ(sent.last().formValue(QStringLiteral("ut")), QStringLiteral("tok-2"));
    ASSERT_TRUE(waitFor([&] { return m_refreshes == 1; }));
    EXPECT_EQ(stored(kSelf)->user_stature(), QStringLiteral("180"));
    // The re-login must leave the profile page on top.
    EXPECT_EQ(top(), page);
}

TEST_F(ProfileEdits, aRefusedOrFailedSavePutsTheStoredValuesBackEverywhere)
{
    // One server refusal, which shows its own message, and one dropped connection, which shows the
    // network alert; texts[i] is the alert expected for outcomes[i].
    const StubReply outcomes[] = {refused(QStringLiteral("参数格式错误：Birthdate")), StubReply::dropConnection()};
    const QString texts[] = {QStringLiteral("参数格式错误：Birthdate"), QStringLiteral("网络请求失败，请检查您的网络设置！")};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(texts[i].toStdString());
        // Both scripts and recorded requests are cleared, so each pass sees only its own reply.
        backend().clearScripts();
        backend().clearRequests();
        backend().on(kUpdatePath, outcomes[i]);
        confirmBirthday(QDate(2000, 5, 5));
        // The page shows the picked age before the reply arrives: from 5 May 2000 to 10 March 2026
        // the birthday is still ahead, so 25.
        EXPECT_EQ(box->ageLabel->text(), QStringLiteral("25"));
        ASSERT_TRUE(waitFor([&] { return alertMessages().contains(texts[i]); })) << alertMessages().join(u'|').toStdString();
        dismissAlerts();
        // Once the alert is dismissed the age goes back to the stored 36.
        EXPECT_EQ(box->ageLabel->text(), QStringLiteral("36"));
        // The refused birthday is not sent again with the next change.
        EXPECT_EQ(view->birthDay, QStringLiteral("1990-01-20T00:00:00"));
        EXPECT_EQ(stored(kSelf)->user_birthDay(), QStringLiteral("1990-01-20T00:00:00"));
    }
    // A failed save must not trigger a refresh.
    EXPECT_EQ(m_refreshes, 0);
    backend().clearRequests();
    backend().on(kUpdatePath, updated());
    // A later successful save of a different field must send the stored birthday, not the refused
    // one.
    confirmHeight(169);
    EXPECT_EQ(lastUpdate().formValue(QStringLiteral("Birthdate")), QStringLiteral("1990-01-20T00:00:00"));
}

TEST_F(ProfileEdits, theHeadImageSheetSlidesUpOverADimAndATapOnTheDimHidesIt)
{
    showSheet();
    ChangeUserInfoHeadImageView* sheet = page->getChangeUserHeadView();
    // An offset of 0 means the sheet has fully risen.
    EXPECT_EQ(page->headSheetBottomOffset(), 0);
    // QRect::bottom() is inclusive, so bottom() + 1 equal to the page height means the sheet sits
    // flush with the page's bottom edge.
    EXPECT_EQ(sheet->geometry().bottom() + 1, page->height());
    QWidget* dim = ViewTags::viewWithTag(page, 22);
    ASSERT_NE(dim, nullptr);
    // The dim covers the whole page, so a tap anywhere outside the sheet lands on it.
    EXPECT_EQ(dim->geometry(), page->rect());
    saveScreenshot(QStringLiteral("profile-head-sheet"));
    tap(dim);
    advance(500);
    EXPECT_EQ(ViewTags::viewWithTag(page, 22), nullptr);
    // A hidden sheet rests just below the page rather than being removed.
    EXPECT_EQ(sheet->y(), page->height());
    EXPECT_EQ(picker(), nullptr);
}

// After 取消 the sheet slides away: 拍照 pressed during the slide, where it
// shows then or where it lay, opens nothing; once it has gone the page takes
// presses again.
TEST_F(ProfileEdits, aPressOnTheHeadImageSheetWhileItSlidesAwayOpensNothing)
{
    // With the camera reported available, any press on 拍照 that was accepted would open a picker.
    ImagePicker::setSourceAvailabilityForTests(ImagePicker::Camera, true);
    // Animations run in real time here, so 50 ms after cancel the sheet is still sliding.
    PlatformClock::instance().setAnimationsInstant(false);
    ChangeUserInfoHeadImageView* sheet = page->getChangeUserHeadView();
    for (bool whereItLay : {false, true}) {
        SCOPED_TRACE(whereItLay);
        showSheet();
        QPushButton* camera = sheet->cameraBtn;
        // The camera button's centre is recorded in window coordinates before the slide moves it
        // away.
        const QPoint lay = camera->mapTo(window(), camera->rect().center());
        tapThroughWindow(sheet->cancleBtn);
        advance(50);
        // Both asserts confirm the sheet is mid-slide: it has started leaving but is still partly
        // on the page.
        ASSERT_GT(page->headSheetBottomOffset(), 0);
        ASSERT_LT(sheet->y(), page->height());
        if (whereItLay)
            tapWindowPoint(window(), lay);
        else
            tapThroughWindow(camera);
        advance(500);
        EXPECT_EQ(picker(), nullptr);
        EXPECT_TRUE(alertMessages().isEmpty());
        EXPECT_EQ(top(), page);
    }
    // Once the sheet has gone, the same button must open a picker, which shows the presses above
    // were ignored for the slide and not for lack of a camera.
    showSheet();
    tapThroughWindow(sheet->cameraBtn);
    EXPECT_NE(picker(), nullptr);
}

TEST_F(ProfileEdits, aLibraryPictureIsCroppedToTheCentredSquareAndUploadedAsAFormOnly)
{
    const QString file = AppPaths::dataRoot() + QStringLiteral("/bands.png");
    ASSERT_TRUE(bands().save(file));
    // The queued answer stands in for the file dialog, so the picker reads this file straight
    // away.
    ImagePicker::setNextLibraryAnswer(file);
    backend().on(kUploadPath, StubReply::envelope(0, QStringLiteral("http://img.test/h/new.jpg")));
    showSheet();
    QTest::mouseClick(page->getChangeUserHeadView()->albumBtn, Qt::LeftButton);
    ASSERT_NE(picker(), nullptr);
    ASSERT_TRUE(waitFor([this] { return !picker()->isReadingFile(); }));
    EXPECT_EQ(ViewTags::viewWithTag(page, 22), nullptr);
    // For 300 x 200 the square side is the shorter edge, 200, centred at x = (300 - 200) / 2 = 50.
    EXPECT_EQ(picker()->cropRect(), QRect(50, 0, 200, 200));
    saveScreenshot(QStringLiteral("profile-crop-page"));
    QTest::mouseClick(child<QPushButton>(picker(), QStringLiteral("cropChooseBtn")), Qt::LeftButton);
    ASSERT_TRUE(backend().waitForRequestsTo(kUploadPath, 1));
    const RecordedRequest sent = backend().requestsTo(kUploadPath).first();
    // The upload is multipart form data only: these values travel as parts, and none of them as
    // headers.
    EXPECT_EQ(sent.partText(QStringLiteral("group")), QStringLiteral("1"));
    EXPECT_EQ(sent.partText(QStringLiteral("userid")), QStringLiteral("1024"));
    EXPECT_EQ(sent.partText(QStringLiteral("ut")), QStringLiteral("tok-1"));
    for (const char* header : {"ut", "userid", "version"})
        EXPECT_FALSE(sent.hasHeader(header)) << header;
    const auto pic = std::find_if(sent.parts.begin(), sent.parts.end(),
                                  [](const RecordedRequest::Part& part) { return part.name == QLatin1String("pic"); });
    ASSERT_NE(pic, sent.parts.end());
    EXPECT_EQ(pic->fileName, QStringLiteral("pic"));
    EXPECT_EQ(pic->contentType, QByteArrayLiteral("image/jpeg;application/octet-stream"));
    const QImage uploaded = QImage::fromData(pic->data, "JPG");
    EXPECT_EQ(uploaded.size(), QSize(200, 200));
    // The JPEG is lossy, so only rough bounds are checked: the centre pixel must be clearly green,
    // not red.
    EXPECT_GT(uploaded.pixelColor(100, 100).green(), 200);
    EXPECT_LT(uploaded.pixelColor(100, 100).red(), 60);

    ASSERT_TRUE(waitFor([] { return alertMessages().contains(QStringLiteral("上传头像成功！")); }));
    EXPECT_EQ(stored(kSelf)->user_headImage(), QStringLiteral("http://img.test/h/new.jpg"));
    EXPECT_EQ(m_refreshes, 1);
    // The library's picture is not saved again; the page shows the JPEG it sent.
    EXPECT_TRUE(album().isEmpty());
    EXPECT_EQ(view->getHeadImage()->image().size(), QSize(200, 200));
    // Pending events are run before checking that no picker is still presented.
    QCoreApplication::processEvents();
    EXPECT_EQ(picker(), nullptr);
}

TEST_F(ProfileEdits, aLargeLibraryPictureIsReadAtTheSizeTheCropUsesAndOneOfTooManyPixelsIsRefused)
{
    // 4096 x 2048, read as 2048 x 1024 while the page goes on.
    QImage wide(4096, 2048, QImage::Format_RGB32);
    // One solid colour makes any crop of it look the same, so only sizes are checked below.
    wide.fill(QColor(0, 200, 0));
    const QString file = AppPaths::dataRoot() + QStringLiteral("/wide.png");
    ASSERT_TRUE(wide.save(file));
    ImagePicker::setNextLibraryAnswer(file);
    backend().on(kUploadPath, StubReply::envelope(0, QStringLiteral("http://img.test/h/wide.jpg")));
    showSheet();
    QTest::mouseClick(page->getChangeUserHeadView()->albumBtn, Qt::LeftButton);
    ASSERT_NE(picker(), nullptr);
    // Right after the tap the file is still being read and there is no crop rectangle yet.
    EXPECT_TRUE(picker()->isReadingFile());
    EXPECT_FALSE(picker()->cropRect().isValid());
    ASSERT_TRUE(waitFor([this] { return !picker()->isReadingFile(); }));
    // The image is read at 2048 x 1024, so the square is 1024 wide at x = (2048 - 1024) / 2 = 512.
    EXPECT_EQ(picker()->cropRect(), QRect(512, 0, 1024, 1024));
    QTest::mouseClick(child<QPushButton>(picker(), QStringLiteral("cropChooseBtn")), Qt::LeftButton);
    ASSERT_TRUE(backend().waitForRequestsTo(kUploadPath, 1));
    const auto sent = backend().requestsTo(kUploadPath).first().parts;
    const auto pic = std::find_if(sent.begin(), sent.end(),
                                  [](const RecordedRequest::Part& part) { return part.name == QLatin1String("pic"); });
    ASSERT_NE(pic, sent.end());
    // A 1024 square crop is sent at 640 x 640, while the 200 square in the test above went out at
    // 200.
    EXPECT_EQ(QImage::fromData(pic->data, "JPG").size(), QSize(640, 640));
    ASSERT_TRUE(waitFor([] { return alertMessages().contains(QStringLiteral("上传头像成功！")); }));
    dismissAlerts();

    // A bitmap whose header claims 12,000 x 12,000 pixels: refused unread.
    QByteArray bitmap("BM");
    // Writes the value in little-endian order, as BMP header fields are stored.
    const auto put32 = [&bitmap](quint32 value) {
        for (int shift = 0; shift < 32; shift += 8)
            bitmap += char((value >> shift) & 0xff);
    };
    const auto put16 = [&bitmap](quint16 value) { bitmap += char(value & 0xff); bitmap += char(value >> 8); };
    // The 14-byte file header: total size, a reserved word, and pixel data at offset 54 (14 plus
    // the 40-byte info header). 12000 * 12000 * 3 = 432,000,000, which still fits in 32 bits.
    put32(54 + 12000u * 12000u * 3); put32(0); put32(54);
    put32(40); put32(12000); put32(12000); put16(1); put16(24); put32(0); put32(0); put32(2835); put32(2835); put32(0); put32(0);
    // Only 4096 bytes of pixels follow, far short of what the header claims, so the refusal has to
    // come from the header's size.
    bitmap += QByteArray(4096, '\x7f');
    const QString huge = AppPaths::dataRoot() + QStringLiteral("/huge.bmp");
    QFile out(huge);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bitmap);
    out.close();
    ImagePicker::setNextLibraryAnswer(huge);
    showSheet();
    QTest::mouseClick(page->getChangeUserHeadView()->albumBtn, Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return picker() == nullptr; }));
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("无法读取该图片！")});
    // The count is still the 1 from the first half: the refused file sent nothing.
    EXPECT_EQ(backend().countTo(kUploadPath), 1);
}

TEST_F(ProfileEdits, aFailedUploadKeepsThePictureAndTheStoredURL)
{
    // A body that is not JSON, an envelope with status 3, JSON with no status, and a dropped
    // connection. The first three show the upload failure text, and the last shows the network
    // alert.
    const StubReply outcomes[] = {StubReply::raw(200, "application/json", "<html>busy</html>"),
                                  StubReply::envelope(3), StubReply::json(QJsonObject{{QStringLiteral("data"), QStringLiteral("x")}}),
                                  StubReply::dropConnection()};
    const QString texts[] = {QStringLiteral("上传头像失败！"), QStringLiteral("上传头像失败！"), QStringLiteral("上传头像失败！"),
                             QStringLiteral("网络请求失败，请检查您的网络设置！")};
    ImagePicker::setSourceAvailabilityForTests(ImagePicker::Camera, true);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        backend().clearScripts();
        backend().clearRequests();
        backend().on(kUploadPath, outcomes[i]);
        showSheet();
        QTest::mouseClick(page->getChangeUserHeadView()->cameraBtn, Qt::LeftButton);
        ASSERT_NE(picker(), nullptr);
        // The camera path is driven directly: a picture is handed to the picker and its crop
        // chosen, with no dialog.
        picker()->takePicture(bands());
        picker()->chooseCrop();
        ASSERT_TRUE(waitFor([&] { return alertMessages().contains(texts[i]); })) << alertMessages().join(u'|').toStdString();
        dismissAlerts();
        // Each failure must leave the stored URL as it was and the page still showing the 200 x
        // 200 crop.
        EXPECT_EQ(stored(kSelf)->user_headImage(), QStringLiteral("http://img.test/h/a.jpg"));
        EXPECT_EQ(view->getHeadImage()->image().size(), QSize(200, 200));
        QCoreApplication::processEvents();
    }
    // No re-login for the upload; each camera picture went to the album.
    EXPECT_EQ(backend().countTo(QStringLiteral("/User/LoginExt")), 0);
    // Four passes, four camera pictures kept in the album.
    EXPECT_EQ(album().size(), 4);
    EXPECT_EQ(m_refreshes, 0);
}

// The backend closes the upload's connection once it has read the picture,
// without an answer, and would take a second copy: the picture reaches it
// once, and the person reads the one network alert.
TEST_F(ProfileEdits, anUploadWhoseConnectionDropsReachesTheBackendOnce)
{
    const QString file = AppPaths::dataRoot() + QStringLiteral("/bands.png");
    ASSERT_TRUE(bands().save(file));
    ImagePicker::setNextLibraryAnswer(file);
    // The drop is queued first and a success after it, so a second send would succeed and store
    // twice.jpg; the checks below catch that.
    backend().on(kUploadPath, StubReply::dropConnection());
    backend().on(kUploadPath, StubReply::envelope(0, QStringLiteral("http://img.test/h/twice.jpg")));
    tapThroughWindow(view->getHeadImage());
    advance(500);
    tapThroughWindow(page->getChangeUserHeadView()->albumBtn);
    ASSERT_NE(picker(), nullptr);
    ASSERT_TRUE(waitFor([this] { return !picker()->isReadingFile(); }));
    tapThroughWindow(child<QPushButton>(picker(), QStringLiteral("cropChooseBtn")));
    ASSERT_TRUE(waitFor([] { return !alertMessages().isEmpty(); }));
    // A second copy would arrive within this.
    QTest::qWait(300);
    QCoreApplication::processEvents();
    EXPECT_EQ(backend().countTo(kUploadPath), 1);
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("网络请求失败，请检查您的网络设置！")});
    // The stored URL is unchanged, so no second copy was accepted.
    EXPECT_EQ(stored(kSelf)->user_headImage(), QStringLiteral("http://img.test/h/a.jpg"));
    EXPECT_EQ(m_refreshes, 0);
}

TEST_F(ProfileEdits, withoutACameraOrAPictureNothingIsSent)
{
    // Without a camera, the press shows the permission alert and opens no picker.
    ImagePicker::setSourceAvailabilityForTests(ImagePicker::Camera, false);
    showSheet();
    QTest::mouseClick(page->getChangeUserHeadView()->cameraBtn, Qt::LeftButton);
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("没有读取照相机信息的权限！")});
    EXPECT_EQ(picker(), nullptr);
    dismissAlerts();
    // A file that is no picture, and a cancelled dialog.
    const QString file = AppPaths::dataRoot() + QStringLiteral("/notes.jpg");
    QFile notes(file);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture");
    notes.close();
    // A file that is not a picture shows one alert; an empty answer is a cancelled dialog and
    // shows none, which is why only one alert is expected overall.
    for (const QString& answer : {file, QString()}) {
        ImagePicker::setNextLibraryAnswer(answer);
        showSheet();
        QTest::mouseClick(page->getChangeUserHeadView()->albumBtn, Qt::LeftButton);
        EXPECT_TRUE(waitFor([this] { return picker() == nullptr; }));
    }
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("无法读取该图片！")});
    // Neither the camera refusal nor the two library answers sends any request.
    EXPECT_EQ(backend().requests().size(), 0);
}

// 从相册选择 opens Qt's own file dialog: in Chinese from the app's start,
// before anything has been printed, and inside the phone's window.
using AlbumDialog = AtScreenHeight<ProfileEdits>;

TEST_P(AlbumDialog, speaksChineseAndStaysInsideThePhoneWindowWithNothingPrintedFirst)
{
    QFileDialog* dialog = openAlbum();
    ASSERT_NE(dialog, nullptr);
    QCoreApplication::processEvents();

    // Collects the visible text of the dialog's buttons, tooltips and labels, so hidden widgets do
    // not count.
    QStringList shown;
    for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (button->isVisible())
            shown << button->text() << button->toolTip();
    }
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->isVisible())
            shown << label->text();
    }
    const QString all = shown.join(u'|');
    for (const char* english : {"Look in", "File name", "Files of type", "Open", "Cancel", "Back", "Parent Directory"})
        EXPECT_FALSE(all.contains(QLatin1String(english))) << english << ": " << all.toStdString();
    for (const char* chinese : {"文件名", "取消"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(chinese))) << chinese << ": " << all.toStdString();
    // frameGeometry includes the window frame, so the whole dialog, frame and all, must fit inside
    // the phone window.
    const QRect phone = window()->geometry();
    EXPECT_TRUE(phone.contains(dialog->frameGeometry()))
        << dialog->frameGeometry().width() << "x" << dialog->frameGeometry().height() << " at " << dialog->x() << ","
        << dialog->y() << " in " << phone.width() << "x" << phone.height();
    // The folder box reads: a path, not "/…t" between six buttons.
    auto* lookIn = dialog->findChild<QComboBox*>(QStringLiteral("lookInCombo"));
    ASSERT_NE(lookIn, nullptr);
    // The folder box must take more than half the dialog's width.
    EXPECT_GT(lookIn->width(), dialog->width() / 2) << lookIn->width() << " of " << dialog->width();
    // The screenshot name carries the screen height this run uses.
    saveScreenshot(QStringLiteral("album_dialog_%1").arg(GetParam()));

    // Rejecting is the dialog's cancel: the picker must go away and nothing must be sent.
    dialog->reject();
    EXPECT_TRUE(waitFor([this] { return picker() == nullptr; }));
    EXPECT_EQ(backend().requests().size(), 0);
}

// The suite runs once at the short screen height and once at the tall one.
INSTANTIATE_TEST_SUITE_P(Heights, AlbumDialog,
                         ::testing::Values(int(DeviceScreen::kShortHeight), int(DeviceScreen::kTallHeight)));

// What Qt's file dialog remembers (its last folder, the recent places of its
// 查找范围 list) is the app's own: kept under the data root, never read from
// or written to the user's Qt profile, which every Qt program shares.
TEST_F(ProfileEdits, theAlbumDialogsHistoryStaysInTheDataRoot)
{
    // Another program's history in the user's own configuration.
    QTemporaryDir otherProgram;
    ASSERT_TRUE(otherProgram.isValid());
    const QString userConfig = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    ASSERT_TRUE(QDir().mkpath(userConfig));
    const QString usersQtSettings = userConfig + QStringLiteral("/QtProject.conf");
    const QByteArray elsewhere = QUrl::fromLocalFile(otherProgram.path()).toEncoded();
    // History, last folder and shortcuts in this file all point at the other program's folder, so
    // any of them leaking into the dialog shows below.
    const QByteArray planted = "[FileDialog]\nhistory=" + elsewhere + "\nlastVisited=" + elsewhere
        + "\nqtVersion=" QT_VERSION_STR "\nshortcuts=file:, " + elsewhere + "\nsidebarWidth=70\nviewMode=Detail\n";
    {
        QFile file(usersQtSettings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(planted);
    }
    // The guard removes the planted file on any exit, including an ASSERT that ends the test
    // early.
    const auto unplant = qScopeGuard([&] { QFile::remove(usersQtSettings); });
    // Lists every file under the user's configuration, hidden files and subfolders included, so
    // the file sets before and after can be compared.
    const auto configFiles = [&] {
        QStringList found;
        QDirIterator it(userConfig, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    };
    const QStringList before = configFiles();

    QFileDialog* dialog = openAlbum();
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(QDir(dialog->directory()).canonicalPath(), QDir(otherProgram.path()).canonicalPath());
    auto* lookIn = dialog->findChild<QComboBox*>(QStringLiteral("lookInCombo"));
    ASSERT_NE(lookIn, nullptr);
    lookIn->showPopup();
    QStringList places;
    // The test reads each place's folder from the URL stored under Qt::UserRole + 1.
    for (int i = 0; i < lookIn->count(); ++i)
        places << lookIn->itemData(i, Qt::UserRole + 1).toUrl().toLocalFile();
    lookIn->hidePopup();
    EXPECT_FALSE(places.contains(otherProgram.path())) << places.join(u' ').toStdString();
    EXPECT_FALSE(dialog->sidebarUrls().contains(QUrl::fromLocalFile(otherProgram.path())));

    // A step up and back, which the dialog remembers, then 取消.
    const QString opened = dialog->directory().absolutePath();
    tapThroughWindow(dialog->findChild<QAbstractButton*>(QStringLiteral("toParentButton")));
    ASSERT_NE(dialog->directory().absolutePath(), opened);
    tapThroughWindow(dialog->findChild<QAbstractButton*>(QStringLiteral("backButton")));
    ASSERT_EQ(dialog->directory().absolutePath(), opened);
    dialog->reject();
    EXPECT_TRUE(waitFor([this] { return picker() == nullptr; }));
    // Pending deletions run now, so anything written as the dialog is destroyed is on disk before
    // the files are compared.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // No file was added to or removed from the user's configuration, and the planted file is byte
    // for byte the same.
    EXPECT_EQ(configFiles(), before);
    QFile kept(usersQtSettings);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), planted);
    // The app's own dialog settings live under the data root's Preferences folder; they must hold
    // the opened folder and not the planted one.
    const QSettings own(AppPaths::dataRoot() + QStringLiteral("/Preferences/QtProject.conf"), QSettings::IniFormat);
    const QStringList history = own.value(QStringLiteral("FileDialog/history")).toStringList();
    EXPECT_TRUE(history.contains(QUrl::fromLocalFile(opened).toString())) << history.join(u' ').toStdString();
    EXPECT_FALSE(history.contains(QString::fromLatin1(elsewhere)));
}

class NameEditor : public ProfileEdits {
protected:
    // Taps the name row and waits for the editor to be pushed; qobject_cast gives nullptr if
    // something else is on top.
    ChangeUserNameViewController* openEditor()
    {
        tap(row(UserBasicView::kNameRowTag));
        advance(1000);
        return qobject_cast<ChangeUserNameViewController*>(top());
    }
    // The field is cleared before the insert so it holds exactly name; an empty name leaves it
    // empty.
    void saveAs(ChangeUserNameViewController* editor, const QString& name)
    {
        QLineEdit* field = child<QLineEdit>(editor, QStringLiteral("nameTextField"));
        field->clear();
        field->insert(name);
        QTest::mouseClick(child<QPushButton>(editor, QStringLiteral("saveBtn")), Qt::LeftButton);
    }
};

TEST_F(NameEditor, aSavedNameReachesTheBoxTheStoreAndTheHomeView)
{
    backend().on(kUpdatePath, updated());
    ChangeUserNameViewController* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(child<QLineEdit>(editor, QStringLiteral("nameTextField"))->text(), QStringLiteral("张三"));
    EXPECT_EQ(ViewTags::tag(child<QPushButton>(editor, QStringLiteral("saveBtn"))), 3010);
    saveScreenshot(QStringLiteral("profile-name-editor"));
    saveAs(editor, QStringLiteral("王五"));
    // A name save sends only UserName, id and ut, unlike the six fields of a birthday or height
    // save.
    EXPECT_EQ(lastUpdate().form, (RecordedRequest::Pairs{{QStringLiteral("UserName"), QStringLiteral("王五")},
                                                         {QStringLiteral("id"), QStringLiteral("1024")},
                                                         {QStringLiteral("ut"), QStringLiteral("tok-1")}}));
    ASSERT_TRUE(waitFor([&] { return m_refreshes == 1; }));
    // This lets the editor pop before the page is checked.
    advance(1000);
    EXPECT_EQ(top(), page);
    EXPECT_EQ(box->nameTextField->text(), QStringLiteral("王五"));
    EXPECT_EQ(stored(kSelf)->user_name(), QStringLiteral("王五"));
}

TEST_F(NameEditor, aDoublePressOnSaveSendsOnceWhileTheAnswerIsOutAndAfterItAsTheEditorLeaves)
{
    backend().on(kUpdatePath, updated());
    // Animations run in real time, so the editor is still visible while it slides away after the
    // reply.
    PlatformClock::instance().setAnimationsInstant(false);
    ChangeUserNameViewController* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    QLineEdit* field = child<QLineEdit>(editor, QStringLiteral("nameTextField"));
    field->clear();
    field->insert(QStringLiteral("王五"));
    QPushButton* save = child<QPushButton>(editor, QStringLiteral("saveBtn"));
    // The save button's position is taken before the editor starts to move.
    const QPoint at = save->mapTo(window(), save->rect().center());
    doubleTapThroughWindow(save);
    ASSERT_TRUE(waitFor([&] { return m_refreshes == 1; }));
    // The answer is in and the editor slides away: another press there sends nothing.
    ASSERT_TRUE(editor->isVisible());
    tapWindowPoint(window(), at);
    QTest::qWait(50);
    advance(1000);
    // Neither the double press nor the later press on the leaving editor adds a send.
    EXPECT_EQ(backend().countTo(kUpdatePath), 1);
    EXPECT_EQ(top(), page);
}

TEST_F(NameEditor, theEmptyNameIsSentAndTheServersTextShown)
{
    backend().on(kUpdatePath, refused(QStringLiteral("缺少参数：UserName")));
    ChangeUserNameViewController* editor = openEditor();
    // An empty name is sent as an empty value, not left out, and the server's own text is shown.
    saveAs(editor, QString());
    EXPECT_EQ(lastUpdate().formValue(QStringLiteral("UserName")), QString(""));
    ASSERT_TRUE(waitFor([] { return alertMessages().contains(QStringLiteral("缺少参数：UserName")); }));
    // A refused name keeps the editor on top and leaves the stored name unchanged.
    EXPECT_EQ(top(), editor);
    EXPECT_EQ(stored(kSelf)->user_name(), QStringLiteral("张三"));
    EXPECT_EQ(m_refreshes, 0);
}

TEST_F(NameEditor, aReplyToALeftEditorStillStoresButPopsNothing)
{
    // The reply is held back 300 ms so the editor can be left before it arrives.
    backend().on(kUpdatePath, updated().after(300));
    ChangeUserNameViewController* editor = openEditor();
    saveAs(editor, QStringLiteral("赵六"));
    editor->leftBtnClicked(nullptr);
    advance(1000);
    // The back press has already returned to the page; the late reply must not pop the page as
    // well.
    EXPECT_EQ(top(), page);
    ASSERT_TRUE(waitFor([&] { return m_refreshes == 1; }));
    advance(1000);
    EXPECT_EQ(top(), page);
    EXPECT_EQ(box->nameTextField->text(), QStringLiteral("赵六"));
    EXPECT_EQ(stored(kSelf)->user_name(), QStringLiteral("赵六"));
}

TEST_F(NameEditor, withoutAStoredProfileNoneIsMade)
{
    backend().on(kUpdatePath, updated());
    // A user id with no stored profile, so the save's reply has nothing to update.
    auto* editor = new ChangeUserNameViewController;
    editor->setUserId(QStringLiteral("7777"));
    editor->setNameStr(QStringLiteral("某人"));
    mainScreen()->navigationController()->pushViewController(editor, false);
    advance(1000);
    saveAs(editor, QStringLiteral("某人"));
    ASSERT_TRUE(waitFor([&] { return m_refreshes == 1; }));
    // The refresh still happens, but no profile is created for 7777.
    EXPECT_FALSE(CoreDataManager::manager()->queryUserDetailModel(QStringLiteral("7777")).has_value());
}
