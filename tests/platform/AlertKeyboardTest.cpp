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
        ASSERT_TRUE(m_field->hasFocus());
    }
    void type(const char* keys) const
    {
        for (const char* key = keys; *key; ++key)
            QTest::keyClick(window()->windowHandle(), *key);
        QCoreApplication::processEvents();
    }
    static AlertView* open(const QString& message)
    {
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
    first->clickButtonAtIndex(0);
    type("gh");
    EXPECT_EQ(m_field->text(), QStringLiteral("ab"));
    close(second);
    type("ij");
    EXPECT_EQ(m_field->text(), QStringLiteral("abij"));
}

// Return, Enter and Escape do nothing to an alert either: it closes only by its buttons.
TEST_F(AlertKeyboard, returnAndEscapeNeitherCloseTheAlertNorReachTheField)
{
    bool returned = false;
    QObject::connect(m_field, &QLineEdit::returnPressed, m_field, [&] { returned = true; });
    AlertView* alert = open(QStringLiteral("验证码已成功发送到您的手机！请查收！"));
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
        QTest::keyClick(window()->windowHandle(), key);
    QCoreApplication::processEvents();
    EXPECT_EQ(AlertView::lastAlert(), alert);
    EXPECT_FALSE(returned);
    close(alert);
    EXPECT_TRUE(m_field->hasFocus());
}
