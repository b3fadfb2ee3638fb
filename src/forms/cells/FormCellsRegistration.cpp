#include "forms/cells/FormCellsRegistration.h"

#include "forms/cells/FallbackQuestionTableViewCell.h"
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
}
