#include "forms/cells/LongTextWithAttachmentsTableViewCell.h"

#include "forms/cells/FormCellBuilder.h"
#include "forms/cells/FormQuestionParts.h"

using namespace formcells;

namespace {
constexpr TextAnswerRow LongTextWithAttachmentsRow{LongAnswerHeight, true};
} // namespace

LongTextWithAttachmentsTableViewCell::LongTextWithAttachmentsTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : BaseFormTableViewCell(reuseIdentifier, parent)
{
}

void LongTextWithAttachmentsTableViewCell::setQuestionLabel(kit::Label *label)
{
    m_questionLabel = label;
    styleQuestionLabel(label);
}

void LongTextWithAttachmentsTableViewCell::setAnswerTextView(kit::TextView *view)
{
    m_answerTextView = view;
    styleAnswerTextView(view);
}

void LongTextWithAttachmentsTableViewCell::awakeFromNib()
{
    BaseFormTableViewCell::awakeFromNib();
    if (m_answerTextView)
        m_answerTextView->setDelegate(static_cast<kit::TextViewDelegate *>(this));
}

void LongTextWithAttachmentsTableViewCell::prepareForReuse()
{
    BaseFormTableViewCell::prepareForReuse();
    clearTextAnswer(m_questionLabel, m_answerTextView);
}

void LongTextWithAttachmentsTableViewCell::draw()
{
    BaseFormTableViewCell::draw();
    if (!model())
        return;
    drawTextAnswer(*model(), m_questionLabel, m_answerTextView, [this](const QString &type) { checkValidationType(type); });
    layoutSubviews();
    updateGeometry();
}

void LongTextWithAttachmentsTableViewCell::checkValidationType(const QString &validationType)
{
    applyValidationType(model().get(), m_answerTextView, validationType);
}

void LongTextWithAttachmentsTableViewCell::textViewDidChange(kit::TextView *textView)
{
    textAnswerDidChange(*this, model().get(), textView);
}

bool LongTextWithAttachmentsTableViewCell::textViewShouldChangeTextInRange(kit::TextView *textView, kit::TextRange range, const QString &replacement)
{
    return textAnswerShouldChange(model().get(), textView, range, replacement);
}

int LongTextWithAttachmentsTableViewCell::cardContentHeightForWidth(int width) const
{
    return textAnswerContentHeight(LongTextWithAttachmentsRow, m_questionLabel, width);
}

void LongTextWithAttachmentsTableViewCell::layoutCardContent(const QRect &bounds)
{
    layoutTextAnswer(LongTextWithAttachmentsRow, bounds, m_questionLabel, m_answerTextView, m_addImages, addImageIconLabel());
}

LongTextWithAttachmentsTableViewCell *LongTextWithAttachmentsTableViewCell::build()
{
    return buildTextAnswerCell<LongTextWithAttachmentsTableViewCell>();
}
