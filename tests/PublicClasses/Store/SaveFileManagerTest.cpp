/*
 * Exercises SaveFileManager's property-list files in the Documents folder. It covers how a name
 * maps to a path, a write and read round trip of a dictionary holding a string list and non-ASCII
 * text, and that a second write replaces the first completely. Missing names, and malformed,
 * empty, non-dictionary or NUL-bearing files, must read back as an empty optional. Names that
 * carry ../ must neither write nor read outside Documents.
 */
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Store/SaveFileManager.h"
#include "support/AppTestCase.h"

#include <QDir>
#include <QFile>

using PropertyListFiles = AppTestCase;

TEST_F(PropertyListFiles, dictionaryRoundTripsAndAWriteReplacesTheWholeFile)
{
    const QString name = QStringLiteral("USER_SELECT_LOW_USERS_PATH1024");
    // A name is joined to the Documents path with a single slash and no added extension.
    EXPECT_EQ(SaveFileManager::getFileDocumentPath(name), SaveFileManager::getTheDocumentPath() + QLatin1Char('/') + name);

    SaveFileManager::writeDictToLocalDocumentPath(
        {{QStringLiteral("1024"), QStringList{QStringLiteral("2048"), QStringLiteral("4096")}},
         {QStringLiteral("extra"), QStringLiteral("中文")}},
        name);
    auto read = SaveFileManager::getDataDictionaryFromDocumentPath(name);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->value(QStringLiteral("1024")).toStringList(), (QStringList{QStringLiteral("2048"), QStringLiteral("4096")}));
    EXPECT_EQ(read->value(QStringLiteral("extra")).toString(), QStringLiteral("中文"));

    // The second dictionary has one key; a size of 1 after reading shows that the old extra key
    // was not merged in.
    SaveFileManager::writeDictToLocalDocumentPath({{QStringLiteral("1024"), QStringList()}}, name);
    read = SaveFileManager::getDataDictionaryFromDocumentPath(name);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->size(), 1);
    EXPECT_TRUE(read->value(QStringLiteral("1024")).toStringList().isEmpty());

    // Written through a temporary file: nothing else is left in Documents.
    EXPECT_EQ(QDir(SaveFileManager::getTheDocumentPath()).entryList(QDir::Files), QStringList{name});
    QFile file(SaveFileManager::getFileDocumentPath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Files are saved as XML plist text, which starts with the XML declaration.
    EXPECT_TRUE(file.readAll().startsWith("<?xml"));
}

TEST_F(PropertyListFiles, missingUnreadableOrNonDictionaryFilesGiveNothing)
{
    // Nothing in this test writes this name, and the read must give an empty optional rather than
    // fail.
    EXPECT_FALSE(SaveFileManager::getDataDictionaryFromDocumentPath(QString::fromLatin1(IS_REMEMBER_PASSWORD_FILE)).has_value());

    const auto writeRaw = [this](const QString& name, const QByteArray& bytes) {
        QFile file(documentsFile(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // The explicit length keeps every byte after the leading NUL, where construction from a plain
    // char pointer would stop at it.
    writeRaw(QStringLiteral("garbage"), QByteArray("\x00\x01not a plist", 14));
    writeRaw(QStringLiteral("array"),
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><array><string>1</string></array></plist>");
    writeRaw(QStringLiteral("empty"), QByteArray());
    // A NUL inside a key or a text: the library would end the process when
    // the key or the text is read.
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>";
    // 47 is the exact length of the literal, so the embedded NUL stays in the bytes instead of
    // ending the string.
    writeRaw(QStringLiteral("nulKey"), head + QByteArray("<key>a\0b</key><string>x</string></dict></plist>", 47));
    writeRaw(QStringLiteral("nulText"), head + QByteArray("<key>a</key><string>x\0y</string></dict></plist>", 47));
    for (const char* name : {"garbage", "array", "empty", "nulKey", "nulText"})
        EXPECT_FALSE(SaveFileManager::getDataDictionaryFromDocumentPath(QString::fromLatin1(name)).has_value()) << name;
}

TEST_F(PropertyListFiles, fileNamesMadeFromOutsideValuesStayInDocuments)
{
    // The name carries slashes and .. after a known prefix; the check is that no file named
    // escaped appears directly in the data root.
    SaveFileManager::writeDictToLocalDocumentPath({{QStringLiteral("k"), QStringLiteral("v")}},
                                                  QStringLiteral("USER_FAMILY_USERS_PATH../../escaped"));
    EXPECT_FALSE(QFile::exists(dataRoot() + QStringLiteral("/escaped")));
    // A read that climbs out of Documents toward the preferences file must give nothing.
    EXPECT_FALSE(SaveFileManager::getDataDictionaryFromDocumentPath(QStringLiteral("../Preferences/UserDefaults.ini")).has_value());
}
