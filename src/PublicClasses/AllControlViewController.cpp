#include "AllControlViewController.h"

AllControlViewController::AllControlViewController(QWidget* parent)
    : QWidget(parent)
{
}
