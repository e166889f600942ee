#include "platform/PhoneDialogs.h"

#include "platform/PhoneWindow.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QMargins>
#include <QRect>
#include <QScrollArea>
#include <QTabWidget>
#include <QWindow>

#include <algorithm>

namespace {
namespace phone_dialogs {

constexpr int kTightMargin = 4;
// A printer's, a folder's or a page set's name is cut to this many characters' room.
constexpr int kChoiceLetters = 6;

// The phone window a dialog is shown over, through the dialogs it was opened from.
PhoneWindow* phoneWindowOf(const QDialog* dialog)
{
    for (const QWidget* window = dialog; window;) {
        const QWidget* parent = window->parentWidget();
        if (!parent)
            return nullptr;
        window = parent->window();
        if (auto* phone = qobject_cast<PhoneWindow*>(const_cast<QWidget*>(window)))
            return phone;
    }
    return nullptr;
}

// Sizes taken again from the inside out: a hidden page's are not retaken
// by itself when its layouts change.
void remeasure(const QList<QWidget*>& widgets)
{
    for (qsizetype i = widgets.size() - 1; i >= 0; --i) {
        if (QLayout* layout = widgets[i]->layout())
            layout->invalidate();
        widgets[i]->updateGeometry();
    }
}

// A grid's cells one under another, in reading order.
void stackIntoOneColumn(QGridLayout* grid)
{
    struct Cell {
        int row;
        int column;
        QLayoutItem* item;
    };
    QList<Cell> cells;
    for (int i = 0; i < grid->count(); ++i) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(i, &row, &column, &rows, &columns);
        cells.append({row, column, grid->itemAt(i)});
    }
    std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    while (grid->count() > 0)
        grid->takeAt(0);
    int row = 0;
    for (const Cell& cell : cells)
        grid->addItem(cell.item, row++, 0);
}

constexpr const char* kScrollName = "phoneDialogScroll";
constexpr const char* kStackedName = "phoneStacked"; // a grid already in one column

// What is still taller than the window scrolls inside it; the dialog's
// buttons stay below, in reach.
void scrollContents(QDialog* dialog)
{
    QLayout* contents = dialog->layout();
    if (!contents || dialog->findChild<QScrollArea*>(QLatin1String(kScrollName), Qt::FindDirectChildrenOnly))
        return;
    QDialogButtonBox* buttons = nullptr;
    for (int i = 0; i < contents->count(); ++i) {
        if (auto* box = qobject_cast<QDialogButtonBox*>(contents->itemAt(i)->widget())) {
            buttons = box;
            delete contents->takeAt(i);
            break;
        }
    }
    auto* page = new QWidget;
    page->setLayout(contents); // takes the layout, and its widgets, off the dialog
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QLatin1String(kScrollName));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(page);
    auto* outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, kTightMargin);
    outer->setSpacing(kTightMargin);
    outer->addWidget(scroll);
    if (buttons)
        outer->addWidget(buttons);
}

constexpr const char* kFolderRowName = "phoneFolderRow";

// A file dialog's folder box shares its row with six buttons: at a phone's
// width it is cut to a letter or two of the path. It takes that row for
// itself, the buttons go to a row under it.
void giveFolderBoxItsOwnRow(QFileDialog* dialog)
{
    auto* folder = dialog->findChild<QComboBox*>(QStringLiteral("lookInCombo"));
    auto* grid = qobject_cast<QGridLayout*>(dialog->layout());
    if (!folder || !grid || dialog->findChild<QBoxLayout*>(QLatin1String(kFolderRowName)))
        return;
    for (int i = 0; i < grid->count(); ++i) {
        auto* row = qobject_cast<QBoxLayout*>(grid->itemAt(i)->layout());
        if (!row || row->indexOf(folder) < 0)
            continue;
        int line = 0, column = 0, lines = 0, columns = 0;
        grid->getItemPosition(i, &line, &column, &lines, &columns);
        grid->takeAt(i);
        row->setParent(nullptr);
        row->removeWidget(folder);
        row->insertStretch(0);
        auto* stacked = new QVBoxLayout;
        stacked->setObjectName(QLatin1String(kFolderRowName));
        stacked->setSpacing(kTightMargin);
        stacked->addWidget(folder);
        stacked->addLayout(row);
        grid->addLayout(stacked, line, column, lines, columns);
        // Its name beside the box, not half-way down the two rows.
        if (auto* name = dialog->findChild<QLabel*>(QStringLiteral("lookInLabel"))) {
            name->setMinimumHeight(folder->sizeHint().height());
            grid->setAlignment(name, Qt::AlignTop);
        }
        return;
    }
}

