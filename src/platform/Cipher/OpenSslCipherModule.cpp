// RSA on OpenSSL's libcrypto, built as a module that the backend's cipher
// loads with the first password it encrypts; the app itself links none of it.
#include "platform/CipherModule.h"

#include <QObject>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <memory>

namespace {
namespace cipher_module {

struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};

std::unique_ptr<EVP_PKEY, KeyFree> readPublicKey(const QByteArray& pem)
{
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

} // namespace cipher_module
} // namespace

class OpenSslCipherModule : public QObject, public CipherModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID CipherModule_iid)
    Q_INTERFACES(CipherModule)

public:
    QByteArray rsaEncrypt(const QByteArray& publicKeyPem, const QByteArray& message, QString* error) override
    {
        const auto key = cipher_module::readPublicKey(publicKeyPem);
        if (!key) {
            *error = QStringLiteral("no RSA public key");
            return QByteArray();
        }
        std::unique_ptr<EVP_PKEY_CTX, cipher_module::ContextFree> context(
            EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
        QByteArray block(EVP_PKEY_get_size(key.get()), '\0');
        size_t length = size_t(block.size());
        const bool ok = context && EVP_PKEY_encrypt_init(context.get()) > 0
            && EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) > 0
            && EVP_PKEY_encrypt(context.get(), reinterpret_cast<unsigned char*>(block.data()), &length,
                                reinterpret_cast<const unsigned char*>(message.constData()), size_t(message.size()))
                > 0;
        if (!ok) {
            // Longer than the key takes (k - 11 bytes).
            ERR_clear_error();
            *error = QStringLiteral("the message does not fit one block");
            return QByteArray();
        }
        block.truncate(qsizetype(length));
        return block;
    }
};

#include "OpenSslCipherModule.moc"
