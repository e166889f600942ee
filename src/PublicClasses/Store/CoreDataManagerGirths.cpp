#include "PublicClasses/Store/CoreDataManager.h"

#include "platform/TextValue.h"

void CoreDataManager::storeTheGirths(const QString& userId, const QJsonObject& record)
{
    std::optional<UserInfoDetailModel> stored = queryUserDetailModel(userId);
    if (!stored)
        return;
    stored->setUser_lenWaist(TextValue::describe(record, QStringLiteral("lenwaist")));
    stored->setUser_lenHip(TextValue::describe(record, QStringLiteral("lenhip")));
    stored->setUser_lenBust(TextValue::describe(record, QStringLiteral("lenbust")));
    stored->setUser_lenArm(TextValue::describe(record, QStringLiteral("lenarm")));
    stored->setUser_lenThigh(TextValue::describe(record, QStringLiteral("lenthigh")));
    stored->setUser_lenCalf(TextValue::describe(record, QStringLiteral("lencalf")));
    update(stored, *stored);
}
