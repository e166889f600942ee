/*
 * Builds the settings screen from one of two registered layouts and turns its row taps into
 * delegate calls. LayoutLoader runs build with the SetingMainView as owner. build creates the
 * rows, stores each row button and label in the view's public fields, and connects each tap to a
 * view slot that forwards to one delegate method. The constructor loads the layout before fetching
 * the hotline number, because showing the number needs the phoneLabel that the layout creates.
 * showRemindSwitchOn recolours the reminder texts created there.
 */
#include "PublicClasses/Screens/SetingMainView.h"

#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/State/CustomerHotline.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/ImageView.h"
#include "platform/LayoutLoader.h"
#include "platform/TextValue.h"
#include "platform/ViewStyle.h"

#include <QLabel>
#include <QPushButton>

namespace {
namespace seting_main_view {

// kTextLeft is where captions and separators start, right of the 24-wide icon at x 15.
// kRightMargin keeps the arrow, phone label and switch off the right edge.
constexpr int kRowHeight = 44;
constexpr int kRemindRowHeight = 64;
constexpr int kSectionGap = 10;
constexpr int kLogoutGap = 25;
constexpr int kTextLeft = 52;
constexpr int kArrowWidth = 8;
constexpr int kRightMargin = 15;
const QColor kCaptionColor(0x33, 0x33, 0x33);
const QColor kValueColor(0x99, 0x99, 0x99);
const QColor kSeparatorColor(0xe5, 0xe5, 0xe5);

using Action = void (SetingMainView::*)();
using Outlet = QPushButton* SetingMainView::*;

// One plain row: caption text, icon image name, object name, the view field that receives the row
// button, and the slot its tap runs.
struct RowEntry {
    const char* caption;
    const char* icon;
    const char* name;
    Outlet outlet;
    Action action;
};

// Parts of a row that only show: the row's button takes the tap under them.
template <typename T>
T* passive(T* view)
{
    // Without this, a press on an icon or caption would stop at that child, and the row would not
    // react.
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    return view;
}

// By a style sheet: inside the rows' styled buttons a palette is not drawn.
void setTextColor(QLabel* label, const QColor& color)
{
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; }").arg(color.name()));
}

QLabel* label(QWidget* parent, const QString& text, qreal fontSize, const QColor& color)
{
    auto* shown = passive(new QLabel(text, parent));
    shown->setFont(Unity::getCurrentFont(fontSize));
    setTextColor(shown, color);
    return shown;
}

ImageView* icon(QWidget* parent, const char* name)
{
    auto* image = passive(new ImageView(parent));
    image->setImage(ImageResources::named(QLatin1String(name)));
    return image;
}

// A white strip across the content at y, tapped as a whole.
QPushButton* rowButton(SetingMainView* view, QWidget* content, const char* name, int y, int height, Action action)
{
    // The button is flat and unfocusable, with a white background that greys while pressed. The
    // pinned rect spans the parent's full width at the given y and height.
    auto* button = new QPushButton(content);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { background: white; border: none; }"
                                         " QPushButton:pressed { background: #ececec; }"));
    ViewStyle::pin(button, [y, height](const QRect& r) { return QRect(0, y, r.width(), height); });
    // The view is the connection's context, so taps stop reaching the action once the view is
    // destroyed.
    QObject::connect(button, &QPushButton::clicked, view, action);
    return button;
}

void addArrow(QPushButton* row, int height)
{
    ImageView* arrow = icon(row, "icon_set_arrow");
    ViewStyle::pin(arrow, [height](const QRect& r) {
        // The arrow is centred vertically at (44 - 13) / 2 = 15 in a plain row. On a 375-wide row
        // its x is 375 - 15 - 8 = 352.
        return QRect(r.width() - kRightMargin - kArrowWidth, (height - 13) / 2, kArrowWidth, 13);
    });
}

void addSeparator(QPushButton* row, int height)
{
    auto* line = passive(new QWidget(row));
    ViewStyle::setBackgroundColor(line, kSeparatorColor);
    // The line starts under the caption at x 52, runs to the row's right edge, and sits on the
    // row's last pixel line.
    ViewStyle::pin(line, [height](const QRect& r) { return QRect(kTextLeft, height - 1, r.width() - kTextLeft, 1); });
}

// A section of plain rows from y; returns the y below it.
int addSection(SetingMainView* view, QWidget* content, int y, std::initializer_list<RowEntry> rows)
{
    int index = 0;
    for (const RowEntry& entry : rows) {
        QPushButton* row = rowButton(view, content, entry.name, y, kRowHeight, entry.action);
        // Writes the new row into the view field named by the entry, for example
        // changeUserInfoBtn.
        view->*entry.outlet = row;
        icon(row, entry.icon)->setGeometry(kRightMargin, (kRowHeight - 24) / 2, 24, 24);
        label(row, QString::fromUtf8(entry.caption), 16, kCaptionColor)->setGeometry(kTextLeft, 0, 150, kRowHeight);
        addArrow(row, kRowHeight);
        // Separators go only between rows: with four rows, the first three get one and the last
        // does not.
        if (++index < int(rows.size()))
            addSeparator(row, kRowHeight);
        y += kRowHeight;
    }
    return y;
}

