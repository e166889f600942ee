/*
 * Builds the history screen for one user. Two UserWeightHistoryMianView lists share the area under
 * the navigation bar and a tab strip; each tab tap shows one list, hides the other and slides the
 * indicator. On the logged-in account's own history, an edit button folds the strip and grows the
 * visible list. Once that animation ends, the list enters edit mode and a bottom bar with
 * select-all and delete slides in; leaving runs the same steps in reverse. The lists report back
 * through the delegate methods: tick changes update the bar, and a tapped row is kept and then
 * opened, either directly or after fetching it by id.
 */
#include "History/UserTestHistoryViewController.h"

#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Screens/ScreenSeams.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/Animation.h"
#include "platform/GestureRecognizer.h"
#include "platform/ImageView.h"
#include "platform/TextValue.h"
#include "platform/ViewLeaving.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QLabel>
#include <QPushButton>

namespace {
namespace user_test_history {

const QColor kTabSelected(0x60, 0xB8, 0x20);
const QColor kTabNormal(0x95, 0x95, 0x95);

// Replaces the button's whole style sheet each time, so the cleared border and background are
// restated with every colour change.
void setTitleColor(QPushButton* button, const QColor& color)
{
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }")
                              .arg(color.name()));
}

} // namespace user_test_history
} // namespace

// Only names the object; all child views are built in viewDidLoad.
UserTestHistoryViewController::UserTestHistoryViewController(QWidget* parent)
    : MyBaseViewController(parent)
{
    setObjectName(QStringLiteral("UserTestHistoryViewController"));
}

void UserTestHistoryViewController::viewDidLoad()
{
    // The base runs first. The navigation bar is then looked up by tag, and the edit button is
    // skipped when no bar is found.
    MyBaseViewController::viewDidLoad();
    using namespace user_test_history;
    setVc_title(QStringLiteral("历史测量数据"));
    QWidget* root = view();
    const int width = root->width();

    // mainView holds the measurement list (lines type false) and starts visible. m_userID is
    // copied into each list here, so setUserID must be called before viewDidLoad.
    mainView = MyBaseMainView::create<UserWeightHistoryMianView>(root);
    mainView->setObjectName(QStringLiteral("mainView"));
    mainView->setController(this);
    mainView->setDelegate(this);
    mainView->setUserID(m_userID);
    mainView->setIsLinesDataType(false);
    // Height and top come from the pin in placeList, which is recomputed whenever the root
    // resizes.
    placeList(mainView);
    mainView->show();

    mainView1 = MyBaseMainView::create<UserWeightHistoryMianView>(root);
    mainView1->setObjectName(QStringLiteral("mainView1"));
    mainView1->setController(this);
    mainView1->setDelegate(this);
    mainView1->setUserID(m_userID);
    mainView1->setIsLinesDataType(true);
    placeList(mainView1);
    mainView1->hide();

    // Only the account's own records can be deleted.
    QWidget* bar = ViewTags::viewWithTag(root, MyCustomNavBar::kTag);
    // The IDs are compared as text here, while openKeptRecord compares them as numbers.
    if (bar && m_userID == Session::instance()->currentLoginID()) {
        m_editBtn = new QPushButton(bar);
        m_editBtn->setObjectName(QStringLiteral("editBtn"));
        ViewTags::setTag(m_editBtn, kEditButtonTag);
        m_editBtn->setFont(Unity::getSystemFont(15));
        setTitleColor(m_editBtn, Qt::white);
        // Pins the button to the bar's right edge, with its bottom 7 above the bar's bottom.
        m_editBtn->setGeometry(bar->width() - 60, bar->height() - 7 - 30, 60, 30);
        // Must come after m_editBtn is set, because setEditButtonSelected does nothing without a
        // button; this sets the text "编辑" and a false property.
        setEditButtonSelected(false);
        connect(m_editBtn, &QPushButton::clicked, this, [this] { editBtnClicked(m_editBtn); });
        m_editBtn->show();
    }

    m_topBar = new QWidget(root);
    m_topBar->setObjectName(QStringLiteral("topBar"));
    ViewStyle::setBackgroundColor(m_topBar, Qt::white);
    // The strip sits directly under the navigation bar. The tabs take its height minus one, so the
    // grey line on its bottom row stays visible.
    m_topBar->setGeometry(0, MyCustomNavBar::kHeight, width, topBarHeight);
    auto* line = new QWidget(m_topBar);
    ViewStyle::setBackgroundColor(line, QColor(0xDD, 0xDD, 0xDD));
    line->setGeometry(0, topBarHeight - 1, width, 1);
    tab_leftBtn = new QPushButton(QStringLiteral("体成分"), m_topBar);
    tab_leftBtn->setObjectName(QStringLiteral("tab_leftBtn"));
    tab_leftBtn->setGeometry(0, 0, width / 2, topBarHeight - 1);
    tab_rightBtn = new QPushButton(QStringLiteral("身体围度"), m_topBar);
    tab_rightBtn->setObjectName(QStringLiteral("tab_rightBtn"));
    tab_rightBtn->setGeometry(width / 2, 0, width / 2, topBarHeight - 1);
    for (QPushButton* tab : {tab_leftBtn, tab_rightBtn}) {
        tab->setFont(Unity::getSystemFont(15));
        connect(tab, &QPushButton::clicked, this, [this, tab] { leftRightBtnClicked(tab); });
    }
    // Starts the rule that exactly one tab is selected. leftRightBtnClicked relies on it.
    setTabSelected(tab_leftBtn, true);
    setTabSelected(tab_rightBtn, false);
    auto* indicator = new QWidget(m_topBar);
    indicator->setObjectName(QStringLiteral("tabIndicator"));
    ViewTags::setTag(indicator, kTabIndicatorTag);
    ViewStyle::setBackgroundColor(indicator, QColor(0x6D, 0xBA, 0x48));
    // The indicator is inset 30 on each side of a half. With a width of 360 it is 120 wide, at x
    // 30 under the left tab or x 210 under the right one.
    indicator->setGeometry(30, 37, width / 2 - 60, 2);
    m_topBar->show();

    // Both lists load at once, the hidden one too.
    mainView->refreshTableData();
    mainView1->refreshTableData();

    // Read once here, so setIsLineTypeComing only matters before the view loads.
    if (m_isLineTypeComing != 0) {
        mainView->hide();
        mainView1->show();
        setTabSelected(tab_rightBtn, true);
        setTabSelected(tab_leftBtn, false);
        moveIndicator(width / 2 + 30);
    }
}

