/*
 * Builds a bare widget whose label stays null until set.
 */
#include "ui/IconPanItemView.h"

#include "platform/kit/Label.h"

IconPanItemView::IconPanItemView(QWidget *parent) : QWidget(parent)
{
}
