/*
 * Fills a subclass's QString properties from a JSON object. Each key is turned into a setter name,
 * and each value into its text form via TextValue::describe. assignProperty then writes the first
 * writable subclass property whose derived setter name matches. Off the main thread, each write is
 * queued to the application object instead of done at once.
 */
#include "PublicClasses/Records/BaseModel.h"

#include "platform/TextValue.h"

#include <QCoreApplication>
#include <QMetaProperty>
#include <QPointer>
#include <QThread>

namespace {

// Each word (a run between blanks) gets an upper-case first letter and lower-case rest.
QString capitalizedWords(const QString& text)
{
    // Example: "message id" becomes "Message Id", and "TITLE" becomes "Title".
    QString out;
    out.reserve(text.size());
    bool wordStart = true;
    for (const QChar c : text) {
        if (c.isSpace()) {
            wordStart = true;
            out += c;
            continue;
        }
        out += wordStart ? c.toUpper() : c.toLower();
        wordStart = false;
    }
    return out;
}

// Only the first letter is raised: "title" gives "setTitle" and matches the key "title". A
// property "messageId" gives "setMessageId", which the key-derived "setMessageid" never equals.
QString setterNameOfProperty(const char* property)
{
    QString name = QString::fromLatin1(property);
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return QStringLiteral("set") + name;
}

} // namespace

BaseModel::BaseModel(QObject* parent)
    : QObject(parent)
{
}

void BaseModel::initWithDictionary(const QJsonObject& dict)
{
    assginToPropertyWithDictionary(dict);
}

QString BaseModel::creatSetterWithPropertyName(const QString& key)
{
    return QStringLiteral("set") + capitalizedWords(key);
}

void BaseModel::assginToPropertyWithDictionary(const QJsonObject& dict)
{
    // With no application object, the write is done directly whatever the thread.
    const bool onMainThread = QCoreApplication::instance()
        && QThread::currentThread() == QCoreApplication::instance()->thread();
    for (auto it = dict.begin(); it != dict.end(); ++it) {
        const QString setter = creatSetterWithPropertyName(it.key());
        const QString text = TextValue::describe(it.value());
        if (onMainThread || !QCoreApplication::instance()) {
            assignProperty(setter, text);
        } else {
            // The guard makes the queued write a no-op if the model is deleted before the main
            // thread runs it.
            QPointer<BaseModel> self(this);
            QMetaObject::invokeMethod(QCoreApplication::instance(), [self, setter, text] {
                if (self)
                    self->assignProperty(setter, text);
            }, Qt::QueuedConnection);
        }
    }
}

void BaseModel::assignProperty(const QString& setterName, const QString& text)
{
    const QMetaObject* meta = metaObject();
    // Only the subclasses' own fields take part, not QObject's.
    for (int i = BaseModel::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        // The first writable match wins, and the value is written as a QString.
        if (property.isWritable() && setterNameOfProperty(property.name()) == setterName) {
            property.write(this, text);
            return;
        }
    }
}
