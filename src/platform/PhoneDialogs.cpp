#include "platform/PhoneDialogs.h"

#include "platform/PhoneWindow.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QMargins>
#include <QRect>
#include <QTabWidget>
#include <QWindow>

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
    dialog->setMaximumSize(room);
    dialog->resize(room.width(), qMin(room.height(), dialog->sizeHint().height()));
    // Where it was put, as far as it stays inside the window.
    QRect placed(dialog->pos(), dialog->size().grownBy(frame));
    placed.moveLeft(qMax(window.left(), qMin(placed.left(), window.right() + 1 - placed.width())));
    placed.moveTop(qMax(window.top(), qMin(placed.top(), window.bottom() + 1 - placed.height())));
    dialog->move(placed.topLeft());
}

} // namespace PhoneDialogs
