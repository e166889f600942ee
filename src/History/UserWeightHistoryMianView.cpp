/*
 * Shows one user's measurements or girth records as a paged table. refreshTableData empties the
 * list and asks for page 1. Each answer appends its items, plus a "0" tick flag for each one, and
 * sets m_isLoadingMore, which adds a final load-more row. m_userDataArr and m_userSelectArr grow
 * and clear together, so a row index reads both. In edit mode the ticks edit those flags, and
 * deleteRecords sends the ticked ids in one request and reloads from page 1. The delegate hears of
 * every flag change and of rows tapped outside edit mode.
 */
#include "History/UserWeightHistoryMianView.h"

#include "History/UserWeightHistoryCellNew.h"
#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Screens/MainScreenParts.h"
#include "PublicClasses/State/AppScreens.h"
#include "PublicClasses/Widgets/Categories.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/DeviceScreen.h"
#include "platform/GestureRecognizer.h"
#include "platform/ImageView.h"
#include "platform/LayoutLoader.h"
#include "platform/LogCategories.h"
#include "platform/PlatformClock.h"
#include "platform/TextValue.h"
#include "platform/ViewController.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QLabel>
#include <QPointer>

namespace {
namespace weight_history_view {

// The same grey the table gets as its background in initWithFrame.
const QColor kListGround(0xF7, 0xF7, 0xF7);

// A plain content widget named "mainV" on the list's grey. It is registered during static
// initialization, like the cell layouts.
const bool kLayout = LayoutLoader::registerLayout(QStringLiteral("UserWeightHistoryMianView"), [](QWidget* owner) -> QWidget* {
    auto* content = new QWidget(owner);
    content->setObjectName(QStringLiteral("mainV"));
    ViewStyle::setBackgroundColor(content, kListGround);
    return content;
});

// The table's frame in both modes: the screen less the tab bar's 49 and 50.
QRect tableFrame()
{
    // Example: on a 667-high screen with a 49 tab bar the table is 667-49-50 = 568 high.
    return QRect(0, 0, DeviceScreen::width(), DeviceScreen::height() - int(Unity::getTabBarHeight()) - 50);
}

// Tick flags are kept as the strings "0" and "1"; this reads one as a number so comparisons go by
// value.
int flagOf(const QString& flag)
{
    return TextValue::intValue(flag);
}

} // namespace weight_history_view
} // namespace

// Only names the view; the table itself comes from initWithFrame.
UserWeightHistoryMianView::UserWeightHistoryMianView(QWidget* parent)
    : MyBaseMainView(parent)
{
    setObjectName(QStringLiteral("UserWeightHistoryMianView"));
}

// Must run before setIsEdite, loadMoreTableData or a first-page answer, since those use
// m_myTableView without a null check. The view is both the table's data source and its delegate.
void UserWeightHistoryMianView::initWithFrame()
{
    MyBaseMainView::initWithFrame();
    m_myTableView = new TableView(this);
    m_myTableView->setObjectName(QStringLiteral("myTableView"));
    m_myTableView->setGeometry(weight_history_view::tableFrame());
    m_myTableView->setDataSource(this);
    m_myTableView->setDelegate(this);
    Unity::setExtraCellLineHidden(m_myTableView);
    m_myTableView->setBackgroundColor(ColorHelper::colorWithHexString(QStringLiteral("F7F7F7")));
    m_myTableView->show();
}

void UserWeightHistoryMianView::refreshTableData()
{
    // Both arrays are cleared together so they stay the same length.
    m_userDataArr = QJsonArray();
    m_userSelectArr.clear();
    // The emptied list shows at once: no row of the old pages stays tappable.
    reloadData();
    // Pages count from 1, and m_startItem is the page asked for last.
    m_startItem = 1;
    getpagedata();
}

void UserWeightHistoryMianView::getpagedata()
{
    // With no controller there is no host, so the request shows no loading text and no overlay.
    QWidget* host = m_controller ? m_controller->view() : nullptr;
    const QUrl url = m_isLinesDataType ? NetworkURLManager::getAllLinesDataURL()
                                       : NetworkURLManager::getUserTestHistoryListURL();
    // Asks for kPageSize records of page m_startItem, so page 2 holds records 11 to 20.
    const QVariantMap parameters{
        {QStringLiteral("userid"), m_userID},
        {QStringLiteral("pagesize"), QString::number(kPageSize)},
        {QStringLiteral("currentpage"), QString::number(m_startItem)},
    };
    // Every status but 3 is read by the page itself.
    ScreenRequest::get(
        this, url.toString(), parameters, [this](const QJsonObject& answer) { pageAnswered(answer); },
        {.loading = host ? QStringLiteral("正在加载，请稍候...") : QString(),
         .loadingOver = host,
         .token = true,
         .again = [this] { getpagedata(); },
         .refusal = ScreenRequest::Refusal::Caller,
         .networkAlert = false,
         .failed = [this](const RequestError&) { pageFailed(); },
         .arrived = ScreenRequest::logFailures("history page failed:"),
         .timeoutMs = kPageTimeoutMs});
}

