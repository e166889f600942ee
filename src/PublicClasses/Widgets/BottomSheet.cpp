/*
 * Slides a sheet in and out of its content widget by animating an offset kept in a dynamic
 * property. The pin closure reads that property, so every layout pass places the sheet at its
 * current offset. A second property holds the slide's target, which is what bottomOffset reports,
 * so it changes when a slide starts rather than when it ends. place must run before open or close,
 * since it sets both properties.
 */
#include "PublicClasses/Widgets/BottomSheet.h"

#include "platform/Animation.h"
#include "platform/ViewLeaving.h"
#include "platform/ViewStyle.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

namespace {

const char kOffsetProperty[] = "bottomSheetOffset";
const char kTargetProperty[] = "bottomSheetTarget";

QRect sheetFrame(const QRect& content, int offset)
{
    // Offset 0 puts the sheet's bottom flush with the content; kHeight pushes it fully below. With
    // content 600 high, y is 397 open and 600 closed.
    return QRect(0, content.height() - BottomSheet::kHeight + offset, content.width(), BottomSheet::kHeight);
}

void slideTo(QWidget* sheet, int target)
{
    // Already heading to that target: a repeated open or close does not restart the slide.
    if (!sheet || BottomSheet::bottomOffset(sheet) == target)
        return;
    // The slide starts from the current offset, so reversing mid-slide continues from where the
    // sheet is.
    const int from = sheet->property(kOffsetProperty).toInt();
    sheet->setProperty(kTargetProperty, target);
    // Closing, it slides from under the finger: what it uncovers waits for the slide's end.
    ViewLeaving::setSlidingAway(sheet, target != 0);
    sheet->raise();
    QPointer<QWidget> view(sheet);
    Animation::start(
        sheet, BottomSheet::kSlideMs,
        [view, from, target](qreal progress) {
            if (!view)
                return;
            const int offset = from + qRound((target - from) * progress);
            view->setProperty(kOffsetProperty, offset);
            if (QWidget* content = view->parentWidget())
                view->setGeometry(sheetFrame(content->rect(), offset));
        },
        [view, target](bool) {
            // Cleared only if the sheet is still closing at the end; a reopen during the slide has
            // changed the target.
            if (view && target != 0 && BottomSheet::bottomOffset(view) == target)
                ViewLeaving::setLeaving(view, false);
        });
}

} // namespace

namespace BottomSheet {

void place(QWidget* content, QWidget* sheet)
{
    sheet->setParent(content);
    sheet->setProperty(kOffsetProperty, kHeight);
    sheet->setProperty(kTargetProperty, kHeight);
    QPointer<QWidget> view(sheet);
    ViewStyle::pin(sheet, [view](const QRect& r) {
        return sheetFrame(r, view ? view->property(kOffsetProperty).toInt() : kHeight);
    });
    sheet->show();
}

void open(QWidget* sheet)
{
    slideTo(sheet, 0);
}

void close(QWidget* sheet)
{
    slideTo(sheet, kHeight);
}

int bottomOffset(const QWidget* sheet)
{
    return sheet ? sheet->property(kTargetProperty).toInt() : kHeight;
}

} // namespace BottomSheet
