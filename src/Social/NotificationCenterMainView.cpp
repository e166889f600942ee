/*
 * Fetches the account's messages from the backend one page at a time and shows them in a table,
 * with one extra row at the end while more remain. refreshData bumps m_listGeneration, resets
 * m_pageIndex to 1, empties m_dataArr and calls getPageData. pageAnswered appends the page's
 * items, advances the page and uses the total count to decide whether the load-more row stays. The
 * table callbacks read m_dataArr, and isMessageRow tells message rows from the load-more row.
 * Accepting or deleting a message posts to the backend and, on success, rebuilds the list from
 * page one.
 */
#include "Social/NotificationCenterMainView.h"

#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Widgets/LoadingFrameView.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "Social/NotificationCenterCell.h"
#include "platform/DeviceScreen.h"
#include "platform/ImageLoader.h"
#include "platform/ImageView.h"
#include "platform/LayoutLoader.h"
#include "platform/LogCategories.h"
#include "platform/PhoneWindow.h"
#include "platform/TextValue.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {
namespace message_list {

// Grey for the line under each row, darker grey for the load-more text, and green for the accept
// button's border.
const QColor kLineColor(227, 227, 227);
const QColor kLoadMoreColor(99, 99, 99);
const QColor kAcceptGreen(109, 177, 69);

// The layout is registered when this constant is initialised; its content is a plain white widget.
const bool kLayout = LayoutLoader::registerLayout(QStringLiteral("NotificationCenterMainView"), [](QWidget* owner) -> QWidget* {
    auto* content = new QWidget(owner);
    content->setObjectName(QStringLiteral("messageListContent"));
    ViewStyle::setBackgroundColor(content, Qt::white);
    return content;
});

// The page and accept requests show their loading indicator over this window.
QWidget* keyWindow()
{
    return PhoneWindow::keyWindow();
}

// A new row's own views: the round head image, no highlight, its line.
void prepareNewCell(NotificationCenterCell* cell)
{
    ViewStyle::setCornerRadius(cell->headerImageV, 25);
    ViewStyle::setMasksToBounds(cell->headerImageV, true);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    auto* line = new QWidget(cell);
    line->setObjectName(QStringLiteral("messageRowLine"));
    // The tag lets configureCell find the line again on a reused row. At y 69 with height 1 it
    // fills the last pixel of the 70-high row, from 15 in to the screen's right edge.
    ViewTags::setTag(line, NotificationCenterMainView::kSeparatorTag);
    line->setGeometry(15, 69, DeviceScreen::width() - 15, 1);
    ViewStyle::setBackgroundColor(line, kLineColor);
}

} // namespace message_list
} // namespace

NotificationCenterMainView::NotificationCenterMainView(QWidget* parent)
    : MyBaseMainView(parent)
{
    setObjectName(QStringLiteral("NotificationCenterMainView"));
}

// The table goes into the base view's content view, found by kContentTag, or into this view if
// there is none. This view serves as both data source and delegate, and the first page is
// requested as soon as the view is built.
void NotificationCenterMainView::initWithFrame()
{
    MyBaseMainView::initWithFrame();
    QWidget* content = ViewTags::viewWithTag(this, MyBaseMainView::kContentTag);
    m_myTableView = new TableView(content ? content : this);
    m_myTableView->setObjectName(QStringLiteral("myTableView"));
    m_myTableView->setDataSource(this);
    m_myTableView->setDelegate(this);
    m_myTableView->setRowHeight(NotificationCenterCell::kHeight);
    // Each row draws its own line.
    Unity::setExtraCellLineHidden(m_myTableView);
    ViewStyle::pinToEdges(m_myTableView);
    m_myTableView->show();
    refreshData();
}

void NotificationCenterMainView::reloadData()
{
    if (m_myTableView)
        m_myTableView->reloadData();
}

// Bumping the generation first makes any page still in flight fail getPageData's current check, so
// its rows are not added to the new list.
void NotificationCenterMainView::refreshData()
{
    ++m_listGeneration;
    m_pageIndex = 1;
    m_dataArr.clear();
    // The table shows what the list holds, also while the first page is asked for.
    m_isLoadingMore = false;
    // The table is redrawn before the request goes out, so the emptied list shows at once.
    reloadData();
    getPageData();
}

