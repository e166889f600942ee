/*
 * Loads the main view's content through Unity once construction has finished.
 */
#include "PublicClasses/Widgets/MyBaseMainView.h"

#include "PublicClasses/Widgets/Unity.h"

MyBaseMainView::MyBaseMainView(QWidget* parent)
    : QWidget(parent)
{
}

void MyBaseMainView::initWithFrame()
{
    Unity::UIViewAddMainView(this);
}
