#pragma once

#include "PublicClasses/Records/BaseModel.h"

#include <QString>

// One message of the message centre, filled from an entry of the page's
// `data.items` (BaseModel::modelWithDictionary); every field the text of its key.
class NotificationCellModel : public BaseModel {
    Q_OBJECT
    Q_PROPERTY(QString confirmstatus MEMBER m_confirmstatus)
    Q_PROPERTY(QString content MEMBER m_content)
    Q_PROPERTY(QString headimg MEMBER m_headimg)
    Q_PROPERTY(QString messageid MEMBER m_messageid)
    Q_PROPERTY(QString readstatus MEMBER m_readstatus)
    Q_PROPERTY(QString title MEMBER m_title)
    Q_PROPERTY(QString updated MEMBER m_updated)
public:
    using BaseModel::BaseModel;

    // 0 an open request, 1 accepted, 2 closed; others as the backend gives them.
    QString confirmstatus() const { return m_confirmstatus; }
    QString content() const { return m_content; }
    QString headimg() const { return m_headimg; }
    QString messageid() const { return m_messageid; }
    QString readstatus() const { return m_readstatus; }
    QString title() const { return m_title; }
    QString updated() const { return m_updated; }

private:
    QString m_confirmstatus;
    QString m_content;
    QString m_headimg;
    QString m_messageid;
    QString m_readstatus;
    QString m_title;
    QString m_updated;
};
