/*
 * Shows one user's profile page and edits the account's own basic data and head image. viewDidLoad
 * builds the main view and a head-image sheet, then fills the basic box from the stored profile
 * and the two history boxes from the answers the opener passed in. fillBox and fillRow turn record
 * arrays into label texts. Saves and uploads go through ScreenRequest; afterwards the stored
 * profile is updated, a home-refresh notification is posted, and the page refills from the store.
 * m_sheetOffset is shared by the sheet's pin rule, placeHeadSheet and its animation, so the
 * sheet's place survives relayouts.
 */
#include "Account/UserInfoDetailViewController.h"

#include "Account/MyFamiliesController.h"
#include "Account/Profile/ChangeUserNameViewController.h"
#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/ScreenSeams.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/AnalyticsClient.h"
#include "platform/Animation.h"
#include "platform/GestureRecognizer.h"
#include "platform/ImageLoader.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/PhoneApplication.h"
#include "platform/PlatformClock.h"
#include "platform/TextValue.h"
#include "platform/ViewLeaving.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QBuffer>
#include <QImageWriter>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <cstdio>

namespace {
namespace profile_page_detail {

// The dimming below the head-image sheet.
constexpr qint64 kSheetDimTag = 22;
// Length of the head sheet's open and close slide, in milliseconds.
constexpr qint64 kSlideMs = 200;
const QString kNoUserText = QStringLiteral("程序数据异常！请退出程序再试！");

// A JSON number is used as is, and a string is parsed by TextValue. Anything else, such as null, a
// bool or a missing key, counts as 0, so a missing value is shown as "0.0".
double numberOf(const QJsonValue& value)
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isString())
        return TextValue::doubleValue(value.toString());
    return 0;
}

// Always one decimal: 0 becomes "0.0", and 72.36 becomes "72.4".
QString oneDecimal(double value)
{
    // As the C library prints it: a tie rounds to even.
    char text[64];
    std::snprintf(text, sizeof(text), "%.1f", value);
    return QString::fromLatin1(text);
}

// Reads answer.data.items. If data is not an object, or items is not an array, the result is empty
// and the box is styled as having no records.
QJsonArray itemsOf(const QJsonObject& answer)
{
    const QJsonValue data = answer.value(QStringLiteral("data"));
    return data.isObject() ? data.toObject().value(QStringLiteral("items")).toArray() : QJsonArray();
}

} // namespace profile_page_detail
} // namespace


UserInfoDetailViewController::UserInfoDetailViewController(QWidget* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("UserInfoDetailViewController"));
}

// Trims first, so " <null> " and an all-blank id both count as missing, like an empty id.
bool UserInfoDetailViewController::isMissingUserID(const QString& id)
{
    const QString trimmed = id.trimmed();
    return trimmed.isEmpty() || trimmed == QLatin1String("(null)") || trimmed == QLatin1String("<null>");
}

// Every sender checks this before building a request, so no request goes out with a missing user
// id.
bool UserInfoDetailViewController::userIDIsUsable()
{
    if (!isMissingUserID(m_userID))
        return true;
    Unity::showSystemAlertWithMessage(profile_page_detail::kNoUserText, this);
    return false;
}

