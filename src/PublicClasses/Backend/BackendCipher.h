#pragma once

#include <QString>

// Passwords as the backend takes them.
class BackendCipher {
public:
    BackendCipher() = delete;

    // Base64 (no line breaks) of one RSA block, PKCS #1 v1.5, under the
    // backend's public key. The message is the text's UTF-8 bytes cut at its
    // UTF-16 length (accounts already hold passwords in that form). Null when
    // the key file cannot be read or holds no RSA public key.
    static QString encrypt_rsa_stringNSString(const QString& text);
};
