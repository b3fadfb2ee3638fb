/*
 * Builds the card's two variants in code and registers them as an interface file under the card's
 * nib name, and registers the page factory for "CoverFlow" tabs. Registering the pages registers
 * the interface file first; the page's own initialiser asks for it again and then returns early.
 * Each load of the nib builds both cards, of which ZLContactsCoverFlowView::initWithFrame() keeps
 * one and deletes the other.
 */
#include "templates/lists/coverflow/CoverFlowRegistration.h"

#include "actions/ActionsBarView.h"
#include "templates/lists/coverflow/CoverFlowImageView.h"
#include "templates/lists/coverflow/ZLContactsCoverFlowView.h"
#include "templates/lists/coverflow/ZLCoverFlowViewController.h"

#include "templates/base/TemplatesItemView.h"
#include "templates/base/ZLTemplateDispatch.h"

#include "Model/CoreData/ZLContacts.h"

#include "platform/kit/Label.h"
#include "platform/kit/Nib.h"
#include "platform/kit/TableView.h"
#include "platform/kit/View.h"

namespace {

// One card of the interface file; the picture only in the first variant.
ZLContactsCoverFlowView *buildCard(bool withImage)
{
    auto *card = new ZLContactsCoverFlowView;
    card->resize(320, 480);
    ZLContactsCoverFlowView::Outlets outlets;
    outlets.titleView = new QWidget(card);
    // Without a picture the outlet stays null, which the card's layout takes as the sign for the
    // lower header.
    if (withImage)
        outlets.imageView = new CoverFlowImageView(outlets.titleView);
    outlets.textLabel = new kit::Label({}, outlets.titleView);
    outlets.textLabel->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    outlets.textLabel->setNumberOfLines(2);
    outlets.table = new kit::TableView(kit::TableView::Style::Plain, card);
    kit::view::setAccessibilityIdentifier(outlets.table, QStringLiteral("coverflow.card.table"));
    outlets.actionBarView = new ActionsBarView(card);
    kit::view::setAccessibilityIdentifier(outlets.actionBarView, QStringLiteral("coverflow.card.actions"));
    // The card's constraints and its outlets share this object: the page sets its constant to 0 to
    // hide the bar.
    outlets.actionBarHeight = std::make_shared<kit::LayoutConstraint>(QStringLiteral("actionBarHeight"),
                                                                      ZLContactsCoverFlowView::ActionBarHeight);
    card->addConstraint(outlets.actionBarHeight);
    card->setOutlets(outlets);
    return card;
}

} // namespace

void registerCoverFlowInterfaceFiles()
{
    registerItemViews();
    if (kit::Nib::isRegistered(ZLContactsCoverFlowView::NibName))
        return;
    kit::Nib::registerNib(ZLContactsCoverFlowView::NibName, [](const kit::NibOwner &) {
        // The order matters: initWithFrame() takes index 0 for the card with a picture and index 1
        // for the one without.
        return QList<QWidget *>{buildCard(true), buildCard(false)};
    });
}

void registerCoverFlowPages()
{
    registerCoverFlowInterfaceFiles();
    ZLTemplateDispatch::registerPageFactory(QStringLiteral("CoverFlow"), [](const platform::store::Ref<ZLTemplate> &model) {
        // A null contacts model gives an empty reference instead of a page.
        return kit::Ref<TabContainerViewController>(
            ZLCoverFlowViewController::initWithModelObject(platform::store::ref_cast<ZLContacts>(model)));
    });
}