// The page's layout depends on the user id and the two flags, so all three are set on the main
// view before initSubViewsNew.
void UserInfoDetailViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    Unity::addNavigationBar(this, QStringLiteral("个人资料"), false);
    // Whom the page shows decides its layout: without an id, the viewed user.
    if (m_userID.isEmpty())
        m_userID = Session::instance()->currentID();

    // mainView is pinned below the custom bar. Its height is the controller's height minus
    // MyCustomNavBar::kHeight.
    mainView = new UserInfoDetailMainView(this);
    mainView->setIsSelfChangeInfo(m_isSelfChangeInfo);
    mainView->setIsCloseFamily(m_isCloseFamily);
    mainView->setUserID(m_userID);
    mainView->initSubViewsNew();
    mainView->setDelegate(this);
    ViewStyle::pin(mainView, [](const QRect& r) {
        return QRect(0, MyCustomNavBar::kHeight, r.width(), r.height() - MyCustomNavBar::kHeight);
    });
    mainView->show();

    // The sheet starts with its offset equal to its own height, so its top sits at the page's
    // bottom edge and it is out of sight. Opening it moves the offset to 0.
    changeUserHeadView = new ChangeUserInfoHeadImageView(this);
    changeUserHeadView->setDelegate(this);
    changeUserHeadView->setAttribute(Qt::WA_TranslucentBackground);
    m_sheetOffset = ChangeUserInfoHeadImageView::sheetHeight();
    // The pin rule and the swipe outlive no controller: once the controller is gone, the rule
    // falls back to the hidden offset and the swipe does nothing.
    QPointer<UserInfoDetailViewController> self(this);
    ViewStyle::pin(changeUserHeadView, [self](const QRect& r) {
        const int height = ChangeUserInfoHeadImageView::sheetHeight();
        const int offset = self ? self->m_sheetOffset : height;
        return QRect(0, r.height() + offset - height, r.width(), height);
    });
    changeUserHeadView->show();
    changeUserHeadView->raise();

    // The basic box and the measurements are filled first, then the girths. Both history boxes
    // read only what the opener set before the view loaded.
    updateTheInitData();
    updateTheInitDataNew();

    GestureRecognizer::addRightSwipe(this, [self] {
        if (self)
            self->swipeGtr();
    });
}

void UserInfoDetailViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    AnalyticsClient::shared().beginLogPageView(objectName());
}

void UserInfoDetailViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    AnalyticsClient::shared().endLogPageView(objectName());
}

// --- Filling ----------------------------------------------------------------------

void UserInfoDetailViewController::updateBasicInfoView()
{
    // Refilling needs no network. A profile missing from the store fills the fields from a
    // default-built model.
    if (!mainView || !mainView->basicInfoView)
        return;
    if (m_userID.isEmpty())
        m_userID = Session::instance()->currentID();
    const UserInfoDetailModel model =
        CoreDataManager::manager()->queryUserDetailModel(m_userID).value_or(UserInfoDetailModel());
    UserBasicView* box = mainView->basicInfoView;

    ImageView* head = mainView->getHeadImage();
    const QString thumbnail = Unity::headImageThumbnailURL(model.user_headImage());
    // The default picture is set first, so it stays when there is no thumbnail URL or the load
    // does not replace it.
    if (head) {
        head->setImage(ImageResources::named(QStringLiteral("pic_info_head_defualt")));
        if (!thumbnail.isNull())
            ImageLoader::shared().loadImage(head, QUrl(thumbnail));
    }
    box->nameTextField->setText(model.user_name());
    box->statureLabel->setText(QStringLiteral("%1cm").arg(model.user_stature()));
    // The sheet starts from the stored birthday again, also after a refused save.
    mainView->birthDay = model.user_birthDay();
    mainView->userBirthDay = model.user_birthDay();
    const QString birthday = model.user_birthDay();
    // Only the date before 'T' is parsed. If the birthday is shorter than 4 characters or does not
    // parse, the raw birthday text is shown in place of an age.
    QString age = birthday;
    if (birthday.size() >= 4) {
        const QDate date = Unity::getDateFromString(birthday.section(QLatin1Char('T'), 0, 0)).date();
        if (date.isValid())
            age = QString::number(Unity::getAgeFromTwoDateComponents(date, PlatformClock::instance().now().date()));
    }
    box->ageLabel->setText(age);
    // Only "1" shows the male label. Every other gender value, including an empty one, shows the
    // female label.
    box->sexLabel->setText(model.user_gender() == QLatin1String("1") ? QStringLiteral("男") : QStringLiteral("女"));
}

