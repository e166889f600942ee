// Sound and camera on Qt Multimedia, built as a module that the platform
// loads when the first sound plays or the camera is asked about; the app
// itself links none of it.
#include "platform/MediaModule.h"

#include <QAudioDevice>
#include <QCamera>
#include <QCameraDevice>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QObject>
#include <QSoundEffect>
#include <QVideoWidget>

namespace {
namespace media_module {

// Owned by `owner` through QObject parenting. The `failed` callback runs each time the effect's
// status turns to Error.
class Sound : public QSoundEffect, public MediaSound {
public:
    Sound(const QUrl& source, QObject* owner, std::function<void()> failed)
        : QSoundEffect(owner)
    {
        // Connected before setSource, so a status change started by loading the source is already
        // heard.
        connect(this, &QSoundEffect::statusChanged, this, [this, failed = std::move(failed)] {
            if (status() == QSoundEffect::Error && failed)
                failed();
        });
        setSource(source);
    }
    void play() override { QSoundEffect::play(); }
};

// `page` holds the video widget; `owner` holds the camera object. The camera, its session and its
// capture object are only made in start().
class Camera : public QObject, public MediaCamera {
public:
    Camera(QWidget* page, QObject* owner)
        : QObject(owner)
        , m_video(new QVideoWidget(page))
    {
    }
    QWidget* viewfinder() override { return m_video; }
    // Returns false, and makes nothing, when the machine has no default video input. Otherwise it
    // wires camera, capture and viewfinder into one session and starts the camera. Each captured
    // image goes to `captured`; its capture id is dropped.
    bool start(std::function<void(const QImage& frame)> captured) override
    {
        const QCameraDevice device = QMediaDevices::defaultVideoInput();
        if (device.isNull())
            return false;
        m_camera = new QCamera(device, this);
        auto* session = new QMediaCaptureSession(this);
        m_capture = new QImageCapture(this);
        session->setCamera(m_camera);
        session->setImageCapture(m_capture);
        session->setVideoOutput(m_video);
        connect(m_capture, &QImageCapture::imageCaptured, this,
                [captured = std::move(captured)](int, const QImage& frame) { captured(frame); });
        m_camera->start();
        return true;
    }
    void capture() override
    {
        // Does nothing before start() or while the capture object is not ready, so a press that
        // comes too early takes no picture.
        if (m_capture && m_capture->isReadyForCapture())
            m_capture->capture();
    }
    void stop() override
    {
        // Does nothing when start() never made a camera.
        if (m_camera)
            m_camera->stop();
    }

private:
    QVideoWidget* m_video;
    QCamera* m_camera = nullptr;
    QImageCapture* m_capture = nullptr;
};

} // namespace media_module
} // namespace

class QtMediaModule : public QObject, public MediaModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID MediaModule_iid)
    Q_INTERFACES(MediaModule)

public:
    // Looks at the system's device list each time it is asked, so a device plugged in later
    // counts.
    bool hasAudioOutput() override { return !QMediaDevices::audioOutputs().isEmpty(); }
    MediaSound* createSound(const QUrl& source, QObject* owner, std::function<void()> failed) override
    {
        return new media_module::Sound(source, owner, std::move(failed));
    }
    bool hasCamera() override { return !QMediaDevices::videoInputs().isEmpty(); }
    // The viewfinder is made at once, as a child of `page`. The camera itself opens only in
    // start().
    MediaCamera* createCamera(QWidget* page, QObject* owner) override
    {
        return new media_module::Camera(page, owner);
    }
};

#include "QtMediaModule.moc"
