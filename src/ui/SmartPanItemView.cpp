#include "ui/SmartPanItemView.h"

#include "platform/kit/Label.h"

SmartPanItemView::SmartPanItemView(QWidget *parent) : QWidget(parent)
{
}
