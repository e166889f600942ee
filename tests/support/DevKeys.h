#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The development key pair: the public half ships in Resources/, the private
// half lives only with the local stand-in backend and the fixtures.
namespace DevKeys {

QString publicKeyPath();
QString privateKeyPath();
// The same public key in the PKCS #1 "RSA PUBLIC KEY" form.
QString pkcs1PublicKeyPath();

// What the backend does with a password form: Base64, then RSA PKCS #1 v1.5
// with the private key. Nothing when it cannot be decrypted.
std::optional<QByteArray> decrypt(const QString& base64);

} // namespace DevKeys
