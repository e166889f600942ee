#pragma once

#include <QtGlobal>

class QWidget;

// Integer tags on views, looked up depth first within a given view (the view
// itself included); the first match wins. The same tag is used in unrelated
// subtrees, so a lookup is always scoped to the right parent.
namespace ViewTags {

void setTag(QWidget* view, qint64 tag);
// 0 for an untagged view, as on the phone.
qint64 tag(const QWidget* view);
QWidget* viewWithTag(QWidget* root, qint64 tag);

} // namespace ViewTags
