/*
 * Builds and wires a one-line text editor with a clear button. A registered layout draws a light
 * grey content area holding a white strip 50 high, with a frameless field and a clear button
 * pinned inside it, and stores both in the view's outlets. initWithFrame then uses those outlets.
 * Typing shows or hides the clear button, the button empties the field and hides itself, and
 * Return drops focus.
 */
#include "Coach/ModifyRemarkMainView.h"

#include "PublicClasses/Widgets/FormGuards.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/LayoutLoader.h"
#include "platform/ViewStyle.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <climits>

namespace {
namespace one_line_editor {

const bool kEditorLayout = LayoutLoader::registerLayout(QStringLiteral("ModifyRemarkMainView"), [](QWidget* owner) -> QWidget* {
    auto* view = static_cast<ModifyRemarkMainView*>(owner);
    auto* content = new QWidget(view);
    ViewStyle::setBackgroundColor(content, QColor(248, 248, 248));
    auto* box = new QWidget(content);
    ViewStyle::setBackgroundColor(box, Qt::white);
    // The strip spans the full width, is 50 high and sits 20 below the top of the content.
    ViewStyle::pin(box, [](const QRect& r) { return QRect(0, 20, r.width(), 50); });
    view->nameTextField = new QLineEdit(box);
    view->nameTextField->setObjectName(QStringLiteral("nameTextField"));
    view->nameTextField->setFrame(false);
    view->nameTextField->setPlaceholderText(QStringLiteral("请输入内容"));
    view->nameTextField->setFont(Unity::getSystemFont(16));
    view->nameTextField->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: #303030; }"));
    // The field starts 20 in and leaves 60 on the right for the button. At a width of 320 the
    // field is 260 wide, and the button sits at x 280 and ends at 310.
    ViewStyle::pin(view->nameTextField, [](const QRect& r) { return QRect(20, 0, r.width() - 60, r.height()); });
    view->deleteBtn = new QPushButton(QStringLiteral("✕"), box);
    view->deleteBtn->setObjectName(QStringLiteral("deleteBtn"));
    view->deleteBtn->setFlat(true);
    view->deleteBtn->setFocusPolicy(Qt::NoFocus);
    view->deleteBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; color: #989898; background: transparent; }"));
    // A 30-high button 10 down is centred in the 50-high strip, since (50 - 30) / 2 = 10.
    ViewStyle::pin(view->deleteBtn, [](const QRect& r) { return QRect(r.width() - 40, 10, 30, 30); });
    return content;
});

} // namespace one_line_editor
} // namespace

ModifyRemarkMainView::ModifyRemarkMainView(QWidget* parent)
    : MyBaseMainView(parent)
{
    // Referencing the flag keeps the layout registration, which runs at static initialisation,
    // tied to this class.
    Q_UNUSED(one_line_editor::kEditorLayout);
}

void ModifyRemarkMainView::initWithFrame()
{
    MyBaseMainView::initWithFrame();
    // The guard's callback may run after the view is gone; the QPointer turns it into a no-op
    // then.
    QPointer<ModifyRemarkMainView> self(this);
    // With INT_MAX as the limit no edit is ever refused; the guard serves only for its callback
    // with the text before each change.
    FormGuards::LengthGuard::attach(nameTextField, INT_MAX, [self](const QString& before) {
        if (self)
            self->deleteBtn->setVisible(!FormGuards::clearButtonHidesAfter(before, self->nameTextField->text(),
                                                                           self->nameTextField->cursorPosition()));
    });
    connect(deleteBtn, &QPushButton::clicked, this, [this] {
        // The button hides itself here rather than waiting on the guard's callback.
        nameTextField->clear();
        deleteBtn->hide();
    });
    // The field is the connection's context, so the connection ends with the field.
    connect(nameTextField, &QLineEdit::returnPressed, nameTextField, [this] { nameTextField->clearFocus(); });
}