void NotificationCenterMainView::getPageData()
{
    // The generation is captured when the request is made, and current compares it with the live
    // value. A retry through again asks for whatever m_pageIndex holds at that moment.
    const quint64 generation = m_listGeneration;
    ScreenRequest::get(
        this, BackendPath::urlString(BackendPath::Message_GetPager), {{QStringLiteral("pi"), QString::number(m_pageIndex)}},
        [this](const QJsonObject& answer) { pageAnswered(answer); },
        {.loading = QStringLiteral("加载中，请稍候..."),
         .loadingOver = message_list::keyWindow(),
         .again = [this] { getPageData(); },
         .arrived = ScreenRequest::logFailures("message page failed:"),
         // A page of a list that has been refreshed since would add its rows twice.
         .current = [this, generation] { return generation == m_listGeneration; },
         .overtakenStillClears = true});
}

// The page counter moves on before the rows are read, so the next getPageData asks for the
// following page. Items are appended in the order they arrive, and entries that are not objects
// are skipped. Example: with 20 rows shown, a page of 10 and a totalcount of 45 gives 30, which is
// neither 20 nor 45, so the load-more row stays; a page that brings the size to 45 removes it.
void NotificationCenterMainView::pageAnswered(const QJsonObject& answer)
{
    ++m_pageIndex;
    const QJsonObject data = answer.value(QStringLiteral("data")).toObject();
    const QJsonArray items = data.value(QStringLiteral("items")).toArray();
    const qsizetype before = m_dataArr.size();
    for (const QJsonValue& item : items) {
        if (item.isObject())
            m_dataArr.append(BaseModel::modelWithDictionary<NotificationCellModel>(item.toObject()));
    }
    const int total = TextValue::intValue(TextValue::describe(data, QStringLiteral("totalcount")));
    // A page that adds nothing ends the list whatever the count says: the
    // next one would add nothing either, and the load-more row would stay.
    m_isLoadingMore = m_dataArr.size() != before && m_dataArr.size() != total;
    qCDebug(lcUi) << "messages" << m_dataArr.size() << "of" << total;
    reloadData();
    // The tip appears only when the list holds nothing at all after a page, including after the
    // last message has been deleted.
    if (m_dataArr.isEmpty())
        LoadingFrameView::autoDisappearTipview(QStringLiteral("您当前没有新消息！"));
}

// configureCell tags each accept button with its row plus kAgreeTagBase, and subtracting recovers
// the row. A null sender gives -1; isMessageRow rejects it, and also any row beyond a list that
// has shrunk since.
void NotificationCenterMainView::agreenBtnClicked(QPushButton* sender)
{
    const int row = sender ? int(ViewTags::tag(sender) - kAgreeTagBase) : -1;
    if (!isMessageRow(row))
        return;
    // The ID is kept in a member so that a retry through again resends the same message.
    m_agreeMessageID = m_dataArr[row]->messageid();
    agreeTheRequest();
}

void NotificationCenterMainView::agreeTheRequest()
{
    // Status "1" is the value configureCell shows as the right label in place of the button. On
    // success the list is reloaded from page one rather than patched.
    ScreenRequest::post(
        this, BackendPath::urlString(BackendPath::Message_UpdateConfirmStatus),
        {{QStringLiteral("messageId"), m_agreeMessageID}, {QStringLiteral("confirmStatus"), QStringLiteral("1")}},
        [this](const QJsonObject& answer) {
            Unity::showTheSuccessMessageWhenNetworkSuccess(answer);
            refreshData();
        },
        {.loading = QStringLiteral("处理中，请稍候..."),
         .loadingOver = message_list::keyWindow(),
         .again = [this] { agreeTheRequest(); },
         .arrived = ScreenRequest::logFailures("accepting a message failed:")});
}

// The row is checked against the current list. The answer holds a QPointer rather than this, so
// the refresh is skipped if the view is gone by the time the answer arrives.
void NotificationCenterMainView::deleteOneRowToServer(int row)
{
    if (!isMessageRow(row))
        return;
    QPointer<NotificationCenterMainView> self(this);
    ScreenRequest::post(
        this, BackendPath::urlString(BackendPath::Message_DeleteById), {{QStringLiteral("messageId"), m_dataArr[row]->messageid()}},
        [self](const QJsonObject&) {
            if (self)
                self->refreshData();
        },
        ScreenRequest::outliving(QStringLiteral("加载中，请稍候...")));
}

// Table ---------------------------------------------------------------------------

int NotificationCenterMainView::numberOfRowsInSection(TableView*, int)
{
    // Example: 20 messages with more pending give 21 rows, and row 20 is the load-more row.
    return int(m_dataArr.size()) + (m_isLoadingMore ? 1 : 0);
}

qreal NotificationCenterMainView::heightForRowAtIndexPath(TableView*, const IndexPath&)
{
    return NotificationCenterCell::kHeight;
}

// Only message rows swipe to delete; the load-more row does not.
bool NotificationCenterMainView::canEditRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    return isMessageRow(indexPath.row);
}

