/*
 * Builds and runs the feedback form: a text area capped at kMaxLength UTF-16 units with a live
 * counter, a contact field, and the service line below. The registered layout creates the widgets
 * and stores them in the view's outlets. initWithFrame then wires the text delegate, the contact
 * field's focus events, the return key and a background tap, and adds the hint label, so it must
 * follow the layout load. On screens shorter than kLiftBelowScreenHeight, the form slides up to
 * kFormTopLifted while the contact field is edited and back to kFormTop afterwards.
 */
#include "Social/FeedBackMainView.h"

#include "PublicClasses/State/CustomerHotline.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/Animation.h"
#include "platform/DeviceScreen.h"
#include "platform/GestureRecognizer.h"
#include "platform/LayoutLoader.h"
#include "platform/ViewStyle.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

#include <algorithm>

namespace {
namespace feedback_form {

constexpr int kFormHeight = 230;
constexpr int kTextHeight = 150;

// The first `units` UTF-16 units of a text, one fewer when the last would be
// the first half of a pair (a character is never cut in two).
qsizetype fittingUnits(const QString& text, qsizetype units)
{
    // Example: "ab" plus one emoji is four units. Asking for 3 would end on the emoji's high
    // surrogate, so 2 come back. A count of 0 or less gives 0, and the size or more gives the
    // whole text.
    if (units <= 0)
        return 0;
    if (units >= text.size())
        return text.size();
    return text.at(units - 1).isHighSurrogate() ? units - 1 : units;
}

QLabel* makeLabel(QWidget* parent, const QString& text, qreal size, const QColor& color)
{
    auto* label = new QLabel(text, parent);
    label->setFont(Unity::getCurrentFont(size));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

const bool kFeedBackMainViewLayout =
    LayoutLoader::registerLayout(QStringLiteral("FeedBackMainView"), [](QWidget* owner) -> QWidget* {
        auto* view = static_cast<FeedBackMainView*>(owner);
        auto* content = new QWidget(view);
        ViewStyle::setBackgroundColor(content, QColor(248, 248, 248));

        auto* form = new QWidget(content);
        form->setObjectName(QStringLiteral("formView"));
        ViewStyle::setBackgroundColor(form, Qt::white);
        // The lambda reads formTopConstant whenever the pin is applied, not once here, so the
        // form's top can change after layout.
        ViewStyle::pin(form, [view](const QRect& r) {
            return QRect(0, view->formTopConstant(), r.width(), kFormHeight);
        });
        view->formView = form;

        auto* text = new TextView(form);
        text->setObjectName(QStringLiteral("contentTextView"));
        text->setFrameShape(QFrame::NoFrame);
        text->setFont(Unity::getCurrentFont(14));
        text->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; color: #3d3d3d; }"));
        text->viewport()->setAutoFillBackground(false);
        ViewStyle::pin(text, [](const QRect& r) { return QRect(10, 0, r.width() - 20, kTextHeight); });
        view->contentTextView = text;

        view->cntHintLabel = makeLabel(form, QString(), 13, QColor(0xa9, 0xa9, 0xa9));
        view->cntHintLabel->setObjectName(QStringLiteral("cntHintLabel"));
        view->cntHintLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ViewStyle::pin(view->cntHintLabel, [](const QRect& r) { return QRect(r.width() - 110, kTextHeight, 100, 20); });

        auto* line = new QWidget(form);
        ViewStyle::setBackgroundColor(line, QColor(0xdd, 0xdd, 0xdd));
        ViewStyle::pin(line, [](const QRect& r) { return QRect(10, kTextHeight + 26, r.width() - 20, 1); });

        auto* contactLabel = makeLabel(form, QStringLiteral("联系方式"), 14, QColor(0x3d, 0x3d, 0x3d));
        contactLabel->setGeometry(10, kTextHeight + 30, 70, 44);
        auto* tel = new QLineEdit(form);
        tel->setObjectName(QStringLiteral("telTextField"));
        tel->setFrame(false);
        tel->setPlaceholderText(QStringLiteral("手机号码或邮箱"));
        tel->setFont(Unity::getCurrentFont(14));
        tel->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: #3d3d3d; }"));
        ViewStyle::pin(tel, [](const QRect& r) { return QRect(80, kTextHeight + 30, r.width() - 90, 44); });
        view->telTextField = tel;

        // The service line the placeholder invites the user to call.
        auto* hotline = makeLabel(content, QStringLiteral("客服电话：%1").arg(CustomerHotline::defaultNumber()), 13,
                                  QColor(0x99, 0x99, 0x99));
        hotline->setObjectName(QStringLiteral("hotlineLabel"));
        hotline->setAlignment(Qt::AlignCenter);
        // The hotline line is pinned below the form's resting position, kFormTop, and does not
        // move when the form is lifted.
        ViewStyle::pin(hotline, [](const QRect& r) { return QRect(0, FeedBackMainView::kFormTop + kFormHeight + 16, r.width(), 20); });
        return content;
    });

} // namespace feedback_form
} // namespace

FeedBackMainView::FeedBackMainView(QWidget* parent)
    : MyBaseMainView(parent)
{
    Q_UNUSED(feedback_form::kFeedBackMainViewLayout);
}

void FeedBackMainView::initWithFrame()
{
    MyBaseMainView::initWithFrame();
    contentTextView->setDelegate(this);
    telTextField->installEventFilter(this);
    connect(telTextField, &QLineEdit::returnPressed, this, [this] { textFieldShouldReturn(telTextField); });
    QPointer<FeedBackMainView> self(this);
    GestureRecognizer::addTap(this, [self] {
        if (self)
            self->bgClicked(nullptr);
    });

    textViewHintLabel = feedback_form::makeLabel(
        formView,
        QStringLiteral("如果您在使用过程中遇到问题，请留下您的宝贵意见和方式。也可以直接拨打客服电话。我们会及时为您服务。"),
        12, Unity::colorWithHexString(QStringLiteral("a9a9a9")));
    textViewHintLabel->setObjectName(QStringLiteral("textViewHintLabel"));
    textViewHintLabel->setFont(Unity::getSystemFont(12));
    textViewHintLabel->setWordWrap(true);
    textViewHintLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Its rect reaches above the form, as the text area's first line sits
    // near the form's top; the text is centred in it.
    ViewStyle::pin(textViewHintLabel, [](const QRect& r) { return QRect(14, -23, r.width() - 28, 100); });
    // Stacked under the text area, whose background is transparent, so the hint shows through.
    // Because the hint ignores mouse events, taps reach the text area.
    textViewHintLabel->stackUnder(contentTextView);
    showCount(0);
}

bool FeedBackMainView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == telTextField) {
        // Focus changes of the contact field stand in for the field's editing callbacks, which
        // lift and lower the form.
        if (event->type() == QEvent::FocusIn)
            textFieldDidBeginEditing(telTextField);
        else if (event->type() == QEvent::FocusOut)
            textFieldDidEndEditing(telTextField);
    }
    return MyBaseMainView::eventFilter(watched, event);
}

