#pragma once

#include "forms/base/BaseFormTableViewCell.h"

#include "platform/kit/Label.h"
#include "platform/kit/TextView.h"

#include <QPointer>
#include <QPushButton>

// The row of a "Paragraph" question that takes photos: the paragraph row with an add-photo
// button, which the survey screen wires to its photo picker. A sibling of LongTextTableViewCell.
class LongTextWithAttachmentsTableViewCell : public BaseFormTableViewCell, public kit::TextViewDelegate
{
public:
    static inline const QString NibName = QStringLiteral("LongTextWithAttachmentsCell");
    static inline const QString ReuseIdentifier = QStringLiteral("LongTextWithAttachments");

    explicit LongTextWithAttachmentsTableViewCell(const QString &reuseIdentifier = ReuseIdentifier, QWidget *parent = nullptr);

    kit::Label *questionLabel() const { return m_questionLabel; }
    void setQuestionLabel(kit::Label *label);
    kit::TextView *answerTextView() const { return m_answerTextView; }
    void setAnswerTextView(kit::TextView *view);
    QPushButton *addImages() const override { return m_addImages; }
    void setAddImages(QPushButton *button) { m_addImages = button; }

    void draw() override;
    void awakeFromNib() override;
    void prepareForReuse() override;

    // Writes the type back into the model and picks the keyboard.
    void checkValidationType(const QString &validationType);
    void textViewDidChange(kit::TextView *textView) override;
    bool textViewShouldChangeTextInRange(kit::TextView *textView, kit::TextRange range, const QString &replacement) override;

    // A cell of the file "LongTextWithAttachmentsCell".
    static LongTextWithAttachmentsTableViewCell *build();

protected:
    int cardContentHeightForWidth(int width) const override;
    void layoutCardContent(const QRect &bounds) override;

private:
    QPointer<kit::Label> m_questionLabel;
    QPointer<kit::TextView> m_answerTextView;
    QPointer<QPushButton> m_addImages;
};
