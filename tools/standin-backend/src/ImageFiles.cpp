#include "ImageFiles.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>

ImageFiles::ImageFiles(const QString& folder)
    : m_folder(folder)
{
}

bool ImageFiles::isName(const QString& name)
{
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{32}$"));
    return form.match(name).hasMatch();
}

QString ImageFiles::pathOf(const QString& name) const
{
    return m_folder + QLatin1Char('/') + name + QStringLiteral(".jpg");
}

QString ImageFiles::store(const QByteArray& jpeg)
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    const QString name = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof(words)).toHex());
    if (m_folder.isEmpty()) {
        m_memory.insert(name, jpeg);
        return name;
    }
    if (!QDir().mkpath(m_folder))
        return QString();
    QSaveFile file(pathOf(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size() || !file.commit())
        return QString();
    return name;
}

std::optional<QByteArray> ImageFiles::read(const QString& name) const
{
    if (!isName(name))
        return std::nullopt;
    if (m_folder.isEmpty()) {
        const auto found = m_memory.constFind(name);
        if (found == m_memory.constEnd())
            return std::nullopt;
        return found.value();
    }
    QFile file(pathOf(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

void ImageFiles::remove(const QString& name)
{
    if (!isName(name))
        return;
    if (m_folder.isEmpty())
        m_memory.remove(name);
    else
        QFile::remove(pathOf(name));
}