UserWeightHistoryMianView* UserTestHistoryViewController::visibleList() const
{
    // Gives mainView1 only when mainView exists and is hidden; in every other case it gives
    // mainView, which may be null.
    return mainView && mainView->isHidden() ? mainView1 : mainView;
}

void UserTestHistoryViewController::placeList(UserWeightHistoryMianView* list)
{
    // The lambda reads m_mainViewTop or m_mainView1Top on every resize. This lets slideEditLayout
    // change a list's top and keep it after its animation ends.
    ViewStyle::pin(list, [this, list](const QRect& r) {
        const int top = MyCustomNavBar::kHeight + (list == mainView ? m_mainViewTop : m_mainView1Top);
        return QRect(0, top, r.width(), r.height() - top);
    });
}

void UserTestHistoryViewController::setTabSelected(QPushButton* tab, bool selected)
{
    // The dynamic property is the tab's only stored state. isTabSelected reads it back, and the
    // colour merely mirrors it.
    tab->setProperty("selected", selected);
    user_test_history::setTitleColor(tab, selected ? user_test_history::kTabSelected : user_test_history::kTabNormal);
}

bool UserTestHistoryViewController::isTabSelected(const QPushButton* tab) const
{
    return tab && tab->property("selected").toBool();
}

void UserTestHistoryViewController::moveIndicator(int x)
{
    // Held weakly because the slide can outlive the indicator; each step checks it.
    QPointer<QWidget> indicator = ViewTags::viewWithTag(m_topBar, kTabIndicatorTag);
    if (!indicator)
        return;
    const int from = indicator->x();
    // Starts from the indicator's current x, so a second tap during a slide carries on from where
    // the indicator is.
    Animation::start(indicator, kSlideMs, [indicator, from, x](qreal progress) {
        if (indicator)
            indicator->move(qRound(from + (x - from) * progress), indicator->y());
    });
}

