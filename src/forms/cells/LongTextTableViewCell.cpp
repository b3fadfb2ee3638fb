#include "forms/cells/LongTextTableViewCell.h"

#include "forms/cells/FormCellBuilder.h"
#include "forms/cells/FormQuestionParts.h"

using namespace formcells;

namespace {
constexpr TextAnswerRow LongTextRow{LongAnswerHeight, false};
} // namespace

LongTextTableViewCell::LongTextTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : BaseFormTableViewCell(reuseIdentifier, parent)
{
}

void LongTextTableViewCell::setQuestionLabel(kit::Label *label)
{
    m_questionLabel = label;
    styleQuestionLabel(label);
}

void LongTextTableViewCell::setAnswerTextView(kit::TextView *view)
{
    m_answerTextView = view;
    styleAnswerTextView(view);
}

void LongTextTableViewCell::awakeFromNib()
{
    BaseFormTableViewCell::awakeFromNib();
    if (m_answerTextView)
        m_answerTextView->setDelegate(static_cast<kit::TextViewDelegate *>(this));
}

void LongTextTableViewCell::prepareForReuse()
{
    BaseFormTableViewCell::prepareForReuse();
    clearTextAnswer(m_questionLabel, m_answerTextView);
}

void LongTextTableViewCell::draw()
{
    BaseFormTableViewCell::draw();
    if (!model())
        return;
    drawTextAnswer(*model(), m_questionLabel, m_answerTextView, [this](const QString &type) { checkValidationType(type); });
    layoutSubviews();
    updateGeometry();
}

void LongTextTableViewCell::checkValidationType(const QString &validationType)
{
    applyValidationType(model().get(), m_answerTextView, validationType);
}

void LongTextTableViewCell::textViewDidChange(kit::TextView *textView)
{
    textAnswerDidChange(*this, model().get(), textView);
}

bool LongTextTableViewCell::textViewShouldChangeTextInRange(kit::TextView *textView, kit::TextRange range, const QString &replacement)
{
    return textAnswerShouldChange(model().get(), textView, range, replacement);
}

int LongTextTableViewCell::cardContentHeightForWidth(int width) const
{
    return textAnswerContentHeight(LongTextRow, m_questionLabel, width);
}

void LongTextTableViewCell::layoutCardContent(const QRect &bounds)
{
    layoutTextAnswer(LongTextRow, bounds, m_questionLabel, m_answerTextView, nullptr, nullptr);
}

LongTextTableViewCell *LongTextTableViewCell::build()
{
    return buildTextAnswerCell<LongTextTableViewCell>();
}
