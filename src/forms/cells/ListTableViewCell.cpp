#include "forms/cells/ListTableViewCell.h"

#include "forms/cells/FormCellBuilder.h"
#include "forms/cells/FormQuestionParts.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

namespace {
constexpr bool ListTakesPhotos = false;
} // namespace

ListTableViewCell::ListTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : BaseFormTableViewCell(reuseIdentifier, parent)
{
}

void ListTableViewCell::setQuestionLabel(kit::Label *label)
{
    m_questionLabel = label;
    formcells::styleQuestionLabel(label);
}

void ListTableViewCell::setSelectionLabel(kit::Label *label)
{
    m_selectionLabel = label;
    formcells::styleAnswerLabel(label, SkinManager::defaultManager().colors().formPlaceholderColor());
}

void ListTableViewCell::setNavigationIconLabel(kit::Label *label)
{
    m_navigationIconLabel = label;
    formcells::styleNavigationIconLabel(label);
}

void ListTableViewCell::awakeFromNib()
{
    BaseFormTableViewCell::awakeFromNib();
}

void ListTableViewCell::prepareForReuse()
{
    BaseFormTableViewCell::prepareForReuse();
    formcells::clearChoiceAnswer(m_questionLabel, m_selectionLabel, m_choice);
}

void ListTableViewCell::draw()
{
    BaseFormTableViewCell::draw();
    if (!model())
        return;
    formcells::drawChoiceAnswer(*this, *model(), m_questionLabel, m_selectionLabel, m_choice);
    layoutSubviews();
    updateGeometry();
}

void ListTableViewCell::setSelectedValuesText()
{
    formcells::showChoiceAnswer(*this, model().get(), m_selectionLabel, m_choice);
}

int ListTableViewCell::cardContentHeightForWidth(int width) const
{
    return formcells::choiceAnswerContentHeight(ListTakesPhotos, m_questionLabel, m_selectionLabel, width);
}

void ListTableViewCell::layoutCardContent(const QRect &bounds)
{
    formcells::layoutChoiceAnswer(ListTakesPhotos, bounds, m_questionLabel, m_selectionLabel, m_navigationIconLabel, nullptr, nullptr);
}

ListTableViewCell *ListTableViewCell::build()
{
    return formcells::buildChoiceAnswerCell<ListTableViewCell>();
}