void UserTestHistoryViewController::leftRightBtnClicked(QPushButton* sender)
{
    // The tabs always hold opposite states, so every tap switches the list.
    QPushButton* other = sender == tab_leftBtn ? tab_rightBtn : tab_leftBtn;
    const bool selected = !isTabSelected(sender);
    setTabSelected(sender, selected);
    setTabSelected(other, !selected);
    const int width = view()->width();
    // The list shown follows the left tab's state after the toggle, not which tab was tapped.
    if (isTabSelected(tab_leftBtn)) {
        mainView->show();
        mainView1->hide();
        moveIndicator(30);
    } else {
        mainView1->show();
        mainView->hide();
        moveIndicator(width / 2 + 30);
    }
}

void UserTestHistoryViewController::setEditButtonSelected(bool selected)
{
    // Other users' history has no button, so every edit-button update is skipped there.
    if (!m_editBtn)
        return;
    m_editBtn->setProperty("selected", selected);
    // editBtnClicked reads the property, not the text, to decide the next mode.
    m_editBtn->setText(selected ? QStringLiteral("关闭") : QStringLiteral("编辑"));
}

void UserTestHistoryViewController::slideEditLayout(UserWeightHistoryMianView* list, bool editing,
                                                    std::function<void()> done)
{
    const int width = view()->width();
    // The strip folds away with its tabs while editing.
    QPointer<QWidget> strip(m_topBar);
    // Starts from the strip's present height, so a reversal mid-slide continues smoothly. The
    // strip animates between topBarHeight (40) and 0 while its y stays fixed.
    const int stripFrom = m_topBar->height();
    const int stripTo = editing ? 0 : topBarHeight;
    Animation::start(m_topBar, kSlideMs, [strip, stripFrom, stripTo, width](qreal progress) {
        if (strip)
            strip->setGeometry(0, MyCustomNavBar::kHeight, width, qRound(stripFrom + (stripTo - stripFrom) * progress));
    });

    // Binds to the given list's own top member and sets it before animating, so placeList's pin
    // agrees with the end position. The other list keeps its top.
    int& top = list == mainView ? m_mainViewTop : m_mainView1Top;
    top = editing ? 0 : topBarHeight;
    QPointer<UserWeightHistoryMianView> target(list);
    const QRect from = list->geometry();
    const int toY = MyCustomNavBar::kHeight + top;
    const QRect to(0, toY, width, view()->height() - toY);
    Animation::start(
        list, kSlideMs,
        [target, from, to](qreal progress) {
            if (!target)
                return;
            const int y = qRound(from.y() + (to.y() - from.y()) * progress);
            // Keeps the bottom edge fixed while y moves, so the list grows or shrinks at the top.
            // For example, with to = (0, 104, w, 500) the bottom is 603; at y 124 the height is
            // 480.
            target->setGeometry(0, y, to.width(), to.bottom() - y + 1);
        },
        [done = std::move(done)](bool) {
            if (done)
                done();
        });
}

void UserTestHistoryViewController::editBtnClicked(QObject*)
{
    // The new mode is the opposite of the button's property. With no button, editing is always
    // true.
    const bool editing = !(m_editBtn && m_editBtn->property("selected").toBool());
    setEditButtonSelected(editing);
    UserWeightHistoryMianView* list = visibleList();
    QPointer<UserTestHistoryViewController> self(this);
    QPointer<UserWeightHistoryMianView> target(list);
    if (editing) {
        // Entering edit mode: the layout slides first, then the list's edit flag is toggled and
        // the bar is built. Both steps are skipped if the screen or the list is gone by then.
        slideEditLayout(list, true, [self, target] {
            if (!self || !target)
                return;
            target->setIsEdite(!target->isEdite());
            self->buildEditBar();
        });
    } else {
        // Leaving edit mode: the button resets at once, but the list's mode and the bar change
        // only after the slide ends.
        slideEditLayout(list, false, [self, target] {
            if (self)
                self->leaveEditMode(target);
        });
    }
}

void UserTestHistoryViewController::leaveEditMode(UserWeightHistoryMianView* list)
{
    if (list) {
        // The flag goes first so that the rows redrawn for the mode slide
        // back rather than jump; clearing the ticks clears it again.
        list->setIsNeedCloseAnimation(true);
        // Toggles the flag rather than setting it, then clears every tick on the list.
        list->setIsEdite(!list->isEdite());
        list->deAllSelceted(nullptr);
    }
    // Runs even when the list is gone, so the bar never stays up after leaving edit mode.
    removeEditBar();
}

