#pragma once

#include <QWidget>

// The main screen: one controller with four tab pages (home and measuring,
// health assessment, shaping plan, settings).
class AllControlViewController : public QWidget {
    Q_OBJECT
public:
    explicit AllControlViewController(QWidget* parent = nullptr);

    // Ends the local session without a server call and returns to the login
    // screen (a refused silent re-login). The stored phone number and
    // password form stay. Cannot fail.
    void convertToTheLogin();
};