// The reminder row: its icon, caption, time and weekdays, and the switch.
int addRemindRow(SetingMainView* view, QWidget* content, int y)
{
    // This row is 64 tall, unlike the plain rows, to fit a second line with the time and weekdays.
    QPushButton* row = rowButton(view, content, "weightRemindBtn", y, kRemindRowHeight, &SetingMainView::weightRemindBtnClicked);
    view->weightRemindBtn = row;
    view->weightRemindImageV = icon(row, "icon_set_remind");
    view->weightRemindImageV->setObjectName(QStringLiteral("weightRemindImageV"));
    view->weightRemindImageV->setGeometry(kRightMargin, (kRemindRowHeight - 24) / 2, 24, 24);
    label(row, QStringLiteral("测量提醒"), 16, kCaptionColor)->setGeometry(kTextLeft, 9, 150, 24);
    // The time and weekday labels start empty and in the off colour; showRemindSwitchOn recolours
    // them later.
    view->timeLabel = label(row, QString(), 13, SetingMainView::kRemindOffColor);
    view->timeLabel->setObjectName(QStringLiteral("timeLabel"));
    view->timeLabel->setGeometry(kTextLeft, 35, 48, 18);
    view->weekLabel = label(row, QString(), 13, SetingMainView::kRemindOffColor);
    view->weekLabel->setObjectName(QStringLiteral("weekLabel"));
    ViewStyle::pin(view->weekLabel, [](const QRect& r) {
        // The width leaves room for the 51-wide switch and a 10 gap: on a 375-wide row the label
        // spans 375 - 178 = 197 from x 102.
        return QRect(kTextLeft + 50, 35, r.width() - kTextLeft - 50 - kRightMargin - 51 - 10, 18);
    });

    // Above the row, so that the switch takes its own taps.
    auto* switchBtn = new QPushButton(content);
    view->remindBtn = switchBtn;
    switchBtn->setObjectName(QStringLiteral("remindBtn"));
    switchBtn->setCheckable(true);
    switchBtn->setFlat(true);
    switchBtn->setFocusPolicy(Qt::NoFocus);
    switchBtn->setCursor(Qt::PointingHandCursor);
    switchBtn->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    // The button is checkable, so its icon follows the checked state: the off image when
    // unchecked, the on image when checked.
    QIcon states;
    states.addPixmap(ImageResources::named(QStringLiteral("btn_set_switch_off")), QIcon::Normal, QIcon::Off);
    states.addPixmap(ImageResources::named(QStringLiteral("btn_set_switch_on")), QIcon::Normal, QIcon::On);
    switchBtn->setIcon(states);
    switchBtn->setIconSize(QSize(51, 31));
    // The switch is a child of the content, not the row, so its y adds the row's top: centred at y
    // + (64 - 31) / 2 = y + 16.
    ViewStyle::pin(switchBtn, [y](const QRect& r) {
        return QRect(r.width() - kRightMargin - 51, y + (kRemindRowHeight - 31) / 2, 51, 31);
    });
    QObject::connect(switchBtn, &QPushButton::clicked, view, &SetingMainView::openOrCloseBtnClicked);
    switchBtn->raise();
    return y + kRemindRowHeight;
}

// The hotline row shows its number before the arrow.
void addThePhoneNumber(SetingMainView* view)
{
    // Needs the hotline row to exist already, so build calls this only after the section that
    // makes connectCustomerServiceBtn.
    QPushButton* row = view->connectCustomerServiceBtn;
    view->phoneLabel = label(row, QString(), 15, kValueColor);
    view->phoneLabel->setObjectName(QStringLiteral("phoneLabel"));
    view->phoneLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ViewStyle::pin(view->phoneLabel, [](const QRect& r) {
        // The text is right-aligned and ends 8 left of the arrow. On a 375-wide row, right is 375
        // - 31 = 344, so the label spans x 184 to 344.
        const int right = r.width() - kRightMargin - kArrowWidth - 8;
        return QRect(right - 160, 0, 160, kRowHeight);
    });
}

