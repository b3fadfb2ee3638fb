#include "forms/cells/ShortTextWithAttachmentsTableViewCell.h"

#include "forms/cells/FormCellBuilder.h"
#include "forms/cells/FormQuestionParts.h"

using namespace formcells;

namespace {
constexpr TextAnswerRow ShortTextWithAttachmentsRow{ShortAnswerHeight, true};
} // namespace

ShortTextWithAttachmentsTableViewCell::ShortTextWithAttachmentsTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : BaseFormTableViewCell(reuseIdentifier, parent)
{
}

void ShortTextWithAttachmentsTableViewCell::setQuestionLabel(kit::Label *label)
{
    m_questionLabel = label;
    styleQuestionLabel(label);
}

void ShortTextWithAttachmentsTableViewCell::setAnswerTextView(kit::TextView *view)
{
    m_answerTextView = view;
    styleAnswerTextView(view);
}

void ShortTextWithAttachmentsTableViewCell::awakeFromNib()
{
    BaseFormTableViewCell::awakeFromNib();
    if (m_answerTextView)
        m_answerTextView->setDelegate(static_cast<kit::TextViewDelegate *>(this));
}

void ShortTextWithAttachmentsTableViewCell::prepareForReuse()
{
    BaseFormTableViewCell::prepareForReuse();
    clearTextAnswer(m_questionLabel, m_answerTextView);
}

void ShortTextWithAttachmentsTableViewCell::draw()
{
    BaseFormTableViewCell::draw();
    if (!model())
        return;
    drawTextAnswer(*model(), m_questionLabel, m_answerTextView, [this](const QString &type) { checkValidationType(type); });
    layoutSubviews();
    updateGeometry();
}

void ShortTextWithAttachmentsTableViewCell::checkValidationType(const QString &validationType)
{
    applyValidationType(model().get(), m_answerTextView, validationType);
}

void ShortTextWithAttachmentsTableViewCell::textViewDidChange(kit::TextView *textView)
{
    textAnswerDidChange(*this, model().get(), textView);
}

bool ShortTextWithAttachmentsTableViewCell::textViewShouldChangeTextInRange(kit::TextView *textView, kit::TextRange range, const QString &replacement)
{
    return textAnswerShouldChange(model().get(), textView, range, replacement);
}

int ShortTextWithAttachmentsTableViewCell::cardContentHeightForWidth(int width) const
{
    return textAnswerContentHeight(ShortTextWithAttachmentsRow, m_questionLabel, width);
}

void ShortTextWithAttachmentsTableViewCell::layoutCardContent(const QRect &bounds)
{
    layoutTextAnswer(ShortTextWithAttachmentsRow, bounds, m_questionLabel, m_answerTextView, m_addImages, addImageIconLabel());
}

ShortTextWithAttachmentsTableViewCell *ShortTextWithAttachmentsTableViewCell::build()
{
    return buildTextAnswerCell<ShortTextWithAttachmentsTableViewCell>();
}