// m_startItem still names the page just asked for, and it is the page the log line reports.
void UserWeightHistoryMianView::pageAnswered(const QJsonObject& answer)
{
    qCDebug(lcUi).noquote() << "history page" << m_startItem << "of" << listName() << "status"
                            << ReplyEnvelope::status(answer);
    if (Unity::networkIsError(answer, AppScreens::mainScreen())) {
        // Steps back to the page before, so the next load-more asks for this same page again.
        --m_startItem;
        reloadData();
        return;
    }
    const QJsonObject data = answer.value(QStringLiteral("data")).toObject();
    const QJsonArray items = data.value(QStringLiteral("items")).toArray();
    for (const QJsonValue& item : items) {
        m_userDataArr.append(item);
        // One "0" flag per appended record keeps the two arrays the same length.
        m_userSelectArr.append(QStringLiteral("0"));
    }
    m_delegate.call(&UserWeightHistoryMianViewDelegate::selecteArrChanged, nullptr);
    // Example: with totalcount 23, the list holds 10 records after page 1, which is not 23, so a
    // load-more row follows. After page 3 it holds 23 and the row goes.
    m_isLoadingMore = m_userDataArr.size() != TextValue::intValue(TextValue::describe(data, QStringLiteral("totalcount")));
    m_totalPage = TextValue::intValue(TextValue::describe(data, QStringLiteral("totalpage")));
    reloadData();
    // Only a fresh first page scrolls to the top; later pages keep the reader's place.
    if (m_startItem == 1)
        m_myTableView->setContentOffset(QPoint(0, 0));
}

QString UserWeightHistoryMianView::listName() const
{
    return m_isLinesDataType ? QStringLiteral("girth records") : QStringLiteral("measurements");
}

// Same rollback as a network error in pageAnswered, plus the failure alert on the main screen.
void UserWeightHistoryMianView::pageFailed()
{
    --m_startItem;
    reloadData();
    Unity::showTheErrorWhenNetworkConnetFailed(AppScreens::mainScreen());
}

// Scrolls up by one 65-high load-more row over 100 ms, then asks for the next page.
void UserWeightHistoryMianView::loadMoreTableData()
{
    // Back by one load-more row, but never above the top.
    const QPoint offset = m_myTableView->contentOffset();
    m_myTableView->setContentOffset(QPoint(offset.x(), qMax(0, offset.y() - kLoadMoreRowHeight)), kLoadMoreScrollMs);
    // Example: with totalPage 3 and m_startItem 1, page 1 is below 3, so m_startItem becomes 2 and
    // page 2 is fetched. At m_startItem 3 the counter moves to 4 but nothing is fetched.
    const int page = m_startItem;
    m_startItem = page + 1;
    if (page < m_totalPage)
        getpagedata();
}

// The frame is the same in both modes. A reload makes configureCell redo every row's tick and
// slide for the new mode, and it is skipped when the list is empty.
void UserWeightHistoryMianView::setIsEdite(bool isEdite)
{
    m_isEdite = isEdite;
    m_myTableView->setGeometry(weight_history_view::tableFrame());
    if (!m_userDataArr.isEmpty())
        reloadData();
}

// An empty list changes nothing and does not notify the delegate.
void UserWeightHistoryMianView::setAllFlags(const QString& flag)
{
    if (m_userDataArr.isEmpty())
        return;
    for (QString& each : m_userSelectArr)
        each = flag;
    reloadData();
    m_delegate.call(&UserWeightHistoryMianViewDelegate::selecteArrChanged, nullptr);
    // Later non-edit reloads then snap rows back without animating.
    m_isNeedCloseAnimation = false;
}

void UserWeightHistoryMianView::allSelected(QObject*)
{
    setAllFlags(QStringLiteral("1"));
}

void UserWeightHistoryMianView::deAllSelceted(QObject*)
{
    setAllFlags(QStringLiteral("0"));
}

// Walks only as far as the shorter array, and returns the ticked records' "id" texts in list
// order.
QStringList UserWeightHistoryMianView::getSelectedDeletedIDs() const
{
    QStringList ids;
    for (int i = 0; i < m_userDataArr.size() && i < m_userSelectArr.size(); ++i) {
        if (weight_history_view::flagOf(m_userSelectArr[i]) == 1)
            ids.append(TextValue::describe(m_userDataArr[i].toObject(), QStringLiteral("id")));
    }
    return ids;
}

