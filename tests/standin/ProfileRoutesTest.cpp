#include "StandinFixture.h"
#include "ImageFiles.h"
#include "support/JpegBytes.h"

#include "platform/JpegScans.h"

#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Backend/RequestManager.h"
#include "PublicClasses/State/Session.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

QByteArray jpegBytes(int side = 16)
{
    // Later tests compare served bytes with a fresh call, so equal sides must give equal bytes.
    return JpegBytes::of(QSize(side, side));
}

// A head image sent as the app sends it; `body` holds the answer once `done`.
void startUpload(const QString& baseURL, qint64 id, const QString& token, const QString& fileName,
                 const QByteArray& picture, QByteArray* body, bool* done)
{
    // Group 1, the user id and the session token go as form fields, and the picture as part "pic"
    // under the caller's file name. A transport failure sets done but leaves the body empty.
    RequestManager::multipartPOST(
        baseURL + QStringLiteral("/Image/Upload"),
        {{QStringLiteral("group"), QStringLiteral("1")}, {QStringLiteral("userid"), QString::number(id)},
         {QStringLiteral("ut"), token}},
        {{QStringLiteral("pic"), fileName, QByteArrayLiteral("image/jpeg"), picture}},
        [body, done](RequestTask*, const QByteArray& answer) {
            *body = answer;
            *done = true;
        },
        [done](RequestTask*, const RequestError&) { *done = true; });
}

// A stand-in of the test's own, listening, with the demo account: its id
// and a session's token.
void openDemo(StandinBackend& backend, qint64* id, QString* token)
{
    // A failed ASSERT here only returns from this helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(backend.setupError().isEmpty());
    *id = backend.seedAccount(QString::fromLatin1(kDemoPhone), kDemoPassword, demoProfile());
    // Port 0 asks for any free port; a returned 0 means the backend did not start listening.
    ASSERT_NE(backend.listenLocal(0), 0);
    *token = backend.store().openSession(*id, QDateTime::currentDateTimeUtc().addSecs(600));
}

// The address of a head image uploaded and taken; empty when it was not.
QString uploaded(const StandinBackend& backend, qint64 id, const QString& token, const QString& fileName,
                 const QByteArray& picture)
{
    bool done = false;
    QByteArray body;
    startUpload(backend.baseURL(), id, token, fileName, picture, &body, &done);
    // The wait keeps the body and flag, which the callbacks write through pointers, in scope until
    // an answer arrives.
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kAnswerWaitMs));
    // Data holds the new address on success; on a failure or a refusal this gives an empty string.
    const QString url = ReplyEnvelope::objectFromBody(body).value(QStringLiteral("data")).toString();
    EXPECT_FALSE(url.isEmpty()) << body.toStdString();
    return url;
}

} // namespace

// The profile's edits and its head image, through the app's request layer.
class ProfileRoutes : public StandinFixture {
protected:
    void SetUp() override
    {
        StandinFixture::SetUp();
        ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword))), 0);
    }
    QString id() const { return QString::number(demoId()); }
    QJsonObject update(QVariantMap parameters)
    {
        // Every update carries the fixture's session token, replacing any "ut" that the caller
        // passed.
        parameters.insert(QStringLiteral("ut"), Session::instance()->token());
        return post("/User/UpdateById", parameters);
    }
    QJsonObject user()
    {
        return get("/User/GetById", {{QStringLiteral("Id"), id()}}).value(QStringLiteral("data")).toObject();
    }
    // A multipart upload as the profile page sends it; the answer's body.
    QByteArray upload(const QString& userId, const QByteArray& picture, bool withToken = true)
    {
        // Leaving the token out makes the upload take the no-session path.
        RequestManager::Fields fields{{QStringLiteral("group"), QStringLiteral("1")}, {QStringLiteral("userid"), userId}};
        if (withToken)
            fields.append({QStringLiteral("ut"), Session::instance()->token()});
        QByteArray body;
        bool done = false;
        RequestManager::multipartPOST(
            backend().baseURL() + QStringLiteral("/Image/Upload"), fields,
            {{QStringLiteral("pic"), QStringLiteral("pic"), QByteArrayLiteral("image/jpeg;application/octet-stream"), picture}},
            [&](RequestTask*, const QByteArray& answer) {
                body = answer;
                done = true;
            },
            [&](RequestTask*, const RequestError& error) {
                // A transport error's description becomes the body, so the caller's expectations
                // print it.
                body = error.description.toUtf8();
                done = true;
            });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kAnswerWaitMs));
        return body;
    }
    // A plain GET of a path; its status, body and content type.
    std::tuple<int, QByteArray, QByteArray> fetch(const QString& url)
    {
        // One manager for each fetch; the reply is deleted before the manager goes out of scope.
        QNetworkAccessManager network;
        QNetworkReply* reply = network.get(QNetworkRequest(QUrl(url)));
        EXPECT_TRUE(QTest::qWaitFor([reply] { return reply->isFinished(); }, kAnswerWaitMs));
        // Status is 0 when the reply carries no HTTP status.
        const auto result = std::make_tuple(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                                            reply->readAll(), reply->header(QNetworkRequest::ContentTypeHeader).toByteArray());
        delete reply;
        return result;
    }
};

