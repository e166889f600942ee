// The photo library's file dialog opens where a person keeps pictures, with
// nothing typed into its name box, wherever the app was started.
#include "platform/ImagePicker.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A delegate that keeps no picture and dismisses the picker when told of a cancel.
class Cancels : public ImagePickerDelegate {
public:
    void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePicker*, const ImagePickerInfo&) override {}
    void imagePickerControllerDidCancel(ImagePicker* picker) override { picker->dismiss(); }
};

// A home folder of its own, and the process started somewhere else.
class ImagePickerLibrary : public ::testing::Test {
protected:
    // Points HOME at an empty temporary folder and the working folder at another. That way neither
    // the user's real folders nor the start folder can be where the dialog opens. Qt's own dialog
    // is forced so it is a child widget the test can find.
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid() && m_started.isValid());
        m_oldHome = qgetenv("HOME");
        m_oldFolder = QDir::currentPath();
        qputenv("HOME", QFile::encodeName(m_home.path()));
        QDir::setCurrent(m_started.path());
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    }
    // Restores the working folder and HOME, and clears the forced photo library availability.
    void TearDown() override
    {
        QDir::setCurrent(m_oldFolder);
        qputenv("HOME", m_oldHome);
        ImagePicker::setSourceAvailabilityForTests(ImagePicker::PhotoLibrary, std::nullopt);
    }

    QTemporaryDir m_home;
    QTemporaryDir m_started;
    QByteArray m_oldHome;
    QString m_oldFolder;
};

} // namespace

TEST_F(ImagePickerLibrary, theDialogOpensInThePicturesFolderOrHomeWithAnEmptyNameBox)
{
    const struct {
        const char* what;
        bool picturesFolder;
        QString opensIn;
    } cases[] = {
        {"no pictures folder", false, m_home.path()},
        {"a pictures folder", true, m_home.filePath(QStringLiteral("Pictures"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The Pictures folder is made only in the second case and then stays, so the order of the
        // cases matters.
        if (c.picturesFolder)
            ASSERT_TRUE(QDir(m_home.path()).mkdir(QStringLiteral("Pictures")));
        QWidget window;
        window.resize(320, 568);
        Cancels delegate;
        auto* picker = new ImagePicker;
        picker->setDelegate(&delegate);
        picker->setSourceType(ImagePicker::PhotoLibrary);
        ImagePicker::setSourceAvailabilityForTests(ImagePicker::PhotoLibrary, true);
        picker->present(&window);
        auto* dialog = window.findChild<QFileDialog*>();
        ASSERT_NE(dialog, nullptr);
        // Compares canonical paths, since a temporary folder may be reached through a symlink.
        EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(c.opensIn).canonicalPath());
        // fileNameEdit is the object name of the name box inside Qt's non-native file dialog.
        auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(nameBox, nullptr);
        EXPECT_EQ(nameBox->text(), QString());
        dialog->reject();
    }
}
