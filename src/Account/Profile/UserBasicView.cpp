/*
 * Builds the profile's basic box (name, age, sex and height rows) from one of two registered
 * layouts and turns row taps and name-field focus into delegate calls. The registered builders
 * create the rows and write the outlet pointers straight onto the box, so the box must be the
 * loader's owner. initSubviews picks the layout by isSelf and loads it only once. It then finds
 * each row by its tag and attaches a tap that reaches viewTap, which passes the row's value widget
 * to the delegate. The event filter reports the name field's focus changes as begin-edit and
 * end-edit calls.
 */
#include "Account/Profile/UserBasicView.h"

#include "PublicClasses/Widgets/Unity.h"
#include "platform/GestureRecognizer.h"
#include "platform/LayoutLoader.h"
#include "platform/TextField.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace {
namespace user_basic_view_detail {

// The four rows are 4 × 43 = 172 tall, and 212 with the 40 header; the main view sizes the box
// with exactly these heights.
constexpr int kRowHeight = 43;
constexpr int kHeaderHeight = 40;

// Left-hand caption of a row; the caller sets its geometry.
QLabel* caption(QWidget* row, const QString& text)
{
    auto* label = new QLabel(text, row);
    label->setFont(Unity::getCurrentFont(15));
    label->setStyleSheet(QStringLiteral("color: #3d3d3d;"));
    return label;
}

// Right-aligned value label with an object name; the caller pins it inside its row.
QLabel* value(QWidget* row, const char* name)
{
    auto* label = new QLabel(row);
    label->setObjectName(QLatin1String(name));
    label->setFont(Unity::getCurrentFont(15));
    label->setStyleSheet(QStringLiteral("color: #6b6b6b;"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// A row: its caption at the left, its value at the right (before an arrow
// where the row can be tapped), a hairline below.
QWidget* row(QWidget* content, qint64 tag, int y, bool arrow, const char* rowName)
{
    // The row spans the content's full width from y, 43 tall; its hairline sits in the bottom
    // pixel, inset 15 from the left.
    auto* view = new QWidget(content);
    view->setObjectName(QLatin1String(rowName));
    ViewTags::setTag(view, tag);
    ViewStyle::pin(view, [y](const QRect& r) { return QRect(0, y, r.width(), kRowHeight); });
    auto* line = new QWidget(view);
    ViewStyle::setBackgroundColor(line, QColor(0xe5, 0xe5, 0xe5));
    ViewStyle::pin(line, [](const QRect& r) { return QRect(15, r.height() - 1, r.width() - 15, 1); });
    if (arrow) {
        auto* more = new QLabel(QStringLiteral("›"), view);
        more->setFont(Unity::getCurrentFont(20));
        more->setStyleSheet(QStringLiteral("color: #b0b0b0;"));
        // The arrow sits 22 px from the right edge and is 14 wide, inside the 26 px the value
        // labels leave free in the editable layout.
        ViewStyle::pin(more, [](const QRect& r) { return QRect(r.width() - 22, 0, 14, r.height()); });
    }
    return view;
}

// The editable layout shows the header and starts the rows at y 40; the other layout hides the
// header and starts the rows at 0.
QWidget* buildBasicLayout(UserBasicView* box, bool editable)
{
    auto* content = new QWidget(box);
    ViewStyle::setBackgroundColor(content, Qt::white);
    int y = 0;
    box->label5 = new QLabel(QStringLiteral("基本信息"), content);
    box->label5->setObjectName(QStringLiteral("label5"));
    box->label5->setFont(Unity::getCurrentFont(14));
    box->label5->setStyleSheet(QStringLiteral("color: #8a8a8a;"));
    if (editable) {
        box->label5->setGeometry(15, 0, 200, kHeaderHeight);
        y = kHeaderHeight;
    } else {
        box->label5->hide();
    }
    // Right margin of the value column: 26 leaves room for the arrow, 15 when there is none. At
    // width 375 in the editable layout, a value spans x 90 to 349, 259 wide.
    const int valueRight = editable ? 26 : 15;
    auto place = [valueRight](QLabel* label) {
        ViewStyle::pin(label, [valueRight](const QRect& r) { return QRect(90, 0, r.width() - 90 - valueRight, r.height()); });
    };

    // The name row shows an arrow only in the editable layout.
    QWidget* nameRow = row(content, UserBasicView::kNameRowTag, y, editable, "nameRow");
    box->nameLabel = caption(nameRow, QStringLiteral("姓名"));
    box->nameLabel->setGeometry(15, 0, 70, kRowHeight);
    box->nameTextField = new TextField(nameRow);
    box->nameTextField->setObjectName(QStringLiteral("nameTextField"));
    box->nameTextField->setFrame(false);
    box->nameTextField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->nameTextField->setFont(Unity::getCurrentFont(15));
    box->nameTextField->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: #6b6b6b; }"));
    // The name changes through the name editor only: the row's tap opens it.
    box->nameTextField->setReadOnly(true);
    box->nameTextField->setFocusPolicy(Qt::NoFocus);
    // With no focus and no mouse events, a press passes through the field to the row, whose tap
    // recognizer then fires.
    box->nameTextField->setAttribute(Qt::WA_TransparentForMouseEvents);
    ViewStyle::pin(box->nameTextField,
                   [valueRight](const QRect& r) { return QRect(90, 0, r.width() - 90 - valueRight, r.height()); });
    y += kRowHeight;

    QWidget* ageRow = row(content, UserBasicView::kAgeRowTag, y, editable, "ageRow");
    box->label1 = caption(ageRow, QStringLiteral("年龄"));
    box->label1->setGeometry(15, 0, 70, kRowHeight);
    box->ageLabel = value(ageRow, "ageLabel");
    place(box->ageLabel);
    y += kRowHeight;

    // Sex is fixed at registration: no arrow.
    QWidget* sexRow = row(content, UserBasicView::kSexRowTag, y, false, "sexRow");
    box->label2 = caption(sexRow, QStringLiteral("性别"));
    box->label2->setGeometry(15, 0, 70, kRowHeight);
    box->sexLabel = value(sexRow, "sexLabel");
    ViewStyle::pin(box->sexLabel, [valueRight](const QRect& r) { return QRect(90, 0, r.width() - 90 - valueRight, r.height()); });
    y += kRowHeight;

    // This is the last row, so y is not advanced afterwards.
    QWidget* statureRow = row(content, UserBasicView::kStatureRowTag, y, editable, "statureRow");
    box->label3 = caption(statureRow, QStringLiteral("身高"));
    box->label3->setGeometry(15, 0, 70, kRowHeight);
    box->statureLabel = value(statureRow, "statureLabel");
    place(box->statureLabel);

    // label4 is created empty and hidden, so its outlet is not null.
    box->label4 = new QLabel(content);
    box->label4->setObjectName(QStringLiteral("label4"));
    box->label4->hide();
    return content;
}

// Both layouts are registered during static initialisation; their builders cast the owner to
// UserBasicView, so only this type may load them.
const bool kUserBasicViewNewLayout = LayoutLoader::registerLayout(
    QStringLiteral("UserBasicView_New"),
    [](QWidget* owner) -> QWidget* { return buildBasicLayout(static_cast<UserBasicView*>(owner), true); });
const bool kUserBasicViewLayout = LayoutLoader::registerLayout(
    QStringLiteral("UserBasicView"),
    [](QWidget* owner) -> QWidget* { return buildBasicLayout(static_cast<UserBasicView*>(owner), false); });

} // namespace user_basic_view_detail
} // namespace

UserBasicView::UserBasicView(QWidget* parent)
    : QWidget(parent)
{
    Q_UNUSED(user_basic_view_detail::kUserBasicViewNewLayout);
    Q_UNUSED(user_basic_view_detail::kUserBasicViewLayout);
    setObjectName(QStringLiteral("basicInfoView"));
}

// m_loaded is set before the load, so a failed load is not tried again; setIsSelf must be called
// before this method.
void UserBasicView::initSubviews()
{
    if (m_loaded)
        return;
    m_loaded = true;
    // Own profile: "UserBasicView_New"; anyone else: "UserBasicView".
    const QString name = m_isSelf ? QStringLiteral("%1_New").arg(QStringLiteral("UserBasicView")) : QStringLiteral("UserBasicView");
    QWidget* mainV = LayoutLoader::load(name, this);
    if (!mainV)
        return;
    ViewStyle::pinToEdges(mainV);
    mainV->show();
    if (nameTextField) {
        nameTextField->installEventFilter(this);
        // Return clears the focus, and the event filter then reports the end of editing.
        connect(nameTextField, &QLineEdit::returnPressed, nameTextField, [field = nameTextField] { field->clearFocus(); });
    }
    // A tap that arrives after the box has been destroyed does nothing.
    QPointer<UserBasicView> self(this);
    for (qint64 tag : {kAgeRowTag, kSexRowTag, kStatureRowTag, kNameRowTag}) {
        // A row that the layout lacks gets no tap.
        if (QWidget* rowView = ViewTags::viewWithTag(mainV, tag)) {
            GestureRecognizer::addTap(rowView, [self, tag] {
                if (self)
                    self->viewTap(tag);
            });
        }
    }
}

// Maps the row tag to that row's value widget; for an unknown tag the delegate still gets called,
// with null.
void UserBasicView::viewTap(qint64 rowTag)
{
    QWidget* label = nullptr;
    switch (rowTag) {
    case kAgeRowTag:
        label = ageLabel;
        break;
    case kSexRowTag:
        // Sex cannot be changed on the profile.
        return;
    case kStatureRowTag:
        label = statureLabel;
        break;
    case kNameRowTag:
        label = nameTextField;
        break;
    default:
        break;
    }
    m_delegate.call(&UserBasicViewDelegate::changeTheBasicInfoLable, label);
}

// Only the name field's FocusIn and FocusOut are reported; every event then goes on to the base
// filter unchanged.
bool UserBasicView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == nameTextField) {
        if (event->type() == QEvent::FocusIn)
            m_delegate.call(&UserBasicViewDelegate::nameTextFieldBeginEdit, nullptr);
        else if (event->type() == QEvent::FocusOut)
            m_delegate.call(&UserBasicViewDelegate::nameTextFieldEndEdit, nullptr);
    }
    return QWidget::eventFilter(watched, event);
}
