#include "Measure/BluetoothConnectingView.h"

#include "PublicClasses/Widgets/Unity.h"
#include "platform/ViewStyle.h"

#include <QLabel>

BluetoothConnectingView::BluetoothConnectingView(QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
{
    m_label->setObjectName(QStringLiteral("titleLabel"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setFont(Unity::getCurrentFont(15));
    m_label->setStyleSheet(QStringLiteral("color: #75b826;"));
    ViewStyle::pinToEdges(m_label);
}

void BluetoothConnectingView::refreshTheView()
{
    m_label->setText(m_viewType == 2 ? QStringLiteral("摇一摇再上秤哦~") : QString());
}

QString BluetoothConnectingView::hintText() const
{
    return m_label->text();
}
