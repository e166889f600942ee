#include "PublicClasses/Store/SaveFileManager.h"

#include "platform/AppPaths.h"
#include "platform/LogCategories.h"

#include <QFile>

#include <plist/plist.h>

#include <memory>

namespace {

struct PlistDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

// Builds a node for a value; nothing for a value a property list cannot hold.
plist_t toNode(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return plist_new_bool(value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return plist_new_uint(uint64_t(value.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return plist_new_real(value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return plist_new_data(bytes.constData(), uint64_t(bytes.size()));
    }
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        plist_t array = plist_new_array();
        for (const QVariant& item : value.toList()) {
            if (plist_t node = toNode(item))
                plist_array_append_item(array, node);
        }
        return array;
    }
    case QMetaType::QVariantMap: {
        plist_t dict = plist_new_dict();
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (plist_t node = toNode(it.value()))
                plist_dict_set_item(dict, it.key().toUtf8().constData(), node);
        }
        return dict;
    }
    default:
        if (value.canConvert<QString>())
            return plist_new_string(value.toString().toUtf8().constData());
        return nullptr;
    }
}

QVariant fromNode(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t flag = 0;
        plist_get_bool_val(node, &flag);
        return bool(flag);
    }
    case PLIST_UINT: {
        uint64_t number = 0;
        plist_get_uint_val(node, &number);
        return qint64(number);
    }
    case PLIST_REAL: {
        double number = 0;
        plist_get_real_val(node, &number);
        return number;
    }
    case PLIST_STRING: {
        // By its length: a NUL inside the text trips the copying getter's
        // assertion and ends the process.
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        return QString::fromUtf8(text, text ? qsizetype(length) : 0);
    }
    case PLIST_DATA: {
        char* bytes = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        const QByteArray out(bytes, qsizetype(length));
        free(bytes);
        return out;
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t size = plist_array_get_size(node);
        for (uint32_t i = 0; i < size; ++i)
            list.append(fromNode(plist_array_get_item(node, i)));
        return list;
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        for (;;) {
            char* key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, iter, &key, &item);
            if (!key)
                break;
            map.insert(QString::fromUtf8(key), fromNode(item));
            free(key);
        }
        free(iter);
        return map;
    }
    default:
        return QVariant();
    }
}

} // namespace

QString SaveFileManager::getTheDocumentPath()
{
    return AppPaths::documentsPath();
}

QString SaveFileManager::getFileDocumentPath(const QString& name)
{
    return QStringLiteral("%1/%2").arg(getTheDocumentPath(), name);
}

QByteArray SaveFileManager::propertyListFromDictionary(const QVariantMap& dict)
{
    PlistPtr root(toNode(dict));
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(static_cast<plist_t>(root.get()), &xml, &length);
    const QByteArray bytes(xml, qsizetype(length));
    free(xml);
    return bytes;
}

std::optional<QVariantMap> SaveFileManager::dictionaryFromPropertyList(const QByteArray& bytes)
{
    // Only the XML form the files are written in, which holds no NUL: the
    // library takes a NUL into a key (of XML or of the binary form) and
    // then trips its own assertion when the key is read, ending the process.
    if (bytes.isEmpty() || bytes.contains('\0'))
        return std::nullopt;
    plist_t parsed = nullptr;
    plist_from_memory(bytes.constData(), uint32_t(bytes.size()), &parsed);
    PlistPtr root(parsed);
    if (!parsed || plist_get_node_type(parsed) != PLIST_DICT)
        return std::nullopt;
    return fromNode(parsed).toMap();
}

void SaveFileManager::writeDictToLocalDocumentPath(const QVariantMap& dict, const QString& name)
{
    if (!AppPaths::isPlainFileName(name)) {
        qCWarning(lcStore).noquote() << "plist not written: bad file name" << name;
        return;
    }
    QString error;
    if (!AppPaths::writePrivateFile(getFileDocumentPath(name), propertyListFromDictionary(dict), &error))
        qCWarning(lcStore).noquote() << "plist not written:" << name << error;
}

std::optional<QVariantMap> SaveFileManager::getDataDictionaryFromDocumentPath(const QString& name)
{
    if (!AppPaths::isPlainFileName(name))
        return std::nullopt;
    QFile file(getFileDocumentPath(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return std::nullopt;
    std::optional<QVariantMap> dict = dictionaryFromPropertyList(bytes);
    if (!dict)
        qCWarning(lcStore).noquote() << "not a property-list dictionary:" << name;
    return dict;
}