QString NotificationCenterMainView::titleForDeleteConfirmationButtonForRowAtIndexPath(TableView*, const IndexPath&)
{
    return QStringLiteral("删除");
}

void NotificationCenterMainView::commitEditingStyle(TableView*, EditingStyle editingStyle, const IndexPath& indexPath)
{
    if (editingStyle == EditingStyle::Delete)
        deleteOneRowToServer(indexPath.row);
}

// Only the load-more row, whose index equals the number of messages, does anything beyond the
// deselect: it asks for the next page.
void NotificationCenterMainView::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (m_isLoadingMore && indexPath.row == m_dataArr.size())
        getPageData();
}

// A reused cell already has its rounded head image and its line. prepareNewCell runs only on
// freshly loaded cells, so these are not added twice. If the layout cannot be loaded, no cell is
// returned.
TableViewCell* NotificationCenterMainView::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = qobject_cast<NotificationCenterCell*>(
        tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(NotificationCenterCell::kReuseIdentifier)));
    if (!cell) {
        cell = qobject_cast<NotificationCenterCell*>(LayoutLoader::load(QStringLiteral("NotificationCenterCell"), tableView));
        if (!cell)
            return nullptr;
        message_list::prepareNewCell(cell);
    }
    configureCell(cell, indexPath.row);
    return cell;
}

// Cells are reused, so every part a previous row may have changed is reset before this row fills
// it.
void NotificationCenterMainView::configureCell(NotificationCenterCell* cell, int row)
{
    QLabel* text = cell->textLabel();
    text->clear();
    cell->headerImageV->show();
    QWidget* line = ViewTags::viewWithTag(cell, kSeparatorTag);
    // Whatever a reused row showed before goes.
    cell->agreeBtn->hide();
    // Dropping the old connection keeps a single tap from calling agreenBtnClicked once for each
    // row the button served before.
    cell->agreeBtn->disconnect(this);
    cell->rightLabel->hide();
    delete ViewTags::viewWithTag(cell, kDimmingTag);

    // Any index past the messages is the load-more row: no image or labels, and centred grey text
    // in the cell's own text label.
    if (!isMessageRow(row)) {
        cell->headerImageV->hide();
        cell->titleLabel->clear();
        cell->descriptionLabel->clear();
        text->setText(QStringLiteral("加载更多"));
        text->setAlignment(Qt::AlignCenter);
        QPalette palette = text->palette();
        palette.setColor(QPalette::WindowText, message_list::kLoadMoreColor);
        text->setPalette(palette);
        if (line)
            line->hide();
        return;
    }

    const NotificationCellModel& message = *m_dataArr[row];
    if (line)
        line->show();
    // The placeholder goes in first, and then the loader is given the message's URL for the same
    // view.
    cell->headerImageV->setImage(ImageResources::named(QStringLiteral("pic_管理员头像.png")));
    ImageLoader::shared().loadImage(cell->headerImageV, QUrl(message.headimg()));
    cell->titleLabel->setText(message.title());
    cell->descriptionLabel->setText(message.content());

    // Coaches never accept requests here.
    if (Session::instance()->isHaveAdminister())
        return;
    // Status 0 is open and gets the accept button, 1 shows the right label, and 2 dims the row.
    // Any other value leaves the right side empty.
    switch (TextValue::intValue(message.confirmstatus())) {
    case 0: {
        QPushButton* agree = cell->agreeBtn;
        agree->show();
        ViewStyle::setCornerRadius(agree, 3);
        ViewStyle::setBorder(agree, 1, message_list::kAcceptGreen);
        // The tag carries the row to agreenBtnClicked. This view is the connection's context,
        // which is what disconnect(this) removes on reuse.
        ViewTags::setTag(agree, row + kAgreeTagBase);
        connect(agree, &QPushButton::clicked, this, [this, agree] { agreenBtnClicked(agree); });
        break;
    }
    case 1:
        cell->rightLabel->show();
        break;
    case 2: {
        auto* dimming = new QWidget(cell);
        dimming->setObjectName(QStringLiteral("messageRowDimming"));
        ViewTags::setTag(dimming, kDimmingTag);
        // The dimming covers the whole row in white at alpha 153 of 255, which is about 60%.
        dimming->setGeometry(0, 0, DeviceScreen::width(), NotificationCenterCell::kHeight);
        ViewStyle::setBackgroundColor(dimming, QColor(255, 255, 255, 153));
        // Dimmed, not locked: the row still swipes to delete.
        dimming->setAttribute(Qt::WA_TransparentForMouseEvents);
        dimming->show();
        // Raised so that it lies above the image and labels that were already in the cell.
        dimming->raise();
        break;
    }
    default:
        break;
    }
}
