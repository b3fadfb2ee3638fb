/*
 * Shows a question as two stacked labels, the question text above and a date answer or the cell
 * kind below. The static build makes the view tree and connects it through the setters, which also
 * style the labels. On draw the texts come from the model, and the height and layout methods then
 * measure those texts, so both must use the same spacing and order.
 */
#include "forms/cells/FallbackQuestionTableViewCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLDateFormatter.h"

#include "platform/kit/Nib.h"
#include "platform/kit/View.h"

#include <algorithm>

#include <QDateTime>

namespace {
// The gap between the question and the kind label; the height and the layout both add it.
constexpr int FallbackLineSpacing = 10;
const QString LongDateKind = QStringLiteral("LongDate");
} // namespace

FallbackQuestionTableViewCell::FallbackQuestionTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : BaseFormTableViewCell(reuseIdentifier, parent)
{
}

void FallbackQuestionTableViewCell::setQuestionLabel(kit::Label *label)
{
    m_questionLabel = label;
    if (!label)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    // The skin may have no such font; the label then keeps the one it has.
    if (const std::optional<QFont> font = skin.fonts().questionText())
        label->setFont(*font);
    label->setTextColor(skin.colors().cellGeneralTextColor());
    label->setNumberOfLines(0);
}

void FallbackQuestionTableViewCell::setKindLabel(kit::Label *label)
{
    m_kindLabel = label;
    if (!label)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    if (const std::optional<QFont> font = skin.fonts().formPlaceholderText())
        label->setFont(*font);
    label->setTextColor(skin.colors().formPlaceholderColor());
}

bool FallbackQuestionTableViewCell::isExpandedDate() const
{
    // The kind is the reuse identifier, so the row is tall only when it was built under exactly
    // this name.
    return kind() == LongDateKind;
}

void FallbackQuestionTableViewCell::draw()
{
    BaseFormTableViewCell::draw();
    if (!model())
        return;
    if (m_questionLabel)
        m_questionLabel->setText(model()->questionText());
    if (m_kindLabel) {
        // Only an answer held as a QDateTime is formatted; with any other value, or none, the row
        // shows its kind.
        const QVariant value = model()->value();
        if (value.typeId() == QMetaType::QDateTime)
            m_kindLabel->setText(cellDateFormatter().stringFromDate(value.toDateTime()));
        else
            m_kindLabel->setText(kind());
    }
    // Laid out after the texts are set, as the label heights depend on them; updateGeometry then
    // tells Qt that the size hint may have changed.
    layoutSubviews();
    updateGeometry();
}

int FallbackQuestionTableViewCell::cardContentHeightForWidth(int width) const
{
    const int question = m_questionLabel ? m_questionLabel->heightForWidth(width) : 0;
    const int kindHeight = m_kindLabel ? m_kindLabel->heightForWidth(width) : 0;
    // With a question 40 high and a kind label 20 high the result is 40 + 10 + 20 = 70, and 230
    // for the expanded date.
    return question + FallbackLineSpacing + kindHeight + (isExpandedDate() ? ExpandedDateExtraHeight : 0);
}

void FallbackQuestionTableViewCell::layoutCardContent(const QRect &bounds)
{
    const int question = m_questionLabel ? m_questionLabel->heightForWidth(bounds.width()) : 0;
    if (m_questionLabel)
        m_questionLabel->setGeometry(bounds.x(), bounds.y(), bounds.width(), question);
    if (m_kindLabel) {
        const int top = bounds.y() + question + FallbackLineSpacing;
        // The kind label takes all that is left below the question. QRect::bottom() is y + height
        // - 1, hence the 1 added: for bounds from 0 with height 230 and a question of 40, top is
        // 50 and the label gets 180, in which a date is centred. The max keeps the height from
        // going negative when the bounds are too low.
        m_kindLabel->setGeometry(bounds.x(), top, bounds.width(), std::max(0, bounds.bottom() + 1 - top));
        m_kindLabel->setTextAlignment(isExpandedDate() ? (Qt::AlignHCenter | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignTop));
    }
}

FallbackQuestionTableViewCell *FallbackQuestionTableViewCell::build(const QString &reuseIdentifier)
{
    // Made without a parent, so the caller takes ownership; the views below belong to the cell
    // through their Qt parents.
    auto *cell = new FallbackQuestionTableViewCell(reuseIdentifier);
    cell->resize(375, 120);
    auto *card = new FormCardView(cell->contentView());
    auto *content = new QWidget(card);
    auto *question = new kit::Label(QString(), content);
    auto *kindLabel = new kit::Label(QString(), content);
    auto *separator = new QWidget(card);
    auto *thumbnails = new QWidget(card);
    auto *image1 = new kit::ImageView({}, thumbnails);
    auto *image2 = new kit::ImageView({}, thumbnails);
    auto *image3 = new kit::ImageView({}, thumbnails);
    for (kit::ImageView *image : {image1, image2, image3})
        image->setContentMode(kit::ImageView::ContentMode::ScaleAspectFill);
    auto *highlight = new QWidget(cell->contentView());
    auto *patch = new kit::ImageView({}, cell->contentView());
    patch->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    kit::view::setAccessibilityIdentifier(question, QStringLiteral("question.text"));
    kit::view::setAccessibilityIdentifier(kindLabel, QStringLiteral("question.kind"));
    cell->setBorderView(card);
    cell->setSeperatorView(separator);
    cell->setMandatoryImage(patch);
    cell->setImageView1(image1);
    cell->setImageView2(image2);
    cell->setImageView3(image3);
    cell->setImageContainerHeight(std::make_shared<kit::LayoutConstraint>(QStringLiteral("imageContainerHeight"), 0));
    cell->setTopConstraint(std::make_shared<kit::LayoutConstraint>(QStringLiteral("topConstraint"), 12));
    cell->setHighLightView(highlight);
    cell->setCardContentView(content);
    cell->setImageContainerView(thumbnails);
    // The label setters come after the views exist and apply the skin, so build sets no fonts or
    // colours itself.
    cell->setQuestionLabel(question);
    cell->setKindLabel(kindLabel);
    return cell;
}
