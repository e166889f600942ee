/*
 * Shared fixture for the history-screen tests. HistoryList pins the clock and session to a
 * logged-in account and stores credentials for the silent re-login. It also swaps in a recorder
 * for the record-screen maker, so tests can inspect what a row tap would open. Its helpers serve
 * JSON rows through the stub backend page by page, build measurement and girth rows, open the
 * screen and find its child widgets by object name. SetUp must run before any helper, and TearDown
 * removes the recorder again.
 */
#pragma once

#include "support/BackendTestCase.h"
#include "support/LogCapture.h"
#include "support/UiTestCase.h"

#include "History/HistoryFolderScreens.h"
#include "History/UserTestHistoryViewController.h"
#include "History/UserWeightHistoryCellNew.h"
#include "History/UserWeightHistoryMianView.h"
#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/ScreenSeams.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/AlertView.h"
#include "platform/ImageView.h"
#include "platform/Keychain.h"
#include "platform/NavigationController.h"
#include "platform/PlatformClock.h"
#include "platform/TextValue.h"
#include "platform/UserDefaults.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QJsonArray>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

// What the record screen was opened with; the screen itself is a bare page.
class RecordingMeasureScreens : public MeasureScreens {
public:
    // Every call appends its input to made, so tests can count opens and inspect each one; the
    // returned page's object name lets tests recognise it as the top view controller.
    ViewController* makeHistoryBodyAssetViewController(const RecordScreenInput& input) override
    {
        made.append(input);
        auto* screen = new ViewController;
        screen->setObjectName(QStringLiteral("recordScreen"));
        return screen;
    }
    QList<RecordScreenInput> made;
};

// A history screen of the logged-in account 1024 (token "tok") against the
// stub backend, on Monday 7 March 2016 at 10:00; the record screen's maker
// records what it is handed.
class HistoryList : public UiBackendTestCase {
protected:
    // Paths come from NetworkURLManager and BackendPath, so the stub routes follow those
    // definitions.
    static QString bodyPath() { return NetworkURLManager::getUserTestHistoryListURL().path(); }
    static QString girthPath() { return NetworkURLManager::getAllLinesDataURL().path(); }
    static QString bodyDeletePath() { return NetworkURLManager::getUpdateTestingRecordTypeURL().path(); }
    static QString girthDeletePath() { return NetworkURLManager::getUpdateTestingBodyLineRecordTypeURL().path(); }
    static QString recordPath() { return QString::fromLatin1(BackendPath::MeasureRecord_GetById); }
    static QString loginPath() { return QString::fromLatin1(BackendPath::User_LoginExt); }

    void SetUp() override
    {
        UiBackendTestCase::SetUp();
        PlatformClock::instance().setManual(false);
        PlatformClock::instance().setManual(true, QDateTime(QDate(2016, 3, 7), QTime(10, 0)));
        // Login ID and current ID start equal, which makes this the account's own history; tests
        // override the current ID or open for another user to cover the other case.
        Session::instance()->setCurrentLoginID(QStringLiteral("1024"));
        Session::instance()->setCurrentID(QStringLiteral("1024"));
        Session::instance()->setToken(QStringLiteral("tok"));
        // The silent re-login's stored credentials.
        UserDefaults::standard().setObject(QStringLiteral("13800000000"), QString::fromLatin1(USER_LOGIN_TELNUMBER));
        Keychain::setItem(QString::fromLatin1(USER_LOGIN_PASSWORD),
                          Unity::encrypt_rsa_stringNSString(QStringLiteral("abc123")));
        // Each test gets a fresh recorder, installed through ScreenSeams so that row taps reach
        // it, as the record-opening tests check.
        m_records = std::make_shared<RecordingMeasureScreens>();
        ScreenSeams::setMeasure(m_records);
    }
    void TearDown() override
    {
        // Removes the recorder before the base teardown, so no later test reaches this fixture's
        // made list.
        ScreenSeams::setMeasure(nullptr);
        UiBackendTestCase::TearDown();
    }

    // The rows served page by page as the backend does.
    void serve(const QString& path, const QJsonArray& rows)
    {
        // The lambda captures rows by value, so later changes to the caller's array do not alter
        // what is served.
        backend().on(path, [rows](const RecordedRequest& request) { return page(rows, request); });
    }
    static StubReply page(const QJsonArray& rows, const RecordedRequest& request)
    {
        // Missing or non-numeric query values become 0. With pagesize 10 and currentpage 2 over 25
        // rows, the loop takes indices 10 to 19; page 3 takes 20 to 24; page 0 starts at -10 and
        // yields nothing. totalpage rounds up, so 25 rows give 3, and qMax keeps a zero page size
        // from dividing by zero.
        const int size = request.queryValue(QStringLiteral("pagesize")).toInt();
        const int number = request.queryValue(QStringLiteral("currentpage")).toInt();
        QJsonArray items;
        for (int i = (number - 1) * size; i >= 0 && i < number * size && i < rows.size(); ++i)
            items.append(rows[i]);
        return StubReply::envelope(0, QJsonObject{{QStringLiteral("items"), items},
                                                  {QStringLiteral("totalcount"), rows.size()},
                                                  {QStringLiteral("totalpage"), (rows.size() + size - 1) / qMax(1, size)}});
    }
    // Every body row has the same values apart from its id and, optionally, its created time.
    static QJsonObject measurement(int id, const QString& created = QStringLiteral("2016-03-05T14:22:10"))
    {
        return {{QStringLiteral("id"), id},
                {QStringLiteral("created"), created},
                {QStringLiteral("weight"), 65.3},
                {QStringLiteral("bodyfatrate"), 22.4},
                {QStringLiteral("musclemass"), 48.1},
                {QStringLiteral("basalmetabolicrate"), 1450.6},
                {QStringLiteral("ismenstruation"), 0}};
    }
    // Ids run consecutively from firstId, so row i has id firstId + i: 101, 102 and so on for body
    // rows, 501 upward for girths.
    static QJsonArray measurements(int count, int firstId = 101)
    {
        QJsonArray rows;
        for (int i = 0; i < count; ++i)
            rows.append(measurement(firstId + i));
        return rows;
    }
    // Passing QJsonValue::Undefined for bust or waist leaves that field out, so a row can lack
    // that measurement entirely.
    static QJsonObject girth(int id, const QJsonValue& bust = 90.5, const QJsonValue& waist = 80.2)
    {
        QJsonObject row{{QStringLiteral("id"), id}, {QStringLiteral("created"), QStringLiteral("2016-03-01T20:10:00")}};
        if (!bust.isUndefined())
            row.insert(QStringLiteral("lenbust"), bust);
        if (!waist.isUndefined())
            row.insert(QStringLiteral("lenwaist"), waist);
        return row;
    }
    static QJsonArray girths(int count, int firstId = 501)
    {
        QJsonArray rows;
        for (int i = 0; i < count; ++i)
            rows.append(girth(firstId + i));
        return rows;
    }

