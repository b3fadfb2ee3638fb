#pragma once

#include <QColor>
#include <QImage>
#include <QString>

class QWidget;

namespace kit {
class Label;
}

// The looks the form's rows and pickers share.
namespace formlooks {

// One device pixel, in points, at the main screen's scale.
double onePixel();
void setBackground(QWidget *view, const QColor &color);
// The text colour of a plain-text label, its text emptied when `clear`.
void styleLabel(kit::Label *label, const QColor &color, bool clear);
// The named image; a drawn frame when the asset is missing, so a row never shows a hole.
QImage placeholderNamed(const QString &name);

} // namespace formlooks

#include <memory>

namespace kit {
class LayoutConstraint;
}

namespace formlooks {

// A separator's height constraint at one device pixel.
void styleSeparatorHeight(const std::shared_ptr<kit::LayoutConstraint> &height);
// The rows' common layout inside `content`: the name on top, the value under it, the separator
// along the bottom edge at `separatorHeight` points; a view given as null is skipped.
void layoutTitleAndValue(QWidget *content, QWidget *title, QWidget *value, QWidget *separator, double separatorHeight);

} // namespace formlooks
