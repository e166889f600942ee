#pragma once

#include "PublicClasses/Backend/BackendCipher.h"
#include "PublicClasses/Backend/InputValidators.h"
#include "PublicClasses/Bluetooth/ScaleFrame.h"
#include "PublicClasses/Records/BodyTypeTexts.h"
#include "PublicClasses/Records/DatesAndNumbers.h"
#include "PublicClasses/State/AppAlert.h"
#include "PublicClasses/State/DeviceVersion.h"
#include "PublicClasses/State/LoginSession.h"
#include "PublicClasses/State/ReplyChecks.h"
#include "PublicClasses/Widgets/Theme.h"
#include "PublicClasses/Widgets/ViewHelpers.h"

// Class-method helpers shared by every screen, under the names screens know
// (`Unity::getMainStyleColor`, `Unity::addLoadingView`...). Each group lives
// in the small class that owns its concern, and Unity inherits their static
// members: theme, view helpers, dates and numbers, the body types' texts,
// versions, the app's alert, the scale's bytes, the session and its
// re-login, reply checks, the password cipher and the input validators. Code
// below the widgets calls those classes directly.
class Unity : public Theme,
              public ViewHelpers,
              public DatesAndNumbers,
              public BodyTypeTexts,
              public DeviceVersion,
              public AppAlert,
              public ScaleFrame,
              public LoginSession,
              public ReplyChecks,
              public BackendCipher,
              public InputValidators {
public:
    Unity() = delete;

    // The coach flag of the app-wide state.
    static void setIsHaveAdminister(bool isHaveAdminister);
    static bool getIsHaveAdminister();
    // Family members are managed by accounts that are not coaches.
    static bool getIsNeedFamilyMember();

    // The lower (isLow) or upper limit of a healthy weight in kg for a height
    // in cm: from a BMI of 22 (men, gender 1) or 21 (everyone else) from 18
    // years on, from a growth formula below 18; 85 % and 115 % of it.
    static float getTheBodyThinLimitValueUseStature(float stature, int gender, int age, bool isLow);
};
