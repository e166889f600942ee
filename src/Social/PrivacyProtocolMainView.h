#pragma once

#include <QWidget>

class ScrollView;

// The service texts' content: a scroll view that takes the text's label.
class PrivacyProtocolMainView : public QWidget {
    Q_OBJECT
public:
    explicit PrivacyProtocolMainView(QWidget* parent = nullptr);

    // Outlet.
    ScrollView* contentScrollView = nullptr;
};