void UserInfoDetailViewController::updateTheInitData()
{
    updateBasicInfoView();
    fillBox(Box::Measurements, m_dataDict);
}

void UserInfoDetailViewController::updateTheInitDataNew()
{
    fillBox(Box::Girths, m_dataLineDict);
}

// Style 0 means no records, 1 means one and 2 means three or more. With exactly two records no
// style call is made. At most the first two records are written into rows 0 and 1.
void UserInfoDetailViewController::fillBox(Box box, const QJsonObject& answer)
{
    if (!mainView)
        return;
    auto style = [this, box](quint64 value) {
        if (box == Box::Measurements)
            mainView->changeTheHistoryTestInfoViewStyle(value);
        else
            mainView->changeTheHistoryTestInfoViewStyleNew(value);
    };
    if (answer.isEmpty()) {
        style(0);
        return;
    }
    const QJsonArray items = profile_page_detail::itemsOf(answer);
    if (items.isEmpty()) {
        style(0);
        return;
    }
    if (items.size() == 1)
        style(1);
    else if (items.size() >= 3)
        style(2);
    // Two records: the box's starting look already shows both.
    for (int row = 0; row < qMin<qsizetype>(items.size(), 2); ++row)
        fillRow(box, row, items.at(row).toObject());
}

// The regex needs yyyy-MM-ddTHH:mm:ss with optional milliseconds and an optional Z. The fraction
// is matched but ignored. Text in any other shape, such as a space in place of 'T', gives its date
// part on top and "--" below.
QPair<QString, QString> UserInfoDetailViewController::recordTimeTexts(const QString& created, const QDateTime& now)
{
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})T(\\d{2}:\\d{2}:\\d{2})(\\.\\d{1,3})?Z?$"));
    const QRegularExpressionMatch match = form.match(created);
    // A closing Z is read as the phone's own time, as the backend means it.
    const QDateTime time = match.hasMatch()
        ? QDateTime(QDate::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd")),
                    QTime::fromString(match.captured(2), QStringLiteral("HH:mm:ss")))
        : QDateTime();
    if (!time.isValid()) {
        QString day = created.section(QLatin1Char('T'), 0, 0);
        day = day.section(QLatin1Char(' '), 0, 0);
        return {day, QStringLiteral("--")};
    }
    // Each hour, minute, month and day part goes through getStringFromIntAccordingIsBigTen before
    // joining.
    const auto two = [](int value) { return Unity::getStringFromIntAccordingIsBigTen(value); };
    const QDate date = time.date();
    const QString hourMinute = QStringLiteral("%1:%2").arg(two(time.time().hour()), two(time.time().minute()));
    // The same calendar day as now gives the today label with HH:mm. Any other day gives the
    // weekday above and "MM.dd HH:mm" below.
    if (date == now.date())
        return {QStringLiteral("今天"), hourMinute};
    static const char* const weekdays[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
    // QDate::dayOfWeek runs from 1 for Monday to 7 for Sunday. % 7 maps Sunday to 0 to match the
    // table, and Monday stays 1.
    const QString weekday = QString::fromUtf8(weekdays[date.dayOfWeek() % 7]);
    return {weekday, QStringLiteral("%1.%2 %3").arg(two(date.month()), two(date.day()), hourMinute)};
}

