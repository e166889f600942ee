/*
 * Checks how AlertView takes keyboard focus from the screen behind it and gives it back. SetUp
 * shows a root screen with one line edit and focuses it by a tap through the window. type() sends
 * keys to the window, so they reach whatever holds focus. The tests open one or more alerts, send
 * keys or Tab, and check which button was pressed, whether the field got text, and where focus
 * lands once the last alert closes.
 */
#include "support/UiTestCase.h"

#include "platform/AlertView.h"
#include "platform/NavigationController.h"
#include "platform/ViewController.h"

#include <QLineEdit>
#include <QTest>

namespace {

class AlertKeyboard : public UiTestCase {
protected:
    void SetUp() override
    {
        UiTestCase::SetUp();
        auto* screen = new ViewController;
        m_field = new QLineEdit(screen);
        m_field->setGeometry(20, 100, 200, 40);
        showRoot(screen);
        tapThroughWindow(m_field);
        // Focus must be on the field before any alert opens, since the tests check that it is
        // returned there.
        ASSERT_TRUE(m_field->hasFocus());
    }
    void type(const char* keys) const
    {
        // Keys go to the window handle rather than the field, so an open alert can intercept them;
        // processEvents delivers them before the caller checks the text.
        for (const char* key = keys; *key; ++key)
            QTest::keyClick(window()->windowHandle(), *key);
        QCoreApplication::processEvents();
    }
    static AlertView* open(const QString& message)
    {
        // No delegate, and a single button at index 0, named alertButton0.
        auto* alert = new AlertView(QStringLiteral("提示"), message, nullptr, QStringLiteral("确认"));
        alert->show();
        return alert;
    }
    static void close(AlertView* alert) { tapThroughWindow(child(alert, QStringLiteral("alertButton0"))); }

    QLineEdit* m_field = nullptr;
};

} // namespace

// Two alerts, the first closed first: the keyboard stays with the one still
// open, and only the last closed gives it back to the field.
TEST_F(AlertKeyboard, keysReachNoFieldWhileAnyAlertIsOpenAndTheFieldHasThemAgainAfterTheLast)
{
    type("ab");
    AlertView* first = open(QStringLiteral("第一个"));
    type("cd");
    AlertView* second = open(QStringLiteral("第二个"));
    type("ef");
    // Closing the first alert in code while the second is still open must not give the field its
    // keyboard back, so "gh" is lost as well.
    first->clickButtonAtIndex(0);
    type("gh");
    EXPECT_EQ(m_field->text(), QStringLiteral("ab"));
    close(second);
    type("ij");
    EXPECT_EQ(m_field->text(), QStringLiteral("abij"));
}

// A one-button alert: Return, Enter and Escape press its button, and the
// field behind has the keyboard again without having seen the key.
TEST_F(AlertKeyboard, anyOfTheThreeKeysPressesTheOnlyButton)
{
    bool returned = false;
    QObject::connect(m_field, &QLineEdit::returnPressed, m_field, [&] { returned = true; });
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        QList<int> pressed;
        AlertView* alert = open(QStringLiteral("验证码已成功发送到您的手机！请查收！"));
        QObject::connect(alert, &AlertView::clicked, [&](int index) { pressed.append(index); });
        QTest::keyClick(window()->windowHandle(), key);
        QCoreApplication::processEvents();
        // The key both pressed index 0 and closed the alert.
        EXPECT_EQ(AlertView::lastAlert(), nullptr);
        EXPECT_EQ(pressed, QList<int>{0});
        EXPECT_TRUE(m_field->hasFocus());
    }
    EXPECT_FALSE(returned);
}

// With two buttons the keys press only the one its caller named harmless,
// wherever it stands; with none named, no key presses either.
TEST_F(AlertKeyboard, withTwoButtonsTheKeysPressOnlyTheNamedHarmlessOne)
{
    struct Case {
        const char* name;
        QString first;
        QString second;
        int harmless;
    };
    const Case cases[] = {
        {"harmless second", QStringLiteral("是"), QStringLiteral("否"), 1},
        {"harmless first", QStringLiteral("取消"), QStringLiteral("删除"), 0},
        {"none named", QStringLiteral("取消"), QStringLiteral("确认"), -1},
    };
    for (const Case& c : cases) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(key));
            QList<int> pressed;
            // c.first is button 0 and c.second is button 1.
            auto* alert = new AlertView(QStringLiteral("提示"), QStringLiteral("是否放弃本次修改？"), nullptr, c.first, {c.second});
            if (c.harmless >= 0)
                alert->setSafeButtonIndex(c.harmless);
            QObject::connect(alert, &AlertView::clicked, [&](int index) { pressed.append(index); });
            alert->show();
            QTest::keyClick(window()->windowHandle(), key);
            QCoreApplication::processEvents();
            if (c.harmless >= 0) {
                EXPECT_EQ(pressed, QList<int>{c.harmless});
                EXPECT_EQ(AlertView::lastAlert(), nullptr);
            } else {
                EXPECT_TRUE(pressed.isEmpty());
                // ASSERT, because close() below needs this alert to still be open.
                ASSERT_EQ(AlertView::lastAlert(), alert);
                close(alert);
            }
        }
    }
}

// Tab and Shift+Tab hand the keyboard to no field behind the alert.
TEST_F(AlertKeyboard, tabStaysInsideTheAlert)
{
    // A second field gives Tab somewhere to go if focus leaked out of the alert.
    auto* other = new QLineEdit(m_field->parentWidget());
    other->setGeometry(20, 160, 200, 40);
    other->show();
    AlertView* alert = open(QStringLiteral("请输入验证码！"));
    QTest::keyClick(window()->windowHandle(), Qt::Key_Tab);
    type("a");
    QTest::keyClick(window()->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
    type("b");
    // Focus stays on the alert itself, so "a" and "b" reach neither field.
    EXPECT_EQ(window()->focusWidget(), alert);
    EXPECT_TRUE(m_field->text().isEmpty());
    EXPECT_TRUE(other->text().isEmpty());
    close(alert);
    // Closing hands focus back to the field that had it, not to the other one.
    EXPECT_TRUE(m_field->hasFocus());
}
