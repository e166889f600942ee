/*
 * Gives every sharing screen one way to open and close the print-and-share sheet, start a share
 * and reach the print preview. The sheet is found again by its view tag, so the opener and later
 * closers need only the root widget. The share itself is a runner function that the composition
 * root installs through setRunner. run only works once that runner is installed, and it does
 * nothing but warn before then.
 */
#include "PublicClasses/Screens/ShareFlow.h"

#include "PublicClasses/Screens/PrintAndShareMainViewDelegate.h"
#include "PublicClasses/Screens/ScreenSeams.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/State/ShareMessages.h"
#include "platform/DeviceScreen.h"
#include "platform/LogCategories.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"


namespace {
namespace share_flow {

// Fade-in length of the sheet, or of the page behind it, in milliseconds.
constexpr qint64 kSheetFadeMs = 300;

// The installed runner is a function-local static, so it exists on first use whatever order static
// objects are built in.
std::function<void(const ShareFlowRequest&)>& runner()
{
    static std::function<void(const ShareFlowRequest&)> installed;
    return installed;
}

} // namespace share_flow
} // namespace

namespace ShareFlow {

// The cast yields null both when no widget carries the tag and when the tagged widget is not a
// PrintAndShareSheet.
PrintAndShareSheet* sheetIn(QWidget* root)
{
    return dynamic_cast<PrintAndShareSheet*>(ViewTags::viewWithTag(root, PrintAndShareSheet::kViewTag));
}

// Without an open sheet this returns NoChannel and closes nothing.
int closeTheSheet(QWidget* root)
{
    PrintAndShareSheet* sheet = sheetIn(root);
    if (!sheet)
        return PrintAndShareSheet::NoChannel;
    // The channel is read before closeView, while the sheet is still known to be alive.
    const int channel = sheet->shareChannel();
    sheet->closeView();
    return channel;
}

QWidget* openTheSheet(QWidget* root, PrintAndShareMainViewDelegate* delegate, QWidget* pageBehind)
{
    SocialScreens* social = ScreenSeams::social();
    // Both the screen maker and a root are needed; if either is missing, nothing is built.
    QWidget* sheet = social && root ? social->makePrintAndShareMainView(root, delegate) : nullptr;
    if (!sheet) {
        qCWarning(lcUi) << "cannot open the share sheet without its maker";
        return nullptr;
    }
    // The tag is what lets sheetIn and closeTheSheet find this sheet later.
    ViewTags::setTag(sheet, PrintAndShareSheet::kViewTag);
    sheet->setGeometry(QRect(QPoint(0, 0), DeviceScreen::size()));
    ViewStyle::setBackgroundColor(sheet, QColor(0, 0, 0, 128));
    sheet->show();
    sheet->raise();
    // With no page behind, the sheet itself starts transparent and fades to opaque; otherwise the
    // sheet shows at once and the page fades instead.
    QWidget* fading = pageBehind ? pageBehind : sheet;
    ViewStyle::setAlpha(fading, 0);
    ViewStyle::animateAlpha(fading, 1, share_flow::kSheetFadeMs);
    return sheet;
}

void setRunner(std::function<void(const ShareFlowRequest&)> runner)
{
    share_flow::runner() = std::move(runner);
}

void run(const ShareFlowRequest& request)
{
    if (!share_flow::runner()) {
        qCWarning(lcUi) << "cannot share without the sharing folder";
        return;
    }
    share_flow::runner()(request);
}

// Built from the session's current share draft, so it reflects whatever the share values were
// filled with.
WeiboMessage messageToShare()
{
    return ShareMessages::weiboMessage(Session::instance()->shareDraft());
}

void pushThePrintPreview(ViewController* from, const QImage& image)
{
    SocialScreens* social = ScreenSeams::social();
    // Without the social maker, null is handed to push together with the screen's name.
    ScreenSeams::push(from, social ? social->makePrintViewController(image) : nullptr, "PrintViewController");
}

} // namespace ShareFlow