int addLogoutButton(SetingMainView* view, QWidget* content, int y)
{
    auto* button = new QPushButton(QStringLiteral("退出登录"), content);
    view->logoutBtn = button;
    button->setObjectName(QStringLiteral("logoutBtn"));
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(Unity::getCurrentFont(17));
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #e5524a; border: none; border-radius: 5px; }"
                                         " QPushButton:pressed { background: #c9453e; }"));
    ViewStyle::pin(button, [y](const QRect& r) { return QRect(20, y, r.width() - 40, kRowHeight); });
    QObject::connect(button, &QPushButton::clicked, view, &SetingMainView::logoutBtnClicked);
    return y + kRowHeight;
}

// Both layouts: the account section differs (family and coach rows for an
// account with family features, the client management for a coach).
QWidget* build(QWidget* owner, bool isFamilyMember)
{
    // The cast requires the owner to be a SetingMainView, as the constructor passes; the row
    // builders write its fields through it.
    auto* view = static_cast<SetingMainView*>(owner);
    auto* content = new QWidget(owner);
    ViewStyle::setBackgroundColor(content, QColor(248, 248, 248));

    using V = SetingMainView;
    const RowEntry profile{"个人资料", "icon_set_profile", "changeUserInfoBtn", &V::changeUserInfoBtn, &V::changeUserInfoBtnClicked};
    const RowEntry history{"测量记录", "icon_set_history", "testHistoryBtn", &V::testHistoryBtn, &V::testHistoryClicked};
    // Traced for the family layout: four rows end at 10 + 4 × 44 = 186. The reminder row runs 196
    // to 260, the five-row section 270 to 490, the password section 500 to 588, and logout 613 to
    // 657. The coach layout's three rows shift all of these 44 up.
    int y = kSectionGap;
    if (isFamilyMember) {
        y = addSection(view, content, y,
                       {profile,
                        {"家庭成员", "icon_set_family", "gotoFamilyMemberBtn", &V::gotoFamilyMemberBtn, &V::gotoFamilyMember},
                        {"我的教练", "icon_set_coach", "manageUsersBtn", &V::manageUsersBtn, &V::manageUsersBtnClicked},
                        history});
    } else {
        y = addSection(view, content, y,
                       {profile,
                        {"客户管理", "icon_set_coach", "manageUsersBtn", &V::manageUsersBtn, &V::manageUsersBtnClicked},
                        history});
    }
    y = addRemindRow(view, content, y + kSectionGap);
    y = addSection(view, content, y + kSectionGap,
                   {{"消息中心", "icon_set_message", "notificationBtn", &V::notificationBtn, &V::notificationCenterBtnClicked},
                    {"使用帮助", "icon_set_help", "usingHelpBtn", &V::usingHelpBtn, &V::usingHelpBtnClicked},
                    {"意见反馈", "icon_set_feedback", "feedBackBtn", &V::feedBackBtn, &V::feedBackClicked},
                    {"关于我们", "icon_set_about", "aboutUsBtn", &V::aboutUsBtn, &V::aboutUsBtnClicked},
                    {"客服热线", "icon_set_phone", "connectCustomerServiceBtn", &V::connectCustomerServiceBtn,
                     &V::connectCustomerServiceBtnClicked}});
    addThePhoneNumber(view);
    y = addSection(view, content, y + kSectionGap,
                   {{"修改密码", "icon_set_password", "modifyPasswordBtn", &V::modifyPasswordBtn, &V::modifyPasswordBtnClicked},
                    {"注销账号", "icon_set_cancel", "cancelTheAccountBtn", &V::cancelTheAccountBtn,
                     &V::cancelTheAccountBtnClicked}});
    addLogoutButton(view, content, y + kLogoutGap);
    return content;
}

// Each layout is registered when its constant is initialised; the names must match what layoutName
// returns.
const bool kFamilyLayout = LayoutLoader::registerLayout(QStringLiteral("SetingMainView-New"),
                                                        [](QWidget* owner) -> QWidget* { return build(owner, true); });
const bool kCoachLayout = LayoutLoader::registerLayout(QStringLiteral("SetingMainView"),
                                                       [](QWidget* owner) -> QWidget* { return build(owner, false); });

} // namespace seting_main_view
} // namespace

QString SetingMainView::layoutName(bool isFamilyMember)
{
    return isFamilyMember ? QStringLiteral("SetingMainView-New") : QStringLiteral("SetingMainView");
}

int SetingMainView::contentHeight(bool isFamilyMember)
{
    return isFamilyMember ? kFamilyContentHeight : kCoachContentHeight;
}

SetingMainView::SetingMainView(QWidget* parent, bool isFamilyMember)
    : QWidget(parent)
    , m_isFamilyMember(isFamilyMember)
{
    // Naming the two flags marks them as used; the registrations themselves run when the flags are
    // initialised.
    Q_UNUSED(seting_main_view::kFamilyLayout);
    Q_UNUSED(seting_main_view::kCoachLayout);
    ViewStyle::setBackgroundColor(this, QColor(248, 248, 248));
    // If the layout does not load, nothing is pinned and the outlet fields stay null; the setters
    // below check the ones they touch.
    if (QWidget* mainV = LayoutLoader::load(layoutName(isFamilyMember), this)) {
        mainV->setObjectName(QStringLiteral("mainV"));
        ViewStyle::pinToEdges(mainV);
    }
    // Sent on every construction; the label keeps empty text until an answer or a failure arrives.
    getPhoneNumber();
}

