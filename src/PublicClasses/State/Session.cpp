/*
 * Connects the session to the request layer and keeps the home and family selections as files in
 * Documents. The constructor installs a provider that reads whichever Session is current when a
 * request is made. The selection helpers write one-entry dictionaries keyed by login id and read
 * them back through a tolerant lookup.
 */
#include "PublicClasses/State/Session.h"

#include "PublicClasses/Backend/RequestManager.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Store/SaveFileManager.h"
#include "platform/LogCategories.h"
#include "platform/UserDefaults.h"

Session::Session()
{
    // Requests speak for whoever the session says is logged in.
    RequestManager::setSessionProvider([] {
        // Reads instance() on each request instead of capturing this, so requests see the Session
        // made last.
        const Session* session = Session::instance();
        return RequestManager::SessionIdentity{session->token(), session->currentLoginID(), session->currentID(),
                                               session->sessionGeneration()};
    });
}

Session::~Session() = default;

namespace {
QString homeSelectionFileName(const QString& loginId)
{
    return QString::fromLatin1(USER_SELECT_LOW_USERS_PATH) + loginId;
}

QString familyFileName()
{
    // The file name uses the login id stored in user defaults, while the key inside uses
    // m_currentLoginID; the two agree when both were set by the same login.
    return QString::fromLatin1(USER_FAMILY_USERS_PATH)
        + UserDefaults::standard().stringForKey(QString::fromLatin1(APP_LOGIN_USER_CURRENT_LOGIN_ID));
}
} // namespace

void Session::storeHomeSelection(const QString& loginId, const QStringList& userIds)
{
    SaveFileManager::writeDictToLocalDocumentPath({{loginId, userIds}}, homeSelectionFileName(loginId));
}

void Session::storeFamilySelection(const QStringList& userIds) const
{
    SaveFileManager::writeDictToLocalDocumentPath({{m_currentLoginID, userIds}}, familyFileName());
}

namespace {
// The list under `key` in a Documents file; empty when the file, the entry or
// its list is missing, and then `notAList` tells whether the entry was there
// but held something else.
QStringList storedList(const QString& fileName, const QString& key, bool* notAList = nullptr)
{
    const auto dict = SaveFileManager::getDataDictionaryFromDocumentPath(fileName);
    if (!dict || !dict->contains(key))
        return {};
    const QVariant entry = dict->value(key);
    // A list read back may come as a variant list or a string list; anything else counts as
    // malformed.
    if (entry.typeId() != QMetaType::QVariantList && entry.typeId() != QMetaType::QStringList) {
        if (notAList)
            *notAList = true;
        return {};
    }
    return entry.toStringList();
}
} // namespace

QStringList Session::storedFamilySelection() const
{
    return storedList(familyFileName(), m_currentLoginID);
}

QStringList Session::storedHomeSelection(const QString& loginId)
{
    bool notAList = false;
    const QStringList selection = storedList(homeSelectionFileName(loginId), loginId, &notAList);
    // Only an entry that is present but holds something other than a list is logged; a missing
    // file or entry is silent.
    if (notAList)
        qCWarning(lcApp) << "the home selection file holds no list; starting with an empty selection";
    return selection;
}
