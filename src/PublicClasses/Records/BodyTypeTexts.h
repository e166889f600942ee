#pragma once

#include <QString>

// The nine body types a result carries (`user_bodytype`, 1 to 9) and their
// fixed texts: the type's name and an ASCII colon, a line break, one sentence.
class BodyTypeTexts {
public:
    BodyTypeTexts() = delete;

    static constexpr int kFirstBodyType = 1;
    static constexpr int kLastBodyType = 9;

    // The fixed text of a type; "" for any other number.
    static QString getDescriptionAccordingBodyType(int bodyType);
};
