/*
 * Builds and runs a modal alert as a child covering the key window, or, when there is none, as a
 * frameless window the size of the device screen. The constructor collects the button titles,
 * cancel first, and lays out a fixed-width box of title, message and buttons over a translucent
 * black fill. show() puts the alert in a static list of open alerts and takes the keyboard,
 * remembering what had it. A tap or safe key goes through clickButtonAtIndex, which closes the
 * alert once, hands the keyboard back, tells the delegate, emits clicked and deletes the alert
 * later.
 */
#include "platform/AlertView.h"

#include "platform/BalancedLabel.h"
#include "platform/DeviceScreen.h"
#include "platform/PhoneWindow.h"
#include "platform/ViewTags.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The open alerts in the order they were shown. Each alert leaves the list on close and in its
// destructor, so the list never holds a deleted alert.
QList<AlertView*>& openAlerts()
{
    static QList<AlertView*> alerts;
    return alerts;
}

constexpr int kBoxWidth = 270;

} // namespace

AlertView::AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate,
                     const QString& cancelButtonTitle, const QStringList& otherButtonTitles)
    : QWidget(PhoneWindow::keyWindow())
    , m_title(title)
    , m_message(message)
    , m_delegate(delegate)
{
    // Only a null cancel title adds no button, and then index 0 is the first other button; an
    // empty but non-null title still adds one.
    if (!cancelButtonTitle.isNull())
        m_buttonTitles << cancelButtonTitle;
    m_buttonTitles << otherButtonTitles;
    setObjectName(QStringLiteral("AlertView"));
    setFocusPolicy(Qt::StrongFocus);
    if (!parentWidget()) {
        setWindowFlags(Qt::FramelessWindowHint);
        resize(DeviceScreen::size());
    }
    // Hidden until show() is called.
    hide();
    build();
}

AlertView::~AlertView()
{
    openAlerts().removeAll(this);
}

void AlertView::build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setAlignment(Qt::AlignCenter);
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("alertBox"));
    box->setFixedWidth(kBoxWidth);
    box->setAttribute(Qt::WA_StyledBackground, true);
    box->setStyleSheet(QStringLiteral("#alertBox { background: #f7f7f7; border-radius: 8px; }"));
    outer->addWidget(box, 0, Qt::AlignCenter);

    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 16, 0, 0);
    column->setSpacing(6);
    if (!m_title.isEmpty()) {
        auto* title = new QLabel(m_title, box);
        title->setObjectName(QStringLiteral("alertTitle"));
        title->setAlignment(Qt::AlignCenter);
        QFont font = title->font();
        font.setBold(true);
        font.setPixelSize(17);
        title->setFont(font);
        column->addWidget(title);
    }
    if (!m_message.isEmpty()) {
        auto* message = new BalancedLabel(m_message, box);
        message->setObjectName(QStringLiteral("alertMessage"));
        message->setAlignment(Qt::AlignCenter);
        message->setWordWrap(true);
        message->setContentsMargins(16, 0, 16, 0);
        QFont font = message->font();
        font.setPixelSize(13);
        message->setFont(font);
        column->addWidget(message);
    }
    column->addSpacing(10);

    // Two buttons side by side, otherwise one under the other.
    QBoxLayout* buttons = m_buttonTitles.size() == 2 ? static_cast<QBoxLayout*>(new QHBoxLayout)
                                                     : static_cast<QBoxLayout*>(new QVBoxLayout);
    // Hairlines as a phone alert draws them: one unbroken line above the
    // buttons, and one between them (vertical when they sit side by side).
    buttons->setSpacing(0);
    // With titles "Cancel" and "OK", only the first gets a right border, which draws the one
    // vertical line between them; with one or three buttons each has just its top line.
    const bool sideBySide = m_buttonTitles.size() == 2;
    for (int i = 0; i < m_buttonTitles.size(); ++i) {
        auto* button = new QPushButton(m_buttonTitles.at(i), box);
        button->setObjectName(QStringLiteral("alertButton%1").arg(i));
        button->setFlat(true);
        button->setMinimumHeight(44);
        // Tapped, never focused: closing the alert hands focus to nothing.
        button->setFocusPolicy(Qt::NoFocus);
        QString lines = QStringLiteral("border: none; border-top: 1px solid #d0d0d0;");
        if (sideBySide && i == 0)
            lines += QStringLiteral(" border-right: 1px solid #d0d0d0;");
        button->setStyleSheet(QStringLiteral("QPushButton { color: #007aff; font-size: 17px; background: transparent; %1 }").arg(lines));
        // Each button passes its own index to clickButtonAtIndex, the same path that keys and
        // callers use.
        connect(button, &QPushButton::clicked, this, [this, i] { clickButtonAtIndex(i); });
        buttons->addWidget(button);
    }
    column->addLayout(buttons);
}

