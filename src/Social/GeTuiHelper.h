#pragma once

// The app's side of the push service. So far it only starts the push client
// with the app's keys; binding the client id to the account and the
// delivered messages come with the message centre.
class GeTuiHelper {
public:
    static GeTuiHelper& helper();

    // Starts the push client (background running and location off).
    void initGETUI();

private:
    GeTuiHelper() = default;
};
