#include "forms/cells/ShortTextTableViewCell.h"

#include "forms/cells/FormCellBuilder.h"
#include "forms/cells/FormQuestionParts.h"

using namespace formcells;

namespace {
constexpr TextAnswerRow ShortTextRow{ShortAnswerHeight, false};
} // namespace

ShortTextTableViewCell::ShortTextTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : BaseFormTableViewCell(reuseIdentifier, parent)
{
}

void ShortTextTableViewCell::setQuestionLabel(kit::Label *label)
{
    m_questionLabel = label;
    styleQuestionLabel(label);
}

void ShortTextTableViewCell::setAnswerTextView(kit::TextView *view)
{
    m_answerTextView = view;
    styleAnswerTextView(view);
}

void ShortTextTableViewCell::awakeFromNib()
{
    BaseFormTableViewCell::awakeFromNib();
    if (m_answerTextView)
        m_answerTextView->setDelegate(static_cast<kit::TextViewDelegate *>(this));
}

void ShortTextTableViewCell::prepareForReuse()
{
    BaseFormTableViewCell::prepareForReuse();
    clearTextAnswer(m_questionLabel, m_answerTextView);
}

void ShortTextTableViewCell::draw()
{
    BaseFormTableViewCell::draw();
    if (!model())
        return;
    drawTextAnswer(*model(), m_questionLabel, m_answerTextView, [this](const QString &type) { checkValidationType(type); });
    layoutSubviews();
    updateGeometry();
}

void ShortTextTableViewCell::checkValidationType(const QString &validationType)
{
    applyValidationType(model().get(), m_answerTextView, validationType);
}

void ShortTextTableViewCell::textViewDidChange(kit::TextView *textView)
{
    textAnswerDidChange(*this, model().get(), textView);
}

bool ShortTextTableViewCell::textViewShouldChangeTextInRange(kit::TextView *textView, kit::TextRange range, const QString &replacement)
{
    return textAnswerShouldChange(model().get(), textView, range, replacement);
}

int ShortTextTableViewCell::cardContentHeightForWidth(int width) const
{
    return textAnswerContentHeight(ShortTextRow, m_questionLabel, width);
}

void ShortTextTableViewCell::layoutCardContent(const QRect &bounds)
{
    layoutTextAnswer(ShortTextRow, bounds, m_questionLabel, m_answerTextView, nullptr, nullptr);
}

ShortTextTableViewCell *ShortTextTableViewCell::build()
{
    return buildTextAnswerCell<ShortTextTableViewCell>();
}
