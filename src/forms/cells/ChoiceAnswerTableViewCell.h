#pragma once

#include "forms/base/BaseFormTableViewCell.h"
#include "forms/cells/FormQuestionParts.h"

#include "platform/kit/Label.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

// The row of a "SingleChoice" or "MultipleChoice" question, with or without the add-photo
// button: its text, a summary of the options chosen in the survey's list picker (and the custom
// answer), and the glyph that says a tap opens the picker. Each draw derives the answer from the
// model's chosen indexes and custom answer and writes it into `value` as the list of texts. The
// two kinds of row are sibling subclasses: photos never change the answer.
class ChoiceAnswerTableViewCell : public BaseFormTableViewCell
{
public:
    kit::Label *questionLabel() const { return m_questionLabel; }
    void setQuestionLabel(kit::Label *label);
    kit::Label *selectionLabel() const { return m_selectionLabel; }
    void setSelectionLabel(kit::Label *label);
    kit::Label *navigationIconLabel() const { return m_navigationIconLabel; }
    void setNavigationIconLabel(kit::Label *label);
    bool isSingleSelect() const { return m_choice.isSingleSelect; }
    const QVariantList &allOptions() const { return m_choice.allOptions; }
    // Never kept here: the custom answer is read from the model.
    const QString &customValue() const { return m_choice.customValue; }
    const QList<int> &selectedIndexes() const { return m_choice.selectedIndexes; }
    // The answer the last draw built: the chosen option texts, then the custom answer.
    const QStringList &selectedValues() const { return m_choice.selectedValues; }

    void draw() override;
    void prepareForReuse() override;

    // The summary's text and colour and the model's `value` from the chosen indexes and the
    // custom answer; an answer clears the mandatory highlight, faded.
    void setSelectedValuesText();

protected:
    ChoiceAnswerTableViewCell(bool takesPhotos, const QString &reuseIdentifier, QWidget *parent);

    int cardContentHeightForWidth(int width) const override;
    void layoutCardContent(const QRect &bounds) override;

private:
    const bool m_takesPhotos;
    QPointer<kit::Label> m_questionLabel;
    QPointer<kit::Label> m_selectionLabel;
    QPointer<kit::Label> m_navigationIconLabel;
    formcells::ChoiceCellState m_choice;
};
