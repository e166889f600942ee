#pragma once

#include "PublicClasses/Screens/ShareFlow.h"

// The backend's share page of one share, then its channel: what
// ShareFlow::run does once the composition root installs it.
namespace ShareRun {

void run(const ShareFlowRequest& request);
// The four figures and the address of a share reply's `data`; a figure the
// reply lacks is 0, never the one of an earlier share.
void fillTheShare(const QJsonObject& data);
// The prepared share to its channel: 2 a WeChat friend, 1 the Moments, 3 Weibo;
// any other channel keeps it only.
void deliver(int channel, const std::function<WeiboMessage()>& messageToShare);

} // namespace ShareRun
