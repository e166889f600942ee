/*
 * Shows a contact list over the key window, read from the address book when it is presented, with
 * a cancel button in a top bar. Selections and the cancel go to the delegate, and nothing reaches
 * it once dismiss() has run. A static list records the pickers that are presented and not yet
 * dismissed, newest last. The picker is its own table data source and delegate, with one row per
 * contact.
 */
#include "platform/PeoplePicker.h"

#include "platform/DeviceScreen.h"
#include "platform/PhoneWindow.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>

namespace {
namespace people_picker {

QList<PeoplePicker*>& openPickers()
{
    // Holds the pickers between present() and dismiss() or destruction.
    static QList<PeoplePicker*> pickers;
    return pickers;
}

constexpr int kBarHeight = 64;
constexpr int kRowHeight = 44;

} // namespace people_picker
} // namespace

PeoplePicker::PeoplePicker(PeoplePickerDelegate* delegate)
    : QWidget(PhoneWindow::keyWindow())
    , m_delegate(delegate)
{
    setObjectName(QStringLiteral("PeoplePicker"));
    // Without a key window it becomes a frameless top-level window the size of the device screen.
    if (!parentWidget()) {
        setWindowFlags(Qt::FramelessWindowHint);
        resize(DeviceScreen::size());
    }
    hide();

    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("peoplePickerBar"));
    m_bar->setAttribute(Qt::WA_StyledBackground, true);
    m_bar->setStyleSheet(QStringLiteral("#peoplePickerBar { background: #f8f8f8; border-bottom: 1px solid #d0d0d0; }"));
    auto* title = new QLabel(QStringLiteral("联系人"), m_bar);
    title->setObjectName(QStringLiteral("peoplePickerTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size: 17px; font-weight: bold; color: #000000;"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), m_bar);
    cancel->setObjectName(QStringLiteral("peoplePickerCancel"));
    cancel->setFlat(true);
    cancel->setFocusPolicy(Qt::NoFocus);
    cancel->setStyleSheet(QStringLiteral("QPushButton { color: #007aff; font-size: 17px; border: none; background: transparent; }"));
    connect(cancel, &QPushButton::clicked, this, [this] {
        // A cancel after dismissal is ignored.
        if (!m_dismissed)
            m_delegate.call(&PeoplePickerDelegate::peoplePickerDidCancel, this);
    });

    m_table = new TableView(this);
    m_table->setObjectName(QStringLiteral("peoplePickerTable"));
    m_table->setRowHeight(people_picker::kRowHeight);
    m_table->setDataSource(this);
    m_table->setDelegate(this);

    m_emptyLabel = new QLabel(this);
    m_emptyLabel->setObjectName(QStringLiteral("peoplePickerEmptyLabel"));
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    m_emptyLabel->setWordWrap(true);
    m_emptyLabel->setStyleSheet(QStringLiteral("color: #8f8f8f; font-size: 14px; padding: 20px;"));
    m_emptyLabel->hide();
}

PeoplePicker::~PeoplePicker()
{
    // Also removes a picker that was destroyed without being dismissed.
    people_picker::openPickers().removeAll(this);
}

void PeoplePicker::present()
{
    // A dismissed picker cannot be shown again.
    if (m_dismissed)
        return;
    QString problem;
    m_people = AddressBook::contacts(&problem);
    if (QWidget* parent = parentWidget())
        setGeometry(parent->rect());
    // With no problem reported, the empty text names the address book file; otherwise it shows the
    // problem itself.
    m_emptyLabel->setText(problem.isEmpty()
        ? QStringLiteral("通讯录中没有联系人。\n请把联系人的 vCard 文件放在：\n%1").arg(AddressBook::filePath())
        : problem);
    m_emptyLabel->setVisible(m_people.isEmpty());
    m_table->setVisible(!m_people.isEmpty());
    // Removed before being appended, so presenting twice leaves one entry, moved to the end.
    people_picker::openPickers().removeAll(this);
    people_picker::openPickers().append(this);
    show();
    raise();
    m_table->reloadData();
}

void PeoplePicker::dismiss()
{
    if (m_dismissed)
        return;
    // Set first, so taps that arrive before the deferred deletion are dropped.
    m_dismissed = true;
    people_picker::openPickers().removeAll(this);
    hide();
    deleteLater();
}

QList<PeoplePicker*> PeoplePicker::visiblePickers()
{
    return people_picker::openPickers();
}

void PeoplePicker::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_bar->setGeometry(0, 0, width(), people_picker::kBarHeight);
    if (auto* title = m_bar->findChild<QLabel*>(QStringLiteral("peoplePickerTitle")))
        title->setGeometry(60, 20, qMax(0, width() - 120), 44);
    if (auto* cancel = m_bar->findChild<QPushButton*>(QStringLiteral("peoplePickerCancel")))
        cancel->setGeometry(width() - 60, 20, 60, 44);
    // The table and the empty label share the area under the bar; present() shows just one of
    // them.
    const QRect below(0, people_picker::kBarHeight, width(), qMax(0, height() - people_picker::kBarHeight));
    m_table->setGeometry(below);
    m_emptyLabel->setGeometry(below);
}

void PeoplePicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}

int PeoplePicker::numberOfRowsInSection(TableView*, int)
{
    return int(m_people.size());
}

TableViewCell* PeoplePicker::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // Cells are reused by the identifier "person"; a new one is styled only once, when it is made.
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(QStringLiteral("person"));
    if (!cell) {
        cell = new TableViewCell(QStringLiteral("person"));
        cell->setObjectName(QStringLiteral("personCell"));
        cell->textLabel()->setStyleSheet(QStringLiteral("font-size: 16px; color: #000000; border-bottom: 1px solid #e5e5e5;"));
    }
    const AddressBookContact& person = m_people.at(indexPath.row);
    // A card without a name shows its first number, as a phone does.
    cell->textLabel()->setText(!person.name.isEmpty() ? person.name : person.phoneNumbers.value(0));
    return cell;
}

void PeoplePicker::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    // The row is deselected first, so even an ignored tap leaves no highlight.
    if (m_dismissed || indexPath.row < 0 || indexPath.row >= m_people.size())
        return;
    // The delegate gets a copy, not a reference into m_people.
    const AddressBookContact person = m_people.at(indexPath.row);
    m_delegate.call(&PeoplePickerDelegate::peoplePickerDidSelectPerson, this, person);
}
