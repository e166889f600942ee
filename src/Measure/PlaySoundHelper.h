#pragma once

#include <QObject>
#include <QPointer>

// The weighing sounds of one screen. So far the prompt to play is only
// chosen; the prompts themselves come with the weighing overlay.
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
    // 0 none, 1 after connecting, 2 weighing, 4 and 5 the results.
    quint64 sound_type() const { return m_soundType; }
    void setSound_type(quint64 type) { m_soundType = type; }
    void playSound() {}

private:
    QPointer<QObject> m_userObject;
    quint64 m_soundType = 0;
};
