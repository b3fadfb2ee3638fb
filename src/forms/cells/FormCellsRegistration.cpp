/*
 * Maps each interface file name to a function that builds its views, so that cells and headers can
 * be made by name. Registration only hands over the functions; no view is built here. One of the
 * names also serves as the mark that the whole set is in place.
 */
#include "forms/cells/FormCellsRegistration.h"

#include "forms/cells/FallbackQuestionTableViewCell.h"
#include "forms/cells/ListTableViewCell.h"
#include "forms/cells/ListWithAttachmentsTableViewCell.h"
#include "forms/cells/LongDateTableViewCell.h"
#include "forms/cells/LongTextTableViewCell.h"
#include "forms/cells/LongTextWithAttachmentsTableViewCell.h"
#include "forms/cells/RatingTableViewCell.h"
#include "forms/cells/SectionHeaderView.h"
#include "forms/cells/ShortDateTableViewCell.h"
#include "forms/cells/ShortTextTableViewCell.h"
#include "forms/cells/ShortTextWithAttachmentsTableViewCell.h"
#include "forms/cells/SwitchTableViewCell.h"

#include "platform/kit/Label.h"
#include "platform/kit/Nib.h"

namespace {

QList<QWidget *> buildFallbackCell(const kit::NibOwner &)
{
    return {FallbackQuestionTableViewCell::build(FallbackQuestionTableViewCell::ReuseIdentifier)};
}

QList<QWidget *> buildSectionHeader(const kit::NibOwner &)
{
    auto *header = new SectionHeaderView;
    header->resize(375, 39);
    auto *background = new QWidget(header);
    // Moves the backdrop beneath its siblings, so that it cannot cover the title.
    background->lower();
    header->setSectionBackgroundHelper(background);
    header->setSectionTitleLabel(new kit::Label(QString(), header));
    return {header};
}

// The cell type must have a static NibName and a static build() that takes no arguments and
// returns a widget pointer.
template <class Cell>
void registerCell()
{
    kit::Nib::registerNib(Cell::NibName, [](const kit::NibOwner &) { return QList<QWidget *>{Cell::build()}; });
}

} // namespace

void registerFormCellsInterfaceFiles()
{
    // The header's name stands for the whole set, so it must be registered only together with the
    // others: if it were registered alone beforehand, none of the cells below would be.
    if (kit::Nib::isRegistered(SectionHeaderView::NibName))
        return;
    kit::Nib::registerNib(SectionHeaderView::NibName, buildSectionHeader);
    kit::Nib::registerNib(FallbackQuestionTableViewCell::NibName, buildFallbackCell);
    registerCell<RatingTableViewCell>();
    registerCell<ShortTextTableViewCell>();
    registerCell<ShortTextWithAttachmentsTableViewCell>();
    registerCell<LongTextTableViewCell>();
    registerCell<LongTextWithAttachmentsTableViewCell>();
    registerCell<ShortDateTableViewCell>();
    registerCell<LongDateTableViewCell>();
    registerCell<ListTableViewCell>();
    registerCell<ListWithAttachmentsTableViewCell>();
    registerCell<SwitchTableViewCell>();
}
