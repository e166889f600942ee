/*
 * Checks local settings storage. UserDefaults values persist in an INI file that a separate
 * QSettings reader sees, with keys removable one by one. Keychain items are single files with
 * owner-only permissions in an owner-only folder, and both live outside Documents. Names that
 * contain a path separator, are "..", or are empty are refused by Keychain without writing
 * anything.
 */
#include "platform/AppPaths.h"
#include "platform/Keychain.h"
#include "platform/UserDefaults.h"
#include "support/AppTestCase.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <sys/stat.h>

namespace {
// Returns the permission bits of the path (st_mode & 0777), or 0 when stat fails. A missing file
// therefore never matches 0600 or 0700.
unsigned modeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? unsigned(info.st_mode & 0777) : 0u;
}
} // namespace

using LocalSettings = AppTestCase;

TEST_F(LocalSettings, userDefaultsPersistAndKeysCanBeRemovedBySubstring)
{
    auto& defaults = UserDefaults::standard();
    // A missing key gives a null string. This differs from the stored empty value checked below,
    // which is empty but not null.
    EXPECT_TRUE(defaults.stringForKey(QStringLiteral("MISSING")).isNull());

    defaults.setObject(QStringLiteral("1"), QStringLiteral("APP_LOGIN_SUCESS_SVAE_MSG1.0"));
    defaults.setObject(QStringLiteral("0"), QStringLiteral("APP_LOGIN_SUCESS_SVAE_MSG2.0"));
    defaults.setObject(QStringLiteral("1024"), QStringLiteral("APP_LOGIN_USER_CURRENT_LOGIN_ID"));
    defaults.setObject(QStringLiteral(""), QStringLiteral("EMPTY"));

    // Two of the four keys contain the substring. That leaves the login id and EMPTY, hence the
    // count of 2.
    for (const QString& key : defaults.allKeys()) {
        if (key.contains(QStringLiteral("APP_LOGIN_SUCESS_SVAE_MSG")))
            defaults.removeObjectForKey(key);
    }
    EXPECT_EQ(defaults.allKeys().size(), 2);
    EXPECT_TRUE(defaults.stringForKey(QStringLiteral("EMPTY")).isEmpty());
    EXPECT_FALSE(defaults.stringForKey(QStringLiteral("EMPTY")).isNull());

    // Another reader of the same file (the next launch) sees the same values.
    QSettings reopened(AppPaths::userDefaultsFile(), QSettings::IniFormat);
    EXPECT_EQ(reopened.value(QStringLiteral("APP_LOGIN_USER_CURRENT_LOGIN_ID")).toString(), QStringLiteral("1024"));
    EXPECT_FALSE(reopened.contains(QStringLiteral("APP_LOGIN_SUCESS_SVAE_MSG1.0")));
    // Defaults live outside Documents and survive its wipe.
    EXPECT_FALSE(AppPaths::userDefaultsFile().startsWith(AppPaths::documentsPath()));
}

TEST_F(LocalSettings, keychainItemIsAnOwnerOnlyFileOutsideDocuments)
{
    const QString secret = QStringLiteral("c2VjcmV0+/=");
    ASSERT_TRUE(Keychain::setItem(QStringLiteral("USER_LOGIN_PASSWORD"), secret));
    EXPECT_EQ(Keychain::item(QStringLiteral("USER_LOGIN_PASSWORD")), secret);

    const QString path = Keychain::itemPath(QStringLiteral("USER_LOGIN_PASSWORD"));
    EXPECT_FALSE(path.startsWith(AppPaths::documentsPath()));
    // Owner read and write only.
    EXPECT_EQ(modeOf(path), 0600u);

    // Replacing keeps the mode; removal leaves nothing behind.
    ASSERT_TRUE(Keychain::setItem(QStringLiteral("USER_LOGIN_PASSWORD"), QStringLiteral("other")));
    EXPECT_EQ(modeOf(path), 0600u);
    // The folder holding the items is owner-only: read, write and search.
    EXPECT_EQ(modeOf(AppPaths::keychainPath()), 0700u);
    EXPECT_TRUE(Keychain::removeItem(QStringLiteral("USER_LOGIN_PASSWORD")));
    EXPECT_TRUE(Keychain::item(QStringLiteral("USER_LOGIN_PASSWORD")).isNull());
}

TEST_F(LocalSettings, namesThatWouldLeaveTheirFolderAreRefused)
{
    // Each name either holds a separator, is "..", or is empty. setItem must return false, and a
    // read must give a null string.
    for (const QString& name : {QStringLiteral("../escape"), QStringLiteral("a/b"), QStringLiteral(".."), QString()}) {
        EXPECT_FALSE(Keychain::setItem(name, QStringLiteral("x"))) << name.toStdString();
        EXPECT_TRUE(Keychain::item(name).isNull());
    }
    // No file appeared one level up, at dataRoot/escape.
    EXPECT_FALSE(QFile::exists(AppPaths::dataRoot() + QStringLiteral("/escape")));
}
