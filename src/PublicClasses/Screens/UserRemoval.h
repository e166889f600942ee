#pragma once

#include <QString>

// What the main screen does when the backend says that a user the phone
// shows is gone (error 1002) or no longer under the account: a notice whose
// "确认" returns to the home tab, and the home selection without the user.
// It sits below the features, which all meet such answers.
namespace UserRemoval {

// How the notices name the user: by the stored name, by the id when the
// phone keeps none.
QString nameInTheRemovalNotice(const QString& userId);
// The notice over the main screen.
void showTheRemovalNotice(const QString& message);
// The user leaves the home selection (stored), and the home pager shows the
// account's own page again.
void dropFromTheHomeSelection(const QString& userId);
// The viewed user's account no longer exists: for the account itself the
// session ends.
void cleanTheCancelAccount(const QString& userId);

} // namespace UserRemoval
