/*
 * Tests the vCard reader in AddressBook and the PeoplePicker built on it. A parameterized suite
 * feeds parseVCards text with grouped and parameterized TEL lines, folded lines, vCard 2.1
 * quoted-printable names, N without FN, tel: URIs and broken cards. A limits test sends books near
 * the byte cap, built so that a reader rescanning lines would be slow. The picker tests write a
 * book to AddressBook::filePath() and present a picker whose delegate, the fixture, dismisses it
 * on select or cancel. They then check the rows, the person handed over, and the message shown for
 * a missing or oversized book.
 */
#include "platform/AddressBook.h"
#include "platform/AppPaths.h"
#include "platform/PeoplePicker.h"
#include "platform/TableView.h"
#include "support/UiTestCase.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct VCardCase {
    const char* what;
    QByteArray vcf;
    QList<AddressBookContact> expected;
};

// Lets gtest name each parameter by its what text instead of dumping the raw bytes.
void PrintTo(const VCardCase& c, std::ostream* os) { *os << c.what; }

class VCards : public ::testing::TestWithParam<VCardCase> {};

// The first card mixes a TYPE parameter, an item1 group prefix with a label line, and a second
// TYPE. The second card has only FN and no VERSION, so it yields a name with no numbers.
const QByteArray kTwoCards = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Zhang San\r\nTEL;TYPE=CELL:138 0000 0001\r\n"
                             "item1.TEL:+86-139-0000-0002\r\nitem1.X-ABLabel:work\r\nTEL;TYPE=HOME:010 1234\r\n"
                             "END:VCARD\r\nBEGIN:VCARD\r\nFN:李四\r\nEND:VCARD\r\n";

} // namespace

TEST_P(VCards, readsNamesAndNumbersInFileOrder)
{
    EXPECT_EQ(AddressBook::parseVCards(GetParam().vcf), GetParam().expected);
}

// Expected contacts list names and numbers in file order. A continuation line loses one leading
// blank, so "  Wu" adds " Wu", and "TEL:138000" joined with " 00001" gives 13800000001. N
// "Doe;John;;Dr.;" becomes "Dr. John Doe". A card that never reaches END, or that holds a line
// without a colon, yields nothing, while later cards are kept.
INSTANTIATE_TEST_SUITE_P(AddressBook, VCards, ::testing::Values(
    VCardCase{"TEL values in order, groups and parameters dropped; a card without TEL",
              kTwoCards,
              {{QStringLiteral("Zhang San"), {QStringLiteral("138 0000 0001"), QStringLiteral("+86-139-0000-0002"), QStringLiteral("010 1234")}},
               {QStringLiteral("李四"), {}}}},
    VCardCase{"folded lines are unfolded",
              "BEGIN:VCARD\nVERSION:4.0\nFN:Wang\n  Wu\nTEL:138000\n 00001\nEND:VCARD\n",
              {{QStringLiteral("Wang Wu"), {QStringLiteral("13800000001")}}}},
    VCardCase{"vCard 2.1 quoted-printable name in UTF-8 and GBK, with a soft line break",
              "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E7=8E=8B;=E5=B0=8F=\r\n=E6=98=8E;;;\r\n"
              "TEL;CELL:13800000001\r\nEND:VCARD\r\n"
              "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=GBK;QUOTED-PRINTABLE:=D5=C5=C8=FD\r\nTEL;CELL;PREF:13900000002\r\nEND:VCARD\r\n",
              {{QStringLiteral("王小明"), {QStringLiteral("13800000001")}},
               {QStringLiteral("张三"), {QStringLiteral("13900000002")}}}},
    VCardCase{"N when there is no FN; tel: URIs lose scheme and parameters",
              "BEGIN:VCARD\nVERSION:4.0\nN:Doe;John;;Dr.;\nTEL;VALUE=uri;TYPE=\"voice,cell\":tel:+86-138-0000-0001;ext=12\nEND:VCARD\n",
              {{QStringLiteral("Dr. John Doe"), {QStringLiteral("+86-138-0000-0001")}}}},
    VCardCase{"a card left open or with a broken line is skipped, the next one kept",
              "BEGIN:VCARD\nFN:Open\nTEL:1\nBEGIN:VCARD\nFN:Broken\nno colon here\nEND:VCARD\n"
              "BEGIN:VCARD\nFN:Good\\, Person\nTEL:2\nEND:VCARD\nBEGIN:VCARD\nFN:Unended\n",
              {{QStringLiteral("Good, Person"), {QStringLiteral("2")}}}},
    VCardCase{"no cards at all", "not a vcard\n\n", {}}));

