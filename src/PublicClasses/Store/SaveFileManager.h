#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// Property-list dictionaries kept as XML plist files in Documents. Values are
// texts, numbers, booleans, arrays and dictionaries of them.
class SaveFileManager {
public:
    static QString getTheDocumentPath();
    static QString getFileDocumentPath(const QString& name);

    // Replaces Documents/name atomically (temporary file, then rename).
    // A failure is logged; callers are not told.
    static void writeDictToLocalDocumentPath(const QVariantMap& dict, const QString& name);
    // Nothing when the file is missing or is not a property-list dictionary.
    static std::optional<QVariantMap> getDataDictionaryFromDocumentPath(const QString& name);

    // The two halves of the above without the file: the dictionary as an
    // XML property list, and the dictionary an XML property list holds,
    // nothing when it holds none.
    static QByteArray propertyListFromDictionary(const QVariantMap& dict);
    static std::optional<QVariantMap> dictionaryFromPropertyList(const QByteArray& bytes);
};
