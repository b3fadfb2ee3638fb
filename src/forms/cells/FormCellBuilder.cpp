/*
 * Builds the view tree that the question cells share and connects it to the cell through the
 * base's setters. The text and choice templates call it first, then put their own labels and
 * editors into the content view it returns.
 */
#include "forms/cells/FormCellBuilder.h"

#include "forms/base/FormCardView.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Layout.h"

#include <memory>

namespace formcells {

QWidget *buildBaseViews(BaseFormTableViewCell &cell)
{
    cell.resize(375, 160);
    auto *card = new FormCardView(cell.contentView());
    auto *content = new QWidget(card);
    auto *separator = new QWidget(card);
    auto *thumbnails = new QWidget(card);
    auto *image1 = new kit::ImageView({}, thumbnails);
    auto *image2 = new kit::ImageView({}, thumbnails);
    auto *image3 = new kit::ImageView({}, thumbnails);
    for (kit::ImageView *image : {image1, image2, image3})
        image->setContentMode(kit::ImageView::ContentMode::ScaleAspectFill);
    // A sibling of the card, not its child, and created after it, so Qt stacks it above the card
    // at first; the same goes for the patch.
    auto *highlight = new QWidget(cell.contentView());
    auto *patch = new kit::ImageView({}, cell.contentView());
    patch->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    cell.setBorderView(card);
    cell.setSeperatorView(separator);
    cell.setMandatoryImage(patch);
    cell.setImageView1(image1);
    cell.setImageView2(image2);
    cell.setImageView3(image3);
    // The thumbnails start with a height of 0, so they take no room until the constraint is
    // changed.
    cell.setImageContainerHeight(std::make_shared<kit::LayoutConstraint>(QStringLiteral("imageContainerHeight"), 0));
    cell.setTopConstraint(std::make_shared<kit::LayoutConstraint>(QStringLiteral("topConstraint"), 12));
    cell.setHighLightView(highlight);
    cell.setCardContentView(content);
    cell.setImageContainerView(thumbnails);
    return content;
}

} // namespace formcells