void UserInfoDetailViewController::fillRow(Box box, int row, const QJsonObject& record)
{
    // Row 0 writes the plain labels and row 1 the labels ending in 1. The box chooses between the
    // measurement view and the girth view.
    UserInfoDetailHistoryDataView* view = box == Box::Measurements ? mainView->historyDataView : mainView->testLinesDataView;
    if (!view)
        return;
    QLabel* top = row == 0 ? view->timeTopLabel : view->timeTopLabel1;
    QLabel* bottom = row == 0 ? view->timeBottomLabel : view->timeBottomLabel1;
    QLabel* first = row == 0 ? view->weightLabel : view->weightLabel1;
    QLabel* second = row == 0 ? view->fataRateLabel : view->fataRateLabel1;
    // created is read through TextValue::describe, and the time is judged against the platform
    // clock, not the system clock.
    const auto [topText, bottomText] =
        recordTimeTexts(TextValue::describe(record, QStringLiteral("created")), PlatformClock::instance().now());
    top->setText(topText);
    bottom->setText(bottomText);
    if (box == Box::Measurements) {
        first->setText(profile_page_detail::oneDecimal(profile_page_detail::numberOf(record.value(QStringLiteral("weight")))) + QStringLiteral("kg"));
        second->setText(profile_page_detail::oneDecimal(profile_page_detail::numberOf(record.value(QStringLiteral("bodyfatrate")))) + QStringLiteral("%"));
        return;
    }
    // Girths show bust and waist in cm. Here, unlike with weight and fat rate, a zero is replaced
    // by the no-data text.
    first->setText(profile_page_detail::oneDecimal(profile_page_detail::numberOf(record.value(QStringLiteral("lenbust")))) + QStringLiteral("cm"));
    second->setText(profile_page_detail::oneDecimal(profile_page_detail::numberOf(record.value(QStringLiteral("lenwaist")))) + QStringLiteral("cm"));
    testLinesDataLabelIsNull(first);
    testLinesDataLabelIsNull(second);
}

// Matches only the exact text "0.0cm". A missing girth and a value below 0.05, such as 0.04, both
// print as "0.0cm" and are replaced.
void UserInfoDetailViewController::testLinesDataLabelIsNull(QLabel* label)
{
    if (label && label->text() == QLatin1String("0.0cm"))
        label->setText(QStringLiteral("无数据"));
}

// --- Leaving ----------------------------------------------------------------------

