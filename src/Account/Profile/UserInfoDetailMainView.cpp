/*
 * Builds and runs the profile screen's main view: a scroll area whose content is built once,
 * either as the editable own-profile form or as the read-only view of another user. relayout
 * places every box from fixed heights and sizes the scrollable content; it runs after the build,
 * on resize, and when a history box's style or the name-edit state changes. Taps in the child
 * boxes arrive through delegate methods. An age tap opens a date sheet, a height tap opens a
 * one-column wheel fed by this view, and a name tap goes to the host delegate. Sheets open through
 * openSheet, which adds a dim, and close through closeSheet; the confirm handlers update the label
 * and then ask the host to save.
 */
#include "Account/Profile/UserInfoDetailMainView.h"

#include "PublicClasses/State/Session.h"
#include "PublicClasses/Widgets/BottomSheet.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/DatePicker.h"
#include "platform/DeviceScreen.h"
#include "platform/GestureRecognizer.h"
#include "platform/ImageView.h"
#include "platform/Keyboard.h"
#include "platform/LayoutLoader.h"
#include "platform/LogCategories.h"
#include "platform/NotificationCenter.h"
#include "platform/PlatformClock.h"
#include "platform/ScrollView.h"
#include "platform/TextValue.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
namespace profile_main_view_detail {

// Pixel geometry: the band is 152 tall and the boxes start at 100, so the basic box overlaps the
// band by 52.
constexpr int kBandHeight = 152;
constexpr int kHeadSide = 62;
constexpr int kHeadTop = 14;
constexpr int kBadgeSide = 23;
constexpr int kBoxTop = 100;
constexpr int kEditableBasicHeight = 212;
constexpr int kReadOnlyBasicHeight = 172;
constexpr int kButtonHeight = 44;

// Style 0 gives 70, 1 gives 100 and 2 gives 152, the history box's header plus two 56 rows. Any
// other value gives 0, which collapses the box.
int boxHeightForStyle(quint64 style)
{
    switch (style) {
    case 0:
        return 70;
    case 1:
        return 100;
    case 2:
        return 152;
    default:
        return 0;
    }
}

// The layout file: a root view (tag 87) holding the scroll area.
const bool kMainViewLayout = LayoutLoader::registerLayout(QStringLiteral("UserInfoDetailMainView"), [](QWidget* owner) -> QWidget* {
    // The builder sets myScrollView on the owner; initSubViewsNew checks it after the load.
    auto* view = static_cast<UserInfoDetailMainView*>(owner);
    auto* rootView = new QWidget(owner);
    view->myScrollView = new ScrollView(rootView);
    view->myScrollView->setObjectName(QStringLiteral("myScrollView"));
    ViewStyle::pinToEdges(view->myScrollView);
    return rootView;
});

} // namespace profile_main_view_detail
} // namespace


// The constructor only names the view; the layout and content are built later by initSubViewsNew.
UserInfoDetailMainView::UserInfoDetailMainView(QWidget* parent)
    : QWidget(parent)
{
    Q_UNUSED(profile_main_view_detail::kMainViewLayout);
    setObjectName(QStringLiteral("mainView"));
}

// Found by the tag that initSubViewsNew sets, so it is null before the layout loads; sheet dims
// are added under it.
QWidget* UserInfoDetailMainView::root() const
{
    return ViewTags::viewWithTag(const_cast<UserInfoDetailMainView*>(this), kRootTag);
}

