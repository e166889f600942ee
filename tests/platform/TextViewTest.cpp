/*
 * Checks that a TextView asks its delegate about each user edit before applying it, refuses it
 * when told, and otherwise applies it and calls textViewDidChange once. A Recorder delegate logs
 * every question, the text at that moment and the count of changes. Each case runs twice from the
 * same cursor, refused then allowed. The cases build on one another: "aa" becomes "aaa", "aa",
 * "aaaa", then "baaaa", the last through a simulated drag and drop.
 */
#include "platform/TextView.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace {
namespace text_view_test {

// Records what it is asked and answers as told.
class Recorder : public TextViewDelegate {
public:
    bool textView(TextView* view, TextRange range, const QString& replacement) override
    {
        asked.append({range, replacement});
        textWhenAsked = view->text();
        return answer;
    }
    // The test expects one call per allowed edit and none per refused one.
    void textViewDidChange(TextView*) override { ++changes; }

    struct Asked {
        TextRange range;
        QString replacement;
        bool operator==(const Asked&) const = default;
    };
    QList<Asked> asked;
    QString textWhenAsked;
    bool answer = true;
    int changes = 0;
};

// setPosition moves anchor and position together, so the cursor handed back through setTextCursor
// has no selection.
void placeCursor(TextView& view, int at)
{
    QTextCursor cursor = view.textCursor();
    cursor.setPosition(at);
    view.setTextCursor(cursor);
}

} // namespace text_view_test
} // namespace

using namespace text_view_test;

TEST(TextView, eachEditIsAskedForWithItsExactRangeBeforeItHappens)
{
    TextView view;
    Recorder recorder;
    view.setDelegate(&recorder);
    view.show();
    view.setText(QStringLiteral("aa"));
    EXPECT_TRUE(recorder.asked.isEmpty());

    struct Case {
        const char* what;
        int cursorAt;
        std::function<void()> edit;
        TextRange range;
        QString replacement;
        QString result;
    };
    const Case cases[] = {
        // Between two equal letters: the place of the cursor, not the end.
        {"typing", 1, [&] { QTest::keyClick(&view, Qt::Key_A); }, {1, 0}, QStringLiteral("a"), QStringLiteral("aaa")},
        {"deleting", 1, [&] { QTest::keyClick(&view, Qt::Key_Backspace); }, {0, 1}, QString(), QStringLiteral("aa")},
        {"pasting", 1,
         [&] {
             QGuiApplication::clipboard()->setText(QStringLiteral("aa"));
             QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier);
         },
         {1, 0}, QStringLiteral("aa"), QStringLiteral("aaaa")},
        {"dropping", 0,
         [&] {
             // The mime data lives on the stack and stays valid because sendEvent delivers both
             // events before the lambda returns.
             QMimeData data;
             data.setText(QStringLiteral("b"));
             // The drop is preceded by a drag-enter, as in a real drag, and both go to the
             // viewport. The point (1, 1) near the top left is expected to map to position 0.
             QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(view.viewport(), &enter);
             QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(view.viewport(), &drop);
         },
         {0, 0}, QStringLiteral("b"), QStringLiteral("baaaa")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = view.text();
        placeCursor(view, c.cursorAt);
        recorder.asked.clear();
        // The change count is reset per case so that each refused run and each allowed run is
        // counted on its own.
        recorder.changes = 0;
        // Refused: asked once, with the text still as it was, and nothing changes.
        recorder.answer = false;
        c.edit();
        ASSERT_EQ(recorder.asked.size(), 1);
        EXPECT_EQ(recorder.asked.first(), (Recorder::Asked{c.range, c.replacement}));
        EXPECT_EQ(recorder.textWhenAsked, before);
        EXPECT_EQ(view.text(), before);
        EXPECT_EQ(recorder.changes, 0);
        // Let through: the same question, then the change and its report.
        recorder.answer = true;
        // The cursor is placed again so the allowed run starts where the refused one did.
        placeCursor(view, c.cursorAt);
        c.edit();
        ASSERT_EQ(recorder.asked.size(), 2);
        EXPECT_EQ(recorder.asked.last(), recorder.asked.first());
        EXPECT_EQ(view.text(), c.result);
        EXPECT_EQ(recorder.changes, 1);
    }
}
