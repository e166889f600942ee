#include "PublicClasses/State/UnreadMessages.h"

#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Backend/RequestManager.h"
#include "PublicClasses/State/AppScreens.h"
#include "PublicClasses/State/LoginSession.h"
#include "PublicClasses/State/RedDotScreen.h"
#include "PublicClasses/State/ReplyChecks.h"
#include "PublicClasses/State/Session.h"
#include "platform/LogCategories.h"
#include "platform/TextValue.h"

#include <QPointer>

namespace UnreadMessages {

void checkServerNotificationCenter()
{
    QPointer<Session> self(Session::instance());
    const quint64 generation = self->sessionGeneration();
    RequestManager::GET(
        BackendPath::urlString(BackendPath::Message_HasMessage), {},
        [self, generation](RequestTask*, const QJsonObject& answer) {
            // A main screen of an ended session (or none) has no dot to change.
            if (!self || self->sessionGeneration() != generation)
                return;
            const int status = ReplyEnvelope::status(answer);
            if (status == ReplyEnvelope::kSuccess) {
                RedDotScreen* screen = AppScreens::redDotScreen();
                if (!screen)
                    return;
                const QJsonValue data = answer.value(QStringLiteral("data"));
                if (TextValue::intValue(TextValue::describe(data)) != 0)
                    screen->showRedDot();
                else
                    screen->closeRedDot();
                return;
            }
            if (status == ReplyEnvelope::kTokenExpired) {
                LoginSession::reLoginThenRepeat(self, [self] {
                    if (self)
                        checkServerNotificationCenter();
                });
                return;
            }
            ReplyChecks::showTheErrorAlertWhenServerError(answer);
        },
        [](RequestTask*, const RequestError&) {
            // Nothing is shown; the dots stay as they are.
            qCInfo(lcBackend) << "the unread-message check failed on the network";
        });
}

} // namespace UnreadMessages
