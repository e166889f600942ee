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

    // A settings row: a white strip with its title on the left.
    const auto row = [this](const QString& title, const QString& name, int y) {
        auto* button = new QPushButton(title, this);
        button->setObjectName(name);
        button->setFont(Unity::getCurrentFont(16));
        button->setStyleSheet(QStringLiteral("QPushButton { color: #333333; background: white; border: none;"
                                             " border-bottom: 1px solid #eeeeee; text-align: left; padding-left: 20px; }"));
        ViewStyle::pin(button, [y](const QRect& r) { return QRect(0, y, r.width(), 45); });
        return button;
    };
    modifyPasswordBtn = row(QStringLiteral("修改密码"), QStringLiteral("modifyPasswordBtn"), 15);
    connect(modifyPasswordBtn, &QPushButton::clicked, this, &SetingMainView::modifyPasswordBtnClicked);
    cancelTheAccountBtn = row(QStringLiteral("注销账号"), QStringLiteral("cancelTheAccountBtn"), 60);
    connect(cancelTheAccountBtn, &QPushButton::clicked, this, &SetingMainView::cancelTheAccountBtnClicked);
}

void SetingMainView::modifyPasswordBtnClicked()
{
    m_delegate.call(&SetingMainViewDelegate::modifyThePassword, nullptr);
}

void SetingMainView::cancelTheAccountBtnClicked()
{
    m_delegate.call(&SetingMainViewDelegate::cancelTheAccount_version_2_5, nullptr);
}

void SetingMainView::logoutBtnClicked()
{
    m_delegate.call(&SetingMainViewDelegate::logoutTheAccount, nullptr);
}
