/*
 * Checks that a TextField asks its delegate about each user edit before applying it, passing the
 * exact range and replacement text, and that a refusal leaves the text untouched and emits no
 * textEdited. A Recorder delegate logs every question and the text it saw at that moment, and
 * answers with a flag the test sets. Each case runs twice from the same placement, first refused
 * and then allowed. The cases build on one another's results.
 */
#include "platform/TextField.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {
namespace text_field_test {

// Records what it is asked and answers as told.
class Recorder : public TextFieldDelegate {
public:
    // Capturing field->text() at call time lets the test prove the question comes before the
    // change.
    bool textField(TextField* field, TextRange range, const QString& replacement) override
    {
        asked.append({range, replacement});
        textWhenAsked = field->text();
        return answer;
    }

    struct Asked {
        TextRange range;
        QString replacement;
        // The defaulted equality lets whole questions be compared with EXPECT_EQ, which needs
        // TextRange to be comparable too.
        bool operator==(const Asked&) const = default;
    };
    QList<Asked> asked;
    QString textWhenAsked;
    bool answer = true;
};

} // namespace text_field_test
} // namespace

using namespace text_field_test;

TEST(TextField, eachEditIsAskedForWithItsExactRangeBeforeItHappens)
{
    TextField field;
    Recorder recorder;
    field.setDelegate(&recorder);
    field.show();
    // The text is set by code, not by the user, so no question is expected for it.
    field.setText(QStringLiteral("11"));
    EXPECT_TRUE(recorder.asked.isEmpty());
    QSignalSpy edited(&field, &QLineEdit::textEdited);

    struct Case {
        const char* what;
        int cursorAt;
        int selectTo; // -1: no selection
        std::function<void()> edit;
        TextRange range;
        QString replacement;
        QString result;
    };
    // Each case starts from the text the one before left, so the order matters: "11" becomes
    // "111", "11", "2", then "2345". Ranges read as start and length, e.g. a backspace at 1 gives
    // {0, 1}.
    const Case cases[] = {
        // Between two equal digits: the place of the cursor, not the end.
        {"typing", 1, -1, [&] { QTest::keyClick(&field, Qt::Key_1); }, {1, 0}, QStringLiteral("1"), QStringLiteral("111")},
        {"deleting the first", 1, -1, [&] { QTest::keyClick(&field, Qt::Key_Backspace); }, {0, 1}, QString(),
         QStringLiteral("11")},
        {"typing over a selection", 0, 2, [&] { QTest::keyClick(&field, Qt::Key_2); }, {0, 2}, QStringLiteral("2"),
         QStringLiteral("2")},
        {"pasting", 1, -1,
         [&] {
             // The clipboard is filled inside the lambda so the refused run and the allowed run
             // paste the same text.
             QGuiApplication::clipboard()->setText(QStringLiteral("345"));
             QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
         },
         {1, 0}, QStringLiteral("345"), QStringLiteral("2345")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = field.text();
        // This is called again before the allowed run so that it starts from the same cursor or
        // selection as the refused one. setSelection takes a start and a length, so 0 to 2 selects
        // two characters.
        const auto place = [&] {
            if (c.selectTo >= 0)
                field.setSelection(c.cursorAt, c.selectTo - c.cursorAt);
            else
                field.setCursorPosition(c.cursorAt);
        };
        place();
        recorder.asked.clear();
        edited.clear();
        // Refused: asked once, with the text still as it was, and nothing changes.
        recorder.answer = false;
        c.edit();
        ASSERT_EQ(recorder.asked.size(), 1);
        EXPECT_EQ(recorder.asked.first(), (Recorder::Asked{c.range, c.replacement}));
        EXPECT_EQ(recorder.textWhenAsked, before);
        EXPECT_EQ(field.text(), before);
        EXPECT_EQ(edited.size(), 0);
        // Let through: the same question, then the change and its report.
        recorder.answer = true;
        place();
        c.edit();
        ASSERT_EQ(recorder.asked.size(), 2);
        // The allowed run must pose exactly the question the refused run posed.
        EXPECT_EQ(recorder.asked.last(), recorder.asked.first());
        EXPECT_EQ(field.text(), c.result);
        EXPECT_EQ(edited.size(), 1);
    }

    // The return key is no change and still reported.
    QSignalSpy returned(&field, &QLineEdit::returnPressed);
    recorder.asked.clear();
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(returned.size(), 1);
    EXPECT_TRUE(recorder.asked.isEmpty());
}
