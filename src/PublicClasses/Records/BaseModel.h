#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <memory>

// Base of small records that fill themselves from a backend dictionary by
// key name. A subclass declares its fields as writable QString properties
// named like the keys in lower case:
//     Q_PROPERTY(QString title MEMBER m_title)
class BaseModel : public QObject {
    Q_OBJECT
public:
    explicit BaseModel(QObject* parent = nullptr);

    template <typename Model>
    static std::shared_ptr<Model> modelWithDictionary(const QJsonObject& dict)
    {
        auto model = std::make_shared<Model>();
        model->initWithDictionary(dict);
        return model;
    }

    void initWithDictionary(const QJsonObject& dict);
    // For each key, the "%@" text of its value goes to the property whose
    // setter is creatSetterWithPropertyName(key); keys without one are skipped.
    // From another thread the setters are queued to the main thread.
    void assginToPropertyWithDictionary(const QJsonObject& dict);

    // "set" + the key capitalised word by word: "messageid" -> "setMessageid".
    static QString creatSetterWithPropertyName(const QString& key);

private:
    void assignProperty(const QString& setterName, const QString& text);
};
