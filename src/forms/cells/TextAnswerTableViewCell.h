#pragma once

#include "forms/base/BaseFormTableViewCell.h"
#include "forms/cells/FormQuestionParts.h"

#include "platform/kit/Label.h"
#include "platform/kit/TextView.h"

#include <QPointer>

// The row of a text question, short or long, with or without the add-photo button: the
// question over an answer typed in place, written into the model at each edit within the
// question's length limit. Each kind of row is a subclass that gives its height and file.
class TextAnswerTableViewCell : public BaseFormTableViewCell, public kit::TextViewDelegate
{
public:
    kit::Label *questionLabel() const { return m_questionLabel; }
    void setQuestionLabel(kit::Label *label);
    kit::TextView *answerTextView() const { return m_answerTextView; }
    void setAnswerTextView(kit::TextView *view);

    void draw() override;
    void awakeFromNib() override;
    void prepareForReuse() override;

    // Writes the type back into the model and picks the keyboard.
    void checkValidationType(const QString &validationType);
    void textViewDidChange(kit::TextView *textView) override;
    bool textViewShouldChangeTextInRange(kit::TextView *textView, kit::TextRange range, const QString &replacement) override;

protected:
    TextAnswerTableViewCell(formcells::TextAnswerRow row, const QString &reuseIdentifier, QWidget *parent);

    int cardContentHeightForWidth(int width) const override;
    void layoutCardContent(const QRect &bounds) override;

private:
    const formcells::TextAnswerRow m_row;
    QPointer<kit::Label> m_questionLabel;
    QPointer<kit::TextView> m_answerTextView;
};