// Uses the delegate's view when the delegate is a screen, else the controller's view, else null.
QWidget* UserWeightHistoryMianView::deleteOverlayHost() const
{
    if (auto* screen = dynamic_cast<ViewController*>(m_delegate.get()))
        return screen->view();
    return m_controller ? m_controller->view() : nullptr;
}

void UserWeightHistoryMianView::deleteSelectedData()
{
    deleteRecords(getSelectedDeletedIDs());
}

// Sends every id under the same "recordId" key, then "isValid" set to "0". With no ids the request
// carries only "isValid".
void UserWeightHistoryMianView::deleteRecords(const QStringList& ids)
{
    qCInfo(lcUi).noquote() << "deleting records" << ids.join(QLatin1Char(','));
    RequestManager::Fields fields;
    for (const QString& id : ids)
        fields.append({QStringLiteral("recordId"), id});
    fields.append({QStringLiteral("isValid"), QStringLiteral("0")});
    const QUrl url = m_isLinesDataType ? NetworkURLManager::getUpdateTestingBodyLineRecordTypeURL()
                                       : NetworkURLManager::getUpdateTestingRecordTypeURL();
    // Because of answerWhenGone the callbacks can run after this view is destroyed, so each one
    // checks this guard first.
    QPointer<UserWeightHistoryMianView> self(this);
    // A generic lambda, so it serves both refused and failed whatever argument type each passes.
    const auto clearTheTicks = [self](const auto&) {
        if (self)
            self->deAllSelceted(nullptr);
    };
    // A reply without a readable status is no proof that anything was
    // deleted, and an answer outside 2xx came from the server: both are
    // refusals; only no answer at all is the network's fault.
    ScreenRequest::post(
        this, url.toString(), {},
        [self, isLines = m_isLinesDataType](const QJsonObject&) {
            // Reloads from page 1, so the deleted rows go and paging starts over.
            if (self) {
                self->refreshTableData();
                self->deAllSelceted(nullptr);
            }
            // Also when the list has gone: the assessment tab may have shown one of the deleted records.
            if (!isLines)
                refreshTheAssessment();
        },
        {.loading = QStringLiteral("删除中，请稍候..."),
         .loadingOver = deleteOverlayHost(),
         // The repeat deletes the same records: the host has cleared the
         // ticks by then, as it leaves edit mode.
         .again = [this, ids] { deleteRecords(ids); },
         .refused = clearTheTicks,
         .failed = clearTheTicks,
         .arrived = ScreenRequest::logArrivals(QStringLiteral("delete answer"), "delete failed:"),
         .answerWhenGone = true,
         .fields = fields,
         .headers = ScreenRequest::Headers::ViewedUser,
         .rawAnswer = true,
         .httpErrorRefused = true});
}

// Static, so it works without the list. It does nothing when there is no current main screen or it
// has no measure part.
void UserWeightHistoryMianView::refreshTheAssessment()
{
    qCInfo(lcUi) << "refreshing the health assessment after a delete";
    MainScreenParts* parts = MainScreenParts::current();
    if (MainScreenMeasureEntries* measure = parts ? parts->measure() : nullptr)
        measure->refreshTheBodyAssessmentView();
}

// Does nothing before initWithFrame has built the table.
void UserWeightHistoryMianView::reloadData()
{
    if (m_myTableView)
        m_myTableView->reloadData();
}

// The pointer is null when the tap's guarded pointer saw the image view destroyed.
void UserWeightHistoryMianView::selectImageViewClicked(ImageView* tick)
{
    if (!tick)
        return;
    tick->setHighlighted(!tick->isHighlighted());
    // configureCell tags the tick with its row on every edit-mode reload, so the tag reflects the
    // latest reload.
    const int row = int(ViewTags::tag(tick));
    if (isRecordRow(row) && row < m_userSelectArr.size())
        m_userSelectArr[row] = tick->isHighlighted() ? QStringLiteral("1") : QStringLiteral("0");
    m_delegate.call(&UserWeightHistoryMianViewDelegate::selecteArrChanged, nullptr);
    // The reload takes each highlight again from the flags.
    reloadData();
}

// Table -------------------------------------------------------------------------

int UserWeightHistoryMianView::numberOfRowsInSection(TableView*, int)
{
    // Example: 10 records with more on the backend give 11 rows, the last one being load-more.
    return int(m_userDataArr.size()) + (m_isLoadingMore ? 1 : 0);
}

