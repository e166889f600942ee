#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QJsonObject>
#include <QString>

class QWidget;

// Class-method helpers shared by every screen. Each group is implemented in
// its own source file (Unity.cpp, UnityBytes.cpp, UnityNetwork.cpp).
class Unity {
public:
    Unity() = delete;

    // --- Colours, fonts, alerts, layout, dates and numbers (Unity.cpp) ---

    // --- Bytes and hexadecimal texts of the scale protocol (UnityBytes.cpp) ---

    // --- Backend replies, session, password encryption and input validators (UnityNetwork.cpp) ---
    // The password as the backend takes it: Base64 (no line breaks) of one
    // RSA block, PKCS #1 v1.5, under the backend's public key. The message
    // is the text's UTF-8 bytes cut at its UTF-16 length (accounts already
    // hold passwords in that form). Null when the key file cannot be read or
    // holds no RSA public key. (UnityCrypto.cpp)
    static QString encrypt_rsa_stringNSString(const QString& text);
    // 11 UTF-16 units, the first "1".
    static bool telNumberIsRightType(const QString& text);
    // 6 to 16 letters, marks, decimal digits, connector punctuation or ASCII
    // punctuation other than the space.
    static bool passwordIsRightType(const QString& text);
    // 1 to 20 ASCII letters or digits, "_" or CJK ideographs U+4E00-U+9FA5.
    static bool userNameIsRightType(const QString& text);
};