// Runs once, with m_built set first, so a failed load is not retried. The user id and the
// self-change flag must be set before this call because they choose the form.
void UserInfoDetailMainView::initSubViewsNew()
{
    if (m_built)
        return;
    m_built = true;
    for (int r = 0; r < kHeightRows; ++r)
        other[size_t(r)] = r + 1;
    pickerViewHeight = BottomSheet::kHeight;
    m_editable = m_isSelfChangeInfo || m_userID == Session::instance()->currentLoginID();

    QWidget* mainV = LayoutLoader::load(QStringLiteral("UserInfoDetailMainView"), this);
    if (!mainV || !myScrollView)
        return;
    ViewTags::setTag(mainV, kRootTag);
    ViewStyle::pinToEdges(mainV);
    myScrollView->setShowsHorizontalScrollIndicator(false);
    myScrollView->setShowsVerticalScrollIndicator(false);
    // Every box goes into the scroll area's content view; relayout sizes that view afterwards.
    QWidget* content = myScrollView->contentView();
    if (m_editable)
        buildEditable(content);
    else
        buildReadOnly(content);

    myShowPickerView = new ShowSelectPickerView;
    myShowPickerView->setObjectName(QStringLiteral("myShowPickerView"));
    myShowPickerView->setDelegate(this);
    // This view serves as the height wheel's data source and as the delegate of both sheets.
    myShowPickerView->myPickerView()->setDataSource(this);
    myShowPickerView->myPickerView()->setDelegate(this);
    BottomSheet::place(mainV, myShowPickerView);
    myDatePickerView = new ChangeUserAgePickerView;
    myDatePickerView->setObjectName(QStringLiteral("myDatePickerView"));
    myDatePickerView->setDelegate(this);
    // The birthday wheel runs from a fixed earliest date up to today's date at build time.
    myDatePickerView->configureBirthdayRange(Unity::getDateFromString(QStringLiteral("1990-01-20")).date(),
                                             PlatformClock::instance().now().date());
    BottomSheet::place(mainV, myDatePickerView);

    QPointer<UserInfoDetailMainView> self(this);
    // A tap anywhere on the view takes focus from the name field; the guard makes a late tap do
    // nothing once the view is gone.
    GestureRecognizer::addTap(this, [self] {
        if (self)
            self->hiddenTheKeyboard();
    });
    // Until a keyboard notification arrives, the default height set below is used.
    NotificationCenter::defaultCenter().addObserver(this, QString::fromLatin1(Keyboard::kDidShowNotification),
                                                    &UserInfoDetailMainView::keyboardWillShow);
    keyboardHeight = kDefaultKeyboardHeight;
    mainV->show();
    // relayout runs last because it needs every box to exist.
    relayout();
}

// Both forms get the round head image and the badge; in the read-only form the image lets touches
// through, the badge is hidden, and no handler is attached.
void UserInfoDetailMainView::buildHeadImage(QWidget* content)
{
    m_headImage = new ImageView(content);
    m_headImage->setObjectName(QStringLiteral("headImageView"));
    ViewTags::setTag(m_headImage, kHeadImageTag);
    // Half the 62 px side, 31, rounds the image into a circle.
    ViewStyle::setCornerRadius(m_headImage, profile_main_view_detail::kHeadSide / 2.0);
    ViewStyle::setMasksToBounds(m_headImage, true);
    ViewStyle::setBorder(m_headImage, 2, QColor(255, 225, 57));
    m_headImage->setImage(ImageResources::named(QStringLiteral("pic_info_head_defualt")));
    m_editBadge = new QPushButton(content);
    m_editBadge->setObjectName(QStringLiteral("editBadge"));
    ViewTags::setTag(m_editBadge, kEditBadgeTag);
    m_editBadge->setFlat(true);
    m_editBadge->setFocusPolicy(Qt::NoFocus);
    m_editBadge->setIcon(QIcon(ImageResources::named(QStringLiteral("pic_info_head-edit_defualt"))));
    m_editBadge->setIconSize(QSize(profile_main_view_detail::kBadgeSide, profile_main_view_detail::kBadgeSide));
    m_editBadge->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    if (!m_editable) {
        m_headImage->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_editBadge->hide();
        return;
    }
    QPointer<UserInfoDetailMainView> self(this);
    GestureRecognizer::addTap(m_headImage, [self] {
        if (self)
            self->editTheHeadImageBtnClicked(nullptr);
    });
    // Pressing swaps the badge to its pressed icon and releasing restores it; both a click on the
    // badge and a tap on the image lead to editTheHeadImageBtnClicked.
    connect(m_editBadge, &QPushButton::pressed, m_editBadge, [badge = m_editBadge] {
        badge->setIcon(QIcon(ImageResources::named(QStringLiteral("pic_info_head-edit_press"))));
    });
    connect(m_editBadge, &QPushButton::released, m_editBadge, [badge = m_editBadge] {
        badge->setIcon(QIcon(ImageResources::named(QStringLiteral("pic_info_head-edit_defualt"))));
    });
    connect(m_editBadge, &QPushButton::clicked, this, [this] { editTheHeadImageBtnClicked(nullptr); });
}

