#pragma once

#include <QObject>

// The share-and-print sheet as its openers see it. The sheet itself is the
// sharing folder's; the main screen and the charts reach it through
// ScreenSeams::social() and find it again by its tag.

// Told which item of the sheet was tapped; the sender is always null.
class PrintAndShareMainViewDelegate {
public:
    enum Operation { Print, SinaShare, WeixinShare, FriendShare };

    virtual ~PrintAndShareMainViewDelegate() = default;
    virtual void printBtnClicked(QObject* sender) = 0;
    virtual void sinaShareBtnClicked(QObject* sender) = 0;
    virtual void weixinShareBtnClicked(QObject* sender) = 0;
    virtual void friendShareBtnClicked(QObject* sender) = 0;
    // Never sent by the sheet.
    virtual void xinhuiShareBtnClicked(QObject* sender) { Q_UNUSED(sender); }
    // Whether the delegate answers an operation; a tap on an item whose
    // operation it lacks does nothing.
    virtual bool respondsTo(Operation operation) const
    {
        Q_UNUSED(operation);
        return true;
    }
};

// A screen whose three share items all run one share, which reads the
// channel from the sheet.
class PrintAndShareByChannelDelegate : public PrintAndShareMainViewDelegate {
public:
    virtual void shareVersion_2_5() = 0;
    void sinaShareBtnClicked(QObject*) override { shareVersion_2_5(); }
    void weixinShareBtnClicked(QObject*) override { shareVersion_2_5(); }
    void friendShareBtnClicked(QObject*) override { shareVersion_2_5(); }
};

class PrintAndShareSheet {
public:
    // The view tag an opener gives the sheet.
    static constexpr qint64 kViewTag = 90809;
    // The share channel of the last share tap.
    enum Channel { NoChannel = 0, WeChatMoments = 1, WeChatFriend = 2, Weibo = 3 };

    virtual ~PrintAndShareSheet() = default;
    virtual int shareChannel() const = 0;
    // Fades out, then leaves its parent.
    virtual void closeView() = 0;
};