qreal UserWeightHistoryMianView::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    if (!isRecordRow(indexPath.row))
        return kLoadMoreRowHeight;
    return m_isLinesDataType ? kGirthRowHeight : kMeasurementRowHeight;
}

TableViewCell* UserWeightHistoryMianView::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // Both kinds of cell share one reuse identifier; configureCell checks which kind it got.
    auto* cell = qobject_cast<UserWeightHistoryCell*>(
        tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(UserWeightHistoryCell::kReuseIdentifier)));
    if (!cell) {
        cell = qobject_cast<UserWeightHistoryCell*>(LayoutLoader::load(
            m_isLinesDataType ? QStringLiteral("UserWeightHistoryCell") : QStringLiteral("UserWeightHistoryCellNew"),
            tableView));
        if (!cell)
            return nullptr;
        // The separator sits at y 64, the last line of a 65-high girth row. It is tagged so
        // configureCell can show or hide it on reuse.
        if (m_isLinesDataType) {
            cell->secondLableType->setText(QStringLiteral("胸围"));
            cell->thirdLableType->setText(QStringLiteral("腰围"));
            auto* line = new QWidget(cell);
            ViewTags::setTag(line, UserWeightHistoryCell::kSeparatorTag);
            line->setObjectName(QStringLiteral("historyRowSeparator"));
            line->setGeometry(15, 64, DeviceScreen::width() - 15, 1);
            ViewStyle::setBackgroundColor(line, QColor(227, 227, 227));
        }
        // The tap is added once, when the cell is made; configureCell enables it per row. Both
        // guarded pointers make a late tap do nothing once the list or the tick is gone.
        QPointer<UserWeightHistoryMianView> self(this);
        QPointer<ImageView> tick(cell->selecteImageView);
        GestureRecognizer::addTap(cell->selecteImageView, [self, tick] {
            if (self)
                self->selectImageViewClicked(tick);
        });
    }
    configureCell(cell, indexPath.row);
    return cell;
}

