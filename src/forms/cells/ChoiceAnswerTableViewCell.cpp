/*
 * Joins the choice row to the shared formcells functions: each override passes on the row's labels
 * and m_choice, the state those functions fill. Drawing reads the model and writes the answer back
 * into it, then lays the row out again.
 */
#include "forms/cells/ChoiceAnswerTableViewCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

ChoiceAnswerTableViewCell::ChoiceAnswerTableViewCell(bool takesPhotos, const QString &reuseIdentifier, QWidget *parent)
    : BaseFormTableViewCell(reuseIdentifier, parent), m_takesPhotos(takesPhotos)
{
}

void ChoiceAnswerTableViewCell::setQuestionLabel(kit::Label *label)
{
    m_questionLabel = label;
    formcells::styleQuestionLabel(label);
}

void ChoiceAnswerTableViewCell::setSelectionLabel(kit::Label *label)
{
    m_selectionLabel = label;
    // Only the starting colour; each draw with a model picks it anew by whether there is an
    // answer.
    formcells::styleAnswerLabel(label, SkinManager::defaultManager().colors().formPlaceholderColor());
}

void ChoiceAnswerTableViewCell::setNavigationIconLabel(kit::Label *label)
{
    m_navigationIconLabel = label;
    formcells::styleNavigationIconLabel(label);
}

void ChoiceAnswerTableViewCell::prepareForReuse()
{
    BaseFormTableViewCell::prepareForReuse();
    formcells::clearChoiceAnswer(m_questionLabel, m_selectionLabel, m_choice);
}

void ChoiceAnswerTableViewCell::draw()
{
    BaseFormTableViewCell::draw();
    if (!model())
        return;
    // The texts must be set before the layout, since the label heights are measured from them.
    formcells::drawChoiceAnswer(*this, *model(), m_questionLabel, m_selectionLabel, m_choice);
    layoutSubviews();
    updateGeometry();
}

void ChoiceAnswerTableViewCell::setSelectedValuesText()
{
    // With no model this only empties the selected values.
    formcells::showChoiceAnswer(*this, model().get(), m_selectionLabel, m_choice);
}

int ChoiceAnswerTableViewCell::cardContentHeightForWidth(int width) const
{
    return formcells::choiceAnswerContentHeight(m_takesPhotos, m_questionLabel, m_selectionLabel, width);
}

void ChoiceAnswerTableViewCell::layoutCardContent(const QRect &bounds)
{
    // The height above and this layout must get the same photo flag, or the button's row would
    // have no room.
    formcells::layoutChoiceAnswer(m_takesPhotos, bounds, m_questionLabel, m_selectionLabel, m_navigationIconLabel,
                                  m_takesPhotos ? addImages() : nullptr, m_takesPhotos ? addImageIconLabel() : nullptr);
}