class Fitter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* dialog = qobject_cast<QDialog*>(watched);
            if (dialog && dialog->isWindow()) {
                if (PhoneWindow* phone = phoneWindowOf(dialog))
                    PhoneDialogs::fitInto(dialog, phone->geometry());
            }
        }
        return false;
    }
};

} // namespace phone_dialogs
} // namespace

namespace PhoneDialogs {

void fitEachIntoItsWindow()
{
    static QObject* fitter = nullptr;
    if (fitter || !qApp)
        return;
    fitter = new phone_dialogs::Fitter(qApp);
    qApp->installEventFilter(fitter);
}

void fitInto(QDialog* dialog, const QRect& window)
{
    using namespace phone_dialogs;
    if (auto* files = qobject_cast<QFileDialog*>(dialog))
        giveFolderBoxItsOwnRow(files);
    QList<QWidget*> widgets = dialog->findChildren<QWidget*>();
    widgets.prepend(dialog);
    for (QWidget* widget : widgets) {
        if (QLayout* layout = widget->layout()) {
            // A wrapper around one widget needs no margin of its own.
            const int margin = widget != dialog && layout->count() == 1 ? 0 : kTightMargin;
            layout->setContentsMargins(margin, margin, margin, margin);
            layout->setSpacing(kTightMargin);
        }
    }
    for (QComboBox* choice : dialog->findChildren<QComboBox*>()) {
        choice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        choice->setMinimumContentsLength(kChoiceLetters);
    }
    remeasure(widgets);
    // Grids of pages laid side by side for a desktop (a page set's paper,
    // margins and pages a sheet): the widest one column, until the dialog
    // fits the window's width.
    while (dialog->minimumSizeHint().width() > window.width()) {
        QGridLayout* widest = nullptr;
        for (QTabWidget* pages : dialog->findChildren<QTabWidget*>()) {
            for (QGridLayout* grid : pages->findChildren<QGridLayout*>()) {
                if (grid->count() > 1 && !grid->property(kStackedName).toBool()
                    && (!widest || grid->minimumSize().width() > widest->minimumSize().width()))
                    widest = grid;
            }
        }
        if (!widest)
            break;
        stackIntoOneColumn(widest);
        widest->setProperty(kStackedName, true);
        remeasure(widgets);
    }
    for (QTabWidget* pages : dialog->findChildren<QTabWidget*>()) {
        if (pages->minimumSizeHint().width() + 2 * kTightMargin > window.width()) {
            for (int i = 0; i < pages->count(); ++i) {
                if (auto* row = qobject_cast<QBoxLayout*>(pages->widget(i)->layout()))
                    row->setDirection(QBoxLayout::TopToBottom);
            }
        }
    }
    // Its smallest size from the tighter layouts now, not at the next turn.
    if (QLayout* layout = dialog->layout())
        layout->activate();
    // A sheet over the window: no frame of its own to reach past it. Once
    // shown, its window takes the hint itself (the widget would hide to
    // take it, and end the dialog that runs in it).
    if (!dialog->testAttribute(Qt::WA_WState_Created))
        dialog->setWindowFlag(Qt::FramelessWindowHint);
    else if (QWindow* shown = dialog->windowHandle())
        shown->setFlags(shown->flags() | Qt::FramelessWindowHint);
    // Where a frame is still drawn around it, the frame too stays inside.
    const QRect inner = dialog->geometry();
    const QRect outer = dialog->frameGeometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    const QSize room = window.size().shrunkBy(frame);
    // The height it would take, before a scroll area hides what is too tall.
    const int wanted = dialog->sizeHint().height();
    if (dialog->minimumSizeHint().height() > room.height()) {
        scrollContents(dialog);
        if (QLayout* layout = dialog->layout())
            layout->activate();
    }
    dialog->setMaximumSize(room);
    dialog->resize(room.width(), qMin(room.height(), wanted));
    // Where it was put, as far as it stays inside the window.
    QRect placed(dialog->pos(), dialog->size().grownBy(frame));
    placed.moveLeft(qMax(window.left(), qMin(placed.left(), window.right() + 1 - placed.width())));
    placed.moveTop(qMax(window.top(), qMin(placed.top(), window.bottom() + 1 - placed.height())));
    dialog->move(placed.topLeft());
}

} // namespace PhoneDialogs
