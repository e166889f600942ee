// A static plugin, in the test program itself.
#define QT_STATICPLUGIN

#include "HeldImageFormat.h"

#include <QImage>
#include <QImageIOHandler>
#include <QImageIOPlugin>
#include <QVariant>
#include <QtPlugin>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

constexpr char kMagic[] = "HELD-PICTURE";
constexpr int kSide = 8;

// Shared by the test thread and reader threads, and touched only under mutex. held blocks readers,
// waiting counts readers inside read, and ended counts finished reads.
struct State {
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    int waiting = 0;
    int ended = 0;
};

State& state()
{
    static State shared;
    return shared;
}

class HeldHandler : public QImageIOHandler {
public:
    bool canRead() const override { return canRead(device()); }
    // Peeks, so the magic stays unread for read(). The terminating zero of kMagic is not compared.
    static bool canRead(QIODevice* device) { return device && device->peek(sizeof(kMagic) - 1) == kMagic; }

    bool read(QImage* image) override
    {
        if (!canRead())
            return false;
        {
            std::unique_lock lock(state().mutex);
            ++state().waiting;
            state().changed.notify_all();
            // Announces the new waiter, then waits until no Hold is active or a minute passes.
            // Either way the read counts as ended and yields a green 8 x 8 picture.
            state().changed.wait_for(lock, std::chrono::minutes(1), [] { return !state().held; });
            --state().waiting;
            ++state().ended;
        }
        device()->readAll();
        *image = QImage(kSide, kSide, QImage::Format_RGB32);
        image->fill(Qt::green);
        return true;
    }
    bool supportsOption(ImageOption option) const override { return option == Size; }
    QVariant option(ImageOption option) const override
    {
        return option == Size ? QVariant(QSize(kSide, kSide)) : QVariant();
    }
};

} // namespace

class HeldImageFormatPlugin : public QImageIOPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "HeldImageFormat.json")
public:
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override
    {
        if (format == "held")
            return CanRead;
        // Claims a device only when the format is asked for by name, or when no format is given
        // and the device starts with the magic.
        return format.isEmpty() && HeldHandler::canRead(device) ? CanRead : Capabilities();
    }
    QImageIOHandler* create(QIODevice* device, const QByteArray& format) const override
    {
        auto* handler = new HeldHandler;
        handler->setDevice(device);
        handler->setFormat(format);
        return handler;
    }
};

Q_IMPORT_PLUGIN(HeldImageFormatPlugin)

namespace HeldImageFormat {

QByteArray picture()
{
    // The magic followed by 64 zero bytes of padding.
    return QByteArray(kMagic) + QByteArray(64, '\0');
}

// Setting held needs no notify: waiters only wake to see it turn false.
Hold::Hold()
{
    std::lock_guard lock(state().mutex);
    state().held = true;
}

Hold::~Hold()
{
    release();
}

// Notifies so waiting readers recheck held at once instead of at their timeout. The destructor
// calls this too, so a second release only sets false again.
void Hold::release()
{
    std::lock_guard lock(state().mutex);
    state().held = false;
    state().changed.notify_all();
}

int readersWaiting()
{
    std::lock_guard lock(state().mutex);
    return state().waiting;
}

int readsEnded()
{
    std::lock_guard lock(state().mutex);
    return state().ended;
}

} // namespace HeldImageFormat

#include "HeldImageFormat.moc"