void UserInfoDetailMainView::buildEditable(QWidget* content)
{
    ViewStyle::setBackgroundColor(myScrollView, Unity::colorWithHexString(QStringLiteral("F0F0F0")));
    m_topBand = new QWidget(content);
    m_topBand->setObjectName(QStringLiteral("topBand"));
    ViewStyle::setBackgroundColor(m_topBand, Unity::getMainStyleColor());
    buildHeadImage(content);
    basicInfoView = new UserBasicView(content);
    basicInfoView->setIsSelf(true);
    // setIsSelf(true) must come before initSubviews, so that the layout with tappable rows and
    // arrows is loaded.
    basicInfoView->initSubviews();
    basicInfoView->setDelegate(this);

    addNewLinesButton = new QPushButton(QStringLiteral("添加身体围度"), content);
    addNewLinesButton->setObjectName(QStringLiteral("addNewLinesDataBtn"));
    addNewLinesButton->setFocusPolicy(Qt::NoFocus);
    addNewLinesButton->setFont(Unity::getSystemFont(16));
    addNewLinesButton->setStyleSheet(QStringLiteral("QPushButton { color: white; background: rgb(246, 168, 63); border: none; }"));
    connect(addNewLinesButton, &QPushButton::clicked, this, [this] { addNewLinesDataBtn(nullptr); });
}

// The read-only form stacks a measurement history box, a girth history box, the add button and the
// veiled basic box.
void UserInfoDetailMainView::buildReadOnly(QWidget* content)
{
    ViewStyle::setBackgroundColor(myScrollView, Unity::getMainStyleColor());
    buildHeadImage(content);
    historyDataView = new UserInfoDetailHistoryDataView(content);
    historyDataView->setObjectName(QStringLiteral("historyDataView"));
    historyDataView->setDelegate(this);
    ViewStyle::setCornerRadius(historyDataView, 2);
    ViewStyle::setMasksToBounds(historyDataView, true);
    // Both history boxes forward to moreHistory with their button, so the tags on the buttons tell
    // them apart.
    ViewTags::setTag(historyDataView->moreBtn, kMeasureMoreTag);

    testLinesDataView = new UserInfoDetailHistoryDataView(content);
    testLinesDataView->setObjectName(QStringLiteral("testLinesDataView"));
    testLinesDataView->setDelegate(this);
    ViewStyle::setCornerRadius(testLinesDataView, 2);
    ViewStyle::setMasksToBounds(testLinesDataView, true);
    ViewTags::setTag(testLinesDataView->moreBtn, kGirthMoreTag);
    // The girth box replaces its title and the captions of both rows with chest and waist girth.
    testLinesDataView->titleLabel->setText(QStringLiteral("身体围度历史测量数据"));
    testLinesDataView->secondStypeLabel->setText(QStringLiteral("胸围"));
    testLinesDataView->secondStypeLabel1->setText(QStringLiteral("胸围"));
    testLinesDataView->thirdStypeLabel->setText(QStringLiteral("腰围"));
    testLinesDataView->thirdStypeLabel1->setText(QStringLiteral("腰围"));

    addNewLinesButton = new QPushButton(QStringLiteral("添加身体围度"), content);
    addNewLinesButton->setObjectName(QStringLiteral("addNewLinesDataBtn"));
    addNewLinesButton->setFocusPolicy(Qt::NoFocus);
    addNewLinesButton->setFont(Unity::getSystemFont(16));
    addNewLinesButton->setStyleSheet(QStringLiteral("QPushButton { color: white; background: rgb(246, 168, 63); border: none; }"));
    connect(addNewLinesButton, &QPushButton::clicked, this, [this] { addNewLinesDataBtn(nullptr); });

    basicInfoView = new UserBasicView(content);
    basicInfoView->setIsSelf(false);
    basicInfoView->initSubviews();
    basicInfoView->setDelegate(this);
    ViewStyle::setCornerRadius(basicInfoView, 2);
    ViewStyle::setMasksToBounds(basicInfoView, true);
    // Nobody edits another person here: the box takes no touches, under a veil.
    basicInfoView->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The cover is a child pinned to the box's edges: white at alpha 153 of 255, about 60 %.
    m_basicCover = new QWidget(basicInfoView);
    m_basicCover->setObjectName(QStringLiteral("basicCover"));
    ViewStyle::setBackgroundColor(m_basicCover, QColor(255, 255, 255, 153));
    ViewStyle::pinToEdges(m_basicCover);
}

