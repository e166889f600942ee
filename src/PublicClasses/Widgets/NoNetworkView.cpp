/*
 * Registers two named layouts with LayoutLoader when the program starts, and implements the two
 * views that use them. The NoNetworkView builder fills that view's public label, button and area
 * pointers. initWithFrame and addActions later read those pointers, and they check each one for
 * null before using it. Taps on the reload button and on the explanation area reach the delegate
 * through the private DelegatePointer, each with a null sender. The NoNetConnectMainView layout is
 * static text only and has no actions.
 */
#include "PublicClasses/Widgets/NoNetworkView.h"

#include "platform/GestureRecognizer.h"
#include "platform/LayoutLoader.h"
#include "platform/ViewStyle.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Every label gets the same grey colour and centred wrapping. The size goes into the style sheet,
// so 18 becomes "font-size: 18px". The object name lets the label be found by name later.
QLabel* centredLabel(const QString& text, int pixelSize, QWidget* parent, const char* name)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #979797; font-size: %1px;").arg(pixelSize));
    return label;
}

// The owner is cast without a check, so this layout may only be loaded for a NoNetworkView.
const bool kNoNetworkLayout = LayoutLoader::registerLayout(QStringLiteral("NoNetworkView"), [](QWidget* owner) -> QWidget* {
    auto* view = static_cast<NoNetworkView*>(owner);
    auto* content = new QWidget(owner);
    // It lies over a page's content and hides it.
    ViewStyle::setBackgroundColor(content, Qt::white);
    auto* column = new QVBoxLayout(content);
    column->setAlignment(Qt::AlignCenter);
    view->netTitleLabel = centredLabel(QStringLiteral("网络请求失败"), 18, content, "netTitleLabel");
    column->addWidget(view->netTitleLabel);
    // The two lower labels share one container, so addActions can attach a single tap to the whole
    // explanation area.
    view->noNetWorkView = new QWidget(content);
    view->noNetWorkView->setObjectName(QStringLiteral("noNetWorkView"));
    auto* area = new QVBoxLayout(view->noNetWorkView);
    view->topLabel = centredLabel(QStringLiteral("请检查您的网络"), 14, view->noNetWorkView, "topLabel");
    view->bottomLabel = centredLabel(QStringLiteral("点击查看如何连接网络"), 14, view->noNetWorkView, "bottomLabel");
    area->addWidget(view->topLabel);
    area->addWidget(view->bottomLabel);
    column->addWidget(view->noNetWorkView);
    // The button gets no text or font here; initWithFrame sets them, and only if this pointer was
    // filled.
    view->reloadBtn = new QPushButton(content);
    view->reloadBtn->setObjectName(QStringLiteral("reloadBtn"));
    view->reloadBtn->setFixedSize(120, 36);
    column->addWidget(view->reloadBtn, 0, Qt::AlignHCenter);
    return content;
});

// This builder touches no fields of its owner: a bold heading over a body text, top-aligned inside
// 20 px margins.
const bool kNoNetConnectLayout = LayoutLoader::registerLayout(QStringLiteral("NoNetConnectMainView"), [](QWidget* owner) -> QWidget* {
    auto* content = new QWidget(owner);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setAlignment(Qt::AlignTop);
    auto* heading = new QLabel(QStringLiteral("您的设备未启用移动网络或Wi-Fi网络"), content);
    heading->setWordWrap(true);
    heading->setStyleSheet(QStringLiteral("color: #3d3d3d; font-size: 16px; font-weight: bold;"));
    column->addWidget(heading);
    auto* body = new QLabel(QStringLiteral("如需要连接到互联网，可以参照以下方法：\n\n"
                                           "在设备的“设置”-“无线局域网”中选择一个可用的Wi-Fi热点接入。\n\n"
                                           "在设备的“设置”-“蜂窝移动网络”中启用蜂窝数据（启用后运营商可能会收取数据通信费用）。"),
                            content);
    body->setWordWrap(true);
    body->setStyleSheet(QStringLiteral("color: #3d3d3d; font-size: 14px;"));
    column->addWidget(body);
    return content;
});

} // namespace

NoNetworkView::NoNetworkView(QWidget* parent)
    : MyBaseMainView(parent)
{
    // Naming the registration flag marks it as used; the registration itself runs during static
    // initialisation of this file.
    Q_UNUSED(kNoNetworkLayout);
}

void NoNetworkView::initWithFrame()
{
    MyBaseMainView::initWithFrame();
    // Stays null when no layout was built into this view, and then the styling is skipped.
    if (reloadBtn) {
        reloadBtn->setText(QStringLiteral("重新加载"));
        QFont font = reloadBtn->font();
        font.setBold(true);
        font.setPixelSize(17);
        reloadBtn->setFont(font);
        ViewStyle::setCornerRadius(reloadBtn, 5);
        ViewStyle::setBorder(reloadBtn, 1, QColor(0x3d, 0x3d, 0x3d));
        // Appends to the existing style sheet instead of replacing it, so rules already on the
        // button are kept.
        reloadBtn->setStyleSheet(reloadBtn->styleSheet() + QStringLiteral(" QPushButton { color: #3d3d3d; }"));
    }
    // The view itself is transparent; the white comes from the content widget that the layout
    // builds.
    ViewStyle::setBackgroundColor(this, Qt::transparent);
}

void NoNetworkView::addActions()
{
    // Each target is wired only if the layout created it.
    if (reloadBtn)
        connect(reloadBtn, &QPushButton::clicked, this, &NoNetworkView::reloadBtnClicked);
    if (noNetWorkView) {
        // The tap handler may outlive the view. The QPointer becomes null once the view is
        // destroyed, and the tap then does nothing.
        QPointer<NoNetworkView> self(this);
        GestureRecognizer::addTap(noNetWorkView, [self] {
            if (self)
                self->gotoDetailClicked();
        });
    }
}

void NoNetworkView::setDelegate(NoNetworkViewDelegate* delegate)
{
    m_delegate = delegate;
}

void NoNetworkView::reloadBtnClicked()
{
    // Both delegate calls pass a null sender rather than the view.
    m_delegate.call(&NoNetworkViewDelegate::reloadContent_NoNetworkView, nullptr);
}

void NoNetworkView::gotoDetailClicked()
{
    m_delegate.call(&NoNetworkViewDelegate::moveToDetailNetWrok_NoNetworkView, nullptr);
}

NoNetConnectMainView::NoNetConnectMainView(QWidget* parent)
    : MyBaseMainView(parent)
{
    Q_UNUSED(kNoNetConnectLayout);
}
