#include "PasswordCipher.h"

#include <QFile>
#include <QList>

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

namespace {

EVP_PKEY* readPrivateKey(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray pem = file.readAll();
    BIO* bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    if (!bio)
        return nullptr;
    EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    ERR_clear_error();
    return key;
}

} // namespace

PasswordCipher::PasswordCipher(const QString& privateKeyPath)
    : m_key(readPrivateKey(privateKeyPath), &EVP_PKEY_free)
{
}

PasswordCipher::~PasswordCipher() = default;

std::optional<QByteArray> PasswordCipher::decrypt(const QString& base64) const
{
    if (!m_key)
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const QByteArray cipher = *decoded;
    // One block, exactly the key's size; anything else is not a password form.
    if (cipher.size() != EVP_PKEY_get_size(m_key.get()))
        return std::nullopt;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
        EVP_PKEY_CTX_new_from_pkey(nullptr, m_key.get(), nullptr), &EVP_PKEY_CTX_free);
    QByteArray plain(cipher.size(), '\0');
    size_t length = size_t(plain.size());
    const bool ok = context && EVP_PKEY_decrypt_init(context.get()) > 0
        && EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) > 0
        && EVP_PKEY_decrypt(context.get(), reinterpret_cast<unsigned char*>(plain.data()), &length,
                            reinterpret_cast<const unsigned char*>(cipher.constData()), size_t(cipher.size()))
            > 0;
    ERR_clear_error();
    if (!ok)
        return std::nullopt;
    plain.truncate(qsizetype(length));
    return plain;
}

namespace PasswordHash {

namespace {

constexpr int kIterations = 100000;
constexpr int kSaltBytes = 16;
constexpr int kDigestBytes = 32;

QByteArray derive(const QByteArray& password, const QByteArray& salt, int iterations)
{
    QByteArray digest(kDigestBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), iterations,
                          EVP_sha256(), int(digest.size()), reinterpret_cast<unsigned char*>(digest.data()))
        != 1)
        return QByteArray();
    return digest;
}

} // namespace

// "pbkdf2-sha256$<iterations>$<salt, Base64>$<digest, Base64>"
QByteArray make(const QByteArray& password)
{
    QByteArray salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), int(salt.size())) != 1)
        return QByteArray();
    const QByteArray digest = derive(password, salt, kIterations);
    if (digest.isEmpty())
        return QByteArray();
    return "pbkdf2-sha256$" + QByteArray::number(kIterations) + '$' + salt.toBase64() + '$' + digest.toBase64();
}

bool matches(const QByteArray& password, const QByteArray& stored)
{
    const QList<QByteArray> parts = stored.split('$');
    if (parts.size() != 4 || parts[0] != "pbkdf2-sha256")
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations <= 0)
        return false;
    const QByteArray expected = QByteArray::fromBase64(parts[3]);
    const QByteArray digest = derive(password, QByteArray::fromBase64(parts[2]), iterations);
    return !digest.isEmpty() && digest.size() == expected.size()
        && CRYPTO_memcmp(digest.constData(), expected.constData(), size_t(digest.size())) == 0;
}

} // namespace PasswordHash