// Places the boxes top to bottom from fixed heights and sizes the content to the last bottom plus
// a 20 margin; does nothing before the scroll area and basic box exist.
void UserInfoDetailMainView::relayout()
{
    if (!myScrollView || !basicInfoView)
        return;
    // The scroll area fills the view; it may not have been resized yet.
    const int width = this->width() > 0 ? this->width() : DeviceScreen::width();
    // At width 375 the head starts at (375 − 62) / 2 = 156; the badge covers its lower-right
    // corner at x 195, y 53.
    const int headLeft = (width - profile_main_view_detail::kHeadSide) / 2;
    m_headImage->setGeometry(headLeft, profile_main_view_detail::kHeadTop, profile_main_view_detail::kHeadSide, profile_main_view_detail::kHeadSide);
    m_editBadge->setGeometry(headLeft + profile_main_view_detail::kHeadSide - profile_main_view_detail::kBadgeSide, profile_main_view_detail::kHeadTop + profile_main_view_detail::kHeadSide - profile_main_view_detail::kBadgeSide, profile_main_view_detail::kBadgeSide, profile_main_view_detail::kBadgeSide);
    int bottom = 0;
    // Editable: the button starts at 100 + 212 + 20 = 332, so the content ends at 332 + 44 + 20 =
    // 396.
    if (m_editable) {
        m_topBand->setGeometry(0, 0, width, profile_main_view_detail::kBandHeight);
        // The band is lowered so the head image and the basic box stay drawn above it.
        m_topBand->lower();
        basicInfoView->setGeometry(0, profile_main_view_detail::kBoxTop, width, profile_main_view_detail::kEditableBasicHeight);
        const int buttonTop = profile_main_view_detail::kBoxTop + profile_main_view_detail::kEditableBasicHeight + 20;
        addNewLinesButton->setGeometry(10, buttonTop, width - 20, profile_main_view_detail::kButtonHeight);
        bottom = buttonTop + profile_main_view_detail::kButtonHeight + 20;
    } else {
        // Read-only, with styles 2 and 0: the girth box at 100 + 152 + 10 = 262, the button at
        // 342, the basic box at 396, the content end at 588.
        historyDataView->setGeometry(10, profile_main_view_detail::kBoxTop, width - 20, m_historyHeight);
        const int girthTop = profile_main_view_detail::kBoxTop + m_historyHeight + 10;
        testLinesDataView->setGeometry(10, girthTop, width - 20, m_girthHeight);
        const int buttonTop = girthTop + m_girthHeight + 10;
        addNewLinesButton->setGeometry(10, buttonTop, width - 20, profile_main_view_detail::kButtonHeight);
        const int basicTop = buttonTop + profile_main_view_detail::kButtonHeight + 10;
        basicInfoView->setGeometry(10, basicTop, width - 20, profile_main_view_detail::kReadOnlyBasicHeight);
        bottom = basicTop + profile_main_view_detail::kReadOnlyBasicHeight + 20;
    }
    // While the name is edited the content reaches below the keyboard, so
    // that the field can be scrolled above it.
    const int extra = m_editingName ? int(keyboardHeight) : 0;
    // The content view is resized as well as given a content size, so the two stay equal.
    myScrollView->contentView()->resize(width, bottom + extra);
    myScrollView->setContentSize(QSize(width, bottom + extra));
}

void UserInfoDetailMainView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void UserInfoDetailMainView::changeTheHeadImage(const QPixmap& image)
{
    if (m_headImage)
        m_headImage->setImage(image);
}