TEST_F(ProfileRoutes, anUpdateChangesOnlyTheFieldsSentAndReadsTheBirthdayAsTheAppSendsIt)
{
    QJsonObject answer = update({{QStringLiteral("id"), id()}, {QStringLiteral("UserName"), QStringLiteral("新名字")}});
    ASSERT_EQ(ReplyEnvelope::status(answer), 0) << ReplyEnvelope::errorMessage(answer).toStdString();
    EXPECT_EQ(answer.value(QStringLiteral("data")).toObject().value(QStringLiteral("username")).toString(), QStringLiteral("新名字"));
    // Height was not sent, so it must still read as seeded.
    EXPECT_EQ(user().value(QStringLiteral("height")).toInt(), demoProfile().height);

    // Three spellings of the same day; every one must be stored as "1991-03-05T00:00:00".
    for (const QString& birthday : {QStringLiteral("1991-3-5"), QStringLiteral("1991-03-05T00:00:00"),
                                    QStringLiteral("1991-03-05T00:00:00.000Z")}) {
        SCOPED_TRACE(birthday.toStdString());
        answer = update({{QStringLiteral("id"), id()},
                         {QStringLiteral("UserName"), QStringLiteral("新名字")},
                         {QStringLiteral("Birthdate"), birthday},
                         {QStringLiteral("Gender"), QStringLiteral("2")},
                         {QStringLiteral("Height"), QStringLiteral("172")}});
        ASSERT_EQ(ReplyEnvelope::status(answer), 0) << ReplyEnvelope::errorMessage(answer).toStdString();
        const QJsonObject stored = user();
        EXPECT_EQ(stored.value(QStringLiteral("birthdate")).toString(), QStringLiteral("1991-03-05T00:00:00"));
        EXPECT_EQ(stored.value(QStringLiteral("gender")).toInt(), 2);
        EXPECT_EQ(stored.value(QStringLiteral("height")).toInt(), 172);
    }
}

TEST_F(ProfileRoutes, anUpdateRefusesBadFieldsAndOtherAccountsAndChangesNothing)
{
    const QJsonObject before = user();
    struct Case {
        QString field, value, named;
    };
    // Each case sends a valid name plus one bad field. For the UserName cases, insert replaces the
    // valid name, so only the field under test can cause the refusal.
    const Case cases[] = {
        {QStringLiteral("UserName"), QString(), QStringLiteral("姓名不能为空！")},
        {QStringLiteral("UserName"), QStringLiteral("a b"), QStringLiteral("姓名格式错误！")},
        {QStringLiteral("UserName"), QStringLiteral("小明😀"), QStringLiteral("姓名格式错误！")},
        {QStringLiteral("Gender"), QStringLiteral("3"), QStringLiteral("性别格式错误！")},
        {QStringLiteral("Height"), QStringLiteral("251"), QStringLiteral("身高格式错误！")},
        {QStringLiteral("Height"), QStringLiteral("49"), QStringLiteral("身高格式错误！")},
        {QStringLiteral("Birthdate"), QStringLiteral("1800-01-01"), QStringLiteral("生日格式错误！")},
        {QStringLiteral("Birthdate"), QStringLiteral("2999-01-01"), QStringLiteral("生日格式错误！")},
        {QStringLiteral("Birthdate"), QStringLiteral("1990-13-01"), QStringLiteral("生日格式错误！")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named.toStdString());
        QVariantMap parameters{{QStringLiteral("id"), id()}, {QStringLiteral("UserName"), QStringLiteral("好名字")}};
        parameters.insert(c.field, c.value);
        const QJsonObject answer = update(parameters);
        // Every bad field gives error 1001 with a message that names the field.
        EXPECT_EQ(ReplyEnvelope::error(answer), 1001);
        EXPECT_EQ(ReplyEnvelope::errorMessage(answer), c.named);
    }
    // An id 100 past the demo's belongs to another account, or to none, and must be refused.
    const QJsonObject other = update({{QStringLiteral("id"), QString::number(demoId() + 100)},
                                      {QStringLiteral("UserName"), QStringLiteral("好名字")}});
    EXPECT_NE(ReplyEnvelope::status(other), 0);
    // Comparing the whole profile shows that no refusal changed any field.
    EXPECT_EQ(user(), before);
}