void UserInfoDetailViewController::leftBtnClicked(QObject*)
{
    // The main view stops receiving notifications before the page is popped, so none arrive while
    // it is leaving.
    if (mainView)
        NotificationCenter::defaultCenter().removeObserver(mainView);
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void UserInfoDetailViewController::swipeGtr()
{
    leftBtnClicked(nullptr);
}

// --- Openings ---------------------------------------------------------------------

void UserInfoDetailViewController::moreHistoryNew(QPushButton* sender)
{
    // Only the measurement box's button opens the body list; any other the girth list.
    const bool measurements = sender && ViewTags::tag(sender) == UserInfoDetailMainView::kMeasureMoreTag;
    // Body list is 0 and girth list is 1. The history screens come from ScreenSeams and may be
    // absent.
    HistoryScreens* history = ScreenSeams::history();
    ScreenSeams::push(this,
                      history ? history->makeUserTestHistoryViewController(m_userID, false, measurements ? 0 : 1)
                              : nullptr,
                      "UserTestHistoryViewController");
}

// The screen for new girth data receives the latest record as it came from the backend.
void UserInfoDetailViewController::openTheGirthEntry(const QJsonValue& latest)
{
    HistoryScreens* history = ScreenSeams::history();
    ScreenSeams::push(this, history ? history->makeBodyLinesInfoViewController(m_userID, latest) : nullptr,
                      "BodyLinesInfoViewController");
}

void UserInfoDetailViewController::showTheBlackBg(QObject*)
{
    Unity::addBlackBgView(this, mainView);
}

void UserInfoDetailViewController::hiddenTheBlackBg(QObject*)
{
    // Each child tagged as the dimming is untagged, hidden and deleted later.
    for (QObject* object : children()) {
        auto* view = qobject_cast<QWidget*>(object);
        if (view && ViewTags::tag(view) == UserInfoDetailMainView::kDimTag) {
            ViewTags::setTag(view, 0);
            view->hide();
            view->deleteLater();
        }
    }
}

void UserInfoDetailViewController::gotoMyFamilyController()
{
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(new MyFamiliesController, true);
}

// The editor gets the current name and the basic view as its delegate view.
void UserInfoDetailViewController::gotoChangeUserNameController()
{
    if (!mainView || !mainView->basicInfoView)
        return;
    auto* editor = new ChangeUserNameViewController;
    editor->setUserId(m_userID);
    editor->setDelegateView(mainView->basicInfoView);
    editor->setNameStr(mainView->basicInfoView->nameTextField->text());
    // If there is no navigation controller, nothing takes the editor, so it is deleted here.
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(editor, true);
    else
        delete editor;
}

// Fetches the latest girth record for the user with singletype "0". Any answer opens the girth
// entry, but only a non-empty data object is stored.
void UserInfoDetailViewController::gotoAddNewLinesData()
{
    if (!userIDIsUsable())
        return;
    const QString userID = m_userID;
    ScreenRequest::get(
        this, NetworkURLManager::getNewLinesDataURL().toString(),
        {{QStringLiteral("userid"), userID}, {QStringLiteral("singletype"), QStringLiteral("0")}},
        [this, userID](const QJsonObject& answer) {
            const QJsonValue data = answer.value(QStringLiteral("data"));
            if (data.isObject() && !data.toObject().isEmpty())
                CoreDataManager::manager()->storeTheGirths(userID, data.toObject());
            openTheGirthEntry(data);
        },
        {.loading = QStringLiteral("正在加载，请稍候..."),
         .token = true,
         .again = [this] { gotoAddNewLinesData(); },
         .refusal = ScreenRequest::Refusal::RequestErrorText});
}

// --- Saving the basic data --------------------------------------------------------

void UserInfoDetailViewController::saveData_UserInfoDetail()
{
    // The saved values are read from the widgets, except the birthday. The birthday comes from
    // mainView->birthDay, which the date sheet sets.
    if (!mainView || !mainView->basicInfoView || !userIDIsUsable())
        return;
    UserBasicView* box = mainView->basicInfoView;
    const QString name = box->nameTextField->text();
    const QString birthday = mainView->birthDay;
    // Only the male label sends "1"; any other label text sends "2".
    const QString gender = box->sexLabel->text() == QStringLiteral("男") ? QStringLiteral("1") : QStringLiteral("2");
    const QString stature = box->statureLabel->text();
    // The "cm" suffix is cut: "170cm" sends "170". Text shorter than two characters sends an empty
    // height.
    const QString height = stature.size() >= 2 ? stature.left(stature.size() - 2) : QString();
    const QString userID = m_userID;
    ScreenRequest::post(
        this, NetworkURLManager::getChangeUserInfoURL().toString(),
        {{QStringLiteral("id"), userID},
         {QStringLiteral("UserName"), name},
         {QStringLiteral("Birthdate"), birthday},
         {QStringLiteral("Gender"), gender},
         {QStringLiteral("Height"), height}},
        [this, userID, name, birthday, gender, height](const QJsonObject&) {
            // On success the stored profile is updated with exactly the values that were sent, and
            // the page then refills from the store.
            CoreDataManager* store = CoreDataManager::manager();
            if (std::optional<UserInfoDetailModel> stored = store->queryUserDetailModel(userID)) {
                stored->setUser_name(name);
                stored->setUser_birthDay(birthday);
                stored->setUser_gender(gender);
                stored->setUser_stature(height);
                store->update(stored, *stored);
            }
            NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(REFRESH_HOME_SCROLLVIEW));
            updateBasicInfoView();
        },
        {.loading = QStringLiteral("提交中，请稍候..."),
         .token = true,
         // The repeat reads the fields as they are then.
         .again = [this] { saveData_UserInfoDetail(); },
         .refusal = ScreenRequest::Refusal::RequestErrorText,
         .refused = [this](const QJsonObject&) { updateBasicInfoView(); },
         .failed = [this](const RequestError&) { updateBasicInfoView(); }});
}

