#pragma once

#include <QString>

// What the account forms accept before anything goes to the backend.
class InputValidators {
public:
    InputValidators() = delete;

    // 11 UTF-16 units, the first "1".
    static bool telNumberIsRightType(const QString& text);
    // 6 to 16 letters, marks, decimal digits, connector punctuation or ASCII
    // punctuation other than the space.
    static bool passwordIsRightType(const QString& text);
    // A number from the address book as the phone rule reads it: a leading
    // "+86" and at most one space or "-" after it dropped, then every "-"
    // and space.
    static QString cleanPhoneNumber(const QString& number);
    // 1 to 20 ASCII letters or digits, "_" or CJK ideographs U+4E00-U+9FA5.
    static bool userNameIsRightType(const QString& text);
};
