#pragma once

#include <QByteArray>
#include <QString>
#include <QtPlugin>

// Public-key encryption lives in a module of its own (OpenSSL's libcrypto),
// loaded with the first password sent, so the app starts without it.
class CipherModule {
public:
    virtual ~CipherModule() = default;
    // One RSA block, PKCS #1 v1.5 padding, of `message` under the key of a PEM
    // "PUBLIC KEY" (SubjectPublicKeyInfo) block. Empty, and why in `error`,
    // when the PEM holds no RSA public key of that form or the message is
    // longer than the key takes.
    virtual QByteArray rsaEncrypt(const QByteArray& publicKeyPem, const QByteArray& message, QString* error) = 0;
};

#define CipherModule_iid "com.bodyscale.CipherModule/1"
Q_DECLARE_INTERFACE(CipherModule, CipherModule_iid)