TEST_F(ProfileRoutes, anUploadedHeadImageBecomesTheAccountsAndIsServedWithASmallThumbnail)
{
    // A 640-pixel side makes the thumbnail clearly smaller than the original.
    const QByteArray picture = jpegBytes(640);
    const QJsonObject answer = ReplyEnvelope::objectFromBody(upload(id(), picture));
    ASSERT_EQ(ReplyEnvelope::status(answer), 0) << ReplyEnvelope::errorMessage(answer).toStdString();
    const QString url = answer.value(QStringLiteral("data")).toString();
    EXPECT_TRUE(url.startsWith(backend().baseURL() + QStringLiteral("/images/"))) << url.toStdString();
    EXPECT_TRUE(url.endsWith(QStringLiteral(".jpg")));
    EXPECT_EQ(user().value(QStringLiteral("headimg")).toString(), url);

    const auto [status, body, type] = fetch(url);
    EXPECT_EQ(status, 200);
    // The original is served byte for byte, not re-encoded.
    EXPECT_EQ(body, picture);
    EXPECT_EQ(type, QByteArrayLiteral("image/jpeg"));
    const auto [thumbnailStatus, thumbnail, thumbnailType] = fetch(url.left(url.size() - 4) + QStringLiteral("_x1.jpg"));
    EXPECT_EQ(thumbnailStatus, 200);
    EXPECT_EQ(thumbnailType, QByteArrayLiteral("image/jpeg"));
    // The thumbnail is square, kThumbnailSide on each side.
    EXPECT_EQ(QImage::fromData(thumbnail, "JPEG").size(), QSize(ImageFiles::kThumbnailSide, ImageFiles::kThumbnailSide));
    // A path that leaves the folder, a name of the wrong shape, and a well-formed 32-character
    // name with no file behind it all give 404.
    for (const QString& path : {QStringLiteral("/images/../standin.sqlite"), QStringLiteral("/images/abc.jpg"),
                                QStringLiteral("/images/") + QString(32, QLatin1Char('0')) + QStringLiteral(".jpg")})
        EXPECT_EQ(std::get<0>(fetch(backend().baseURL() + path)), 404) << path.toStdString();
}

