/*
 * A modal bottom sheet: a dimmed overlay over its host window, with a panel of buttons anchored
 * near the bottom edge. The constructor orders the titles as destructive first, then the others,
 * then cancel, recording the destructive and cancel indexes. build() creates the panel with a
 * choices group (holding any title) and a cancel group in the current style, and placePanel
 * re-anchors it on every resize. showInView reparents the sheet into a window, notifies the
 * delegate and registers it in a process-wide list of open sheets. A click closes the sheet once,
 * reports the index to the delegate and through the clicked signal, then deletes the sheet.
 */
#include "platform/ActionSheet.h"

#include "platform/BalancedLabel.h"
#include "platform/DeviceScreen.h"
#include "platform/PhoneWindow.h"
#include "platform/ViewTags.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {
namespace action_sheet {

QList<ActionSheet*>& openSheets()
{
    // The list is in showing order, so its last entry is the most recently shown sheet. The
    // destructor and a click both remove entries.
    static QList<ActionSheet*> sheets;
    return sheets;
}

constexpr int kMargin = 8;
constexpr int kButtonHeight = 44;

QString buttonSheet(const QString& colour, bool dark)
{
    return QStringLiteral("QPushButton { color: %1; font-size: 18px; border: none; border-top: 1px solid %2; "
                          "background: transparent; }")
        .arg(colour, dark ? QStringLiteral("#555555") : QStringLiteral("#d8d8d8"));
}

} // namespace action_sheet
} // namespace

ActionSheet::ActionSheet(const QString& title, ActionSheetDelegate* delegate, const QString& cancelButtonTitle,
                         const QString& destructiveButtonTitle, const QStringList& otherButtonTitles)
    : QWidget(PhoneWindow::keyWindow())
    , m_title(title)
    , m_delegate(delegate)
{
    // A null title means no button, but an empty non-null title still adds one. For destructive
    // "Delete", others "A" and "B", and cancel "Cancel", the titles are Delete, A, B, Cancel, with
    // destructive index 0 and cancel index 3.
    if (!destructiveButtonTitle.isNull()) {
        m_destructiveIndex = 0;
        m_buttonTitles << destructiveButtonTitle;
    }
    m_buttonTitles << otherButtonTitles;
    if (!cancelButtonTitle.isNull()) {
        m_cancelIndex = int(m_buttonTitles.size());
        m_buttonTitles << cancelButtonTitle;
    }
    setObjectName(QStringLiteral("ActionSheet"));
    // With no key window, the sheet becomes its own frameless top-level window, sized to the
    // screen.
    if (!parentWidget()) {
        setWindowFlags(Qt::FramelessWindowHint);
        resize(DeviceScreen::size());
    }
    hide();
    build();
}

ActionSheet::~ActionSheet()
{
    action_sheet::openSheets().removeAll(this);
}

void ActionSheet::build()
{
    using namespace action_sheet;
    // Rebuilding deletes the old panel together with its child buttons, so the stored button
    // pointers are cleared as well.
    delete m_panel;
    m_buttons.clear();
    const bool dark = m_style != Style::Default;
    const QString ground = m_style == Style::BlackTranslucent ? QStringLiteral("rgba(30, 30, 30, 230)")
                           : m_style == Style::BlackOpaque    ? QStringLiteral("#1e1e1e")
                                                              : QStringLiteral("#f9f9f9");
    const QString plain = dark ? QStringLiteral("#ffffff") : QStringLiteral("#007aff");

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("actionSheetPanel"));
    auto* column = new QVBoxLayout(m_panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kMargin);

    auto makeGroup = [&](const QString& name) {
        auto* group = new QWidget(m_panel);
        group->setObjectName(name);
        group->setAttribute(Qt::WA_StyledBackground, true);
        group->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 8px; }").arg(name, ground));
        auto* rows = new QVBoxLayout(group);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        column->addWidget(group);
        return rows;
    };

    QVBoxLayout* choices = nullptr;
    if (!m_title.isEmpty()) {
        choices = makeGroup(QStringLiteral("actionSheetChoices"));
        auto* title = new BalancedLabel(m_title, m_panel);
        title->setObjectName(QStringLiteral("actionSheetTitle"));
        title->setAlignment(Qt::AlignCenter);
        title->setWordWrap(true);
        title->setContentsMargins(16, 12, 16, 12);
        title->setStyleSheet(QStringLiteral("color: #8f8f8f; font-size: 13px; background: transparent;"));
        choices->addWidget(title);
    }
    for (int i = 0; i < m_buttonTitles.size(); ++i) {
        const bool cancel = i == m_cancelIndex;
        // Cancel always comes last in the titles, so its group is added below the choices. The
        // choices group is created with the title, or with the first non-cancel button if there is
        // no title.
        QVBoxLayout* rows = cancel ? makeGroup(QStringLiteral("actionSheetCancel"))
                                   : (choices ? choices : (choices = makeGroup(QStringLiteral("actionSheetChoices"))));
        auto* button = new QPushButton(m_buttonTitles.at(i), m_panel);
        button->setObjectName(QStringLiteral("actionSheetButton%1").arg(i));
        button->setFlat(true);
        button->setMinimumHeight(kButtonHeight);
        button->setFocusPolicy(Qt::NoFocus);
        const QString colour = i == m_destructiveIndex ? QStringLiteral("#ff3b30") : plain;
        QString style = buttonSheet(colour, dark);
        // The first line of a group is its edge, not a separator.
        if (rows->count() == 0)
            style.replace(QStringLiteral("border-top: 1px solid"), QStringLiteral("border-top: 0px solid"));
        if (cancel)
            style.replace(QStringLiteral("font-size: 18px;"), QStringLiteral("font-size: 18px; font-weight: bold;"));
        button->setStyleSheet(style);
        connect(button, &QPushButton::clicked, this, [this, i] { clickButtonAtIndex(i); });
        rows->addWidget(button);
        m_buttons.append(button);
    }
    placePanel();
}

