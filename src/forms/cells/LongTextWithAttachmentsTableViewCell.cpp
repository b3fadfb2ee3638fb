#include "forms/cells/LongTextWithAttachmentsTableViewCell.h"

#include "forms/cells/FormCellBuilder.h"
#include "forms/cells/FormQuestionParts.h"

#include "platform/kit/View.h"

#include <QPushButton>

using namespace formcells;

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
    if (m_questionLabel)
        m_questionLabel->setText(QString());
    if (m_answerTextView) {
        m_answerTextView->setText(QString());
        m_answerTextView->setPlaceholder(QStringLiteral(""));
    }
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
    if (model())
        model()->setValidationType(validationType);
    if (m_answerTextView)
        m_answerTextView->setKeyboardType(keyboardTypeForValidationType(validationType));
}

void LongTextWithAttachmentsTableViewCell::textViewDidChange(kit::TextView *textView)
{
    if (model() && textView)
        captureTextAnswer(*this, *model(), textView->text());
}

bool LongTextWithAttachmentsTableViewCell::textViewShouldChangeTextInRange(kit::TextView *textView, kit::TextRange range, const QString &replacement)
{
    if (!model() || !textView)
        return true;
    return allowsTextChange(model()->maxAnswerLength(), textView->text(), range, replacement);
}

int LongTextWithAttachmentsTableViewCell::cardContentHeightForWidth(int width) const
{
    const int question = m_questionLabel ? m_questionLabel->heightForWidth(width) : 0;
    return question + LineSpacing + LongAnswerHeight + AttachmentRowHeight;
}

void LongTextWithAttachmentsTableViewCell::layoutCardContent(const QRect &bounds)
{
    const int question = m_questionLabel ? m_questionLabel->heightForWidth(bounds.width()) : 0;
    if (m_questionLabel)
        m_questionLabel->setGeometry(bounds.x(), bounds.y(), bounds.width(), question);
    const int answerTop = bounds.y() + question + LineSpacing;
    if (m_answerTextView)
        m_answerTextView->setGeometry(bounds.x(), answerTop, bounds.width(), LongAnswerHeight);
    layoutAddImagesButton(m_addImages, addImageIconLabel(), QRect(bounds.x(), answerTop + LongAnswerHeight, bounds.width(), AttachmentRowHeight));
}

LongTextWithAttachmentsTableViewCell *LongTextWithAttachmentsTableViewCell::build()
{
    auto *cell = new LongTextWithAttachmentsTableViewCell;
    QWidget *content = buildBaseViews(*cell);
    auto *question = new kit::Label(QString(), content);
    auto *answer = new kit::TextView(content);
    kit::view::setAccessibilityIdentifier(question, QStringLiteral("question.text"));
    kit::view::setAccessibilityIdentifier(answer, QStringLiteral("question.answer"));
    kit::Label *glyph = nullptr;
    QPushButton *addImages = makeAddImagesButton(content, &glyph);
    kit::view::setAccessibilityIdentifier(addImages, QStringLiteral("question.addImages"));
    cell->setAddImageIconLabel(glyph);
    cell->setQuestionLabel(question);
    cell->setAnswerTextView(answer);
    cell->setAddImages(addImages);
    return cell;
}
