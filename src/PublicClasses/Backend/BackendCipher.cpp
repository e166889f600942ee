#include "PublicClasses/Backend/BackendCipher.h"

#include "PublicClasses/Backend/BackendSettings.h"
#include "platform/LogCategories.h"

#include <QFile>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <memory>

namespace {

struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};

// The key is read again on every call; calls are rare (logins, password changes).
std::unique_ptr<EVP_PKEY, KeyFree> readPublicKey()
{
    QFile file(BackendSettings::rsaPublicKeyPath());
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcBackend).noquote() << QStringLiteral("open key file error: %1").arg(file.errorString());
        return nullptr;
    }
    const QByteArray pem = file.readAll();
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));

    // SubjectPublicKeyInfo only ("PUBLIC KEY"). OpenSSL's PEM key readers
    // also take the PKCS #1 "RSA PUBLIC KEY" form, so the block type is
    // checked here and the DER decoded as SubjectPublicKeyInfo.
    char* name = nullptr;
    char* header = nullptr;
    unsigned char* der = nullptr;
    long length = 0;
    std::unique_ptr<EVP_PKEY, KeyFree> key;
    if (bio && PEM_read_bio(bio.get(), &name, &header, &der, &length) == 1
        && qstrcmp(name, PEM_STRING_PUBLIC) == 0) {
        const unsigned char* cursor = der;
        key.reset(d2i_PUBKEY(nullptr, &cursor, length));
    }
    OPENSSL_free(name);
    OPENSSL_free(header);
    OPENSSL_free(der);
    if (!key || !EVP_PKEY_is_a(key.get(), "RSA")) {
        ERR_clear_error();
        return nullptr;
    }
    return key;
}

} // namespace

QString BackendCipher::encrypt_rsa_stringNSString(const QString& text)
{
    const auto key = readPublicKey();
    if (!key)
        return QString();

    const QByteArray message = text.toUtf8().left(text.size());
    std::unique_ptr<EVP_PKEY_CTX, ContextFree> context(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
    QByteArray block(EVP_PKEY_get_size(key.get()), '\0');
    size_t length = size_t(block.size());
    const bool ok = context && EVP_PKEY_encrypt_init(context.get()) > 0
        && EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) > 0
        && EVP_PKEY_encrypt(context.get(), reinterpret_cast<unsigned char*>(block.data()), &length,
                            reinterpret_cast<const unsigned char*>(message.constData()), size_t(message.size()))
            > 0;
    if (!ok) {
        // Longer than the key takes (k - 11 bytes); no valid password is.
        ERR_clear_error();
        return QString();
    }
    block.truncate(qsizetype(length));
    return QString::fromLatin1(block.toBase64());
}
