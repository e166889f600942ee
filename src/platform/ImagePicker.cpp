/*
 * Presents a full-window picture picker that gets a picture from a file dialog or a camera page,
 * may let the user crop a square from it, and reports to the delegate. present() parents the
 * widget to the window and opens the library or the camera. A chosen file is read on its own
 * thread and comes back to fileRead, and a camera frame arrives at takePicture; both keep the
 * picture in m_original and then show the crop page or finish. The crop page keeps the picture's
 * centre and scale in view points, drags and the wheel change them, clampCrop keeps the square
 * covered, and cropRect maps the square back to the original's pixels. File-level state lets tests
 * preset the next library answer and each source's availability.
 */
#include "platform/ImagePicker.h"

#include "platform/AlertView.h"
#include "platform/AppPaths.h"
#include "platform/LogCategories.h"
#include "platform/MediaModule.h"
#include "platform/PhoneApplication.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformModule.h"

#include <QBuffer>
#include <QFile>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStandardPaths>
#include <QThread>
#include <QWheelEvent>

#include <memory>

namespace {
namespace image_picker_detail {

// When set, openLibrary uses it once instead of showing a dialog; an empty text means cancel.
std::optional<QString> g_nextLibraryAnswer;
// One slot per SourceType, 0 to 2. An unset slot falls back to the real check, and a set Camera
// slot also keeps openCamera from loading the media module.
std::optional<bool> g_available[3];

// The crop page's buttons sit in a band this high at the bottom.
constexpr int kButtonBand = 70;
// The gap on each side between the crop square and the view's edge or the top of the button band.
constexpr int kSquareMargin = 10;
// The edited picture is at most this many pixels wide.
constexpr int kEditedMaxSide = 640;
// The highest scale, as a multiple of m_fitScale.
constexpr qreal kMaxZoom = 4;

// A picture from a file is read no larger than this on its longer side,
// several times what the crop sends; beyond this many pixels it is not
// read at all (decoding at a smaller size still reads every pixel).
constexpr int kReadMaxSide = 2048;
// 8192 × 8192 is 67,108,864 pixels.
constexpr qint64 kMaxPixels = qint64(8192) * 8192;

// The worker thread fills this in, and the UI thread reads it once the thread has finished.
struct ReadPicture {
    QImage image;
    QString problem; // why there is none
};

// Runs off the UI thread: touches nothing but its own reader.
ReadPicture readPicture(const QString& path)
{
    QImageReader reader(path);
    // The picture is read upright by its orientation tag, so the crop page shows it as it was
    // taken.
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // The header gives no usable size, so nothing is decoded and the reader's error is passed on.
    if (!size.isValid() || size.isEmpty())
        return {QImage(), reader.errorString()};
    // Checked in qint64 before decoding so the product cannot overflow; for example, 10000 × 8000
    // is 80,000,000 pixels and is refused.
    if (qint64(size.width()) * size.height() > kMaxPixels)
        return {QImage(), QStringLiteral("%1 x %2 pixels are too many").arg(size.width()).arg(size.height())};
    // For example, 4000 × 3000 is read as 2048 × 1536, and 1500 × 1000 is read as it is.
    if (qMax(size.width(), size.height()) > kReadMaxSide)
        reader.setScaledSize(size.scaled(kReadMaxSide, kReadMaxSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return {QImage(), reader.errorString()};
    return {image, QString()};
}

// The object name is how layoutButtons finds the crop buttons again.
QPushButton* pageButton(QWidget* parent, const QString& title, const char* name)
{
    auto* button = new QPushButton(title, parent);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent; border: none; font-size: 17px; }"));
    return button;
}

} // namespace image_picker_detail
} // namespace


ImagePicker::ImagePicker(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ImagePicker"));
    // paintEvent fills the whole rect black before drawing anything, so nothing behind the widget
    // needs painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
}

ImagePicker::~ImagePicker()
{
    // The camera is a child, so it still exists here; it is stopped before QWidget's destructor
    // deletes it.
    if (m_camera)
        m_camera->stop();
}

// Out-of-range sources are never available. A test's answer comes first. Only the camera needs a
// check, a media module that has a camera; the library and the album are always available.
bool ImagePicker::isSourceTypeAvailable(SourceType source)
{
    const int index = int(source);
    if (index < 0 || index > 2)
        return false;
    if (image_picker_detail::g_available[index])
        return *image_picker_detail::g_available[index];
    if (source == Camera) {
        MediaModule* media = PlatformModule::load<MediaModule>(QString::fromLatin1(PlatformModule::kMedia));
        return media && media->hasCamera();
    }
    return true;
}

void ImagePicker::setNextLibraryAnswer(std::optional<QString> path)
{
    image_picker_detail::g_nextLibraryAnswer = std::move(path);
}

void ImagePicker::setSourceAvailabilityForTests(SourceType source, std::optional<bool> available)
{
    if (int(source) >= 0 && int(source) <= 2)
        image_picker_detail::g_available[int(source)] = available;
}

void ImagePicker::present(QWidget* over, std::function<void()> shown)
{
    // Without a window nothing happens, and `shown` does not run.
    QWidget* window = over ? over->window() : nullptr;
    if (!window)
        return;
    setParent(window);
    setGeometry(window->rect());
    raise();
    show();
    m_presented = true;
    // Runs before the library or camera opens, so it comes before a test's library answer can
    // reach the delegate.
    if (shown)
        shown();
    if (m_source == Camera)
        openCamera();
    else
        openLibrary();
}

void ImagePicker::dismiss()
{
    if (m_camera)
        m_camera->stop();
    m_presented = false;
    hide();
    // The object lives until the event loop runs again, so a delegate call that dismisses can
    // still return through the picker.
    deleteLater();
}

namespace {

// Where the album's file dialog opens.
QString libraryFolder()
{
    // A folder that does not exist would reach the dialog's name box, and the
    // dialog would open where the process runs.
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::PicturesLocation)) {
        // Only an existing folder is used; a missing one would go to the dialog's name box
        // instead.
        if (QFileInfo(folder).isDir())
            return folder;
    }
    return QDir::homePath();
}

} // namespace

