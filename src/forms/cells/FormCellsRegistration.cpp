#include "forms/cells/FormCellsRegistration.h"

#include "forms/cells/FallbackQuestionTableViewCell.h"
#include "forms/cells/RatingTableViewCell.h"
#include "forms/cells/SectionHeaderView.h"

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
    background->lower();
    header->setSectionBackgroundHelper(background);
    header->setSectionTitleLabel(new kit::Label(QString(), header));
    return {header};
}

} // namespace

void registerFormCellsInterfaceFiles()
{
    if (kit::Nib::isRegistered(SectionHeaderView::NibName))
        return;
    kit::Nib::registerNib(SectionHeaderView::NibName, buildSectionHeader);
    kit::Nib::registerNib(FallbackQuestionTableViewCell::NibName, buildFallbackCell);
    kit::Nib::registerNib(RatingTableViewCell::NibName,
                          [](const kit::NibOwner &) { return QList<QWidget *>{RatingTableViewCell::build()}; });
}
