#pragma once

#include <QtGlobal>

class ImageView;

// A screen that weighs with the scale link: told once the scale's profile
// request has been answered, so that it shows the weighing. The main screen
// is one; the guest weighing screen is another while guest mode is on.
class ScaleWeighingScreen {
public:
    virtual ~ScaleWeighingScreen() = default;
    virtual void theScaleBeginLoading() = 0;
    // The music icon of the screen's home view: while it animates the
    // screen's voice prompts play. Null when the screen has none yet.
    virtual ImageView* playMudictImageView() const = 0;
};

// The main screen as the scale link sees it: it also says whether the scale
// is answered now (1) or its profile requests are dropped (0).
class ScaleMainScreen : public ScaleWeighingScreen {
public:
    virtual qint32 canScale() const = 0;
};
