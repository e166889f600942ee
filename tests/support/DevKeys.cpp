#include "DevKeys.h"

#include "PasswordCipher.h"

namespace DevKeys {

QString publicKeyPath()
{
    return QStringLiteral(BODYSCALE_RESOURCES_DIR "/rsa_public_key.pem");
}

QString privateKeyPath()
{
    // The stand-in backend's key: one copy of the private half in the tree.
    return QStringLiteral(STANDIN_DEV_PRIVATE_KEY);
}

QString pkcs1PublicKeyPath()
{
    return QStringLiteral(BODYSCALE_TEST_SUPPORT_DIR "/keys/rsa_public_key_pkcs1.pem");
}

std::optional<QByteArray> decrypt(const QString& base64)
{
    return PasswordCipher(privateKeyPath()).decrypt(base64);
}

} // namespace DevKeys
