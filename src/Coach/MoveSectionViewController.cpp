/*
 * Fetches the coach's groups into dataArr and shows them as 50-high rows, each with a tick.
 * Tapping a row posts the client's move to that group; on success it ticks the row and leaves
 * through leftBtnClicked. Adding a group posts the name, reloads the list and then moves the
 * client into the last listed group without leaving. dataArr and highLightIndex are shared between
 * the network callbacks and the table callbacks. Each asynchronous callback checks a QPointer
 * before touching the controller.
 */
#include "Coach/MoveSectionViewController.h"

#include "Coach/CoachGroup.h"
#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/DeviceScreen.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace {
namespace move_screen {

const QString kLoading = QStringLiteral("加载中，请稍候...");
// The constructor and the dequeue call share this identifier so that reused rows are found again.
constexpr const char* kRowIdentifier = "groupRow";

// A group row: the name, and the tick at the right.
class GroupRow : public TableViewCell {
public:
    GroupRow()
        : TableViewCell(QString::fromLatin1(kRowIdentifier))
    {
        setSelectionStyle(SelectionStyle::None);
        name = new QLabel(contentView());
        name->setObjectName(QStringLiteral("groupName"));
        name->setFont(Unity::getSystemFont(16));
        name->setStyleSheet(QStringLiteral("color: #272727; background: transparent;"));
        tick = new ImageView(contentView());
        tick->setObjectName(QStringLiteral("tick"));
        tick->setImage(ImageResources::named(QStringLiteral("btn_list_checkbox_normal.png")));
        tick->setHighlightedImage(ImageResources::named(QStringLiteral("btn_list_checkbox_press.png")));
        auto* line = new QWidget(contentView());
        line->setStyleSheet(QStringLiteral("background: #dedede;"));
        // The separator sits on the row's last pixel line, from x 20 to the screen's right edge.
        line->setGeometry(20, MoveSectionViewController::kRowHeight - 1, DeviceScreen::width() - 20, 1);
        const int h = MoveSectionViewController::kRowHeight;
        name->setGeometry(20, (h - 20) / 2, 150, 20);
        // At a screen width of 320 the 28-point tick sits at x 272 and y 11, since (50 - 28) / 2 =
        // 11; the 20-high name sits at y 15.
        tick->setGeometry(DeviceScreen::width() - 20 - 28, (h - 28) / 2, 28, 28);
    }
    QLabel* name = nullptr;
    ImageView* tick = nullptr;
};

} // namespace move_screen
} // namespace

MoveSectionViewController::MoveSectionViewController(QWidget* parent)
    : MyBaseViewController(parent)
{
    setObjectName(QStringLiteral("MoveSectionViewController"));
}

void MoveSectionViewController::viewDidLoad()
{
    MyBaseViewController::viewDidLoad();
    setVc_title(QStringLiteral("移动分组"));
    mainView = MyBaseMainView::create<MoveSectionMainView>(this);
    mainView->setObjectName(QStringLiteral("mainView"));
    mainView->setDelegate(this);
    Unity::UIViewControllerAddMainView(this, mainView);
    mainView->sectionsTableView->setDataSource(this);
    mainView->sectionsTableView->setDelegate(this);
    dataArr.clear();
    // No follow-up is needed on the first load.
    getData_MoveSection(nullptr);
}

void MoveSectionViewController::getData_MoveSection(std::function<void()> followUp)
{
    // No row stays on screen that the emptied list no longer holds.
    dataArr.clear();
    // Reloading straight after the clear makes the table ask for zero rows while the request is in
    // flight.
    mainView->sectionsTableView->reloadData();
    QPointer<MoveSectionViewController> self(this);
    ScreenRequest::get(
        this, BackendPath::urlString(BackendPath::CoachGroup_Get), {},
        [self, followUp](const QJsonObject& answer) {
            if (!self)
                return;
            // The list is rebuilt whole from the answer's "data" array.
            self->dataArr.clear();
            for (const QJsonValue& value : answer.value(QStringLiteral("data")).toArray()) {
                const QJsonObject group = value.toObject();
                // The id is kept as its raw JSON value and turned into text only when posted. A
                // group without a "groupname" gets an empty name.
                self->dataArr.append({group.value(QStringLiteral("groupid")), group.value(QStringLiteral("groupname")).toString()});
            }
            self->mainView->sectionsTableView->reloadData();
            if (followUp)
                followUp();
        },
        ScreenRequest::outliving(move_screen::kLoading));
}