qint64 AlertView::tag() const
{
    return ViewTags::tag(this);
}

void AlertView::setTag(qint64 tag)
{
    ViewTags::setTag(this, tag);
}

void AlertView::show()
{
    if (m_closed)
        return;
    // Fitted to the parent at every show, because the window may have been resized since
    // construction.
    if (QWidget* parent = parentWidget())
        setGeometry(parent->rect());
    // Removing before appending keeps a single entry and moves a re-shown alert to the end, where
    // lastAlert() finds it.
    openAlerts().removeAll(this);
    openAlerts().append(this);
    QWidget::show();
    raise();
    // Keys typed now go to no field behind the alert.
    QWidget* focused = window()->focusWidget();
    // Focus already inside the alert is not recorded, so showing it twice keeps the field it found
    // the first time.
    if (focused != this && !isAncestorOf(focused))
        m_focusBefore = focused;
    setFocus(Qt::OtherFocusReason);
}

void AlertView::giveTheKeyboardBack()
{
    // An alert opened over this one waits to give the keyboard back where this one found it.
    for (AlertView* other : openAlerts()) {
        // If alert B opened over A, B saved A as its focus. When A closes first, B takes over A's
        // saved widget, so B later returns the keyboard past the closed alert.
        if (other->m_focusBefore == this)
            other->m_focusBefore = m_focusBefore;
    }
    // When another alert holds the focus, this one leaves it there.
    if (window()->focusWidget() != this)
        return;
    clearFocus();
    // The saved widget may have been deleted, which nulls the QPointer, or hidden.
    if (m_focusBefore && m_focusBefore->isVisible())
        m_focusBefore->setFocus(Qt::OtherFocusReason);
}

int AlertView::safeButtonIndex() const
{
    if (m_safeIndex >= 0 && m_safeIndex < m_buttonTitles.size())
        return m_safeIndex;
    // If setSafeButtonIndex(5) was called on a two-button alert, this returns -1. A key press then
    // does nothing, because clickButtonAtIndex ignores -1.
    return m_buttonTitles.size() == 1 ? 0 : -1;
}

void AlertView::setSafeButtonIndex(int index)
{
    m_safeIndex = index;
}

void AlertView::keyPressEvent(QKeyEvent* event)
{
    // Every key is accepted so that none reaches the widgets behind the alert.
    event->accept();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        clickButtonAtIndex(safeButtonIndex());
        break;
    default:
        break;
    }
}

void AlertView::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
}

bool AlertView::focusNextPrevChild(bool)
{
    // Tab would hand the keyboard to a field behind the alert.
    return true;
}

void AlertView::clickButtonAtIndex(int index)
{
    // m_closed makes a second tap or key press, before the deferred delete, do nothing.
    if (m_closed || index < 0 || index >= m_buttonTitles.size())
        return;
    m_closed = true;
    openAlerts().removeAll(this);
    // The keyboard goes back before the delegate runs. A new alert opened by the delegate
    // therefore records the original widget as its focus.
    giveTheKeyboardBack();
    hide();
    if (AlertViewDelegate* delegate = m_delegate.get())
        delegate->alertView(this, index);
    Q_EMIT clicked(index);
    // deleteLater keeps the object alive for the delegate, the clicked slots and the button signal
    // that led here.
    deleteLater();
}

QList<AlertView*> AlertView::visibleAlerts()
{
    return openAlerts();
}

AlertView* AlertView::lastAlert()
{
    return openAlerts().isEmpty() ? nullptr : openAlerts().last();
}

void AlertView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // An alpha of 102 out of 255 is about 40% black.
    painter.fillRect(rect(), QColor(0, 0, 0, 102));
}
