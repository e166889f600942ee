#pragma once

#include <QWidget>

class QLabel;

// The scale hint in the home view's hint area. So far only view type 2, the
// shake prompt shown while no scale is linked; the search and linking states
// come with the scale link.
class BluetoothConnectingView : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kTag = 993;

    explicit BluetoothConnectingView(QWidget* parent = nullptr);

    int viewType() const { return m_viewType; }
    void setViewType(int type) { m_viewType = type; }
    void refreshTheView();
    QString hintText() const;

private:
    int m_viewType = 0;
    QLabel* m_label = nullptr;
};
