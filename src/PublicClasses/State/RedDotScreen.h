#pragma once

// The main screen's message red dot, as the app-wide state reaches it (the
// state sits below the screens and knows them only by this).
class RedDotScreen {
public:
    virtual ~RedDotScreen() = default;
    virtual void showRedDot() = 0;
    virtual void closeRedDot() = 0;
};