void ImagePicker::openLibrary()
{
    // The answer is reset before use, so only one dialog is skipped.
    if (image_picker_detail::g_nextLibraryAnswer) {
        const QString path = *image_picker_detail::g_nextLibraryAnswer;
        image_picker_detail::g_nextLibraryAnswer.reset();
        if (path.isEmpty())
            cancel();
        else
            chooseFile(path);
        return;
    }
    // A child of the picker, so it goes with it; WA_DeleteOnClose also deletes it after the user
    // answers.
    auto* dialog = new QFileDialog(this, QStringLiteral("选择照片"), libraryFolder(),
                                   QStringLiteral("图片 (*.jpg *.jpeg *.png *.bmp *.gif)"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    // Qt's own dialog, a sheet over the window without a frame, which the
    // platform fits into the phone's window and which speaks the app's
    // language; a desktop's native one does neither.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setWindowFlag(Qt::FramelessWindowHint);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<ImagePicker> self(this);
    connect(dialog, &QFileDialog::fileSelected, this, [self](const QString& path) {
        if (self)
            self->chooseFile(path);
    });
    connect(dialog, &QFileDialog::rejected, this, [self] {
        if (self)
            self->cancel();
    });
    // open() returns at once, and the answer comes through the two signals above.
    dialog->open();
}

void ImagePicker::chooseFile(const QString& path)
{
    // A second file is ignored while one is being read; the flag is cleared only in the finished
    // handler.
    if (m_readingFile)
        return;
    m_readingFile = true;
    // Shared, so the worker's lambda writes the result and the finished handler reads the same
    // object.
    auto read = std::make_shared<image_picker_detail::ReadPicture>();
    QThread* worker = QThread::create([path, read] { *read = image_picker_detail::readPicture(path); });
    // The thread object deletes itself once its work ends.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // Queued to this thread; dropped if the picker is gone by then.
    connect(worker, &QThread::finished, this, [this, read] {
        m_readingFile = false;
        fileRead(read->image, read->problem);
    });
    worker->start();
}

void ImagePicker::fileRead(const QImage& image, const QString& problem)
{
    // An unreadable picture is logged, shown in an alert, and ends as a cancel for the delegate.
    if (image.isNull()) {
        qCWarning(lcPlatform) << "the chosen picture does not read:" << problem;
        (new AlertView(QStringLiteral("提示"), QStringLiteral("无法读取该图片！"), nullptr, QStringLiteral("确认")))->show();
        cancel();
        return;
    }
    m_original = image;
    // Without editing, the delegate gets a null edited image and the original in m_original.
    if (m_allowsEditing)
        showCrop(image);
    else
        finish(QImage());
}

void ImagePicker::openCamera()
{
    m_page = Page::Camera;
    m_cameraPage = new QWidget(this);
    m_cameraPage->setObjectName(QStringLiteral("cameraPage"));
    // The camera page covers the whole picker: a viewfinder above the button band, with shoot in
    // the middle and cancel on the left.
    m_cameraPage->setGeometry(rect());
    // A camera the tests declare feeds its frames through takePicture: the
    // multimedia backend (its plugins and threads) stays unloaded.
    const bool framesFromTests = image_picker_detail::g_available[int(Camera)].has_value();
    MediaModule* media =
        framesFromTests ? nullptr : PlatformModule::load<MediaModule>(QString::fromLatin1(PlatformModule::kMedia));
    m_camera = media ? media->createCamera(m_cameraPage, this) : nullptr;
    // Without a camera, a blank widget takes the viewfinder's place.
    QWidget* viewfinder = m_camera ? m_camera->viewfinder() : new QWidget(m_cameraPage);
    viewfinder->setObjectName(QStringLiteral("viewfinder"));
    viewfinder->setGeometry(0, 0, width(), height() - image_picker_detail::kButtonBand);
    auto* shoot = image_picker_detail::pageButton(m_cameraPage, QStringLiteral("拍照"), "shootBtn");
    shoot->setGeometry(width() / 2 - 40, height() - image_picker_detail::kButtonBand + 10, 80, 50);
    auto* cancelButton = image_picker_detail::pageButton(m_cameraPage, QStringLiteral("取消"), "cameraCancelBtn");
    cancelButton->setGeometry(10, height() - image_picker_detail::kButtonBand + 10, 70, 50);
    connect(cancelButton, &QPushButton::clicked, this, &ImagePicker::cancel);
    m_cameraPage->show();

    // Without a camera the shoot button stays unconnected; frames can still reach takePicture
    // directly.
    if (!m_camera)
        return;
    QPointer<ImagePicker> self(this);
    const bool started = m_camera->start([self](const QImage& frame) {
        if (self)
            self->takePicture(frame);
    });
    // A camera that does not start also leaves shoot unconnected, while cancel keeps working.
    if (!started) {
        qCInfo(lcPlatform) << "no camera to capture from";
        return;
    }
    // Capture asks the camera for a frame; frames given to the callback passed to start go to
    // takePicture.
    connect(shoot, &QPushButton::clicked, this, [self] {
        if (self && self->m_camera)
            self->m_camera->capture();
    });
}

void ImagePicker::takePicture(const QImage& frame)
{
    // A null frame is ignored, and the camera keeps running.
    if (frame.isNull())
        return;
    if (m_camera)
        m_camera->stop();
    if (m_cameraPage) {
        m_cameraPage->hide();
        m_cameraPage->deleteLater();
        m_cameraPage = nullptr;
    }
    m_original = frame;
    if (m_allowsEditing)
        showCrop(frame);
    else
        finish(QImage());
}

void ImagePicker::showCrop(const QImage& original)
{
    m_page = Page::Crop;
    m_original = original;
    const QRect square = squareInView();
    // The shorter side fills the square. For example, with a 370 square and a 1200 × 900 picture
    // the scale is about 0.411, the picture shows at about 493 × 370, and it is centred on the
    // square.
    m_fitScale = qreal(square.width()) / qMin(original.width(), original.height());
    m_scale = m_fitScale;
    m_centre = QRectF(square).center();
    // The buttons are built only the first time; later calls just lay them out and show them.
    if (!m_cropButtons) {
        m_cropButtons = new QWidget(this);
        m_cropButtons->setObjectName(QStringLiteral("cropPage"));
        auto* cancelButton = image_picker_detail::pageButton(m_cropButtons, QStringLiteral("取消"), "cropCancelBtn");
        auto* choose = image_picker_detail::pageButton(m_cropButtons, QStringLiteral("选取"), "cropChooseBtn");
        connect(cancelButton, &QPushButton::clicked, this, &ImagePicker::cancel);
        connect(choose, &QPushButton::clicked, this, &ImagePicker::chooseCrop);
    }
    layoutButtons();
    m_cropButtons->show();
    update();
}

void ImagePicker::layoutButtons()
{
    if (!m_cropButtons)
        return;
    m_cropButtons->setGeometry(0, height() - image_picker_detail::kButtonBand, width(), image_picker_detail::kButtonBand);
    if (auto* cancelButton = m_cropButtons->findChild<QPushButton*>(QStringLiteral("cropCancelBtn")))
        cancelButton->setGeometry(10, 10, 70, 50);
    if (auto* choose = m_cropButtons->findChild<QPushButton*>(QStringLiteral("cropChooseBtn")))
        choose->setGeometry(width() - 80, 10, 70, 50);
}

QRect ImagePicker::squareInView() const
{
    // For example, in a 390 × 844 view: min(390, 774) − 20 = 370, placed at (10, 202).
    const int side = qMax(1, qMin(width(), height() - image_picker_detail::kButtonBand) - 2 * image_picker_detail::kSquareMargin);
    return QRect((width() - side) / 2, (height() - image_picker_detail::kButtonBand - side) / 2, side, side);
}

// The picture's centre is kept between bounds so its edges never move inside the square. At the
// fit scale the shorter axis has equal bounds; with a 370 square at x 10 and a 493 wide picture, x
// stays within about [133, 257].
void ImagePicker::clampCrop()
{
    const QRectF square(squareInView());
    const qreal halfW = m_original.width() * m_scale / 2;
    const qreal halfH = m_original.height() * m_scale / 2;
    m_centre.setX(qBound(square.right() - halfW, m_centre.x(), square.left() + halfW));
    m_centre.setY(qBound(square.bottom() - halfH, m_centre.y(), square.top() + halfH));
}

QRect ImagePicker::cropRect() const
{
    if (m_original.isNull())
        return QRect();
    const QRectF square(squareInView());
    // The square's left edge, measured from the picture's left edge, divided by the scale to get
    // pixels. In the centred 1200 × 900 example this is about (10 + 51.7) / 0.411 = 150.
    const qreal left = (square.left() - (m_centre.x() - m_original.width() * m_scale / 2)) / m_scale;
    const qreal top = (square.top() - (m_centre.y() - m_original.height() * m_scale / 2)) / m_scale;
    // 370 / 0.411 rounds to 900, capped by the shorter side; x and y are then bounded so the
    // square stays inside the picture, giving (150, 0, 900, 900).
    const int side = qMin(qRound(square.width() / m_scale), qMin(m_original.width(), m_original.height()));
    const int x = qBound(0, qRound(left), m_original.width() - side);
    const int y = qBound(0, qRound(top), m_original.height() - side);
    return QRect(x, y, side, side);
}

void ImagePicker::dragBy(QPoint delta)
{
    if (m_page != Page::Crop)
        return;
    m_centre += delta;
    clampCrop();
    update();
}

void ImagePicker::zoomBy(qreal factor)
{
    // Zoom keeps the picture's centre fixed and stays between 1 and kMaxZoom times the fit scale;
    // clampCrop then pulls the edges back over the square.
    if (m_page != Page::Crop || factor <= 0)
        return;
    m_scale = qBound(m_fitScale, m_scale * factor, m_fitScale * image_picker_detail::kMaxZoom);
    clampCrop();
    update();
}

void ImagePicker::chooseCrop()
{
    if (m_page != Page::Crop)
        return;
    QImage edited = m_original.copy(cropRect());
    // The crop is square, so ignoring the aspect ratio only shrinks it to 640 × 640.
    if (edited.width() > image_picker_detail::kEditedMaxSide)
        edited = edited.scaled(image_picker_detail::kEditedMaxSide, image_picker_detail::kEditedMaxSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    finish(edited);
}

void ImagePicker::finish(const QImage& edited)
{
    ImagePickerInfo info;
    info.sourceType = int(m_source);
    info.originalImage = m_original;
    info.editedImage = edited;
    // Only the delegate dismisses the picker; finishing leaves it on screen.
    m_delegate.call(&ImagePickerDelegate::imagePickerControllerDidFinishPickingMediaWithInfo, this, info);
}

void ImagePicker::cancel()
{
    m_delegate.call(&ImagePickerDelegate::imagePickerControllerDidCancel, this);
}

QString ImagePicker::writeToSavedPhotosAlbum(const QImage& image)
{
    if (image.isNull())
        return QString();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The JPEG is encoded in memory first, so a failed encode creates no file.
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(95);
    if (!writer.write(image))
        return QString();
    const QString folder = AppPaths::privateFolder(QStringLiteral("Album"));
    const QString stamp = PlatformClock::instance().now().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString path;
    // A name already taken gets _1, _2 and so on, until one is free.
    for (int n = 0;; ++n) {
        path = QStringLiteral("%1/IMG_%2%3.jpg").arg(folder, stamp, n ? QStringLiteral("_%1").arg(n) : QString());
        if (!QFile::exists(path))
            break;
    }
    QString error;
    if (!AppPaths::writePrivateFile(path, bytes, &error)) {
        qCWarning(lcPlatform) << "the album keeps no picture:" << error;
        return QString();
    }
    return path;
}

void ImagePicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_page != Page::Crop || m_original.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF shown(m_original.width() * m_scale, m_original.height() * m_scale);
    // The picture is drawn at the current scale around m_centre, the same mapping cropRect
    // inverts.
    painter.drawImage(QRectF(m_centre - QPointF(shown.width() / 2, shown.height() / 2), shown), m_original);
    const QRect square = squareInView();
    QPainterPath outside;
    outside.addRect(QRectF(rect()));
    outside.addRect(QRectF(square));
    // The path's default odd-even fill leaves the square clear and dims everything around it.
    painter.fillPath(outside, QColor(0, 0, 0, 150));
    painter.setPen(QPen(Qt::white, 1));
    // Shrunk by one so the one-pixel outline falls inside the square.
    painter.drawRect(square.adjusted(0, 0, -1, -1));
}

void ImagePicker::mousePressEvent(QMouseEvent* event)
{
    // Each drag starts from the press point, so the first move gives its delta from there.
    m_lastDrag = event->position().toPoint();
}

void ImagePicker::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint now = event->position().toPoint();
    // Only the step since the last event is applied, then the point is stored for the next one.
    dragBy(now - m_lastDrag);
    m_lastDrag = now;
}

void ImagePicker::wheelEvent(QWheelEvent* event)
{
    // Each wheel event zooms by a fixed 10% step, however large its delta.
    zoomBy(event->angleDelta().y() > 0 ? 1.1 : 1 / 1.1);
}

void ImagePicker::resizeEvent(QResizeEvent*)
{
    layoutButtons();
    // The square moves with the size, so the picture's position is bounded again.
    if (m_page == Page::Crop)
        clampCrop();
}
