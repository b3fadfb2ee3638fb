#pragma once

#include "forms/base/BaseFormTableViewCell.h"
#include "forms/cells/FormQuestionParts.h"

#include "platform/kit/Label.h"

#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QVariantList>

// The choice row of a question that takes photos: the choice row with an add-photo button,
// which the survey screen wires to its photo picker. A sibling of ListTableViewCell, never a
// subclass: photos never change the answer.
class ListWithAttachmentsTableViewCell : public BaseFormTableViewCell
{
public:
    static inline const QString NibName = QStringLiteral("ListWithAttachmentsCell");
    static inline const QString ReuseIdentifier = QStringLiteral("ListWithAttachments");

    explicit ListWithAttachmentsTableViewCell(const QString &reuseIdentifier = ReuseIdentifier, QWidget *parent = nullptr);

    kit::Label *questionLabel() const { return m_questionLabel; }
    void setQuestionLabel(kit::Label *label);
    kit::Label *selectionLabel() const { return m_selectionLabel; }
    void setSelectionLabel(kit::Label *label);
    kit::Label *navigationIconLabel() const { return m_navigationIconLabel; }
    void setNavigationIconLabel(kit::Label *label);
    QPushButton *addImages() const override { return m_addImages; }
    void setAddImages(QPushButton *button) { m_addImages = button; }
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

    // A cell of the file "ListWithAttachmentsCell".
    static ListWithAttachmentsTableViewCell *build();

protected:
    int cardContentHeightForWidth(int width) const override;
    void layoutCardContent(const QRect &bounds) override;

private:
    QPointer<kit::Label> m_questionLabel;
    QPointer<kit::Label> m_selectionLabel;
    QPointer<kit::Label> m_navigationIconLabel;
    QPointer<QPushButton> m_addImages;
    formcells::ChoiceCellState m_choice;
};
