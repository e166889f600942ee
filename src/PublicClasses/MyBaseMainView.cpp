/*
 * Calling initWithFrame hands this widget to Unity::UIViewAddMainView.
 */
#include "MyBaseMainView.h"

#include "Unity.h"

MyBaseMainView::MyBaseMainView(QWidget* parent)
    : QWidget(parent)
{
}

void MyBaseMainView::initWithFrame()
{
    Unity::UIViewAddMainView(this);
}