void SetingMainView::getPhoneNumber()
{
    // Whatever goes wrong, the default number shows, without a word.
    ScreenRequest::get(
        this, BackendPath::urlString(BackendPath::System_GetVersion), {},
        [this](const QJsonObject& answer) {
            // Reads data.customerhotline. A missing key or a data value that is not an object
            // gives an undefined value, which fails the type check below.
            const QJsonValue hotline =
                answer.value(QStringLiteral("data")).toObject().value(QStringLiteral("customerhotline"));
            // The sent number is shown only with a success status and a string or number hotline;
            // anything else, such as a null or object hotline, shows the default number.
            const bool named = ReplyEnvelope::status(answer) == ReplyEnvelope::kSuccess
                               && (hotline.isString() || hotline.isDouble());
            showThePhoneNumber(named ? TextValue::describe(hotline) : CustomerHotline::defaultNumber());
        },
        {.reLogin = false,
         .refusal = ScreenRequest::Refusal::Caller,
         .networkAlert = false,
         .failed = [this](const RequestError&) { showThePhoneNumber(CustomerHotline::defaultNumber()); }});
}

void SetingMainView::showThePhoneNumber(const QString& number)
{
    // Guarded because a layout that failed to load leaves no phone label.
    if (phoneLabel)
        phoneLabel->setText(number);
}

void SetingMainView::showRemindSwitchOn(bool on)
{
    // setChecked does not emit clicked, so updating the switch here never calls the delegate's
    // switch handler; the time and weekday texts take the matching colour.
    if (remindBtn)
        remindBtn->setChecked(on);
    for (QLabel* text : {timeLabel, weekLabel}) {
        if (text)
            seting_main_view::setTextColor(text, on ? kRemindOnColor : kRemindOffColor);
    }
}

void SetingMainView::logoutBtnClicked()
{
    // Each tap slot forwards to one delegate method through m_delegate.call. Most send a null
    // sender; the reminder row and its switch are the only ones that send one.
    m_delegate.call(&SetingMainViewDelegate::logoutTheAccount, nullptr);
}

void SetingMainView::changeUserInfoBtnClicked()
{
    m_delegate.call(&SetingMainViewDelegate::changeTheUserInfo, nullptr);
}

void SetingMainView::weightRemindBtnClicked()
{
    // The sender is the whole view, not the row button.
    m_delegate.call(&SetingMainViewDelegate::weightingRemind, this);
}

void SetingMainView::aboutUsBtnClicked()
{
    m_delegate.call(&SetingMainViewDelegate::aboutUs, nullptr);
}

void SetingMainView::manageUsersBtnClicked()
{
    // Both layouts wire their coach row here, under different captions.
    m_delegate.call(&SetingMainViewDelegate::managerTheUser, nullptr);
}

void SetingMainView::openOrCloseBtnClicked()
{
    // By the time clicked fires, the checkable switch has already flipped, so the sender carries
    // the new state.
    m_delegate.call(&SetingMainViewDelegate::weightRemindSwitchBtnClicked, remindBtn);
}

void SetingMainView::modifyPasswordBtnClicked()
{
    m_delegate.call(&SetingMainViewDelegate::modifyThePassword, nullptr);
}

void SetingMainView::connectCustomerServiceBtnClicked()
{
    m_delegate.call(&SetingMainViewDelegate::connectCustomerService_version_2_5, nullptr);
}

void SetingMainView::notificationCenterBtnClicked()
{
    m_delegate.call(&SetingMainViewDelegate::notificationCenter_version_2_5, nullptr);
}

void SetingMainView::usingHelpBtnClicked()
{
    m_delegate.call(&SetingMainViewDelegate::usingHelp_version_2_5, nullptr);
}

void SetingMainView::cancelTheAccountBtnClicked()
{
    m_delegate.call(&SetingMainViewDelegate::cancelTheAccount_version_2_5, nullptr);
}

void SetingMainView::testHistoryClicked()
{
    m_delegate.call(&SetingMainViewDelegate::testHistory_version_2_5, nullptr);
}

void SetingMainView::gotoFamilyMember()
{
    // Only the family layout has a row wired to this slot.
    m_delegate.call(&SetingMainViewDelegate::gotoTheFamilyMember_version_2_5, nullptr);
}

void SetingMainView::feedBackClicked()
{
    m_delegate.call(&SetingMainViewDelegate::feedBack_version_2_5_1, nullptr);
}