// Books near the size cap, shaped so that a reader that rescans a line for
// each piece it adds (a long head before many soft line breaks, or a name
// folded over and over) would not finish.
TEST(AddressBookLimits, longFoldedAndSoftBrokenLinesReadInOnePass)
{
    // Leaves 4096 bytes under the cap for the closing pieces each loop appends after filling up to
    // its limit.
    const qsizetype budget = AddressBook::kMaxFileBytes - 4096;
    const QByteArray card = "BEGIN:VCARD\r\nVERSION:2.1\r\n";
    const QByteArray end = "TEL:1\r\nEND:VCARD\r\n";

    // Half the file a head of parameters, the other half soft breaks of an
    // empty quoted-printable piece.
    QByteArray softBroken = card + "FN;CHARSET=UTF-8";
    while (softBroken.size() < budget / 2)
        softBroken += ";X-PAD=1";
    softBroken += ";ENCODING=QUOTED-PRINTABLE:=E5=BC=A0=\r\n";
    // Each "=\r\n" is a soft line break carrying no bytes, so the decoded name comes only from the
    // two encoded pieces on either side.
    while (softBroken.size() < budget - 32)
        softBroken += "=\r\n";
    softBroken += "=E4=B8=89\r\n" + end;

    QByteArray folded = card + "FN:Wang";
    // Each CRLF followed by two spaces is a fold whose continuation keeps one space after the
    // first is dropped.
    while (folded.size() < budget - 32)
        folded += "\r\n  ";
    folded += "\r\n Wu\r\n" + end;

    const struct {
        const char* what;
        QByteArray vcf;
        QString name;
    } cases[] = {{"a long head, then soft breaks", softBroken, QStringLiteral("张三")},
                 {"a name folded on a million lines", folded, QStringLiteral("Wang") + QString(folded.count("\r\n  "), u' ') + QStringLiteral("Wu")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Guards each case against outgrowing the cap, which would make the reader refuse it
        // instead of being timed on it.
        ASSERT_LE(c.vcf.size(), AddressBook::kMaxFileBytes);
        const QList<AddressBookContact> read = AddressBook::parseVCards(c.vcf);
        ASSERT_EQ(read.size(), 1);
        EXPECT_EQ(read[0].name, c.name.trimmed());
        EXPECT_EQ(read[0].phoneNumbers, QStringList{QStringLiteral("1")});
    }
}

class PeoplePickerTest : public UiTestCase, public PeoplePickerDelegate {
protected:
    void writeBook(const QByteArray& vcf)
    {
        // Writes where the picker and contacts() read; WriteOnly truncates whatever book was there
        // before.
        QFile file(AddressBook::filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(vcf);
    }
    // Both delegate calls dismiss the picker themselves, so the tests then expect no picker to be
    // listed.
    void peoplePickerDidCancel(PeoplePicker* picker) override
    {
        ++cancels;
        picker->dismiss();
    }
    void peoplePickerDidSelectPerson(PeoplePicker* picker, const AddressBookContact& person) override
    {
        picked.append(person);
        picker->dismiss();
    }

    int cancels = 0;
    QList<AddressBookContact> picked;
};

TEST_F(PeoplePickerTest, tappingARowHandsOverThatPersonsNumbers)
{
    // The book lives under the test data root and outside the documents folder.
    EXPECT_TRUE(AddressBook::filePath().startsWith(dataRoot()));
    EXPECT_FALSE(AddressBook::filePath().startsWith(AppPaths::documentsPath()));
    writeBook(kTwoCards);
    auto* picker = new PeoplePicker(this);
    picker->present();
    ASSERT_EQ(PeoplePicker::visiblePickers(), QList<PeoplePicker*>{picker});
    auto* table = child<TableView>(window(), QStringLiteral("peoplePickerTable"));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->numberOfRowsInSection(0), 2);
    // Rows follow file order, so row 1 is the card without numbers.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1})->textLabel()->text(), QStringLiteral("李四"));
    saveScreenshot(QStringLiteral("people-picker"));

    // Tapping the centre of row 0 picks the first card; its three numbers keep file order, with
    // the group prefix gone.
    tap(table, table->rectForRowAtIndexPath({0, 0}).center());
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked[0].phoneNumbers.size(), 3);
    EXPECT_EQ(picked[0].phoneNumbers[1], QStringLiteral("+86-139-0000-0002"));
    EXPECT_TRUE(PeoplePicker::visiblePickers().isEmpty());
}

TEST_F(PeoplePickerTest, aBookOverTheSizeCapIsNotReadAndThePickerSaysSo)
{
    // Padding after the card keeps the file a valid book of one card.
    QByteArray atCap = kTwoCards.left(kTwoCards.indexOf("BEGIN:VCARD", 1));
    // Newlines fill the file to exactly kMaxFileBytes, a size that is still read.
    atCap += QByteArray(AddressBook::kMaxFileBytes - atCap.size(), '\n');
    writeBook(atCap);
    EXPECT_EQ(AddressBook::contacts().size(), 1);

    // One byte over the cap yields no contacts and a non-empty problem text.
    writeBook(atCap + '\n');
    QString problem;
    EXPECT_TRUE(AddressBook::contacts(&problem).isEmpty());
    EXPECT_FALSE(problem.isEmpty());

    auto* picker = new PeoplePicker(this);
    picker->present();
    auto* empty = child<QLabel>(window(), QStringLiteral("peoplePickerEmptyLabel"));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->text(), QStringLiteral("通讯录文件超过 4 MB，无法读取：\n") + AddressBook::filePath());
    saveScreenshot(QStringLiteral("people-picker-too-large"));
    tap(child<QPushButton>(window(), QStringLiteral("peoplePickerCancel")));
    EXPECT_EQ(cancels, 1);
}

TEST_F(PeoplePickerTest, anEmptyBookNamesItsFileAndCancelPicksNobody)
{
    // A missing file reads as no contacts, and the picker's empty label then names the path where
    // a book would be read.
    QFile::remove(AddressBook::filePath());
    EXPECT_TRUE(AddressBook::contacts().isEmpty());
    auto* picker = new PeoplePicker(this);
    picker->present();
    auto* empty = child<QLabel>(window(), QStringLiteral("peoplePickerEmptyLabel"));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_TRUE(empty->text().contains(AddressBook::filePath()));
    saveScreenshot(QStringLiteral("people-picker-empty"));

    tap(child<QPushButton>(window(), QStringLiteral("peoplePickerCancel")));
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(picked.isEmpty());
    EXPECT_TRUE(PeoplePicker::visiblePickers().isEmpty());
}