void ActionSheet::placePanel()
{
    if (!m_panel)
        return;
    const int width = qMax(0, this->width() - 2 * action_sheet::kMargin);
    // heightForWidth returns −1 unless the layout wraps, such as a word-wrapped title; otherwise
    // the size hint supplies the height.
    const int height = m_panel->layout()->heightForWidth(width) > 0 ? m_panel->layout()->heightForWidth(width)
                                                                     : m_panel->sizeHint().height();
    // Inset by the margin on three sides: a 320×568 sheet with a 200-high panel gives x 8, y 360,
    // width 304.
    m_panel->setGeometry(action_sheet::kMargin, this->height() - height - action_sheet::kMargin, width, height);
}

void ActionSheet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placePanel();
}

QPushButton* ActionSheet::buttonAtIndex(int index) const
{
    // An index outside the buttons yields nullptr, not a crash.
    return m_buttons.value(index, nullptr);
}

void ActionSheet::setActionSheetStyle(Style style)
{
    // Re-setting the same style skips the rebuild.
    if (m_style == style)
        return;
    m_style = style;
    build();
}

qint64 ActionSheet::tag() const
{
    return ViewTags::tag(this);
}

void ActionSheet::setTag(qint64 tag)
{
    ViewTags::setTag(this, tag);
}

void ActionSheet::showInView(QWidget* view)
{
    // A clicked sheet is already scheduled for deletion and cannot be shown again.
    if (m_closed)
        return;
    QWidget* host = view ? view->window() : PhoneWindow::keyWindow();
    // The host check keeps the sheet from becoming its own parent.
    if (host && host != parentWidget() && host != this)
        setParent(host);
    if (QWidget* parent = parentWidget())
        setGeometry(parent->rect());
    placePanel();
    m_delegate.call(&ActionSheetDelegate::willPresentActionSheet, this);
    // Removing before appending means a second show moves the sheet to the end of the list instead
    // of adding it twice.
    action_sheet::openSheets().removeAll(this);
    action_sheet::openSheets().append(this);
    QWidget::show();
    raise();
}

void ActionSheet::clickButtonAtIndex(int index)
{
    if (m_closed || index < 0 || index >= m_buttonTitles.size())
        return;
    // Marking the sheet closed first makes any further clicks before deletion do nothing. Leaving
    // the open list and hiding also come before the delegate call, so the delegate no longer sees
    // the sheet among the visible ones.
    m_closed = true;
    action_sheet::openSheets().removeAll(this);
    hide();
    // When get() yields null, only the signal reports the click.
    if (ActionSheetDelegate* delegate = m_delegate.get())
        delegate->actionSheet(this, index);
    Q_EMIT clicked(index);
    deleteLater();
}

QList<ActionSheet*> ActionSheet::visibleSheets()
{
    return action_sheet::openSheets();
}

ActionSheet* ActionSheet::lastSheet()
{
    return action_sheet::openSheets().isEmpty() ? nullptr : action_sheet::openSheets().last();
}

void ActionSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Alpha 102 of 255 dims the whole overlay by 40%; the panel's groups draw on top of it.
    painter.fillRect(rect(), QColor(0, 0, 0, 102));
}
