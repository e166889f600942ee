#include "platform/ImagePicker.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class Answers : public ImagePickerDelegate {
public:
    void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePicker*, const ImagePickerInfo& info) override
    {
        picked = info;
        ++done;
    }
    void imagePickerControllerDidCancel(ImagePicker*) override { ++cancelled; }

    ImagePickerInfo picked;
    int done = 0;
    int cancelled = 0;
};

} // namespace

// The crop page of a 600 x 400 picture in a 320 x 568 window: a 300-point
// square over the middle.
TEST(ImagePicker, theCropSquareStartsCentredAndStaysOnThePictureWhenDraggedOrZoomed)
{
    QWidget window;
    window.resize(320, 568);
    Answers answers;
    auto* picker = new ImagePicker;
    picker->setDelegate(&answers);
    picker->setAllowsEditing(true);
    picker->setSourceType(ImagePicker::Camera);
    ImagePicker::setSourceAvailabilityForTests(ImagePicker::Camera, true);
    picker->present(&window);
    QImage picture(600, 400, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    picker->takePicture(picture);
    EXPECT_EQ(picker->cropRect(), QRect(100, 0, 400, 400));

    // Dragged far to the right: the square meets the picture's left edge.
    picker->dragBy(QPoint(1000, 0));
    EXPECT_EQ(picker->cropRect(), QRect(0, 0, 400, 400));
    // Twice the size: half the side; never below the fitting size.
    picker->zoomBy(2);
    EXPECT_EQ(picker->cropRect().width(), 200);
    picker->zoomBy(0.1);
    EXPECT_EQ(picker->cropRect().width(), 400);
    picker->dragBy(QPoint(-1000, -1000));
    EXPECT_EQ(picker->cropRect(), QRect(200, 0, 400, 400));

    QTest::mouseClick(picker->findChild<QWidget*>(QStringLiteral("cropChooseBtn")), Qt::LeftButton);
    ASSERT_EQ(answers.done, 1);
    EXPECT_EQ(answers.picked.sourceType, int(ImagePicker::Camera));
    EXPECT_EQ(answers.picked.originalImage.size(), QSize(600, 400));
    EXPECT_EQ(answers.picked.editedImage.size(), QSize(400, 400));
    QTest::mouseClick(picker->findChild<QWidget*>(QStringLiteral("cropCancelBtn")), Qt::LeftButton);
    EXPECT_EQ(answers.cancelled, 1);
    ImagePicker::setSourceAvailabilityForTests(ImagePicker::Camera, std::nullopt);
}