void FeedBackMainView::bgClicked(QObject*)
{
    contentTextView->clearFocus();
    telTextField->clearFocus();
    // Called directly as well, because a field without focus gets no FocusOut from clearFocus. A
    // second call changes nothing, since moveFormTo ignores an unchanged top.
    textFieldDidEndEditing(telTextField);
}

bool FeedBackMainView::textFieldShouldReturn(QLineEdit* textField)
{
    // Losing focus sends FocusOut, which lowers the form through eventFilter.
    textField->clearFocus();
    return true;
}

void FeedBackMainView::textFieldDidBeginEditing(QLineEdit*)
{
    moveFormTo(kFormTopLifted);
}

void FeedBackMainView::textFieldDidEndEditing(QLineEdit*)
{
    moveFormTo(kFormTop);
}

void FeedBackMainView::textViewDidBeginEditing(TextView*)
{
    textViewHintLabel->setHidden(true);
    // Starting to type in the text area brings a lifted form back down.
    if (m_formTop == kFormTopLifted)
        moveFormTo(kFormTop);
}

void FeedBackMainView::textViewDidEndEditing(TextView* textView)
{
    textViewHintLabel->setHidden(!textView->text().isEmpty());
}

bool FeedBackMainView::textView(TextView* textView, TextRange range, const QString& replacement)
{
    // While an input method composes, the text may run over for a moment;
    // the commit is cut back (textViewDidChange).
    if (textView->hasMarkedText())
        return textView->markedTextRange().location < kMaxLength;
    const QString current = textView->text();
    const QString result = QString(current).replace(range.location, range.length, replacement);
    if (result.size() <= kMaxLength)
        return true;
    // Room left for the replacement. Say the limit is 200, 195 units are present and 10 are pasted
    // with nothing selected: the result is 205, room is 10 + 200 − 205 = 5, and the first 5 units
    // are inserted.
    const qsizetype room = replacement.size() + kMaxLength - result.size();
    const qsizetype fits = feedback_form::fittingUnits(replacement, room);
    // The shortened text is written here and the original edit is refused. With no room, or room
    // for only half a pair, nothing changes.
    if (fits >= 1) {
        textView->setText(QString(current).replace(range.location, range.length, replacement.left(fits)));
        showCount(int(textView->text().size()));
    }
    return false;
}

void FeedBackMainView::textViewDidChange(TextView* textView)
{
    if (textView->hasMarkedText())
        return;
    const QString text = textView->text();
    // Once composition is committed, the text is cut to the limit, never inside a pair.
    if (text.size() > kMaxLength)
        textView->setText(text.left(feedback_form::fittingUnits(text, kMaxLength)));
    showCount(int(textView->text().size()));
}

void FeedBackMainView::showCount(int length)
{
    // Clamped, so text that runs over during composition still shows at most limit/limit.
    cntHintLabel->setText(QStringLiteral("%1/%2").arg(std::min(length, kMaxLength)).arg(kMaxLength));
}

void FeedBackMainView::moveFormTo(int top)
{
    // Nothing moves on tall screens, or when the form is already headed for that top.
    if (DeviceScreen::height() >= kLiftBelowScreenHeight || top == m_formTop)
        return;
    const int from = m_formTop;
    // The target is stored before animating, so calls made during the animation compare against
    // where the form is going.
    m_formTop = top;
    // Any earlier animation is stopped, so two never move the form at once.
    Animation::stopAll(formView);
    QPointer<QWidget> form(formView);
    // Each step moves the form between the two tops over kLiftMs. The QPointer skips steps after
    // the form is gone.
    Animation::start(formView, kLiftMs, [form, from, top](qreal progress) {
        if (form)
            form->move(0, qRound(from + (top - from) * progress));
    });
}
