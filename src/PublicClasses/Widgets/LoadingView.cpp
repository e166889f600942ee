/*
 * Builds the loading overlay. A registered layout centres a waiting panel in a content widget and
 * hands its spinner and label back to the view. The constructor loads that layout, stops mouse
 * events from passing to the parent, and starts an endless spin.
 */
#include "PublicClasses/Widgets/LoadingView.h"

#include "platform/Animation.h"
#include "platform/ImageView.h"
#include "platform/LayoutLoader.h"
#include "platform/ProgressHud.h"
#include "platform/ViewStyle.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const bool kLoadingViewLayout = LayoutLoader::registerLayout(QStringLiteral("LoadingView"), [](QWidget* owner) -> QWidget* {
    auto* view = static_cast<LoadingView*>(owner);
    // The page shows through around the panel; the whole view still takes
    // the touches.
    auto* content = new QWidget(owner);
    auto* column = new QVBoxLayout(content);
    column->setAlignment(Qt::AlignCenter);
    const WaitingPanel panel = WaitingPanel::make(content, QStringLiteral("loadingPanel"), 40);
    view->circleImageV = panel.spinner;
    view->circleImageV->setObjectName(QStringLiteral("circleImageV"));
    view->loadingLabel = panel.label;
    view->loadingLabel->setObjectName(QStringLiteral("loadingLabel"));
    column->addWidget(panel.box, 0, Qt::AlignCenter);
    return content;
});

constexpr qint64 kTurnMs = 500;
constexpr qreal kFullTurn = 6.2831855;

} // namespace

LoadingView::LoadingView(QWidget* parent)
    : QWidget(parent)
{
    Q_UNUSED(kLoadingViewLayout);
    setObjectName(QStringLiteral("LoadingView"));
    // Touches on the loading view never reach the view it covers.
    setAttribute(Qt::WA_NoMousePropagation);
    // circleImageV and loadingLabel are set only when the layout loads, hence the null checks
    // below and in changeLoadingLabelTitle().
    if (QWidget* content = LayoutLoader::load(QStringLiteral("LoadingView"), this))
        ViewStyle::pinToEdges(content);
    // Turns for as long as the view lives.
    if (circleImageV) {
        // The QPointer lets each animation step skip the rotation once the image has been deleted.
        QPointer<ImageView> image(circleImageV);
        const qreal from = circleImageV->rotation();
        // Each 500 ms cycle turns linearly from the starting angle to kFullTurn, and the -1
        // repeats it without end.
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
