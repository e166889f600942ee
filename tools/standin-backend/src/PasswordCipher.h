#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

typedef struct evp_pkey_st EVP_PKEY;

// The backend's half of the password exchange: the app sends a password as
// the Base64 text of one RSA block (PKCS #1 v1.5) made with the public key;
// this turns it back into the password's bytes with the private key.
class PasswordCipher {
public:
    // An unreadable file leaves the cipher invalid; every decrypt then fails.
    explicit PasswordCipher(const QString& privateKeyPath);
    ~PasswordCipher();

    bool isValid() const { return m_key != nullptr; }
    // Nothing when the text is not Base64 of one block that the key opens.
    std::optional<QByteArray> decrypt(const QString& base64) const;
    // The password a text stands for, as a route takes it: what the block
    // opens to, or else a password derived from the text under a key of
    // this process, as a block that opened to random bytes would give (the
    // same for the same text). Whoever sends altered blocks thus cannot tell
    // from the answers which ones open. Nothing only for an invalid cipher.
    std::optional<QByteArray> password(const QString& base64) const;

private:
    // The password of one block, when the key opens it.
    std::optional<QByteArray> open(const QByteArray& cipher) const;
    QByteArray derivedPassword(const QByteArray& text) const;

    std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> m_key;
    QByteArray m_secret;
};

// Passwords are kept only as salted PBKDF2-HMAC-SHA256 digests.
namespace PasswordHash {

QByteArray make(const QByteArray& password);
bool matches(const QByteArray& password, const QByteArray& stored);

} // namespace PasswordHash
