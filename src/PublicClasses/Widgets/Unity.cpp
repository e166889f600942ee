#include "PublicClasses/Widgets/Unity.h"

#include "PublicClasses/State/AppDelegate.h"

void Unity::setIsHaveAdminister(bool isHaveAdminister)
{
    AppDelegate::getInstance()->setIsHaveAdminister(isHaveAdminister);
}

bool Unity::getIsHaveAdminister()
{
    return AppDelegate::getInstance()->isHaveAdminister();
}

bool Unity::getIsNeedFamilyMember()
{
    return !getIsHaveAdminister();
}
