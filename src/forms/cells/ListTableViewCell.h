#pragma once

#include "forms/base/BaseFormTableViewCell.h"
#include "forms/cells/FormQuestionParts.h"

#include "platform/kit/Label.h"

#include <QList>
#include <QPointer>

#include <QStringList>
#include <QVariantList>

// The row of a "SingleChoice" or "MultipleChoice" question that takes no photos: its text, a
// summary of the options chosen in the survey's list picker (and the custom answer), and the
// glyph that says a tap opens the picker. Each draw derives the answer from the model's chosen
// indexes and custom answer and writes it into `value` as the list of texts.
class ListTableViewCell : public BaseFormTableViewCell
{
public:
    static inline const QString NibName = QStringLiteral("ListTableViewCell");
    static inline const QString ReuseIdentifier = QStringLiteral("List");

    explicit ListTableViewCell(const QString &reuseIdentifier = ReuseIdentifier, QWidget *parent = nullptr);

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
    void awakeFromNib() override;
    void prepareForReuse() override;

    // The summary's text and colour and the model's `value` from the chosen indexes and the
    // custom answer; an answer clears the mandatory highlight, faded.
    void setSelectedValuesText();

    // A cell of the file "ListTableViewCell".
    static ListTableViewCell *build();

protected:
    int cardContentHeightForWidth(int width) const override;
    void layoutCardContent(const QRect &bounds) override;

private:
    QPointer<kit::Label> m_questionLabel;
    QPointer<kit::Label> m_selectionLabel;
    QPointer<kit::Label> m_navigationIconLabel;
    formcells::ChoiceCellState m_choice;
};
