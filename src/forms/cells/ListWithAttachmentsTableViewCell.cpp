#include "forms/cells/ListWithAttachmentsTableViewCell.h"

#include "forms/cells/FormCellBuilder.h"
#include "forms/cells/FormQuestionParts.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

namespace {
constexpr bool ListWithAttachmentsTakesPhotos = true;
} // namespace

ListWithAttachmentsTableViewCell::ListWithAttachmentsTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : BaseFormTableViewCell(reuseIdentifier, parent)
{
}

void ListWithAttachmentsTableViewCell::setQuestionLabel(kit::Label *label)
{
    m_questionLabel = label;
    formcells::styleQuestionLabel(label);
}

void ListWithAttachmentsTableViewCell::setSelectionLabel(kit::Label *label)
{
    m_selectionLabel = label;
    formcells::styleAnswerLabel(label, SkinManager::defaultManager().colors().formPlaceholderColor());
}

void ListWithAttachmentsTableViewCell::setNavigationIconLabel(kit::Label *label)
{
    m_navigationIconLabel = label;
    formcells::styleNavigationIconLabel(label);
}

void ListWithAttachmentsTableViewCell::awakeFromNib()
{
    BaseFormTableViewCell::awakeFromNib();
}

void ListWithAttachmentsTableViewCell::prepareForReuse()
{
    BaseFormTableViewCell::prepareForReuse();
    formcells::clearChoiceAnswer(m_questionLabel, m_selectionLabel, m_choice);
}

void ListWithAttachmentsTableViewCell::draw()
{
    BaseFormTableViewCell::draw();
    if (!model())
        return;
    formcells::drawChoiceAnswer(*this, *model(), m_questionLabel, m_selectionLabel, m_choice);
    layoutSubviews();
    updateGeometry();
}

void ListWithAttachmentsTableViewCell::setSelectedValuesText()
{
    formcells::showChoiceAnswer(*this, model().get(), m_selectionLabel, m_choice);
}

int ListWithAttachmentsTableViewCell::cardContentHeightForWidth(int width) const
{
    return formcells::choiceAnswerContentHeight(ListWithAttachmentsTakesPhotos, m_questionLabel, m_selectionLabel, width);
}

void ListWithAttachmentsTableViewCell::layoutCardContent(const QRect &bounds)
{
    formcells::layoutChoiceAnswer(ListWithAttachmentsTakesPhotos, bounds, m_questionLabel, m_selectionLabel, m_navigationIconLabel, m_addImages, addImageIconLabel());
}

ListWithAttachmentsTableViewCell *ListWithAttachmentsTableViewCell::build()
{
    return formcells::buildChoiceAnswerCell<ListWithAttachmentsTableViewCell>();
}
