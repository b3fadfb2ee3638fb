#include "forms/cells/ShortTextTableViewCell.h"

#include "forms/cells/FormCellBuilder.h"
#include "forms/cells/FormQuestionParts.h"

#include "platform/kit/View.h"

#include <QPushButton>

using namespace formcells;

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
    if (m_questionLabel)
        m_questionLabel->setText(QString());
    if (m_answerTextView) {
        m_answerTextView->setText(QString());
        m_answerTextView->setPlaceholder(QStringLiteral(""));
    }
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
    if (model())
        model()->setValidationType(validationType);
    if (m_answerTextView)
        m_answerTextView->setKeyboardType(keyboardTypeForValidationType(validationType));
}

void ShortTextTableViewCell::textViewDidChange(kit::TextView *textView)
{
    if (model() && textView)
        captureTextAnswer(*this, *model(), textView->text());
}

bool ShortTextTableViewCell::textViewShouldChangeTextInRange(kit::TextView *textView, kit::TextRange range, const QString &replacement)
{
    if (!model() || !textView)
        return true;
    return allowsTextChange(model()->maxAnswerLength(), textView->text(), range, replacement);
}

int ShortTextTableViewCell::cardContentHeightForWidth(int width) const
{
    const int question = m_questionLabel ? m_questionLabel->heightForWidth(width) : 0;
    return question + LineSpacing + ShortAnswerHeight;
}

void ShortTextTableViewCell::layoutCardContent(const QRect &bounds)
{
    const int question = m_questionLabel ? m_questionLabel->heightForWidth(bounds.width()) : 0;
    if (m_questionLabel)
        m_questionLabel->setGeometry(bounds.x(), bounds.y(), bounds.width(), question);
    const int answerTop = bounds.y() + question + LineSpacing;
    if (m_answerTextView)
        m_answerTextView->setGeometry(bounds.x(), answerTop, bounds.width(), ShortAnswerHeight);
}

ShortTextTableViewCell *ShortTextTableViewCell::build()
{
    auto *cell = new ShortTextTableViewCell;
    QWidget *content = buildBaseViews(*cell);
    auto *question = new kit::Label(QString(), content);
    auto *answer = new kit::TextView(content);
    kit::view::setAccessibilityIdentifier(question, QStringLiteral("question.text"));
    kit::view::setAccessibilityIdentifier(answer, QStringLiteral("question.answer"));

    cell->setQuestionLabel(question);
    cell->setAnswerTextView(answer);
    return cell;
}