void UserWeightHistoryMianView::configureCell(UserWeightHistoryCell* cell, int row)
{
    // A reused cell may still hold the label from an earlier turn as the load-more row; deleting a
    // null pointer does nothing.
    delete ViewTags::viewWithTag(cell, UserWeightHistoryCell::kLoadMoreLabelTag);
    const bool isRecord = isRecordRow(row);
    const QJsonObject record = isRecord ? m_userDataArr[row].toObject() : QJsonObject();
    auto* measurementCell = qobject_cast<UserWeightHistoryCellNew*>(cell);
    if (measurementCell) {
        // The badge shows only on a record whose "ismenstruation" reads 1, never on the load-more
        // row.
        const bool badge =
            isRecord && TextValue::intValue(TextValue::describe(record, QStringLiteral("ismenstruation"))) == 1;
        measurementCell->physiologicalPeriodLabel->setVisible(badge);
    }

    ImageView* tick = cell->selecteImageView;
    const QList<GestureRecognizer*> taps = GestureRecognizer::recognizersOf(tick);
    // In edit mode the tick and its tap work on record rows only, and the highlight is taken from
    // the row's flag.
    if (m_isEdite) {
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        ViewTags::setTag(tick, row);
        tick->setVisible(isRecord);
        for (GestureRecognizer* tap : taps)
            tap->setEnabled(isRecord);
        if (isRecord)
            tick->setHighlighted(weight_history_view::flagOf(m_userSelectArr.value(row)) != 0);
        tick->raise();
        cell->setEditLayout(true, true);
    } else {
        // Leaving edit mode slides the content back, animated only while m_isNeedCloseAnimation is
        // set.
        cell->setSelectionStyle(TableViewCell::SelectionStyle::Gray);
        tick->hide();
        for (GestureRecognizer* tap : taps)
            tap->setEnabled(false);
        cell->setEditLayout(false, m_isNeedCloseAnimation);
    }

    cell->textLabel()->clear();
    QWidget* line = ViewTags::viewWithTag(cell, UserWeightHistoryCell::kSeparatorTag);
    // Shown again here because the load-more path hides it.
    if (line)
        line->show();
    // Reset on every configure, because the load-more path clears them.
    cell->secondLableType->setText(m_isLinesDataType ? QStringLiteral("胸围") : QStringLiteral("体重"));
    cell->thirdLableType->setText(m_isLinesDataType ? QStringLiteral("腰围") : QStringLiteral("体脂率"));

    if (!isRecord) {
        for (QLabel* label : {cell->secondLableType, cell->thirdLableType, cell->dateLabel, cell->timeLabel,
                              cell->weightLabel, cell->bodyFatRateLabel})
            label->clear();
        auto* more = new QLabel(cell);
        ViewTags::setTag(more, UserWeightHistoryCell::kLoadMoreLabelTag);
        more->setObjectName(QStringLiteral("loadMoreLabel"));
        more->setGeometry(0, 0, DeviceScreen::width(), kLoadMoreRowHeight);
        ViewStyle::setBackgroundColor(more, ColorHelper::colorWithHexString(QStringLiteral("F7F7F7")));
        more->setFont(Unity::getSystemFont(15));
        QPalette palette = more->palette();
        palette.setColor(QPalette::WindowText, QColor(99, 99, 99));
        more->setPalette(palette);
        more->setAlignment(Qt::AlignCenter);
        more->setText(QStringLiteral("加载更多"));
        more->show();
        if (line)
            line->hide();
        return;
    }

    const HistoryRowTexts::DateTexts dates =
        HistoryRowTexts::dateTexts(TextValue::describe(record, QStringLiteral("created")), PlatformClock::instance().now());
    cell->dateLabel->setText(dates.dateLabel);
    cell->timeLabel->setText(dates.timeLabel);
    // Girth rows show bust and waist and have no fields of the measurement row.
    if (m_isLinesDataType) {
        cell->weightLabel->setText(HistoryRowTexts::girthText(record.value(QStringLiteral("lenbust"))));
        cell->bodyFatRateLabel->setText(HistoryRowTexts::girthText(record.value(QStringLiteral("lenwaist"))));
        return;
    }
    const QString weight = HistoryRowTexts::oneDecimal(record.value(QStringLiteral("weight")), QStringLiteral("kg"));
    const QString fatRate = HistoryRowTexts::oneDecimal(record.value(QStringLiteral("bodyfatrate")), QStringLiteral("%"));
    cell->weightLabel->setText(weight);
    cell->bodyFatRateLabel->setText(fatRate);
    // A girth-layout cell has none of the measurement labels.
    if (!measurementCell)
        return;
    measurementCell->dateLabelNew->setText(dates.dateLabelNew);
    const QString muscle = HistoryRowTexts::oneDecimal(record.value(QStringLiteral("musclemass")), QStringLiteral("kg"));
    const QString basal = HistoryRowTexts::basalText(record.value(QStringLiteral("basalmetabolicrate")));
    // The number at 15 points, its unit at 12: the first "kg", the last
    // character of the rate, "kcal/d".
    auto split = [](const QString& text, qsizetype unitAt) {
        return HistoryRowTexts::withSmallUnit(text.left(unitAt), text.mid(unitAt));
    };
    // Example: "62.5kg" splits at 4 into "62.5" and "kg". "18.3%" splits at 5-1 = 4, and
    // "1450kcal/d" at 10-6 = 4, before "kcal/d".
    measurementCell->weightLabelNew->setText(split(weight, weight.indexOf(QLatin1String("kg"))));
    measurementCell->bodyFatRateLabelNew->setText(split(fatRate, fatRate.size() - 1));
    measurementCell->muscleLabelNew->setText(split(muscle, muscle.indexOf(QLatin1String("kg"))));
    measurementCell->basicInOutLabelNew->setText(split(basal, basal.size() - 6));
}

void UserWeightHistoryMianView::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const int row = indexPath.row;
    // In edit mode a record row toggles its flag and opens nothing.
    if (m_isEdite && isRecordRow(row)) {
        m_userSelectArr[row] = weight_history_view::flagOf(m_userSelectArr[row]) == 0 ? QStringLiteral("1")
                                                                                      : QStringLiteral("0");
        m_delegate.call(&UserWeightHistoryMianViewDelegate::selecteArrChanged, nullptr);
        reloadData();
        return;
    }
    // Reached in both modes, because the edit branch above takes record rows only.
    if (isLoadMoreRow(row)) {
        loadMoreTableData();
        return;
    }
    if (!isRecordRow(row))
        return;
    const QJsonObject record = m_userDataArr[row].toObject();
    // A girth record goes to the host as its raw dictionary, and a measurement as a parsed model.
    if (m_isLinesDataType) {
        m_delegate.call(&UserWeightHistoryMianViewDelegate::gotoTheTestDataHistoryViewController, HistoryRecord(record));
        return;
    }
    UserBodyTestInfoModel model;
    model.parseDataFromDataDict(record);
    m_delegate.call(&UserWeightHistoryMianViewDelegate::gotoTheTestDataHistoryViewController, HistoryRecord(model));
}

void UserWeightHistoryMianView::didDeselectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // Deselects at once, without animation.
    tableView->deselectRowAtIndexPath(indexPath, false);
}
