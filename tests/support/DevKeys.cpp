#include "DevKeys.h"

#include <QFile>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <memory>

namespace DevKeys {

QString publicKeyPath()
{
    return QStringLiteral(BODYSCALE_RESOURCES_DIR "/rsa_public_key.pem");
}

QString privateKeyPath()
{
    return QStringLiteral(BODYSCALE_TEST_SUPPORT_DIR "/keys/dev_rsa_private_key.pem");
}

QString pkcs1PublicKeyPath()
{
    return QStringLiteral(BODYSCALE_TEST_SUPPORT_DIR "/keys/rsa_public_key_pkcs1.pem");
}

std::optional<QByteArray> decrypt(const QString& base64)
{
    QFile file(privateKeyPath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray pem = file.readAll();
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())), &BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
    if (!key)
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const QByteArray cipher = *decoded;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
        EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr), &EVP_PKEY_CTX_free);
    QByteArray plain(EVP_PKEY_get_size(key.get()), '\0');
    size_t length = size_t(plain.size());
    const bool ok = context && EVP_PKEY_decrypt_init(context.get()) > 0
        && EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) > 0
        && EVP_PKEY_decrypt(context.get(), reinterpret_cast<unsigned char*>(plain.data()), &length,
                            reinterpret_cast<const unsigned char*>(cipher.constData()), size_t(cipher.size()))
            > 0;
    if (!ok) {
        ERR_clear_error();
        return std::nullopt;
    }
    plain.truncate(qsizetype(length));
    return plain;
}

} // namespace DevKeys