TEST_F(ProfileRoutes, anUploadRefusesWhatIsNotTheAccountsJpegOfAtMostTwoMebibytesAndSixteenMegapixels)
{
    struct Case {
        const char* what;
        QString userId;
        QByteArray picture;
        bool withToken;
        int status;
        QString message; // when it matters
    };
    QByteArray large = jpegBytes();
    // A valid 16-pixel JPEG followed by 2 MiB of filler exceeds the 2 MiB limit.
    large.append(QByteArray(2 * 1024 * 1024, 'x'));
    // Refusals answer status 1, and a missing session answers status 3. The message is checked
    // only where one is given, because an empty braced QString is null.
    const Case cases[] = {
        {"not a JPEG", id(), QByteArrayLiteral("GIF89a...."), true, 1, {}},
        {"a JPEG's head on nothing", id(), QByteArrayLiteral("\xFF\xD8\xFF\xE0 nothing"), true, 1,
         QStringLiteral("图片格式错误！")},
        // Refused unread, as one that does not read.
        {"far more scans than encoders write", id(),
         JpegBytes::withRepeatedScan(QSize(64, 64), JpegScans::kMax - 5), true, 1, QStringLiteral("图片格式错误！")},
        {"too large", id(), large, true, 1, {}},
        {"5700 x 5700 pixels", id(), JpegBytes::claimingSize(jpegBytes(), 5700, 5700), true, 1,
         QStringLiteral("图片尺寸过大，请选择较小的图片！")},
        {"another user", QString::number(demoId() + 7), jpegBytes(), true, 1, {}},
        {"no session", id(), jpegBytes(), false, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QJsonObject answer = ReplyEnvelope::objectFromBody(upload(c.userId, c.picture, c.withToken));
        EXPECT_EQ(ReplyEnvelope::status(answer), c.status);
        if (!c.message.isNull()) {
            EXPECT_EQ(ReplyEnvelope::errorMessage(answer), c.message);
        }
    }
    // None of the refused uploads set a head image.
    EXPECT_EQ(user().value(QStringLiteral("headimg")).toString(), QString());
    // As many scans as are read pass.
    const QJsonObject answer = ReplyEnvelope::objectFromBody(
        upload(id(), JpegBytes::withRepeatedScan(QSize(64, 64), JpegScans::kMax - 6)));
    EXPECT_EQ(ReplyEnvelope::status(answer), 0);
}

// A stand-in with its database in a file keeps the pictures beside it, under
// names of its own, and serves them again after a restart.
TEST(ProfileRoutesOnDisk, anUploadedPictureIsAFileBesideTheDatabase)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    StandinBackend::Options options;
    options.databasePath = folder.filePath(QStringLiteral("standin.sqlite"));
    // Discards the backend's console lines.
    options.console = [](const QString&) {};
    QString url;
    {
        // Scoping the backend shuts it down before the folder is inspected and the same database
        // is opened again.
        StandinBackend backend(options);
        ASSERT_TRUE(backend.setupError().isEmpty());
        const qint64 id = backend.seedAccount(QString::fromLatin1(kDemoPhone), kDemoPassword, demoProfile());
        ASSERT_NE(backend.listenLocal(0), 0);
        const QString token = backend.store().openSession(id, QDateTime::currentDateTimeUtc().addSecs(600));
        bool done = false;
        QByteArray body;
        // A client file name that climbs out of the folder must be ignored by the server.
        startUpload(backend.baseURL(), id, token, QStringLiteral("../../evil.jpg"), jpegBytes(), &body, &done);
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, kAnswerWaitMs));
        url = ReplyEnvelope::objectFromBody(body).value(QStringLiteral("data")).toString();
        ASSERT_FALSE(url.isEmpty()) << body.toStdString();
    }
    QDir images(folder.filePath(QStringLiteral("images")));
    const QString name = url.section(QLatin1Char('/'), -1);
    // Exactly two files are expected: the stored name, and its 32-character stem with "_x1.jpg".
    EXPECT_EQ(images.entryList(QDir::Files), QStringList({name, name.left(32) + QStringLiteral("_x1.jpg")}));
    // Nothing was written outside the images folder.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("evil.jpg"))));

    // A picture kept before its thumbnail was made gets one when asked.
    ASSERT_TRUE(images.remove(name.left(32) + QStringLiteral("_x1.jpg")));
    // A new backend on the same database path must find the old picture.
    StandinBackend again(options);
    ASSERT_NE(again.listenLocal(0), 0);
    QNetworkAccessManager network;
    for (const QString& file : {name, name.left(32) + QStringLiteral("_x1.jpg")}) {
        QNetworkReply* reply = network.get(QNetworkRequest(QUrl(again.baseURL() + QStringLiteral("/images/") + file)));
        ASSERT_TRUE(QTest::qWaitFor([reply] { return reply->isFinished(); }, kAnswerWaitMs));
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200) << file.toStdString();
        if (file == name)
            EXPECT_EQ(reply->readAll(), jpegBytes());
        else
            EXPECT_EQ(QImage::fromData(reply->readAll(), "JPEG").size(), QSize(16, 16));
        delete reply;
    }
    // A thumbnail made on request is also written to disk.
    EXPECT_TRUE(images.exists(name.left(32) + QStringLiteral("_x1.jpg")));
}

