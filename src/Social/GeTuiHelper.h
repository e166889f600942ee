#pragma once

#include <functional>

// The app's side of the push service. So far it starts the push client with
// the app's keys; uploading the client id for the account and the delivered
// messages come with the push client.
class GeTuiHelper {
public:
    static GeTuiHelper& helper();

    // Starts the push client (background running and location off).
    void initGETUI();
    // Uploads the push client id for the logged-in account; the openers pass
    // no completions. So far only noted.
    void bindClientIDToUserSuccess(std::function<void()> success, std::function<void()> fail);

private:
    GeTuiHelper() = default;
};
