#pragma once

#include <QString>

#include <functional>

class QWidget;
class ViewController;

// How one opener runs the reads before a profile page.
struct ProfileChainOptions {
    QString userID;
    // Handed to the page as its isSelfChangeInfo.
    bool isSelf = false;
    // Where the loading view "正在加载，请稍候..." shows; the opener's view when null.
    QWidget* overlayOn = nullptr;
    // Status 3 on the first read: the silent re-login, then this runs (the
    // opener starts the whole chain again). Without it status 3 is an error.
    std::function<void()> restart;
    // Error 1002 on the profile read: the main screen's clean-up of a
    // cancelled account (cleanTheCancelAccount with AppDelegate.currentID).
    bool cleanUpCancelledAccount = true;
    // A transport failure of the girth read shows nothing.
    bool silentGirthTransportFailure = false;
    // The chain ended, with the page pushed or not.
    std::function<void(bool pushed)> finished;
};

// The three reads a profile page needs before it exists (the first page of
// the user's measurements, the profile, stored, and the first page of the
// girth records), then the page pushed, animated, on the opener's
// navigation. The main screen, the record screen, the family page and the
// coach's client lists open profile pages this way.
class ProfilePageChain {
public:
    static void run(ViewController* opener, ProfileChainOptions options);
};
