#include "PasswordCipher.h"

#include <QFile>
#include <QList>
#include <QMessageAuthenticationCode>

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

std::optional<QByteArray> fromBase64(const QString& text)
{
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

// The padding before a block's message is at least this long.
constexpr qsizetype kLeastPadding = 8;
// Draws of a derived block without the zero that ends its padding are
// about 38% each (for 2048 bits): this many all without one do not happen.
constexpr int kDraws = 64;

} // namespace

PasswordCipher::PasswordCipher(const QString& privateKeyPath)
    : m_key(readPrivateKey(privateKeyPath), &EVP_PKEY_free)
    , m_secret(32, '\0')
{
    // Without a secret, blocks that do not open could not be answered alike.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(m_secret.data()), int(m_secret.size())) != 1)
        m_key.reset();
}

PasswordCipher::~PasswordCipher() = default;

std::optional<QByteArray> PasswordCipher::decrypt(const QString& base64) const
{
    const std::optional<QByteArray> block = fromBase64(base64);
    return block ? open(*block) : std::nullopt;
}

std::optional<QByteArray> PasswordCipher::password(const QString& base64) const
{
    if (!m_key)
        return std::nullopt;
    // From the block's bytes where it is Base64, so that each spelling of
    // one block stands for one password, as when it opens. Derived always,
    // so that a block that opens costs what one that does not does.
    const std::optional<QByteArray> block = fromBase64(base64);
    const QByteArray derived = derivedPassword(block ? *block : base64.toUtf8());
    const std::optional<QByteArray> opened = block ? open(*block) : std::nullopt;
    return opened ? *opened : derived;
}

// What follows "00 02" in a block of the key's size, drawn from the text
// under the secret; the message is what follows the first zero past the
// padding's least length, as when a block opens. A draw without such a zero
// is drawn again, as a block without one does not open.
QByteArray PasswordCipher::derivedPassword(const QByteArray& text) const
{
    const qsizetype size = EVP_PKEY_get_size(m_key.get()) - 2;
    for (int draw = 0; draw < kDraws; ++draw) {
        QByteArray bytes;
        for (int part = 0; bytes.size() < size; ++part) {
            QMessageAuthenticationCode mac(QCryptographicHash::Sha256, m_secret);
            mac.addData(QByteArray::number(draw) + ':' + QByteArray::number(part) + ':');
            mac.addData(text);
            bytes += mac.result();
        }
        bytes.truncate(size);
        const qsizetype zero = bytes.indexOf('\0', kLeastPadding);
        if (zero >= 0)
            return bytes.mid(zero + 1);
    }
    return QByteArray();
}

std::optional<QByteArray> PasswordCipher::open(const QByteArray& cipher) const
{
    if (!m_key)
        return std::nullopt;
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
