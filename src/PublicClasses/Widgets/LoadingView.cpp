#include "PublicClasses/Widgets/LoadingView.h"

#include "platform/Animation.h"
#include "platform/ImageView.h"
#include "platform/LayoutLoader.h"
#include "platform/ViewStyle.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const bool kLayoutRegistered = LayoutLoader::registerLayout(QStringLiteral("LoadingView"), [](QWidget* owner) {
    auto* view = static_cast<LoadingView*>(owner);
    auto* content = new QWidget(owner);
    ViewStyle::setBackgroundColor(content, QColor(255, 255, 255, 200));
    auto* column = new QVBoxLayout(content);
    column->setAlignment(Qt::AlignCenter);
    view->circleImageV = new ImageView(content);
    view->circleImageV->setObjectName(QStringLiteral("circleImageV"));
    view->circleImageV->setFixedSize(40, 40);
    view->circleImageV->setImage(ImageResources::named(QStringLiteral("loading_circle")));
    column->addWidget(view->circleImageV, 0, Qt::AlignHCenter);
    view->loadingLabel = new QLabel(content);
    view->loadingLabel->setObjectName(QStringLiteral("loadingLabel"));
    view->loadingLabel->setAlignment(Qt::AlignCenter);
    view->loadingLabel->setWordWrap(true);
    view->loadingLabel->setStyleSheet(QStringLiteral("color: #3d3d3d; font-size: 14px;"));
    column->addWidget(view->loadingLabel);
    return content;
});

constexpr qint64 kTurnMs = 500;
constexpr qreal kFullTurn = 6.2831855;

} // namespace

LoadingView::LoadingView(QWidget* parent)
    : QWidget(parent)
{
    Q_UNUSED(kLayoutRegistered);
    setObjectName(QStringLiteral("LoadingView"));
    // Touches on the loading view never reach the view it covers.
    setAttribute(Qt::WA_NoMousePropagation);
    if (QWidget* content = LayoutLoader::load(QStringLiteral("LoadingView"), this))
        ViewStyle::pinToEdges(content);
    // Turns for as long as the view lives.
    if (circleImageV) {
        QPointer<ImageView> image(circleImageV);
        const qreal from = circleImageV->rotation();
        Animation::start(
            this, kTurnMs,
            [image, from](qreal progress) {
                if (image)
                    image->setRotation(from + (kFullTurn - from) * progress);
            },
            {}, QEasingCurve::Linear, -1);
    }
}

void LoadingView::changeLoadingLabelTitle(const QString& text)
{
    if (loadingLabel)
        loadingLabel->setText(text);
}