// --- The head image ---------------------------------------------------------------

void UserInfoDetailViewController::placeHeadSheet(int offset, bool animated)
{
    // offset 0 shows the sheet, and its own height hides it. The new offset is stored before any
    // animation, so a relayout mid-slide uses the target.
    if (!changeUserHeadView)
        return;
    const int from = m_sheetOffset;
    m_sheetOffset = offset;
    const auto place = [this](int value) {
        const int height = ChangeUserInfoHeadImageView::sheetHeight();
        changeUserHeadView->setGeometry(0, this->height() + value - height, width(), height);
    };
    // Without animation the sheet jumps to its place and is at once no longer marked as leaving.
    if (!animated) {
        place(offset);
        ViewLeaving::setLeaving(changeUserHeadView, false);
        return;
    }
    // Closing, it slides from under the finger: what it uncovers waits for the slide's end.
    ViewLeaving::setSlidingAway(changeUserHeadView, offset > from);
    QPointer<UserInfoDetailViewController> self(this);
    Animation::start(
        this, profile_page_detail::kSlideMs,
        [self, from, offset, place](qreal progress) {
            if (self)
                place(from + qRound((offset - from) * progress));
        },
        [self, offset](bool) {
            // The leaving mark is cleared only if no later call changed the target and the sheet
            // ended closed.
            if (self && self->m_sheetOffset == offset && offset > 0)
                ViewLeaving::setLeaving(self->changeUserHeadView, false);
        });
}

// Slides the sheet open and puts a dimming view under it. Tapping the dimming cancels like the
// sheet's cancel.
void UserInfoDetailViewController::editTheHeadImage(QObject*)
{
    if (!changeUserHeadView)
        return;
    placeHeadSheet(0, true);
    auto* dim = new QWidget(this);
    dim->setObjectName(QStringLiteral("headSheetDim"));
    ViewTags::setTag(dim, profile_page_detail::kSheetDimTag);
    ViewStyle::setBackgroundColor(dim, QColor(0, 0, 0, 153));
    ViewStyle::pinToEdges(dim);
    dim->show();
    ViewStyle::insertBelow(dim, changeUserHeadView);
    QPointer<UserInfoDetailViewController> self(this);
    GestureRecognizer::addTap(dim, [self] {
        if (self)
            self->cancleSelectPic(nullptr);
    });
}

void UserInfoDetailViewController::cancleSelectPic(QObject*)
{
    // viewWithTag finds one view at a time, and deleteLater does not remove the view at once.
    // Clearing the tag first keeps the loop from finding the same view again.
    while (QWidget* dim = ViewTags::viewWithTag(this, profile_page_detail::kSheetDimTag)) {
        ViewTags::setTag(dim, 0);
        dim->hide();
        dim->deleteLater();
    }
    placeHeadSheet(ChangeUserInfoHeadImageView::sheetHeight(), true);
}

void UserInfoDetailViewController::changePicThroughCamera(QObject*)
{
    chooseThePicture(ImagePicker::Camera);
}

void UserInfoDetailViewController::changePicThroughAlbum(QObject*)
{
    chooseThePicture(ImagePicker::PhotoLibrary);
}

// The sheet is closed at once, without a slide, before the picker is shown. An unavailable source
// only shows the matching notice.
void UserInfoDetailViewController::chooseThePicture(ImagePicker::SourceType source)
{
    while (QWidget* dim = ViewTags::viewWithTag(this, profile_page_detail::kSheetDimTag)) {
        ViewTags::setTag(dim, 0);
        dim->hide();
        dim->deleteLater();
    }
    placeHeadSheet(ChangeUserInfoHeadImageView::sheetHeight(), false);
    if (!ImagePicker::isSourceTypeAvailable(source)) {
        Unity::showSystemAlertWithMessage(source == ImagePicker::Camera ? QStringLiteral("没有读取照相机信息的权限！")
                                                                        : QStringLiteral("没有读取照片库的权限！"),
                                          this);
        return;
    }
    auto* picker = new ImagePicker;
    picker->setDelegate(this);
    picker->setAllowsEditing(true);
    picker->setSourceType(source);
    // The status bar turns default once the picker is shown, and returns to light content when the
    // picker cancels or finishes.
    picker->present(this, [] { PhoneApplication::shared().setStatusBarStyle(PhoneApplication::StatusBarStyle::Default); });
}

