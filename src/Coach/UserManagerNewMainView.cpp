/*
 * Builds the page that shows an account's coach and turns its two tappable areas into delegate
 * calls. The layout is registered under the view's name during static initialization. Its builder
 * creates the widgets and stores the outlets straight into the view. initWithFrame then attaches
 * tap handlers to the become area and the end-binding area, and each handler calls the delegate
 * with a null sender.
 */
#include "Coach/UserManagerNewMainView.h"

#include "PublicClasses/Widgets/Unity.h"
#include "platform/GestureRecognizer.h"
#include "platform/ImageView.h"
#include "platform/LayoutLoader.h"
#include "platform/ViewStyle.h"

#include <QLabel>
#include <QPointer>

namespace {
namespace coach_page_view {

// Every label here uses the current app font at the given size, a transparent background, and a
// colour given as a CSS string such as "#303030".
QLabel* makeText(QWidget* parent, const char* name, const QString& text, int size, const char* color)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(Unity::getCurrentFont(size));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(QLatin1String(color)));
    return label;
}

const bool kCoachPageLayout =
    LayoutLoader::registerLayout(QStringLiteral("UserManagerNewMainView"), [](QWidget* owner) -> QWidget* {
        auto* view = static_cast<UserManagerNewMainView*>(owner);
        auto* content = new QWidget(view);
        ViewStyle::setBackgroundColor(content, QColor(248, 248, 248));
        auto* card = new QWidget(content);
        ViewStyle::setBackgroundColor(card, Qt::white);
        // The white card starts 15 points below the top of the grey backdrop and is 90 high. It
        // holds the 60-point head image and the caption, name and phone lines at x=90.
        ViewStyle::pin(card, [](const QRect& r) { return QRect(0, 15, r.width(), 90); });
        makeText(card, "coachCaption", QStringLiteral("我的营养顾问"), 13, "#989898")->setGeometry(90, 12, 200, 18);
        view->headerImgView = new ImageView(card);
        view->headerImgView->setObjectName(QStringLiteral("headerImgView"));
        view->headerImgView->setGeometry(20, 15, 60, 60);
        // A radius of half the 60-point side clips the head image to a circle.
        ViewStyle::setCornerRadius(view->headerImgView, 30);
        ViewStyle::setMasksToBounds(view->headerImgView, true);
        view->nameLabel = makeText(card, "nameLabel", QString(), 17, "#303030");
        view->nameLabel->setGeometry(90, 32, 200, 24);
        view->telLabel = makeText(card, "telLabel", QString(), 14, "#636363");
        view->telLabel->setGeometry(90, 56, 200, 20);

        // The enclosing frame is rounded a little more than the button inside.
        view->cancelCoashFrame = new QWidget(content);
        view->cancelCoashFrame->setObjectName(QStringLiteral("cancelCoashFrame"));
        ViewStyle::setBackgroundColor(view->cancelCoashFrame, QColor(0xf9, 0x7b, 0x56));
        ViewStyle::setCornerRadius(view->cancelCoashFrame, 13.5);
        ViewStyle::setMasksToBounds(view->cancelCoashFrame, true);
        // Right-aligned with 15 points to spare: on content 375 wide, the frame spans x 265 to
        // 360.
        ViewStyle::pin(view->cancelCoashFrame, [](const QRect& r) { return QRect(r.width() - 110, 47, 95, 27); });
        view->cancelCoashView = new QWidget(view->cancelCoashFrame);
        view->cancelCoashView->setObjectName(QStringLiteral("cancelCoashView"));
        ViewStyle::setBackgroundColor(view->cancelCoashView, Qt::white);
        ViewStyle::setCornerRadius(view->cancelCoashView, 12.5);
        ViewStyle::setMasksToBounds(view->cancelCoashView, true);
        // The white inner view is inset by one point on each side, so only a one-point orange ring
        // of the frame shows around it.
        view->cancelCoashView->setGeometry(1, 1, 93, 25);
        auto* cancelText = makeText(view->cancelCoashView, "cancelText", QStringLiteral("解除绑定"), 13, "#f97b56");
        cancelText->setAlignment(Qt::AlignCenter);
        ViewStyle::pinToEdges(cancelText);

        view->becomeCoashView = new QWidget(content);
        view->becomeCoashView->setObjectName(QStringLiteral("becomeCoashView"));
        ViewStyle::setBackgroundColor(view->becomeCoashView, Qt::white);
        // Starts 20 points below the card's bottom edge, which is at y=105.
        ViewStyle::pin(view->becomeCoashView, [](const QRect& r) { return QRect(0, 125, r.width(), 50); });
        auto* becomeText = makeText(view->becomeCoashView, "becomeText", QStringLiteral("我要成为营养顾问"), 16, "#303030");
        becomeText->setGeometry(20, 13, 220, 24);
        auto* arrow = makeText(view->becomeCoashView, "becomeArrow", QStringLiteral("›"), 22, "#c7c7c7");
        ViewStyle::pin(arrow, [](const QRect& r) { return QRect(r.width() - 30, 10, 20, 30); });
        return content;
    });

} // namespace coach_page_view
} // namespace

UserManagerNewMainView::UserManagerNewMainView(QWidget* parent)
    : MyBaseMainView(parent)
{
    // Refers to the registration flag so the compiler sees it used.
    Q_UNUSED(coach_page_view::kCoachPageLayout);
}

void UserManagerNewMainView::initWithFrame()
{
    // Runs after the base call, which is expected to build the registered layout that sets
    // becomeCoashView and cancelCoashView.
    MyBaseMainView::initWithFrame();
    // The guarded pointer turns a tap that arrives after the view is destroyed into a no-op.
    QPointer<UserManagerNewMainView> self(this);
    GestureRecognizer::addTap(becomeCoashView, [self] {
        if (self)
            self->becomeClicked(nullptr);
    });
    // The tap goes on the white inner view, so the frame's one-point ring lies outside the tap
    // area.
    GestureRecognizer::addTap(cancelCoashView, [self] {
        if (self)
            self->cancelClicked(nullptr);
    });
}

void UserManagerNewMainView::becomeClicked(QObject*)
{
    // Forwards with a null sender rather than the gesture.
    m_delegate.call(&UserManagerNewMainViewDelegate::becomCoash_UserManagerNew, nullptr);
}

void UserManagerNewMainView::cancelClicked(QObject*)
{
    m_delegate.call(&UserManagerNewMainViewDelegate::cancelBindCoash_UserManagerNew, nullptr);
}
