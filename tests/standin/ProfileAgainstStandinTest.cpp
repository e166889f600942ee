#include "AppStandinFixture.h"

#include "Account/Profile/ChangeUserInfoHeadImageView.h"
#include "Account/Profile/ChangeUserNameMainView.h"
#include "Account/Profile/ChangeUserNameViewController.h"
#include "Account/UserInfoDetailViewController.h"
#include "PublicClasses/Backend/BackendSettings.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/ChangeUserAgePickerView.h"
#include "PublicClasses/Widgets/ShowSelectPickerView.h"
#include "platform/AppPaths.h"
#include "platform/DatePicker.h"
#include "platform/ImageLoader.h"
#include "platform/ImageView.h"
#include "platform/ImagePicker.h"
#include "platform/NavigationController.h"
#include "platform/PickerView.h"
#include "platform/ViewTags.h"

#include <QImage>
#include <QLineEdit>
#include <QTest>

// The demo account's own profile against the stand-in in this process:
// opened as the settings row opens it, edited, and given a head image.
class ProfileAgainstStandin : public AppStandinFixture {
protected:
    void SetUp() override
    {
        AppStandinFixture::SetUp();
        // If the base SetUp failed fatally, logging in would run against a half-built app, so the
        // first failure is reported on its own.
        if (HasFatalFailure())
            return;
        logIn(QString::fromLatin1(kDemoPhone), QString::fromLatin1(kDemoPassword));
        // Login answers asynchronously, and mainScreen() is null until it does; later steps call
        // through it, so they must wait here.
        ASSERT_TRUE(QTest::qWaitFor([this] { return mainScreen() != nullptr; }, kAnswerWaitMs));
        // The check for an exact alert list in the refused-name test depends on this clearing the
        // alerts raised by the login itself.
        dismissAlerts();
    }
    void TearDown() override
    {
        // The queued library answer is static state of ImagePicker, so it would outlive this test
        // if it were not reset before the base teardown.
        ImagePicker::setNextLibraryAnswer(std::nullopt);
        AppStandinFixture::TearDown();
    }
    UserInfoDetailViewController* openOwnProfile()
    {
        // A null sender stands for the row's own tap; if the page never shows, the failure message
        // prints every alert that was raised.
        mainScreen()->changeTheUserInfo(nullptr);
        EXPECT_TRUE(QTest::qWaitFor([this] { return qobject_cast<UserInfoDetailViewController*>(top()) != nullptr; },
                                    kAnswerWaitMs))
            << alertMessages().join(u'|').toStdString();
        advance(1000);
        // Returns null when the wait above failed, which is why every caller asserts on the result
        // before using it.
        return qobject_cast<UserInfoDetailViewController*>(top());
    }
    static void tap(QWidget* widget)
    {
        // Pressing and releasing at the centre makes the widget that owns that point receive both
        // events.
        const QPoint at(widget->width() / 2, widget->height() / 2);
        QTest::mousePress(widget, Qt::LeftButton, {}, at);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    }
    Account account() const { return *m_standin->store().accountById(m_demoId); }
    // The app's stored profile once the answer has come back.
    UserInfoDetailModel stored() const
    {
        // value_or gives an empty model while nothing is stored yet, so wait predicates can poll
        // before the first answer without failing.
        return CoreDataManager::manager()->queryUserDetailModel(QString::number(m_demoId)).value_or(UserInfoDetailModel());
    }
};

