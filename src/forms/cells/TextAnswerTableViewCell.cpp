#include "forms/cells/TextAnswerTableViewCell.h"

using namespace formcells;

TextAnswerTableViewCell::TextAnswerTableViewCell(TextAnswerRow row, const QString &reuseIdentifier, QWidget *parent)
    : BaseFormTableViewCell(reuseIdentifier, parent), m_row(row)
{
}

void TextAnswerTableViewCell::setQuestionLabel(kit::Label *label)
{
    m_questionLabel = label;
    styleQuestionLabel(label);
}

void TextAnswerTableViewCell::setAnswerTextView(kit::TextView *view)
{
    m_answerTextView = view;
    styleAnswerTextView(view);
}

void TextAnswerTableViewCell::awakeFromNib()
{
    BaseFormTableViewCell::awakeFromNib();
    if (m_answerTextView)
        m_answerTextView->setDelegate(static_cast<kit::TextViewDelegate *>(this));
}

void TextAnswerTableViewCell::prepareForReuse()
{
    BaseFormTableViewCell::prepareForReuse();
    clearTextAnswer(m_questionLabel, m_answerTextView);
}

void TextAnswerTableViewCell::draw()
{
    BaseFormTableViewCell::draw();
    if (!model())
        return;
    drawTextAnswer(*model(), m_questionLabel, m_answerTextView, [this](const QString &type) { checkValidationType(type); });
    layoutSubviews();
    updateGeometry();
}

void TextAnswerTableViewCell::checkValidationType(const QString &validationType)
{
    applyValidationType(model().get(), m_answerTextView, validationType);
}

void TextAnswerTableViewCell::textViewDidChange(kit::TextView *textView)
{
    textAnswerDidChange(*this, model().get(), textView);
}

bool TextAnswerTableViewCell::textViewShouldChangeTextInRange(kit::TextView *textView, kit::TextRange range, const QString &replacement)
{
    return textAnswerShouldChange(model().get(), textView, range, replacement, m_row.lengthUnit);
}

int TextAnswerTableViewCell::cardContentHeightForWidth(int width) const
{
    return textAnswerContentHeight(m_row, m_questionLabel, width);
}

void TextAnswerTableViewCell::layoutCardContent(const QRect &bounds)
{
    if (m_row.takesPhotos)
        layoutTextAnswer(m_row, bounds, m_questionLabel, m_answerTextView, addImages(), addImageIconLabel());
    else
        layoutTextAnswer(m_row, bounds, m_questionLabel, m_answerTextView, nullptr, nullptr);
}
