#include "PublicClasses/Backend/BackendCipher.h"

#include "PublicClasses/Backend/BackendSettings.h"
#include "platform/CipherModule.h"
#include "platform/LogCategories.h"
#include "platform/PlatformModule.h"

#include <QFile>

QString BackendCipher::encrypt_rsa_stringNSString(const QString& text)
{
    // The key is read again on every call; calls are rare (logins, password changes).
    QFile file(BackendSettings::rsaPublicKeyPath());
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcBackend).noquote() << QStringLiteral("open key file error: %1").arg(file.errorString());
        return QString();
    }
    auto* cipher = PlatformModule::load<CipherModule>(QString::fromLatin1(PlatformModule::kCipher));
    if (!cipher)
        return QString();
    QString problem;
    // A longer message than the key takes fails here (k - 11 bytes); no valid password is.
    const QByteArray block = cipher->rsaEncrypt(file.readAll(), text.toUtf8().left(text.size()), &problem);
    if (block.isEmpty())
        return QString();
    return QString::fromLatin1(block.toBase64());
}
