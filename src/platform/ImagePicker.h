#pragma once

#include "platform/DelegatePointer.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <optional>

class ImagePicker;
class MediaCamera;

// What a picker hands back when a picture was taken or chosen.
struct ImagePickerInfo {
    int sourceType = 0;   // ImagePicker::SourceType
    QImage originalImage; // as taken or read
    QImage editedImage;   // the square chosen on the crop page; null without editing
};

class ImagePickerDelegate {
public:
    virtual ~ImagePickerDelegate() = default;
    virtual void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePicker* picker, const ImagePickerInfo& info) = 0;
    virtual void imagePickerControllerDidCancel(ImagePicker* picker) = 0;
};

// The phone's picture picker, presented over the whole window: the photo
// library is a file dialog, the camera a capture page on the machine's
// camera (offered only where one exists). With editing allowed a square
// crop page follows ("选取" / "取消"). Done and cancel go to the delegate,
// which dismisses the picker.
class ImagePicker : public QWidget {
    Q_OBJECT
public:
    enum SourceType { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };

    explicit ImagePicker(QWidget* parent = nullptr);
    ~ImagePicker() override;

    static bool isSourceTypeAvailable(SourceType source);

    SourceType sourceType() const { return m_source; }
    void setSourceType(SourceType source) { m_source = source; }
    bool allowsEditing() const { return m_allowsEditing; }
    void setAllowsEditing(bool allows) { m_allowsEditing = allows; }
    void setDelegate(ImagePickerDelegate* delegate) { m_delegate = delegate; }

    // Shows the picker over the window of `over`; `shown` runs once it is on screen.
    void present(QWidget* over, std::function<void()> shown = {});
    // Takes the picker away; it is deleted afterwards.
    void dismiss();
    bool isPresented() const { return m_presented; }

    // A picture taken by the camera page (its capture, or a test's frame).
    void takePicture(const QImage& frame);
    // A file chosen in the library's dialog, read off the UI thread at the
    // size the crop page can use; then the crop page (or the end). An
    // unreadable one, or one of too many pixels, alerts and cancels.
    void chooseFile(const QString& path);
    bool isReadingFile() const { return m_readingFile; }
    // The crop page's square, in the original picture's pixels.
    QRect cropRect() const;
    // The crop page's answers.
    void chooseCrop();
    void cancel();
    // The crop page moves the picture by a drag and zooms it (1 to 4 times
    // the fitting size); the square always stays on the picture.
    void dragBy(QPoint delta);
    void zoomBy(qreal factor);

    // Saves a picture into the album (folder "Album" of the data root) as
    // JPEG; the file's path, empty on failure.
    static QString writeToSavedPhotosAlbum(const QImage& image);

    // Test hooks: the next library dialog answers this file (an empty text:
    // it is cancelled) without showing; the sources' availability.
    static void setNextLibraryAnswer(std::optional<QString> path);
    static void setSourceAvailabilityForTests(SourceType source, std::optional<bool> available);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Page { None, Camera, Crop };
    void openLibrary();
    void openCamera();
    void fileRead(const QImage& image, const QString& problem);
    void showCrop(const QImage& original);
    void finish(const QImage& edited);
    QRect squareInView() const;
    void clampCrop();
    void layoutButtons();

    SourceType m_source = PhotoLibrary;
    bool m_allowsEditing = false;
    bool m_presented = false;
    bool m_readingFile = false;
    DelegatePointer<ImagePickerDelegate> m_delegate;
    Page m_page = Page::None;
    QImage m_original;
    // The crop page: the picture's centre in the view and its scale (view
    // points per picture pixel).
    QPointF m_centre;
    qreal m_scale = 1;
    qreal m_fitScale = 1;
    QPoint m_lastDrag;
    QWidget* m_cameraPage = nullptr;
    QWidget* m_cropButtons = nullptr;
    // Owned by the picker (as a child object).
    MediaCamera* m_camera = nullptr;
};
