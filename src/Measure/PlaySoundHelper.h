#pragma once

#include <QObject>
#include <QPointer>

// The weighing sounds of one screen. So far only what the main screen calls;
// the prompts themselves come with the measuring flow.
class PlaySoundHelper : public QObject {
    Q_OBJECT
public:
    explicit PlaySoundHelper(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    QObject* user_object() const { return m_userObject; }
    void setUser_object(QObject* owner) { m_userObject = owner; }
    void stopSound() {}

private:
    QPointer<QObject> m_userObject;
};
