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
    // Handed to the page as its isCloseFamily (opened from the family page).
    bool isCloseFamily = false;
    // Where the loading view "正在加载，请稍候..." shows; the opener's view when null.
    QWidget* overlayOn = nullptr;
    // Status 3 on the first read: the silent re-login, then this runs (the
    // opener starts the whole chain again). Without it status 3 is an error.
    std::function<void()> restart;
    // Error 1002 on the profile read: the main screen's clean-up of a
    // cancelled account (cleanTheCancelAccount with AppDelegate.currentID).
    bool cleanUpCancelledAccount = true;
    // Error 1002 on the profile read, when set: runs in place of the main
    // screen's clean-up (an opener that cleans up for its own user).
    std::function<void()> cancelledAccount;
    // A transport failure of the girth read shows nothing. An answer that is
    // not a JSON object still shows an error.
    bool silentGirthTransportFailure = false;
    // Called exactly once when this run ends: true when the page was pushed;
    // false when it stopped (an error, no user id, the opener gone) and when
    // it handed over to the silent re-login, whose repeat is a new run with
    // its own call. A run whose replies never come (the session ended
    // meanwhile) reports false when it is dropped.
    std::function<void(bool pushed)> finished;
};

// The three reads a profile page needs before it exists (the first page of
// the user's measurements, the profile, stored, and the first page of the
// girth records), then the page pushed, animated, on the opener's
// navigation. The main screen, the record screen, the family page and the
// coach's client lists open profile pages this way.
//
// The reads go out one after the other, each only after the one before
// succeeded; a reply that comes after the opener is gone still stores the
// profile, but nothing is pushed. Without a user id nothing is sent and the
// app's data error is shown.
//
// The reads and the page are the account screens'; the composition root
// installs them here, so that every folder opens profile pages one way.
class ProfilePageChain {
public:
    using Runner = std::function<void(ViewController* opener, ProfileChainOptions options)>;
    static void setRunner(Runner runner);
    static void run(ViewController* opener, ProfileChainOptions options);
};
