#pragma once

#include <memory>

// Sees a request let go of the actions it was given, which it does once its
// last answer (or the re-login it waited on) has been handled: the actions
// capture `token()`, and `released()` says whether all of them are gone.
class RequestWatch {
public:
    std::shared_ptr<int> token() const { return m_token; }
    // Call once the request is sent: drops the watch's own share first.
    bool released()
    {
        m_token.reset();
        return m_watch.expired();
    }

private:
    std::shared_ptr<int> m_token = std::make_shared<int>(0);
    std::weak_ptr<int> m_watch = m_token;
};