// Sets the measurement box's height, lays out again, then switches its rows. Styles above 3 are
// cut to 3 before the int cast; 3 leaves the rows as they were while the height becomes 0.
void UserInfoDetailMainView::changeTheHistoryTestInfoViewStyle(quint64 style)
{
    if (!historyDataView)
        return;
    m_historyHeight = profile_main_view_detail::boxHeightForStyle(style);
    relayout();
    historyDataView->changeTheViewShowStyle(int(qMin<quint64>(style, 3)));
}

// The same as above, for the girth box.
void UserInfoDetailMainView::changeTheHistoryTestInfoViewStyleNew(quint64 style)
{
    if (!testLinesDataView)
        return;
    m_girthHeight = profile_main_view_detail::boxHeightForStyle(style);
    relayout();
    testLinesDataView->changeTheViewShowStyle(int(qMin<quint64>(style, 3)));
}

// Clearing the focus ends the edit, and the field's filter then calls nameTextFieldEndEdit.
void UserInfoDetailMainView::hiddenTheKeyboard()
{
    if (basicInfoView && basicInfoView->nameTextField)
        basicInfoView->nameTextField->clearFocus();
}

void UserInfoDetailMainView::keyboardWillShow(const Notification& notification)
{
    // Adds 30 px of room above the keyboard; the value is read only at the next name edit.
    keyboardHeight = float(Keyboard::beginFrameHeight(notification) + 30);
    qCDebug(lcUi) << "keyboardHeight =" << keyboardHeight;
}

void UserInfoDetailMainView::moreHistory(QPushButton* sender)
{
    m_delegate.call(&UserInfoDetailMainViewDelegate::moreHistoryNew, sender);
}

// Saves the scroll offset. If the basic box's bottom lies below the keyboard's top, it extends the
// content and scrolls up by the overlap. Example: screen 568 and keyboard 300 give a top of 268;
// with the box bottom at 100 + 212 = 312, the shift is 44.
void UserInfoDetailMainView::nameTextFieldBeginEdit(QObject*)
{
    if (!myScrollView || !basicInfoView)
        return;
    offsetY = float(myScrollView->contentOffset().y());
    // The system is version 8 or later: the visible height is the screen's.
    const int visibleHeight = DeviceScreen::height();
    const float keyboardTop = float(visibleHeight) - keyboardHeight;
    const int boxBottom = int(basicInfoView->y() + basicInfoView->height());
    const int shift = int(float(boxBottom) - keyboardTop);
    qCDebug(lcUi) << "keyboardTop =" << keyboardTop << "boxBottom =" << boxBottom << "shift =" << shift;
    // With a shift under 1 nothing moves and m_editingName stays false.
    if (shift >= 1) {
        m_editingName = true;
        relayout();
        myScrollView->setContentOffset(QPoint(0, shift), true);
    }
}

// Puts back, without animation, the offset saved at the start of the edit; it lays out again only
// if the content was extended.
void UserInfoDetailMainView::nameTextFieldEndEdit(QObject*)
{
    if (!myScrollView)
        return;
    myScrollView->setContentOffset(QPoint(myScrollView->contentOffset().x(), int(offsetY)), false);
    if (m_editingName) {
        m_editingName = false;
        relayout();
    }
}

void UserInfoDetailMainView::changeTheBasicInfoLable(QWidget* label)
{
    if (!label)
        return;
    qCDebug(lcUi).noquote() << QStringLiteral("infoLabel = %1").arg(ViewTags::tag(label));
    // The row is known by the tag on the widget's parent, the row view; a widget with no parent,
    // or a sex or unknown row, does nothing.
    const qint64 rowTag = label->parentWidget() ? ViewTags::tag(label->parentWidget()) : 0;
    switch (rowTag) {
    case UserBasicView::kAgeRowTag:
        // pickerType 1 marks the date sheet; the remembered age label receives the confirmed age.
        pickerType = 1;
        ageLabel = qobject_cast<QLabel*>(label);
        myDatePickerView->setTitleLable(QStringLiteral("年龄"));
        showTheDatePicker();
        break;
    case UserBasicView::kStatureRowTag:
        // pickerType must be 4 before showThePickerView, because the wheel's row count depends on
        // it.
        pickerType = 4;
        otherLabel = qobject_cast<QLabel*>(label);
        myShowPickerView->setTitleLable(QStringLiteral("身高"));
        showThePickerView(nullptr);
        break;
    case UserBasicView::kNameRowTag:
        // The name is not edited here: the host delegate handles it.
        m_delegate.call(&UserInfoDetailMainViewDelegate::gotoChangeUserNameController);
        break;
    default:
        break;
    }
}

