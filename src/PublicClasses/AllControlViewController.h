#pragma once

#include <QWidget>

// The main screen: one controller with four tab pages (home and measuring,
// health assessment, shaping plan, settings).
class AllControlViewController : public QWidget {
    Q_OBJECT
public:
    explicit AllControlViewController(QWidget* parent = nullptr);
};
