/*
 * Checks Unity's RSA password encryption and its three input validators. The fixture points
 * BackendSettings at the development public key before each encryption test and clears the path
 * afterwards, so a test that repoints the key cannot affect the next one. Ciphertexts are never
 * compared with fixed text. Each one is decrypted with DevKeys' private key, because two
 * encryptions of one password are expected to differ. Validator tests pass table rows through one
 * helper that labels any failure with the row's text.
 */
#include "support/AppTestCase.h"
#include "support/DevKeys.h"
#include "support/LogCapture.h"

#include "PublicClasses/Backend/BackendSettings.h"
#include "PublicClasses/Widgets/Unity.h"

#include <QFile>

namespace {

class PasswordEncryptionTest : public AppTestCase {
protected:
    void SetUp() override
    {
        AppTestCase::SetUp();
        // The key path is set after the base SetUp, so the test body starts with the development
        // key configured.
        BackendSettings::setRsaPublicKeyPath(DevKeys::publicKeyPath());
    }
    void TearDown() override
    {
        // A null path leaves no key configured, so the next test does not inherit whatever path
        // this test chose.
        BackendSettings::setRsaPublicKeyPath(QString());
        AppTestCase::TearDown();
    }
};

TEST_F(PasswordEncryptionTest, twoEncryptionsDifferAndBothDecryptToThePassword)
{
    const QString first = Unity::encrypt_rsa_stringNSString(QStringLiteral("abc123"));
    const QString second = Unity::encrypt_rsa_stringNSString(QStringLiteral("abc123"));
    ASSERT_FALSE(first.isNull());
    // The same plaintext must give two different ciphertexts, and both must still decrypt to it.
    EXPECT_NE(first, second);
    // A 2048-bit key: k = 256 bytes, 4 * ceil(256 / 3) characters, one line.
    EXPECT_EQ(first.size(), 344);
    EXPECT_EQ(second.size(), 344);
    // 344 is 4 * 86, the base64 length of 256 bytes, and the text must stay on one line with no
    // wrapping.
    EXPECT_FALSE(first.contains(QLatin1Char('\n')));
    // DevKeys::decrypt returns raw bytes, so the password is compared as a QByteArray.
    EXPECT_EQ(DevKeys::decrypt(first), QByteArray("abc123"));
    EXPECT_EQ(DevKeys::decrypt(second), QByteArray("abc123"));
    // The empty text is still a full block.
    EXPECT_EQ(DevKeys::decrypt(Unity::encrypt_rsa_stringNSString(QString())), QByteArray());
}

TEST_F(PasswordEncryptionTest, theMessageIsCutAtTheTextsUtf16Length)
{
    // 2 Chinese characters and 4 ASCII: 6 UTF-16 units, 10 UTF-8 bytes, of
    // which the first 6 are sent. Accounts already hold passwords in this form.
    const QString encrypted = Unity::encrypt_rsa_stringNSString(QStringLiteral("密码ab12"));
    // The 6 bytes that are kept hold exactly the two ideographs, 3 UTF-8 bytes each, so no
    // character is split and the ASCII tail is lost.
    EXPECT_EQ(DevKeys::decrypt(encrypted), QStringLiteral("密码").toUtf8());
}

// Failure is marked by a null QString (isNull), not just an empty one.
TEST_F(PasswordEncryptionTest, noResultWithoutAReadableRsaPublicKey)
{
    // This file holds a public key in the PKCS#1 form, and that form yields no result.
    BackendSettings::setRsaPublicKeyPath(DevKeys::pkcs1PublicKeyPath());
    EXPECT_TRUE(Unity::encrypt_rsa_stringNSString(QStringLiteral("abc123")).isNull());

    // The private key file holds no public key in the generic form either.
    BackendSettings::setRsaPublicKeyPath(DevKeys::privateKeyPath());
    EXPECT_TRUE(Unity::encrypt_rsa_stringNSString(QStringLiteral("abc123")).isNull());

    BackendSettings::setRsaPublicKeyPath(dataRoot() + QStringLiteral("/missing.pem"));
    // The capture starts only now, so lines logged by the two failures above are not counted.
    LogCapture log;
    EXPECT_TRUE(Unity::encrypt_rsa_stringNSString(QStringLiteral("abc123")).isNull());
    // Exactly one line is logged for a missing file, and it carries the system's error text.
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().first().startsWith(QStringLiteral("open key file error")));
    EXPECT_TRUE(log.lines().first().contains(QStringLiteral("No such file")));
}

