#pragma once

#include "forms/base/BaseFormTableViewCell.h"

#include "platform/kit/Label.h"
#include "platform/kit/TextView.h"

#include <QPointer>


// The row of a "ShortText" question that takes no photos: its text and a short answer typed
// in place, written into the model at each edit within the question's length limit.
class ShortTextTableViewCell : public BaseFormTableViewCell, public kit::TextViewDelegate
{
public:
    static inline const QString NibName = QStringLiteral("ShortTextTableViewCell");
    static inline const QString ReuseIdentifier = QStringLiteral("ShortText");

    explicit ShortTextTableViewCell(const QString &reuseIdentifier = ReuseIdentifier, QWidget *parent = nullptr);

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

    // A cell of the file "ShortTextTableViewCell".
    static ShortTextTableViewCell *build();

protected:
    int cardContentHeightForWidth(int width) const override;
    void layoutCardContent(const QRect &bounds) override;

private:
    QPointer<kit::Label> m_questionLabel;
    QPointer<kit::TextView> m_answerTextView;
};
