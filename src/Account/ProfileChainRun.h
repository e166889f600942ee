#pragma once

#include "PublicClasses/Screens/ProfilePageChain.h"

// The three reads before a profile page and the page itself: what
// ProfilePageChain::run does once the composition root installs it.
class ProfileChainRun {
public:
    static void run(ViewController* opener, ProfileChainOptions options);
};
