// standin-backend: a local stand-in for the company's backend, for running
// the app on one machine. Not the company's service.
#include "PushSender.h"
#include "StandinBackend.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

// Four outcomes, each with its exit code: usage errors end with 2, a backend that cannot start or
// a failed store or seed ends with 1, the two one-shot modes end with 0 whether or not their push
// reached an app, and otherwise the server runs until the event loop ends.
int main(int argc, char** argv)
{
    // The application object comes first because the parser below reads its arguments from it.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("standin-backend"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A local stand-in for the scale app's backend, on 127.0.0.1. SMS codes are printed here, not sent."));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port to listen on; 0 picks a free one."),
                                  QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption database(QStringLiteral("database"),
                                      QStringLiteral("SQLite file for the data; in memory when not given."),
                                      QStringLiteral("file"));
    const QCommandLineOption privateKey(QStringLiteral("private-key"),
                                        QStringLiteral("PEM private key that opens the app's password forms."),
                                        QStringLiteral("file"), QStringLiteral(STANDIN_DEV_PRIVATE_KEY));
    const QCommandLineOption tokenLifetime(QStringLiteral("token-lifetime"),
                                           QStringLiteral("Seconds a session token lasts."), QStringLiteral("seconds"),
                                           QStringLiteral("7200"));
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("Create (or reset) the demo account and print how to log in."));
    const QCommandLineOption demoPhone(QStringLiteral("demo-phone"), QStringLiteral("Phone number of the demo account."),
                                       QStringLiteral("phone"), QStringLiteral("13800000000"));
    const QCommandLineOption demoPassword(QStringLiteral("demo-password"),
                                          QStringLiteral("Password of the demo account."), QStringLiteral("password"),
                                          QStringLiteral("demo123456"));
    const QCommandLineOption hotline(QStringLiteral("hotline"),
                                     QStringLiteral("Customer-service hotline that /System/GetVersion names."),
                                     QStringLiteral("text"), StandinBackend::Options().hotline);
    const QCommandLineOption demoAdvisor(QStringLiteral("demo-advisor"),
                                         QStringLiteral("Id of the demo advisor account (with --demo)."), QStringLiteral("id"),
                                         QStringLiteral("YH20161205"));
    const QCommandLineOption demoAdvisorPin(QStringLiteral("demo-advisor-pin"),
                                            QStringLiteral("PIN of the demo advisor account (with --demo)."),
                                            QStringLiteral("pin"), QStringLiteral("880512"));
    const QCommandLineOption sendMessage(
        QStringLiteral("send-message"),
        QStringLiteral("Store a message (arguments PHONE TITLE CONTENT) for the account of the phone, push it to the "
                       "account's app on this machine, and quit."));
    const QCommandLineOption push(QStringLiteral("push"),
                                  QStringLiteral("Push a text (arguments CLIENTID TEXT) to the app of that push client "
                                                 "id on this machine, and quit."));
    // Only the options listed here are recognised; one declared above but left out of this list
    // would be rejected as unknown.
    parser.addOptions({port, database, privateKey, tokenLifetime, demo, demoPhone, demoPassword, demoAdvisor,
                       demoAdvisorPin, hotline, sendMessage, push});
    parser.addPositionalArgument(QStringLiteral("arguments"),
                                 QStringLiteral("The arguments of --send-message or --push."), QStringLiteral("[...]"));
    // On an unknown option, a missing option value or --help, Qt's parser prints its text and ends
    // the process here, so nothing below runs.
    parser.process(app);

    QTextStream err(stderr);
    QTextStream out(stdout);
    // --push and --send-message share these positional arguments and each checks its own count;
    // the server mode ignores them.
    const QStringList arguments = parser.positionalArguments();
    // --push comes before the port and lifetime checks and before any backend is built, so it
    // needs no database or private key: it only hands a line to an app on this machine.
    if (parser.isSet(push)) {
        if (arguments.size() != 2) {
            err << "standin-backend: --push takes CLIENTID TEXT" << Qt::endl;
            return 2;
        }
        QString problem;
        // The text becomes the payload; the second argument tags where it came from, and the third
        // stays empty here, whereas --send-message fills it with the stored message's id.
        const QByteArray line = PushSender::payloadLine(arguments[1], QStringLiteral("standin-push"), QString());
        // A push that fails is reported on standard output and still exits 0: the command itself
        // did what it was asked.
        if (!PushSender::send(arguments[0], line, &problem)) {
            out << "Not pushed: " << problem << Qt::endl;
            return 0;
        }
        out << "Pushed to " << arguments[0] << Qt::endl;
        return 0;
    }
    bool portOk = false;
    // Both values are parsed before anything is built. For example, --port 70000 parses but fails
    // the range check, and --token-lifetime 0 or -5 fails as not positive; either way the process
    // ends with 2.
    const uint portNumber = parser.value(port).toUInt(&portOk);
    bool lifetimeOk = false;
    const qint64 lifetime = parser.value(tokenLifetime).toLongLong(&lifetimeOk);
    if (!portOk || portNumber > 65535 || !lifetimeOk || lifetime <= 0) {
        err << "standin-backend: --port takes 0 to 65535 and --token-lifetime a positive number of seconds" << Qt::endl;
        return 2;
    }

    // An empty database path leaves the data in memory, as the option's help says, so nothing
    // seeded survives the process.
    StandinBackend::Options options;
    options.databasePath = parser.value(database);
    options.privateKeyPath = parser.value(privateKey);
    options.tokenLifetimeSeconds = lifetime;
    options.hotline = parser.value(hotline);
    StandinBackend backend(options);
    // A non-empty setup error means the backend cannot serve at all, so it is checked before any
    // mode that touches its store.
    if (const QString problem = backend.setupError(); !problem.isEmpty()) {
        err << "standin-backend: " << problem << Qt::endl;
        return 1;
    }

    // --send-message needs the built backend because it stores the message first, but it quits
    // before listening.
    if (parser.isSet(sendMessage)) {
        if (arguments.size() != 3) {
            err << "standin-backend: --send-message takes PHONE TITLE CONTENT" << Qt::endl;
            return 2;
        }
        // The returned record holds a problem text (empty on success), the new message id and the
        // push client id of the phone's account; the push goes to that id, not to a name given on
        // the command line.
        const StandinApi::SentMessage sent = backend.storeMessage(arguments[0], arguments[1], arguments[2]);
        if (!sent.problem.isEmpty()) {
            err << "standin-backend: " << sent.problem << Qt::endl;
            return 1;
        }
        out << "Message " << sent.messageId << " stored for " << arguments[0] << Qt::endl;
        QString problem;
        const QByteArray line =
            PushSender::payloadLine(arguments[1], QStringLiteral("standin-message"), QString::number(sent.messageId));
        if (PushSender::send(sent.clientId, line, &problem))
            out << "Pushed to " << sent.clientId << Qt::endl;
        else
            out << "Not pushed: " << problem << Qt::endl;
        return 0;
    }
    // Unlike the two one-shot modes, --demo seeds the store and then falls through to listening.
    if (parser.isSet(demo)) {
        const QString phone = parser.value(demoPhone);
        const QString password = parser.value(demoPassword);
        ProfileUpdate profile;
        profile.userName = QStringLiteral("演示用户");
        profile.birthDate = QDate(1990, 1, 20);
        profile.gender = 1;
        profile.height = 172;
        // A returned id of 0 means seeding failed; otherwise the id links the coach demo, the
        // history and the messages to this account.
        const qint64 demoId = backend.seedAccount(phone, password.toUtf8(), profile);
        if (demoId == 0) {
            err << "standin-backend: cannot create the demo account" << Qt::endl;
            return 1;
        }
        // A second account to invite into the demo's family group, whose
        // invitations the demo's messages hold.
        const QString familyPhone = QStringLiteral("13800000001");
        qint64 familyId = 0;
        // The family account is skipped when the demo phone is the family phone, so one number is
        // never seeded twice; familyId then stays 0 and is passed on as such to the message
        // seeding.
        if (familyPhone != phone) {
            ProfileUpdate family;
            family.userName = QStringLiteral("家人演示");
            family.birthDate = QDate(1992, 5, 8);
            family.gender = 2;
            family.height = 162;
            familyId = backend.seedAccount(familyPhone, password.toUtf8(), family);
            if (familyId == 0) {
                err << "standin-backend: cannot create the family demo account" << Qt::endl;
                return 1;
            }
            out << "Family demo account: phone " << familyPhone << ", password " << password << Qt::endl;
        }
        // A coach with clients (the demo account among them), and an advisor
        // account that makes any account a coach.
        StandinApi::CoachDemo coach;
        coach.advisorId = parser.value(demoAdvisor);
        coach.advisorPin = parser.value(demoAdvisorPin).toUtf8();
        coach.coachPhone = QStringLiteral("13800000002");
        coach.password = password.toUtf8();
        coach.demoUserId = demoId;
        // The same collision rule as for the family account: the coach seeding is skipped when the
        // demo phone is the coach's phone.
        if (coach.coachPhone != phone && !backend.seedCoachDemo(coach)) {
            err << "standin-backend: cannot create the coach demo" << Qt::endl;
            return 1;
        }
        out << "Coach demo account: phone " << coach.coachPhone << ", password " << password
            << " (three groups, twelve clients)" << Qt::endl;
        // An empty list counts as failure, since the seeding is expected to return the phones it
        // made.
        const QStringList withoutCoach = backend.seedAccountsWithoutCoach(password.toUtf8());
        if (withoutCoach.isEmpty()) {
            err << "standin-backend: cannot create the accounts without a coach" << Qt::endl;
            return 1;
        }
        out << "Accounts without a coach, to add as clients: " << withoutCoach.join(QStringLiteral(", ")) << Qt::endl;
        // The PIN is printed from the option's text rather than from the UTF-8 bytes held in the
        // coach record.
        out << "Advisor account to become a coach: id " << coach.advisorId << ", PIN " << parser.value(demoAdvisorPin)
            << " (six clients)" << Qt::endl;
        // A development account on a local stand-in: showing its password is
        // the point.
        out << "Demo account: phone " << phone << ", password " << password << Qt::endl;
        // Its history is made once; a database that has records keeps them.
        if (backend.seedDemoHistory(demoId))
            out << "Demo history: weighings of the past 400 days and girth records of the past year" << Qt::endl;
        // As with the history, a false result only leaves its line out; the server still starts.
        if (backend.seedDemoMessages(demoId, familyId))
            out << "Demo messages: 25, the newest six unread" << Qt::endl;
    }

    // Zero means the backend could not listen. A port of 0 asks the system for a free one, so the
    // address printed next is the one to give the app.
    if (backend.listenLocal(quint16(portNumber)) == 0) {
        err << "standin-backend: cannot listen on 127.0.0.1 port " << portNumber << Qt::endl;
        return 1;
    }
    out << "Listening on " << backend.baseURL() << Qt::endl;
    // From here the event loop serves requests until the process ends.
    return app.exec();
}