void UserTestHistoryViewController::buildEditBar()
{
    // Any earlier bar is sent sliding away first, so two bars never stay attached to the members.
    removeEditBar();
    QWidget* root = view();
    const int width = root->width();
    const int height = root->height();
    auto* bar = new QWidget(root);
    m_editBar = bar;
    bar->setObjectName(QStringLiteral("editBar"));
    ViewTags::setTag(bar, kEditBarTag);
    ViewStyle::setBackgroundColor(bar, QColor(0xF9, 0xF9, 0xF9));
    // Starts at y = height, just below the view, and slides up by kEditBarHeight. With a height of
    // 640 it moves from 640 to 590 over 300 ms.
    bar->setGeometry(0, height, width, kEditBarHeight);

    m_deleteBtn = new QPushButton(QStringLiteral("删除"), bar);
    m_deleteBtn->setObjectName(QStringLiteral("deleteBtn"));
    ViewTags::setTag(m_deleteBtn, kDeleteButtonTag);
    m_deleteBtn->setGeometry(width - 80, 0, 80, kEditBarHeight);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(18);
    m_deleteBtn->setFont(arial);
    m_deleteBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: #62B621; }"
                                              "QPushButton:disabled { color: #999999; }"));
    // Stays disabled until selecteArrChanged sees a ticked row.
    m_deleteBtn->setEnabled(false);
    connect(m_deleteBtn, &QPushButton::clicked, this, [this] { deleteBtnClicked(m_deleteBtn); });

    m_selectAllImage = new ImageView(bar);
    m_selectAllImage->setObjectName(QStringLiteral("selectAllImageView"));
    ViewTags::setTag(m_selectAllImage, kSelectAllImageTag);
    m_selectAllImage->setImage(ImageResources::named(QStringLiteral("icon_x02.png")));
    m_selectAllImage->setHighlightedImage(ImageResources::named(QStringLiteral("icon_x01.png")));
    m_selectAllImage->setGeometry(14, (kEditBarHeight - 20) / 2, 20, 20);

    auto* label = new QLabel(QStringLiteral("全选"), bar);
    label->setObjectName(QStringLiteral("selectAllLabel"));
    label->setGeometry(14 + 20 + 10, 0, 36, kEditBarHeight);
    label->setFont(Unity::getSystemFont(18));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0x6C, 0x6C, 0x6C));
    label->setPalette(palette);

    QPointer<UserTestHistoryViewController> self(this);
    // Both the image and the label tap through to select-all. The screen is held weakly, since the
    // bar can outlive it during its slide-out.
    for (QWidget* tappable : {static_cast<QWidget*>(m_selectAllImage.data()), static_cast<QWidget*>(label)}) {
        GestureRecognizer::addTap(tappable, [self] {
            if (self)
                self->allSelectedClicked(nullptr);
        });
    }
    bar->show();
    bar->raise();
    QPointer<QWidget> slid(bar);
    Animation::start(bar, kEditBarSlideMs, [slid, width, height](qreal progress) {
        if (slid)
            slid->setGeometry(0, qRound(height - kEditBarHeight * progress), width, kEditBarHeight);
    });
}

void UserTestHistoryViewController::removeEditBar()
{
    // The members are cleared before the slide-out, so selecteArrChanged and allSelectedClicked
    // stop touching the leaving bar. The local weak pointer tracks it until deleteLater.
    QPointer<QWidget> bar = m_editBar;
    m_editBar = nullptr;
    m_selectAllImage = nullptr;
    m_deleteBtn = nullptr;
    if (!bar)
        return;
    const int height = view()->height();
    const int fromY = bar->y();
    ViewLeaving::setLeaving(bar);
    // Moves from the bar's current y down to the view's height, then deletes it once the animation
    // finishes.
    Animation::start(
        bar, kEditBarSlideMs,
        [bar, fromY, height](qreal progress) {
            if (bar)
                bar->move(0, qRound(fromY + (height - fromY) * progress));
        },
        [bar](bool) {
            if (bar)
                bar->deleteLater();
        });
}

