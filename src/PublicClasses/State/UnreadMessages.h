#pragma once

// The message center's unread check behind the main screen's red dot.
namespace UnreadMessages {

// Asks the backend whether unread messages wait and lights or clears the
// main screen's red dot; a reply of an ended session, or a transport
// failure, changes nothing. Status 3 re-logs in and asks again.
void checkServerNotificationCenter();

} // namespace UnreadMessages
