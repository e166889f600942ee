#pragma once

#include "PublicClasses/Screens/PrintAndShareMainViewDelegate.h"
#include "PublicClasses/Screens/ScreenSeams.h"
#include "platform/ShareKits.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

// The trend page's side of the share sheet: the sheet over the page, the
// print of the chart page, and the share of the chart shown through the
// backend's chart share page. One per page, a child of it.
class TrendPageShare : public QObject, public PrintAndShareMainViewDelegate {
    Q_OBJECT
public:
    // The page's helper, made on its first share.
    static TrendPageShare* of(ViewController* page);

    void presentPrintAndShareView(const TrendShareInput& input);
    void printBtnClicked(QObject* sender) override;
    void weixinShareBtnClicked(QObject* sender) override;
    void friendShareBtnClicked(QObject* sender) override;
    void sinaShareBtnClicked(QObject* sender) override;
    WeiboMessage messageToShare() const;

    // The request's fields for a page: userid, timegranularity, queryindex,
    // startdate and enddate (ut is added when sent).
    static QVariantMap chartShareParameters(const TrendShareInput& input);

private:
    explicit TrendPageShare(ViewController* page);
    void share(int channel);

    QPointer<ViewController> m_page;
    TrendShareInput m_input;
};