TEST_F(ProfileAgainstStandin, theOwnProfileSavesItsBirthdayHeightAndNameAndUploadsAHeadImage)
{
    UserInfoDetailViewController* page = openOwnProfile();
    ASSERT_NE(page, nullptr);
    UserInfoDetailMainView* view = page->getMainView();
    UserBasicView* box = view->basicInfoView;
    EXPECT_TRUE(view->isEditableLayout());
    EXPECT_EQ(box->nameTextField->text(), QStringLiteral("演示用户"));
    EXPECT_EQ(box->statureLabel->text(), QStringLiteral("175cm"));

    tap(ViewTags::viewWithTag(box, UserBasicView::kAgeRowTag));
    view->myDatePickerView->myPickerView()->setDate(QDate(1991, 2, 3));
    QTest::mouseClick(view->myDatePickerView->confirmButton, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return stored().user_birthDay() == QStringLiteral("1991-2-3"); }, kAnswerWaitMs))
        << alertMessages().join(u'|').toStdString();
    EXPECT_EQ(account().birthDate, QDate(1991, 2, 3));

    tap(ViewTags::viewWithTag(box, UserBasicView::kStatureRowTag));
    // The check below expects row 179 of column 0 to save a height of 180.
    view->myShowPickerView->myPickerView()->pickRow(179, 0);
    QTest::mouseClick(view->myShowPickerView->confirmButton, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return stored().user_stature() == QStringLiteral("180"); }, kAnswerWaitMs));
    EXPECT_EQ(account().height, 180);
    // The birthday saved before travels with the height as the stand-in keeps it.
    EXPECT_EQ(account().birthDate, QDate(1991, 2, 3));

    tap(ViewTags::viewWithTag(box, UserBasicView::kNameRowTag));
    // Lets the name editor's push finish before top() is read.
    advance(1000);
    auto* editor = qobject_cast<ChangeUserNameViewController*>(top());
    ASSERT_NE(editor, nullptr);
    child<QLineEdit>(editor, QStringLiteral("nameTextField"))->setText(QStringLiteral("新名字"));
    QTest::mouseClick(child<QPushButton>(editor, QStringLiteral("saveBtn")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return stored().user_name() == QStringLiteral("新名字"); }, kAnswerWaitMs));
    EXPECT_EQ(account().userName, QStringLiteral("新名字"));
    // After saving, the editor is expected to close, leaving the profile page on top with its name
    // field refreshed.
    advance(1000);
    EXPECT_EQ(top(), page);
    EXPECT_EQ(box->nameTextField->text(), QStringLiteral("新名字"));

    // A 120×80 solid picture is written under the data root, and the picker's next library answer
    // returns that file in place of a real album.
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(QColor(30, 144, 255));
    const QString file = AppPaths::dataRoot() + QStringLiteral("/head.png");
    ASSERT_TRUE(picture.save(file));
    ImagePicker::setNextLibraryAnswer(file);
    // Tapping the head image brings up the change-head view, whose album button then uses the
    // queued file.
    tap(view->getHeadImage());
    advance(500);
    QTest::mouseClick(page->getChangeUserHeadView()->albumBtn, Qt::LeftButton);
    auto* picker = window()->findChild<ImagePicker*>();
    ASSERT_NE(picker, nullptr);
    // The crop is chosen only after the picker has finished reading the file.
    ASSERT_TRUE(QTest::qWaitFor([picker] { return !picker->isReadingFile(); }, kAnswerWaitMs));
    picker->chooseCrop();
    ASSERT_TRUE(QTest::qWaitFor([] { return alertMessages().contains(QStringLiteral("上传头像成功！")); }, kAnswerWaitMs))
        << alertMessages().join(u'|').toStdString();
    dismissAlerts();
    const QString url = CoreDataManager::manager()->queryUserDetailModel(QString::number(m_demoId))->user_headImage();
    EXPECT_TRUE(url.startsWith(m_standin->baseURL() + QStringLiteral("/images/"))) << url.toStdString();

    // Opened again, the page loads the picture's thumbnail from the stand-in.
    page->leftBtnClicked(nullptr);
    advance(1000);
    UserInfoDetailViewController* again = openOwnProfile();
    ASSERT_NE(again, nullptr);
    // The thumbnail address drops the last four characters, the extension, and adds "_x1.jpg": for
    // example ".../images/abc.jpg" becomes ".../images/abc_x1.jpg".
    const QUrl thumbnail(url.left(url.size() - 4) + QStringLiteral("_x1.jpg"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ImageLoader::shared().hasCachedImage(thumbnail); }, kAnswerWaitMs));
    // A page opened again shows the saved height and name, not the values from its first opening.
    EXPECT_EQ(again->getMainView()->basicInfoView->statureLabel->text(), QStringLiteral("180cm"));
    EXPECT_EQ(again->getMainView()->basicInfoView->nameTextField->text(), QStringLiteral("新名字"));
    saveScreenshot(QStringLiteral("profile-against-standin"));
}

TEST_F(ProfileAgainstStandin, aNameTheStandinRefusesIsNamedInWordsAPersonKnows)
{
    UserInfoDetailViewController* page = openOwnProfile();
    ASSERT_NE(page, nullptr);
    tap(ViewTags::viewWithTag(page->getMainView()->basicInfoView, UserBasicView::kNameRowTag));
    advance(1000);
    auto* editor = qobject_cast<ChangeUserNameViewController*>(top());
    ASSERT_NE(editor, nullptr);
    child<QLineEdit>(editor, QStringLiteral("nameTextField"))->setText(QStringLiteral("小明😀"));
    QTest::mouseClick(child<QPushButton>(editor, QStringLiteral("saveBtn")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return !alertMessages().isEmpty(); }, kAnswerWaitMs));
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("姓名格式错误！")});
    EXPECT_EQ(account().userName, QStringLiteral("演示用户"));
    // The editor stays open after a refusal, so the person can correct the name.
    EXPECT_EQ(top(), editor);
    saveScreenshot(QStringLiteral("name-refused-by-standin"));
}
