#include "support/LaunchTestCase.h"

#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "StandinStore.h"
#include "platform/AppPaths.h"
#include "platform/ImageLoader.h"
#include "platform/ImageView.h"
#include "platform/LocalNotifications.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

unsigned modeOf(const QString& path)
{
    // Zero-initialised, and any stat failure, such as a missing path, reports mode 0, which can
    // never match 0700 or 0600.
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    // Masking drops the file-type bits, so a folder made with 0700 compares equal to 0700u rather
    // than to S_IFDIR plus 0700.
    return status.st_mode & 07777;
}

// Every folder 0700 and every file 0600 under the root, the root included;
// the names of the files found, relative to the root.
QStringList expectOwnerOnly(const QString& root)
{
    EXPECT_EQ(modeOf(root), 0700u) << root.toStdString();
    QStringList files;
    // Hidden and system entries are included so dotfiles are checked too; NoDotAndDotDot keeps the
    // walk from revisiting the root or its parent.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Folders need the execute bit to be entered, hence 0700 for them against 0600 for files;
        // only files go into the returned list, as paths like Documents/UserInfo.sqlite.
        const bool folder = it.fileInfo().isDir();
        EXPECT_EQ(modeOf(path), folder ? 0700u : 0600u) << path.toStdString();
        if (!folder)
            files << QDir(root).relativeFilePath(path);
    }
    return files;
}

// Encodes a 4x4 red picture as PNG in memory, so the stub backend can serve a real image body.
QByteArray pngBytes()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A umask that leaves files readable by everyone, as many systems have.
class OpenUmask {
public:
    // umask returns the mask it replaces; keeping it lets the destructor restore it, so the
    // process mask is as before once the holder is gone.
    OpenUmask()
        : m_previous(::umask(022))
    {
    }
    ~OpenUmask() { ::umask(m_previous); }

private:
    mode_t m_previous;
};

// The mask is set when the fixture is constructed, before SetUp or the test body create any files,
// and it is restored when the fixture is destroyed.
class DataPrivacy : public LaunchTestCase {
protected:
    void SetUp() override
    {
        LaunchTestCase::SetUp();
        // A root the app makes itself (the fixture's own one is already private).
        m_root = dataRoot() + QStringLiteral("/profile");
        AppPaths::setDataRoot(m_root);
    }

    OpenUmask m_umask;
    QString m_root;
};

TEST_F(DataPrivacy, afterALoginEveryFolderAndFileOfTheDataRootIsTheUsersAlone)
{
    setDefault(USER_FIRST_USING_APP, QStringLiteral("1"));
    setDefault(USER_FIRST_USING_APP_MASK, QStringLiteral("12"));
    launch();
    backend().on(QString::fromLatin1(BackendPath::User_LoginExt),
                 StubReply::json(loginAnswer(QStringLiteral("tok-1"), QStringLiteral("1024"))));
    logIn(QStringLiteral("13800000000"), QStringLiteral("abc123"));
    // Waits up to 5 s for the login answer to bring up the main screen; the checks below need the
    // logged-in state to have been written.
    ASSERT_TRUE(QTest::qWaitFor([&] { return mainScreen() != nullptr; }, 5000));

    // What else the app keeps: a reminder, and remote images, both those
    // cached as they came and those cached compressed (text answers).
    LocalNotifications::scheduleLocalNotification({QDateTime::currentDateTime(), true, QStringLiteral("称重"), {}, {}});
    backend().on(QStringLiteral("/avatar.png"), StubReply::raw(200, "image/png", pngBytes()));
    backend().on(QStringLiteral("/avatar.txt"), StubReply::raw(200, "text/plain", "not an image"));
    ImageView view;
    const QUrl png(backend().baseURL() + QStringLiteral("/avatar.png"));
    // One PNG and one text body; each is expected to leave one *.d file under Caches/images, so
    // both kinds of cached answer fall under the permission walk.
    ImageLoader::shared().loadImage(&view, png);
    ImageLoader::shared().loadImage(&view, QUrl(backend().baseURL() + QStringLiteral("/avatar.txt")));
    const auto cachedFiles = [&] {
        QStringList found;
        QDirIterator it(m_root + QStringLiteral("/Caches/images"), {QStringLiteral("*.d")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    };
    // Waits for exactly two cache files before walking, so that a late cache write cannot escape
    // the mode check.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cachedFiles().size() == 2; }, 5000)) << cachedFiles().size();

    // The store as a second writer in WAL mode sees it: its side files too.
    const QString store = AppPaths::documentsPath() + QStringLiteral("/UserInfo.sqlite");
    {
        // A named connection keeps this probe apart from any default connection, and it is removed
        // only after the block has destroyed db.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("privacy-probe"));
        db.setDatabaseName(store);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        // Switching to WAL and then writing makes SQLite create the -wal and -shm side files next
        // to the store, and the expected list requires both.
        ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA journal_mode=WAL")));
        ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE probe (x TEXT)")));
        ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO probe VALUES ('x')")));

        // The walk runs while the probe connection is still open, because SQLite may delete the
        // side files when the last connection closes.
        const QStringList files = expectOwnerOnly(m_root);
        const QStringList expected = {
            QStringLiteral("Documents/UserInfo.sqlite"),
            QStringLiteral("Documents/UserInfo.sqlite-wal"),
            QStringLiteral("Documents/UserInfo.sqlite-shm"),
            QStringLiteral("Documents/") + QLatin1String(IS_REMEMBER_PASSWORD_FILE),
            QStringLiteral("Preferences/UserDefaults.ini"),
            QStringLiteral("Keychain/") + QLatin1String(USER_LOGIN_PASSWORD),
            QStringLiteral("LocalNotifications/schedule.json"),
        };
        // contains rather than equality: other files may lie under the root, but each listed one
        // must be present, and its mode has already been checked.
        for (const QString& file : expected)
            EXPECT_TRUE(files.contains(file)) << file.toStdString() << " not in " << files.join(u' ').toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("privacy-probe"));
}

TEST(StandinDataPrivacy, theStandinsDatabaseIsTheUsersAlone)
{
    // Under the permissive mask, a 0600 result shows that StandinStore narrows the file itself.
    OpenUmask umask;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("standin.sqlite"));
    {
        StandinStore store(path);
        ASSERT_TRUE(store.isOpen()) << store.lastError().toStdString();
        EXPECT_GT(store.createAccount(QStringLiteral("13800000000"), QByteArray("hash")), 0);
        EXPECT_EQ(modeOf(path), 0600u);
    }
    // A file left wider by an earlier run is narrowed when opened again.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    StandinStore reopened(path);
    // Opening the file alone, with no write, must bring it back to 0600.
    EXPECT_EQ(modeOf(path), 0600u);
}

} // namespace