void UserInfoDetailMainView::editTheHeadImageBtnClicked(QObject*)
{
    m_delegate.call(&UserInfoDetailMainViewDelegate::editTheHeadImage, nullptr);
}

void UserInfoDetailMainView::addNewLinesDataBtn(QObject*)
{
    m_delegate.call(&UserInfoDetailMainViewDelegate::gotoAddNewLinesData);
}

void UserInfoDetailMainView::myFamily()
{
    m_delegate.call(&UserInfoDetailMainViewDelegate::gotoMyFamilyController);
}

// Opens the sheet and lays a dim under it on the root. Tapping the dim calls the given cancel
// handler on this view; if no dim is made, the sheet stays open without one.
void UserInfoDetailMainView::openSheet(QWidget* sheet, void (UserInfoDetailMainView::*cancel)(QObject*))
{
    BottomSheet::open(sheet);
    QWidget* dim = Unity::addBlackBgView(root(), sheet);
    if (!dim)
        return;
    dim->setObjectName(QStringLiteral("sheetDim"));
    QPointer<UserInfoDetailMainView> self(this);
    GestureRecognizer::addTap(dim, [self, cancel] {
        if (self)
            (self.data()->*cancel)(nullptr);
    });
}

void UserInfoDetailMainView::closeSheet(QWidget* sheet)
{
    // The tag is cleared before deleteLater because the view lives until the event loop runs;
    // otherwise the loop would keep finding the same view.
    while (QWidget* dim = ViewTags::viewWithTag(root(), kDimTag)) {
        ViewTags::setTag(dim, 0);
        dim->hide();
        dim->deleteLater();
    }
    // The host is also told to hide its dim, matching the showTheBlackBg call made when a sheet
    // opens.
    m_delegate.call(&UserInfoDetailMainViewDelegate::hiddenTheBlackBg, nullptr);
    BottomSheet::close(sheet);
}

// Order: drop the keyboard, show the host's dim, set the wheel's date, then open the sheet.
void UserInfoDetailMainView::showTheDatePicker()
{
    hiddenTheKeyboard();
    m_delegate.call(&UserInfoDetailMainViewDelegate::showTheBlackBg, nullptr);
    const QString ageText = basicInfoView && basicInfoView->ageLabel ? basicInfoView->ageLabel->text() : QString();
    // The shown age is used only when no birthday string yields a date.
    refreshTheDataRowPosition(TextValue::intValue(ageText));
    openSheet(myDatePickerView, &UserInfoDetailMainView::dateCancleBtnClicked);
}

// Takes the text before the first 'T', preferring the birthday confirmed here over the user's
// stored one. With no valid date and a shown age of 30, it tries 20 January of the current year
// minus 30 and keeps it only inside the wheel's range.
void UserInfoDetailMainView::refreshTheDataRowPosition(int age)
{
    QString text;
    if (!birthDay.isEmpty())
        text = birthDay.section(QLatin1Char('T'), 0, 0);
    else if (!userBirthDay.isNull())
        text = userBirthDay.section(QLatin1Char('T'), 0, 0);
    QDate date = Unity::getDateFromString(text).date();
    if (!date.isValid()) {
        // A birthday that gives no date: 20 January of the year of the
        // shown age, when the sheet can show it; else the wheel stays.
        const int year = PlatformClock::instance().now().date().year() - age;
        const QDate fallback = Unity::getDateFromString(QStringLiteral("%1-01-20").arg(year)).date();
        DatePicker* wheel = myDatePickerView->myPickerView();
        if (fallback.isValid() && fallback >= wheel->minimumDate() && fallback <= wheel->maximumDate())
            date = fallback;
    }
    // If no date is valid, the wheel keeps its current date.
    if (date.isValid())
        myDatePickerView->myPickerView()->setDate(date);
}