void MoveSectionViewController::changeSectionToServer(const QJsonValue& groupid, std::function<void()> success,
                                                      std::function<void()> fail)
{
    // The id goes through coachGroupIdText before it becomes a request parameter.
    const QString groupText = coachGroupIdText(groupid);
    ScreenRequest::Options options = ScreenRequest::outliving(move_screen::kLoading);
    // The failure callback runs fail only when one was given.
    options.failed = [fail](const RequestError&) {
        if (fail)
            fail();
    };
    ScreenRequest::post(
        this, BackendPath::urlString(BackendPath::CoachGroup_ChangeCoachGroup),
        {{QStringLiteral("customerId"), m_userId}, {QStringLiteral("coachGroupId"), groupText}},
        [success](const QJsonObject&) {
            if (success)
                success();
        },
        std::move(options));
}

int MoveSectionViewController::numberOfRowsInSection(TableView*, int)
{
    // The row count follows dataArr, so it is zero while a reload is pending.
    return int(dataArr.size());
}

qreal MoveSectionViewController::heightForRowAtIndexPath(TableView*, const IndexPath&)
{
    return kRowHeight;
}

TableViewCell* MoveSectionViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    using namespace move_screen;
    // The cast relies on every cell under this identifier being a GroupRow.
    auto* row = static_cast<GroupRow*>(tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(kRowIdentifier)));
    if (!row)
        row = new GroupRow;
    // QList::value returns a default entry for an index out of range, which gives an empty name.
    row->name->setText(dataArr.value(indexPath.row).groupname);
    // highLightIndex starts at -1, which matches no row.
    row->tick->setHighlighted(indexPath.row == highLightIndex);
    return row;
}

void MoveSectionViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // A tap on a row the current list no longer holds is ignored.
    if (indexPath.row >= dataArr.size())
        return;
    const int row = indexPath.row;
    QPointer<MoveSectionViewController> self(this);
    changeSectionToServer(
        dataArr[row].groupid,
        [self, row] {
            if (!self)
                return;
            // The tick moves only after the server accepted the move, then the screen leaves.
            self->highLightIndex = row;
            self->mainView->sectionsTableView->reloadData();
            self->leftBtnClicked(nullptr);
        },
        nullptr);
}

void MoveSectionViewController::moveNewSection_MoveSection(QObject*)
{
    // Only opens the panel; the group is created on confirm.
    mainView->showAddNewSectionView();
}

void MoveSectionViewController::confirmAddNewSection_MoveSection(QObject*)
{
    const QString name = mainView->sectionNameTf->text();
    // An empty name is refused before any request is sent.
    if (name.isEmpty()) {
        Unity::showSystemAlertWithMessage(QStringLiteral("请输入分组名称！"), this);
        return;
    }
    QPointer<MoveSectionViewController> self(this);
    ScreenRequest::post(
        this, BackendPath::urlString(BackendPath::CoachGroup_Add), {{QStringLiteral("name"), name}},
        [self](const QJsonObject&) {
            if (!self)
                return;
            // The follow-up runs only after the reloaded list is in dataArr and the table is
            // redrawn.
            self->getData_MoveSection([self] {
                if (!self || self->dataArr.isEmpty())
                    return;
                // The new group is taken to be the last entry of the reloaded list. For example,
                // with 4 groups, last is 3 and the client moves into dataArr[3].
                const int last = int(self->dataArr.size()) - 1;
                self->changeSectionToServer(
                    self->dataArr.last().groupid,
                    [self, last] {
                        if (!self)
                            return;
                        self->highLightIndex = last;
                        self->mainView->sectionsTableView->reloadData();
                    },
                    nullptr);
            });
        },
        ScreenRequest::outliving(move_screen::kLoading));
}