void UserInfoDetailViewController::imagePickerControllerDidCancel(ImagePicker* picker)
{
    PhoneApplication::shared().setStatusBarStyle(PhoneApplication::StatusBarStyle::LightContent);
    if (picker)
        picker->dismiss();
}

// A camera picture is also saved to the album as originally taken. Both sources send the edited
// image; any other source, or no image, stops here.
void UserInfoDetailViewController::imagePickerControllerDidFinishPickingMediaWithInfo(ImagePicker* picker,
                                                                                     const ImagePickerInfo& info)
{
    PhoneApplication::shared().setStatusBarStyle(PhoneApplication::StatusBarStyle::LightContent);
    if (picker)
        picker->dismiss();
    QImage image;
    if (info.sourceType == ImagePicker::Camera) {
        ImagePicker::writeToSavedPhotosAlbum(info.originalImage);
        image = info.editedImage;
    } else if (info.sourceType == ImagePicker::PhotoLibrary) {
        image = info.editedImage;
    }
    if (image.isNull())
        return;
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    // The image is encoded as JPEG at quality 50. If encoding fails, nothing is shown and nothing
    // is uploaded.
    writer.setQuality(50);
    if (!writer.write(image))
        return;
    // What is shown is what is sent: the JPEG read back.
    QPixmap shown;
    shown.loadFromData(jpeg, "JPG");
    if (mainView)
        mainView->changeTheHeadImage(shown);
    uploadTheHeadImage(jpeg);
}

void UserInfoDetailViewController::uploadTheHeadImage(const QByteArray& jpeg)
{
    if (!userIDIsUsable())
        return;
    const QString userID = m_userID;
    // One notice serves a refused answer and a success answer whose data is not a string.
    const auto failed = [this](const QJsonObject&) {
        Unity::showSystemAlertWithMessage(QStringLiteral("上传头像失败！"), this);
    };
    // The token and the user id go as form fields only; no re-login.
    ScreenRequest::post(
        this, NetworkURLManager::getPostUserHeadImgURL().toString(), {},
        [this, userID, failed](const QJsonObject& answer) {
            // The stored head image becomes the returned text as it is, and the home page is asked
            // to refresh.
            const QJsonValue url = answer.value(QStringLiteral("data"));
            // Only a success that names the picture's place changes the store.
            if (!url.isString()) {
                failed(answer);
                return;
            }
            Unity::showSystemAlertWithMessage(QStringLiteral("上传头像成功！"), this);
            CoreDataManager* store = CoreDataManager::manager();
            if (std::optional<UserInfoDetailModel> stored = store->queryUserDetailModel(userID)) {
                stored->setUser_headImage(url.toString());
                store->update(stored, *stored);
            }
            NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(REFRESH_HOME_SCROLLVIEW));
        },
        {.loading = QStringLiteral("正在上传头像，请稍候..."),
         .reLogin = false,
         .refusal = ScreenRequest::Refusal::Silent,
         .refused = failed,
         .fields = {{QStringLiteral("group"), QStringLiteral("1")},
                    {QStringLiteral("userid"), userID},
                    {QStringLiteral("ut"), Session::instance()->token()}},
         .files = {{QStringLiteral("pic"), QStringLiteral("pic"),
                    QByteArrayLiteral("image/jpeg;application/octet-stream"), jpeg}},
         .headers = ScreenRequest::Headers::None,
         .rawAnswer = true});
}
