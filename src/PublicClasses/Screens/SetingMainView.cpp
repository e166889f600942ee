#include "PublicClasses/Screens/SetingMainView.h"

#include "PublicClasses/Widgets/Unity.h"
#include "platform/ViewStyle.h"

#include <QPushButton>

SetingMainView::SetingMainView(QWidget* parent)
    : QWidget(parent)
{
    ViewStyle::setBackgroundColor(this, QColor(248, 248, 248));
    logoutBtn = new QPushButton(QStringLiteral("退出登录"), this);
    logoutBtn->setObjectName(QStringLiteral("logoutBtn"));
    logoutBtn->setFont(Unity::getCurrentFont(17));
    logoutBtn->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #e5524a; border: none; border-radius: 5px; }"));
    ViewStyle::pin(logoutBtn, [](const QRect& r) { return QRect(20, r.height() - 70, r.width() - 40, 44); });
    connect(logoutBtn, &QPushButton::clicked, this, &SetingMainView::logoutBtnClicked);
}

void SetingMainView::logoutBtnClicked()
{
    m_delegate.call(&SetingMainViewDelegate::logoutTheAccount, nullptr);
}
