#include "Measure/HomeMainView.h"

#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/ImageView.h"
#include "platform/ViewStyle.h"

#include <QLabel>
#include <QPushButton>

HomeMainView::HomeMainView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("HomeMainView"));
    ViewStyle::setBackgroundColor(this, QColor(248, 248, 248));

    auto* top = new QWidget(this);
    ViewStyle::setBackgroundColor(top, Unity::getMainStyleColor());
    ViewStyle::pin(top, [](const QRect& r) { return QRect(0, 0, r.width(), MyCustomNavBar::kHeight); });
    auto* title = new QLabel(QStringLiteral("悦衡"), top);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(Unity::getBoldFont(18));
    title->setStyleSheet(QStringLiteral("color: white;"));
    ViewStyle::pin(title, [](const QRect& r) { return QRect(60, 20, r.width() - 120, 44); });

    m_musicImageView = new ImageView(top);
    m_musicImageView->setObjectName(QStringLiteral("playMudictImageView"));
    ViewStyle::pin(m_musicImageView, [](const QRect& r) { return QRect(r.width() - 44, 27, 30, 30); });

    m_addUserBtn = new QPushButton(top);
    m_addUserBtn->setObjectName(QStringLiteral("addUserBtn"));
    m_addUserBtn->setFlat(true);
    ViewStyle::pin(m_addUserBtn, [](const QRect&) { return QRect(10, 27, 30, 30); });
    connect(m_addUserBtn, &QPushButton::clicked, this,
            [this] { m_delegate.call(&HomeMainViewDelegate::addUser, nullptr); });

    waistLinesImagV = new ImageView(this);
    waistLinesImagV->setObjectName(QStringLiteral("waistLinesImagV"));
    ViewStyle::pin(waistLinesImagV, [](const QRect& r) { return QRect(r.width() - 50, 74, 40, 40); });

    m_hintArea = new QWidget(this);
    m_hintArea->setObjectName(QStringLiteral("hintArea"));
    ViewStyle::pin(m_hintArea, [](const QRect& r) {
        return QRect(0, r.height() - kHintAreaHeight, r.width(), kHintAreaHeight);
    });
}
