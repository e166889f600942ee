/*
 * Builds the bottom sheet for choosing a head image. A layout registered with LayoutLoader creates
 * three buttons in the sheet, the constructor loads it and wires each button to a click method,
 * and resizeEvent stacks the buttons from the bottom. Each click only forwards to the delegate. If
 * loading fails the buttons stay null, which resizeEvent checks through cancleBtn.
 */
#include "Account/Profile/ChangeUserInfoHeadImageView.h"

#include "PublicClasses/Widgets/Unity.h"
#include "platform/DeviceScreen.h"
#include "platform/LayoutLoader.h"
#include "platform/ViewStyle.h"

#include <QPushButton>

namespace {
namespace head_image_sheet_detail {

QPushButton* sheetButton(QWidget* parent, const QString& title, const char* name)
{
    auto* button = new QPushButton(title, parent);
    button->setObjectName(QLatin1String(name));
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(Unity::getCurrentFont(17));
    button->setStyleSheet(QStringLiteral(
        "QPushButton { color: #3d3d3d; background: white; border: none; border-radius: 6px; }"
        " QPushButton:pressed { background: #e8e8e8; }"));
    return button;
}

// Three buttons stacked from the bottom: cancel apart, the two sources above.
const bool kSheetLayout = LayoutLoader::registerLayout(QStringLiteral("ChangeUserInfoHeadImageView"), [](QWidget* owner) -> QWidget* {
    auto* sheet = static_cast<ChangeUserInfoHeadImageView*>(owner);
    auto* content = new QWidget(owner);
    sheet->cameraBtn = sheetButton(content, QStringLiteral("拍照"), "cameraBtn");
    sheet->albumBtn = sheetButton(content, QStringLiteral("从相册选择"), "albumBtn");
    sheet->cancleBtn = sheetButton(content, QStringLiteral("取消"), "cancleBtn");
    return content;
});

} // namespace head_image_sheet_detail
} // namespace

ChangeUserInfoHeadImageView::ChangeUserInfoHeadImageView(QWidget* parent)
    : QWidget(parent)
{
    Q_UNUSED(head_image_sheet_detail::kSheetLayout);
    setObjectName(QStringLiteral("changeUserHeadView"));
    QWidget* mainV = LayoutLoader::load(QStringLiteral("ChangeUserInfoHeadImageView"), this);
    // Without the layout the buttons stay null and nothing is connected.
    if (!mainV)
        return;
    ViewStyle::pinToEdges(mainV);
    mainV->show();
    connect(cameraBtn, &QPushButton::clicked, this, [this] { cameraBtnClicked(nullptr); });
    connect(albumBtn, &QPushButton::clicked, this, [this] { albumBtnClicked(nullptr); });
    connect(cancleBtn, &QPushButton::clicked, this, [this] { cancleBtnClicked(nullptr); });
}

int ChangeUserInfoHeadImageView::sheetHeight()
{
    return DeviceScreen::height() <= 500 ? 150 : 202;
}

void ChangeUserInfoHeadImageView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!cancleBtn)
        return;
    // The short screens' 150-point sheet has tighter buttons.
    const int button = height() < 200 ? 40 : 50;
    const int gap = height() < 200 ? 6 : 10;
    const int cancelTop = height() - gap - button;
    cancleBtn->setGeometry(10, cancelTop, width() - 20, button);
    albumBtn->setGeometry(10, cancelTop - gap - button, width() - 20, button);
    cameraBtn->setGeometry(10, cancelTop - gap - 1 - 2 * button, width() - 20, button);
}

void ChangeUserInfoHeadImageView::cameraBtnClicked(QObject*)
{
    // Each click passes nullptr as the sender, so the button itself never reaches the delegate.
    m_delegate.call(&ChangeUserInfoHeadImageViewDelegate::changePicThroughCamera, nullptr);
}

void ChangeUserInfoHeadImageView::albumBtnClicked(QObject*)
{
    m_delegate.call(&ChangeUserInfoHeadImageViewDelegate::changePicThroughAlbum, nullptr);
}

void ChangeUserInfoHeadImageView::cancleBtnClicked(QObject*)
{
    m_delegate.call(&ChangeUserInfoHeadImageViewDelegate::cancleSelectPic, nullptr);
}