// A head image replaced by another is gone, though it was just served.
TEST(ProfileRoutesOnDisk, aReplacedHeadImageIsNoLongerServed)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    StandinBackend::Options options;
    options.databasePath = folder.filePath(QStringLiteral("standin.sqlite"));
    options.console = [](const QString&) {};
    StandinBackend backend(options);
    qint64 id = 0;
    QString token;
    ASSERT_NO_FATAL_FAILURE(openDemo(backend, &id, &token));
    QNetworkAccessManager network;
    const auto upload = [&](const QByteArray& picture) { return uploaded(backend, id, token, QStringLiteral("pic"), picture); };
    const auto fetch = [&](const QString& url) {
        // unique_ptr deletes each reply; the manager, declared earlier, outlives them.
        std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(QUrl(url))));
        EXPECT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }, kAnswerWaitMs));
        return std::pair(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll());
    };

    const QString first = upload(jpegBytes(64));
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(fetch(first), std::pair(200, jpegBytes(64)));
    const QString second = upload(jpegBytes(32));
    ASSERT_FALSE(second.isEmpty());
    // Uploading a second picture removes the first one's file, which now gives 404.
    EXPECT_EQ(fetch(first).first, 404);
    EXPECT_EQ(fetch(second), std::pair(200, jpegBytes(32)));
}

namespace {

// The stand-in's picture reads wait at this latch until the test opens it
// (at most a minute: a test that fails does not hang).
struct ReadLatch {
    // Guards open and waiting, which the server's reading threads and the test thread both touch.
    std::mutex mutex;
    std::condition_variable changed;
    // Stays true once released, so later waits return at once.
    bool open = false;
    // The number of readers blocked right now; tests poll it to know a read has reached the latch.
    int waiting = 0;

    void wait()
    {
        std::unique_lock lock(mutex);
        ++waiting;
        // The predicate handles spurious wakeups; the wait returns when opened or after a minute,
        // whichever comes first.
        changed.wait_for(lock, std::chrono::minutes(1), [this] { return open; });
        --waiting;
    }
    void release()
    {
        std::lock_guard lock(mutex);
        open = true;
        // notify_all wakes every blocked reader, not just one.
        changed.notify_all();
    }
    int readersWaiting()
    {
        std::lock_guard lock(mutex);
        return waiting;
    }
};

// A stand-in's options whose picture reads wait at the latch.
StandinBackend::Options readingAt(const std::shared_ptr<ReadLatch>& latch)
{
    StandinBackend::Options options;
    options.console = [](const QString&) {};
    // Captures the shared_ptr, so the latch outlives the test for as long as a reading thread
    // still waits on it.
    options.readPicture = [latch](const QByteArray& jpeg, ImageFiles::Problem* problem) {
        latch->wait();
        // After the latch opens, reading proceeds as normal through ImageFiles::thumbnailOf.
        return ImageFiles::thumbnailOf(jpeg, problem);
    };
    return options;
}

} // namespace