TEST_F(PasswordEncryptionTest, theEnvironmentPointsAtAnotherKeyFile)
{
    // With no configured path, the key file comes from the environment variable. A null result
    // from the PKCS#1 file shows that the variable was read.
    BackendSettings::setRsaPublicKeyPath(QString());
    qputenv(BackendSettings::kPublicKeyVariable, QFile::encodeName(DevKeys::pkcs1PublicKeyPath()));
    EXPECT_TRUE(Unity::encrypt_rsa_stringNSString(QStringLiteral("abc123")).isNull());
    // The check above is an EXPECT, not an ASSERT, so this line still runs on failure and the
    // variable does not outlive the test.
    qunsetenv(BackendSettings::kPublicKeyVariable);
}

// One table row: UTF-8 input text and the verdict the validator must return for it.
struct ValidatorCase {
    const char* text;
    bool expected;
};

// Takes a plain function pointer, so only static or free functions with exactly this signature
// fit. SCOPED_TRACE puts each row's text into any failure message.
void expectVerdicts(bool (*validator)(const QString&), std::initializer_list<ValidatorCase> cases)
{
    for (const ValidatorCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(validator(QString::fromUtf8(c.text)), c.expected);
    }
}

// Only the length in UTF-16 units (11) and a leading ASCII '1' are checked. Letters and spaces
// therefore pass, while a full-width first digit fails.
TEST(InputValidators, telNumberIsElevenUnitsBeginningWithOne)
{
    expectVerdicts(&Unity::telNumberIsRightType, {
        {"13800138000", true},  {"1abcdefghij", true},   {"1          ", true},
        {"23800138000", false}, {"1380013800", false},   {"138001380001", false},
        {"", false},            {"１3800138000", false},
    });
}

TEST(InputValidators, passwordIsSixToSixteenWordOrPunctuationCharacters)
{
    // Letters, digits and combining marks of any script count, and so does ASCII punctuation.
    // Whitespace, € and the full-width plus fail. The combining-mark literal is split after \x81
    // because a hex escape would otherwise swallow the digits 1 and 2.
    expectVerdicts(&Unity::passwordIsRightType, {
        {"abc12", false},
        {"abc123", true},
        {"abcdefgh12345678", true},
        {"abcdefgh123456789", false},
        {"abc_123", true},
        {"abc!123", true},
        {"密码密码密码", true},
        {"Ωmega1", true},
        {"cafe\xcc\x81" "12", true}, // combining mark
        {"٣٤٥٦٧٨", true},             // Arabic-Indic decimal digits
        {"~!@#$%^&*()+-=[]", true},
        {"\\{}|;':,./<>?`\"", true},
        {"abc 123", false},
        {"abc123 ", false},
        {"abc123\n", false},
        {"abc€123", false},
        {"abc＋123", false},
        {"abc\t123", false},
    });
}

TEST(InputValidators, userNameIsOneToTwentyLettersDigitsIdeographsOrUnderscore)
{
    // Letters here are ASCII only, so é fails. Ideographs are accepted up to U+9FA5, and the
    // length is 1 to 20 units.
    expectVerdicts(&Unity::userNameIsRightType, {
        {"张三_1", true},
        {"a", true},
        {"abcdefghij0123456789", true},
        {"abcdefghij0123456789x", false},
        {"张三 _1", false},
        {"", false},
        {"name\n", false},
        {"é", false},
        {"龥", true},
        {"龦", false}, // U+9FA6, past the range
        {"a-b", false},
    });
}

} // namespace
