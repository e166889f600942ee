#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// The pictures people upload (head images): JPEG files named by the
// stand-in, never by the request, in a folder of their own (beside the
// database), or in memory when there is no folder.
class ImageFiles {
public:
    // An empty folder keeps the pictures in memory.
    explicit ImageFiles(const QString& folder);

    // The new picture's name (32 hexadecimal digits); empty on failure.
    QString store(const QByteArray& jpeg);
    std::optional<QByteArray> read(const QString& name) const;
    void remove(const QString& name);

    // A name this store could have given.
    static bool isName(const QString& name);

private:
    QString pathOf(const QString& name) const;

    QString m_folder;
    QHash<QString, QByteArray> m_memory;
};