// The picture of an upload is read off the server's thread: others are
// answered meanwhile, and an upload whose picture is not read by its
// deadline is answered as busy and keeps nothing.
TEST(ProfileRoutesPictureRead, othersAreAnsweredWhileAPictureIsReadAndAReadPastItsDeadlineIsDropped)
{
    const auto latch = std::make_shared<ReadLatch>();
    QStringList console;
    StandinBackend::Options options = readingAt(latch);
    options.console = [&console](const QString& line) { console.append(line); };
    // A 200 ms deadline, so the blocked read overruns it well within the test's wait.
    options.pictureReadMs = 200;
    StandinBackend backend(options);
    qint64 id = 0;
    QString token;
    ASSERT_NO_FATAL_FAILURE(openDemo(backend, &id, &token));

    bool done = false;
    QByteArray body;
    startUpload(backend.baseURL(), id, token, QStringLiteral("pic"), jpegBytes(640), &body, &done);
    // One reader at the latch means the upload's picture read has started.
    ASSERT_TRUE(QTest::qWaitFor([&] { return latch->readersWaiting() == 1; }, kAnswerWaitMs));

    // Another client is answered while the picture is being read.
    QNetworkAccessManager network;
    // Asks for a well-formed name with no file behind it; a 404 proves the server answered while
    // the read was blocked.
    std::unique_ptr<QNetworkReply> probe(network.get(QNetworkRequest(
        QUrl(backend.baseURL() + QStringLiteral("/images/") + QString(32, QLatin1Char('0')) + QStringLiteral(".jpg")))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe->isFinished(); }, kAnswerWaitMs));
    EXPECT_EQ(probe->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
    // The read is still blocked, so the answer did not wait for it.
    EXPECT_EQ(latch->readersWaiting(), 1);

    // The upload past its deadline, its picture still being read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, kAnswerWaitMs));
    // The busy answer arrives while the reader is still blocked at the latch.
    EXPECT_EQ(latch->readersWaiting(), 1);
    const QJsonObject answer = ReplyEnvelope::objectFromBody(body);
    EXPECT_EQ(ReplyEnvelope::status(answer), 1);
    EXPECT_EQ(ReplyEnvelope::errorMessage(answer), QStringLiteral("服务器繁忙，请稍候再试！"));

    // Read at last, the picture is dropped.
    latch->release();
    // The console line shows the late result was thrown away, not stored.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return console.contains(QStringLiteral("POST /Image/Upload: done after its deadline, dropped")); },
        kAnswerWaitMs))
        << console.join(u'\n').toStdString();
    // The late read must not become the account's head image.
    EXPECT_EQ(backend.store().accountById(id)->headImage, QString());
}

// One account's pictures are read one at a time: while one is read, its
// next upload is answered busy at once and does not take the other reader,
// which another person's upload gets.
TEST(ProfileRoutesPictureRead, anAccountHasOnePictureReadAtATime)
{
    const auto latch = std::make_shared<ReadLatch>();
    StandinBackend backend(readingAt(latch));
    qint64 id = 0;
    QString token;
    ASSERT_NO_FATAL_FAILURE(openDemo(backend, &id, &token));
    // A second account with a phone number of its own.
    const qint64 otherId = backend.seedAccount(QStringLiteral("13800000009"), kDemoPassword, demoProfile());
    const QString otherToken = backend.store().openSession(otherId, QDateTime::currentDateTimeUtc().addSecs(600));

    bool firstDone = false;
    QByteArray first;
    startUpload(backend.baseURL(), id, token, QStringLiteral("pic"), jpegBytes(64), &first, &firstDone);
    ASSERT_TRUE(QTest::qWaitFor([&] { return latch->readersWaiting() == 1; }, kAnswerWaitMs));

    bool againDone = false;
    QByteArray again;
    // The same account's second upload is answered busy without waiting for the first read.
    startUpload(backend.baseURL(), id, token, QStringLiteral("pic"), jpegBytes(32), &again, &againDone);
    ASSERT_TRUE(QTest::qWaitFor([&] { return againDone; }, kAnswerWaitMs));
    EXPECT_EQ(ReplyEnvelope::errorMessage(ReplyEnvelope::objectFromBody(again)), QStringLiteral("服务器繁忙，请稍候再试！"));

    bool otherDone = false;
    QByteArray other;
    startUpload(backend.baseURL(), otherId, otherToken, QStringLiteral("pic"), jpegBytes(32), &other, &otherDone);
    // The other account's read reaches the latch, so the busy upload did not hold a reader.
    EXPECT_TRUE(QTest::qWaitFor([&] { return latch->readersWaiting() == 2; }, kAnswerWaitMs));

    latch->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstDone && otherDone; }, kAnswerWaitMs));
    // Once released, both held uploads are answered with an address string.
    for (const QByteArray* body : {&first, &other})
        EXPECT_TRUE(ReplyEnvelope::objectFromBody(*body).value(QStringLiteral("data")).isString()) << body->toStdString();
    // Its picture read, the account uploads again.
    EXPECT_FALSE(uploaded(backend, id, token, QStringLiteral("pic"), jpegBytes(16)).isEmpty());
}
