#pragma once

#include "PublicClasses/Widgets/MyBaseViewController.h"

#include <QJsonObject>

// "个人资料": one user's profile. So far the screen and what its openers
// hand over.
class UserInfoDetailViewController : public MyBaseViewController {
    Q_OBJECT
public:
    explicit UserInfoDetailViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;

    void setUserID(const QString& id) { m_userID = id; }
    QString userID() const { return m_userID; }
    void setTitleName(const QString& name) { m_titleName = name; }
    QString titleName() const { return m_titleName; }
    void setDataDict(const QJsonObject& answer) { m_dataDict = answer; }
    QJsonObject dataDict() const { return m_dataDict; }
    void setDataLineDict(const QJsonObject& answer) { m_dataLineDict = answer; }
    QJsonObject dataLineDict() const { return m_dataLineDict; }
    void setIsSelfChangeInfo(bool value) { m_isSelfChangeInfo = value; }
    bool isSelfChangeInfo() const { return m_isSelfChangeInfo; }
    void setIsCloseFamily(bool value) { m_isCloseFamily = value; }
    bool isCloseFamily() const { return m_isCloseFamily; }

private:
    QString m_userID;
    QString m_titleName;
    QJsonObject m_dataDict;
    QJsonObject m_dataLineDict;
    bool m_isSelfChangeInfo = false;
    bool m_isCloseFamily = false;
};
