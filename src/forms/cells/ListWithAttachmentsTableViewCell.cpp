#include "forms/cells/ListWithAttachmentsTableViewCell.h"

#include "forms/cells/FormCellBuilder.h"
#include "forms/cells/FormQuestionParts.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/View.h"

#include <algorithm>

ListWithAttachmentsTableViewCell::ListWithAttachmentsTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : BaseFormTableViewCell(reuseIdentifier, parent)
{
}

void ListWithAttachmentsTableViewCell::setQuestionLabel(kit::Label *label)
{
    m_questionLabel = label;
    formcells::styleQuestionLabel(label);
}

void ListWithAttachmentsTableViewCell::setSelectionLabel(kit::Label *label)
{
    m_selectionLabel = label;
    formcells::styleAnswerLabel(label, SkinManager::defaultManager().colors().formPlaceholderColor());
}

void ListWithAttachmentsTableViewCell::setNavigationIconLabel(kit::Label *label)
{
    m_navigationIconLabel = label;
    formcells::styleNavigationIconLabel(label);
}

void ListWithAttachmentsTableViewCell::awakeFromNib()
{
    BaseFormTableViewCell::awakeFromNib();
}

void ListWithAttachmentsTableViewCell::prepareForReuse()
{
    BaseFormTableViewCell::prepareForReuse();
    if (m_questionLabel)
        m_questionLabel->setText(QString());
    if (m_selectionLabel)
        m_selectionLabel->setText(QString());
    m_isSingleSelect = false;
    m_selectedIndexes.clear();
    m_allOptions.clear();
}

void ListWithAttachmentsTableViewCell::draw()
{
    BaseFormTableViewCell::draw();
    if (!model())
        return;
    if (m_questionLabel)
        m_questionLabel->setText(model()->questionText());
    const QString type = model()->questionType();
    if (type == QLatin1String("MultipleChoice"))
        m_isSingleSelect = false;
    else if (type == QLatin1String("SingleChoice"))
        m_isSingleSelect = true;
    m_allOptions = model()->questionOptions();
    setSelectedValuesText();
    if (model()->shouldHighlighMandatory() && m_selectionLabel) {
        m_selectionLabel->setTextColor(SkinManager::defaultManager().colors().formMandatoryColor());
        m_selectionLabel->setText(formcells::MandatoryPrompt);
    }
    layoutSubviews();
    updateGeometry();
}

void ListWithAttachmentsTableViewCell::setSelectedValuesText()
{
    m_selectedValues.clear();
    if (!model())
        return;
    if (const std::optional<QList<int>> &indexes = model()->selectedIndexes())
        m_selectedIndexes = *indexes;
    const formcells::ChoiceAnswer answer = formcells::choiceAnswer(m_allOptions, m_selectedIndexes, model()->customValue());
    // Only positions that name an option stay: an index from elsewhere never reads past the list.
    m_selectedIndexes = answer.indexes;
    SkinColors &colors = SkinManager::defaultManager().colors();
    if (m_selectionLabel) {
        m_selectionLabel->setText(formcells::choiceSummary(answer, model()->placeholder()));
        m_selectionLabel->setTextColor(answer.answered ? colors.formAnswerColor() : colors.formPlaceholderColor());
    }
    m_selectedValues = answer.values;
    if (!answer.answered) {
        model()->setValue(QVariant());
        return;
    }
    model()->setValue(QVariant(m_selectedValues));
    model()->setShouldHighlighMandatory(false);
    showMandatoryHighlight(model()->shouldHighlighMandatory(), true);
}

int ListWithAttachmentsTableViewCell::cardContentHeightForWidth(int width) const
{
    const int textWidth = std::max(0, width - formcells::NavigationGlyphSize - formcells::LineSpacing);
    const int question = m_questionLabel ? m_questionLabel->heightForWidth(textWidth) : 0;
    const int summary = m_selectionLabel ? m_selectionLabel->heightForWidth(textWidth) : 0;
    return question + formcells::LineSpacing + summary + formcells::AttachmentRowHeight;
}

void ListWithAttachmentsTableViewCell::layoutCardContent(const QRect &bounds)
{
    const int textWidth = std::max(0, bounds.width() - formcells::NavigationGlyphSize - formcells::LineSpacing);
    const int question = m_questionLabel ? m_questionLabel->heightForWidth(textWidth) : 0;
    if (m_questionLabel)
        m_questionLabel->setGeometry(bounds.x(), bounds.y(), textWidth, question);
    const int summaryTop = bounds.y() + question + formcells::LineSpacing;
    const int summary = m_selectionLabel ? m_selectionLabel->heightForWidth(textWidth) : 0;
    if (m_selectionLabel)
        m_selectionLabel->setGeometry(bounds.x(), summaryTop, textWidth, summary);
    if (m_navigationIconLabel) {
        const int glyph = formcells::NavigationGlyphSize + 6;
        m_navigationIconLabel->setGeometry(bounds.right() + 1 - glyph, bounds.y() + (question + formcells::LineSpacing + summary - glyph) / 2,
                                           glyph, glyph);
    }
    formcells::layoutAddImagesButton(m_addImages, addImageIconLabel(),
                                     QRect(bounds.x(), summaryTop + summary, bounds.width(), formcells::AttachmentRowHeight));
}

ListWithAttachmentsTableViewCell *ListWithAttachmentsTableViewCell::build()
{
    auto *cell = new ListWithAttachmentsTableViewCell;
    QWidget *content = formcells::buildBaseViews(*cell);
    auto *question = new kit::Label(QString(), content);
    auto *summary = new kit::Label(QString(), content);
    auto *glyph = new kit::Label(QString(), content);
    kit::view::setAccessibilityIdentifier(question, QStringLiteral("question.text"));
    kit::view::setAccessibilityIdentifier(summary, QStringLiteral("question.selection"));
    kit::Label *photoGlyph = nullptr;
    QPushButton *addImages = formcells::makeAddImagesButton(content, &photoGlyph);
    kit::view::setAccessibilityIdentifier(addImages, QStringLiteral("question.addImages"));
    cell->setAddImageIconLabel(photoGlyph);
    cell->setAddImages(addImages);
    cell->setQuestionLabel(question);
    cell->setSelectionLabel(summary);
    cell->setNavigationIconLabel(glyph);
    return cell;
}