    // The screen as the settings row (or a profile page) opens it, on screen.
    UserTestHistoryViewController* open(const QString& userID = QStringLiteral("1024"), bool isSettingComing = true,
                                        int isLineTypeComing = 0)
    {
        // Built through HistoryFolderScreens; qobject_cast yields null if the result is of another
        // type.
        HistoryFolderScreens makers;
        auto* screen = qobject_cast<UserTestHistoryViewController*>(
            makers.makeUserTestHistoryViewController(userID, isSettingComing, isLineTypeComing));
        showRoot(screen);
        m_screen = screen;
        return screen;
    }
    UserTestHistoryViewController* screen() const { return m_screen; }
    // Children are found by object name, so these return null when the widget is absent, as the
    // edit button is for another user's history.
    UserWeightHistoryMianView* bodyList() const { return child<UserWeightHistoryMianView>(m_screen, QStringLiteral("mainView")); }
    UserWeightHistoryMianView* girthList() const { return child<UserWeightHistoryMianView>(m_screen, QStringLiteral("mainView1")); }
    QPushButton* editButton() const { return child<QPushButton>(m_screen, QStringLiteral("editBtn")); }
    QPushButton* deleteButton() const { return child<QPushButton>(m_screen, QStringLiteral("deleteBtn")); }
    ImageView* selectAllImage() const { return child<ImageView>(m_screen, QStringLiteral("selectAllImageView")); }
    QWidget* editBar() const { return ViewTags::viewWithTag(m_screen->view(), UserTestHistoryViewController::kEditBarTag); }

    // Animations step once a frame and end on the first frame past their time.
    static constexpr qint64 kFrame = 16;

    // Spins the event loop until the condition holds, and gives up after ten seconds.
    static bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 10000); }
    static bool waitForRows(UserWeightHistoryMianView* list, int rows)
    {
        return waitFor([list, rows] { return list->userDataArr().size() == rows; });
    }
    // Counts table rows, which exceed the data rows by one while a load-more row is shown.
    static int tableRows(UserWeightHistoryMianView* list) { return list->tableView()->numberOfRowsInSection(0); }
    // Cells exist only for visible rows, so when the row has none the table first scrolls to that
    // row's top. The result is null if the cell is not a UserWeightHistoryCell.
    static UserWeightHistoryCell* cellAt(UserWeightHistoryMianView* list, int row)
    {
        TableView* table = list->tableView();
        const QRect rect = table->rectForRowAtIndexPath({0, row});
        if (!table->cellForRowAtIndexPath({0, row}))
            table->setContentOffset(QPoint(0, rect.top()));
        return qobject_cast<UserWeightHistoryCell*>(table->cellForRowAtIndexPath({0, row}));
    }
    // A person's tap on a row (scrolled into view first).
    static void tapRow(UserWeightHistoryMianView* list, int row)
    {
        UserWeightHistoryCell* cell = cellAt(list, row);
        ASSERT_NE(cell, nullptr) << "row " << row;
        tapThroughWindow(cell, QPoint(cell->width() / 2, 10));
    }
    static QStringList alertMessages()
    {
        QStringList messages;
        for (AlertView* alert : AlertView::visibleAlerts())
            messages.append(alert->message());
        return messages;
    }
    static void dismissAlerts()
    {
        // Presses the first button of each visible alert, then processes events so the alerts are
        // gone before the next check.
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->clickButtonAtIndex(0);
        QCoreApplication::processEvents();
    }
    static QString plain(const QLabel* label)
    {
        // Parses the label text as HTML so the comparison sees only the text a user would read,
        // without markup.
        QTextDocument document;
        document.setHtml(label->text());
        return document.toPlainText();
    }
    // Taps the edit button and lets every slide end.
    void toggleEditMode()
    {
        tapThroughWindow(editButton());
        // Waits out the tab-strip slide and the edit-bar slide plus two frames, since an animation
        // ends only on the first frame past its time. Posted deletions then run, so an edit bar
        // removed on leaving edit mode is really gone.
        advance(UserTestHistoryViewController::kSlideMs + UserTestHistoryViewController::kEditBarSlideMs + kFrame * 2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::shared_ptr<RecordingMeasureScreens> m_records;
    UserTestHistoryViewController* m_screen = nullptr;
};
