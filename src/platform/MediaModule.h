#pragma once

#include <QImage>
#include <QString>
#include <QUrl>
#include <QtPlugin>

#include <functional>

class QObject;
class QWidget;

// One short sound, ready to play (Qt Multimedia's sound effect).
class MediaSound {
public:
    virtual ~MediaSound() = default;
    virtual void play() = 0;
};

// The machine's camera behind a viewfinder, for one picture.
class MediaCamera {
public:
    virtual ~MediaCamera() = default;
    // The live picture; a child of the page it was made on.
    virtual QWidget* viewfinder() = 0;
    // Starts the default camera; false when the machine has none.
    virtual bool start(std::function<void(const QImage& frame)> captured) = 0;
    // Takes a picture, when the camera is ready for one.
    virtual void capture() = 0;
    virtual void stop() = 0;
};

// Sound and camera live in a module of their own (Qt Multimedia, with the
// sound server's and the codecs' libraries), loaded when the first sound
// plays or the camera is asked about, so the app starts without them.
class MediaModule {
public:
    virtual ~MediaModule() = default;
    virtual bool hasAudioOutput() = 0;
    // The sound of the file, owned by `owner`; failed() runs when it cannot be played.
    virtual MediaSound* createSound(const QUrl& source, QObject* owner, std::function<void()> failed) = 0;
    virtual bool hasCamera() = 0;
    // Its viewfinder made on `page`; the camera belongs to `owner`.
    virtual MediaCamera* createCamera(QWidget* page, QObject* owner) = 0;
};

#define MediaModule_iid "com.bodyscale.MediaModule/1"
Q_DECLARE_INTERFACE(MediaModule, MediaModule_iid)