// Closes the sheet first, then computes the age as the gap in years, minus one if this year's
// birthday has not yet come. Example: born month 8 day 15, today month 3 day 2, a gap of 20 gives
// 19.
void UserInfoDetailMainView::dateConfirmBtnClicked(QObject*)
{
    closeSheet(myDatePickerView);
    const QDate b = myDatePickerView->myPickerView()->date();
    const QDate n = PlatformClock::instance().now().date();
    int age = n.year() - b.year();
    if (b.month() > n.month() || (b.month() == n.month() && b.day() > n.day()))
        --age;
    // Stored without zero padding, so month 3 day 5 ends in "-3-5"; the next date sheet reads it
    // back.
    birthDay = QStringLiteral("%1-%2-%3").arg(b.year()).arg(b.month()).arg(b.day());
    QLabel* label = ageLabel ? ageLabel : (basicInfoView ? basicInfoView->ageLabel : nullptr);
    if (label) {
        label->setText(QString::number(age));
        // The alert shows for ages of 17 or less, read back from the label.
        if (TextValue::intValue(label->text()) <= 17)
            Unity::showSystemAlertWithMessage(
                QStringLiteral("6-18岁儿童青少年处于生长发育期，体成分波动较大，测量数据仅作参考。"));
    }
    // The save is requested even when no label was found.
    m_delegate.call(&UserInfoDetailMainViewDelegate::saveData_UserInfoDetail);
}

void UserInfoDetailMainView::dateCancleBtnClicked(QObject*)
{
    closeSheet(myDatePickerView);
}

void UserInfoDetailMainView::showThePickerView(QObject*)
{
    hiddenTheKeyboard();
    m_delegate.call(&UserInfoDetailMainViewDelegate::showTheBlackBg, nullptr);
    PickerView* wheel = myShowPickerView->myPickerView();
    // The wheel reloads first, so it picks up the row count for pickerType 4 before the sheet
    // opens and a row is selected.
    wheel->reloadAllComponents();
    openSheet(myShowPickerView, &UserInfoDetailMainView::cancleBtnClicked);
    // The shown height's row, among all 250; "cm" alone (or no text) keeps the row.
    const QString text = basicInfoView && basicInfoView->statureLabel ? basicInfoView->statureLabel->text() : QString();
    if (text.size() < 2)
        return;
    // "175cm" becomes "175", value 175, row 174; a value with no matching row leaves the wheel
    // where it was.
    const int value = TextValue::intValue(text.left(text.size() - 2));
    for (int r = 0; r < kHeightRows; ++r) {
        if (other[size_t(r)] == value) {
            wheel->selectRow(r, 0, false);
            break;
        }
    }
}

// Writes the height only in height mode, then always asks the host to save.
void UserInfoDetailMainView::confirmBtnClicked(QObject*)
{
    closeSheet(myShowPickerView);
    qCDebug(lcUi) << "confirmBtnClicked";
    if (pickerType == 4 && otherLabel) {
        const int row = myShowPickerView->myPickerView()->selectedRowInComponent(0);
        // A row outside the table, such as −1, writes nothing; row 174 writes "175cm".
        if (row >= 0 && row < kHeightRows)
            otherLabel->setText(QStringLiteral("%1cm").arg(other[size_t(row)]));
    }
    m_delegate.call(&UserInfoDetailMainViewDelegate::saveData_UserInfoDetail);
}

void UserInfoDetailMainView::cancleBtnClicked(QObject*)
{
    qCDebug(lcUi) << "cancleBtnClicked";
    closeSheet(myShowPickerView);
}

// The wheel has one column.
int UserInfoDetailMainView::numberOfComponents(PickerView*)
{
    return 1;
}

int UserInfoDetailMainView::numberOfRows(PickerView*, int)
{
    // The wheel has rows only in height mode; any other mode shows an empty wheel.
    return pickerType == 4 ? kHeightRows : 0;
}

QString UserInfoDetailMainView::titleForRow(PickerView*, int row, int)
{
    // Titles carry a space, e.g. "175 cm"; out-of-range rows are clamped to the first or last
    // value.
    return QStringLiteral("%1 cm").arg(other[size_t(qBound(0, row, kHeightRows - 1))]);
}

int UserInfoDetailMainView::rowHeightForComponent(PickerView*, int)
{
    // Every row is 34 px high.
    return 34;
}