void UserTestHistoryViewController::selecteArrChanged(QObject*)
{
    if (!m_editBar)
        return;
    // Select-all lights up only when no row is "0", and delete is enabled when any row is "1". An
    // empty list therefore lights select-all and disables delete.
    const QStringList& marks = visibleList()->getSelectedArr();
    if (m_selectAllImage)
        m_selectAllImage->setHighlighted(!marks.contains(QStringLiteral("0")));
    if (m_deleteBtn)
        m_deleteBtn->setEnabled(marks.contains(QStringLiteral("1")));
}

void UserTestHistoryViewController::allSelectedClicked(QObject*)
{
    if (!m_selectAllImage)
        return;
    // Toggles the image first, then ticks or clears the whole visible list to match.
    m_selectAllImage->setHighlighted(!m_selectAllImage->isHighlighted());
    if (m_selectAllImage->isHighlighted())
        visibleList()->allSelected(nullptr);
    else
        visibleList()->deAllSelceted(nullptr);
}

void UserTestHistoryViewController::deleteBtnClicked(QObject*)
{
    UserWeightHistoryMianView* list = visibleList();
    // With no ticked ids, only an alert is shown and edit mode stays on.
    if (list->getSelectedDeletedIDs().isEmpty()) {
        Unity::showSystemAlertWithMessage(QStringLiteral("请选择需要删除的数据！"), this);
        return;
    }
    // The request takes the ticked ids now, before leaving edit mode clears them.
    list->deleteSelectedData();
    // The button resets at once; the list's mode and the bar follow once the slide has ended.
    setEditButtonSelected(false);
    QPointer<UserTestHistoryViewController> self(this);
    QPointer<UserWeightHistoryMianView> target(list);
    slideEditLayout(list, false, [self, target] {
        if (self)
            self->leaveEditMode(target);
    });
}

void UserTestHistoryViewController::gotoTheTestDataHistoryViewController(const HistoryRecord& record)
{
    // Kept so the request's again handler can open the same record later. A later row tap replaces
    // it.
    invalid_token_objct = record;
    openKeptRecord();
}

void UserTestHistoryViewController::openKeptRecord()
{
    if (!invalid_token_objct)
        return;
    RecordScreenInput input;
    // The record's own kind decides, so a repeat after a re-login opens it
    // rightly whichever tab shows by then.
    if (const auto* girth = std::get_if<QJsonObject>(&*invalid_token_objct)) {
        input.testLinesDict = *girth;
        input.isTestLinesType = true;
        input.isAllControllerCome = false;
        input.isSelf = m_isSettingComing;
        input.userID = m_userID;
        ScreenSeams::push(this, ScreenSeams::measure() ? ScreenSeams::measure()->makeHistoryBodyAssetViewController(input)
                                                       : nullptr,
                          "HistoryBodyAssetViewController");
        return;
    }
    // Any record that is not girth JSON is read as a measurement model.
    const UserBodyTestInfoModel& record = std::get<UserBodyTestInfoModel>(*invalid_token_objct);
    const QString id = record.user_testid();
    // A missing id only shows an alert, and no request is sent.
    if (TextValue::isMissingText(id)) {
        Unity::showSystemAlertWithMessage(QStringLiteral("数据异常！"), this);
        return;
    }
    // Not held: a screen gone meanwhile hears nothing but a failure's alert.
    ScreenRequest::get(
        this, BackendPath::urlString(BackendPath::MeasureRecord_GetById), {{QStringLiteral("id"), id}},
        [this](const QJsonObject& answer) {
            RecordScreenInput fetched;
            fetched.testModel.parseDataFromDataDict(answer.value(QStringLiteral("data")).toObject());
            fetched.isTestLinesType = false;
            fetched.isSelf = TextValue::intValue(m_userID) == TextValue::intValue(Session::instance()->currentLoginID());
            fetched.userID = m_userID;
            ScreenSeams::push(this, ScreenSeams::measure() ? ScreenSeams::measure()->makeHistoryBodyAssetViewController(fetched)
                                                           : nullptr,
                              "HistoryBodyAssetViewController");
        },
        {.loading = QStringLiteral("正在请求，请稍候..."),
         .again = [this] { openKeptRecord(); },
         .arrived = ScreenRequest::logFailures("record fetch failed:"),
         .hold = false});
}
