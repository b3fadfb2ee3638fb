/*
 * Shows a question with a row of stars and stores the tapped rating in the model. `draw` passes
 * the model's value through `storedRating` to the stars; changes come back through the delegate
 * call `ratingViewValueDidChange`, which also clears the mandatory highlight. That call depends on
 * `awakeFromNib` having run after the rating view was set, since the delegate is attached there.
 */
#include "forms/cells/RatingTableViewCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/Font.h"
#include "platform/kit/View.h"

#include <algorithm>
#include <climits>
#include <cmath>

RatingTableViewCell::RatingTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : BaseFormTableViewCell(reuseIdentifier, parent)
{
}

void RatingTableViewCell::setQuestionLabel(kit::Label *label)
{
    m_questionLabel = label;
    if (!label)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    // Without a font from the skin the label keeps the one it has.
    if (const std::optional<QFont> font = skin.fonts().formGeneralText())
        label->setFont(*font);
    label->setTextColor(skin.colors().generalTextColor());
    label->setNumberOfLines(0);
}

void RatingTableViewCell::setRatingView(ZLRatingView *view)
{
    m_ratingView = view;
    if (view)
        setLabels();
}

// Stars are drawn as text glyphs, so the label font must be the symbols font the two glyphs come
// from. Both states share one colour, and only the glyph tells a chosen star from an empty one.
void RatingTableViewCell::setLabels()
{
    if (!m_ratingView)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    const ZLSymbolsFont &symbols = skin.fonts().ZLSymbols();
    m_ratingView->setElementKind(ZLRatingElementType::label);
    m_ratingView->setSelectedText(symbols.checkedStar());
    m_ratingView->setUnSelectedText(symbols.uncheckedStar());
    m_ratingView->setSelectedTextColor(skin.colors().formAnswerColor());
    m_ratingView->setUnSelectedTextColor(skin.colors().formAnswerColor());
    QFont font(symbols.fontName());
    kit::setFontSize(font, StarFontSize);
    m_ratingView->setLabelFont(font);
}

void RatingTableViewCell::awakeFromNib()
{
    BaseFormTableViewCell::awakeFromNib();
    if (m_ratingView)
        m_ratingView->setDelegate(this);
}

void RatingTableViewCell::prepareForReuse()
{
    BaseFormTableViewCell::prepareForReuse();
    if (m_questionLabel)
        m_questionLabel->setText(QString());
    // `draw` leaves the stars alone when the model has no usable rating, so without this reset a
    // reused row would show the previous question's stars.
    if (m_ratingView)
        m_ratingView->setRating(0, false);
}

std::optional<int> RatingTableViewCell::storedRating(const QVariant &value)
{
    // The type is checked before converting, because QVariant would also turn texts and booleans
    // into numbers; the text "4" or `true` is no rating here.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        break;
    default:
        return std::nullopt;
    }
    const double number = value.toDouble();
    // Infinity equals its own truncation, so the finite check is what keeps it out. The clamp
    // below then makes the cast defined for large values: 3000000000 becomes 2147483647.
    if (!std::isfinite(number) || std::trunc(number) != number)
        return std::nullopt;
    // The stars keep the rating within their count; an int only has to hold it.
    return int(std::clamp(number, double(INT_MIN), double(INT_MAX)));
}

void RatingTableViewCell::draw()
{
    BaseFormTableViewCell::draw();
    if (!model())
        return;
    if (m_questionLabel)
        m_questionLabel->setText(model()->questionText());
    if (m_ratingView)
        if (const std::optional<int> rating = storedRating(model()->value()))
            m_ratingView->setRating(*rating, false);
    // The question's text may now need more or fewer lines, so the views are placed again and the
    // parent layout learns of the new size.
    layoutSubviews();
    updateGeometry();
}

void RatingTableViewCell::ratingViewValueDidChange(ZLRatingView *ratingView)
{
    if (!model() || !ratingView)
        return;
    model()->setValue(QVariant(ratingView->rating()));
    // The test is for a valid QVariant, not a positive number, so a stored 0 passes as well.
    if (model()->value().isValid()) {
        // Clear the flag before the next line reads it; the other way round the highlight would be
        // drawn from the old state.
        model()->setShouldHighlighMandatory(false);
        showMandatoryHighlight(model()->shouldHighlighMandatory(), true);
    }
}

// Must add up the same parts as `layoutCardContent`, or the stars would be cut off or leave a gap.
// The star row is counted even when no rating view is set.
int RatingTableViewCell::cardContentHeightForWidth(int width) const
{
    const int question = m_questionLabel ? m_questionLabel->heightForWidth(width) : 0;
    return question + LineSpacing + RatingRowHeight;
}

void RatingTableViewCell::layoutCardContent(const QRect &bounds)
{
    const int question = m_questionLabel ? m_questionLabel->heightForWidth(bounds.width()) : 0;
    if (m_questionLabel)
        m_questionLabel->setGeometry(bounds.x(), bounds.y(), bounds.width(), question);
    // The stars start at the left edge and take at most `RatingRowWidth`; a narrower card limits
    // them to its own width.
    if (m_ratingView)
        m_ratingView->setGeometry(bounds.x(), bounds.y() + question + LineSpacing,
                                  std::min(bounds.width(), int(RatingRowWidth)), RatingRowHeight);
}

RatingTableViewCell *RatingTableViewCell::build()
{
    // The cell has no parent yet, so the caller must take ownership; the views below are all
    // created inside it.
    auto *cell = new RatingTableViewCell;
    cell->resize(375, 120);
    auto *card = new FormCardView(cell->contentView());
    auto *content = new QWidget(card);
    auto *question = new kit::Label(QString(), content);
    auto *rating = new ZLRatingView(content);
    auto *separator = new QWidget(card);
    auto *thumbnails = new QWidget(card);
    auto *image1 = new kit::ImageView({}, thumbnails);
    auto *image2 = new kit::ImageView({}, thumbnails);
    auto *image3 = new kit::ImageView({}, thumbnails);
    for (kit::ImageView *image : {image1, image2, image3})
        image->setContentMode(kit::ImageView::ContentMode::ScaleAspectFill);
    // The highlight and the mandatory image are siblings of the card created after it, so Qt
    // stacks them above the card by default.
    auto *highlight = new QWidget(cell->contentView());
    auto *patch = new kit::ImageView({}, cell->contentView());
    patch->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    kit::view::setAccessibilityIdentifier(question, QStringLiteral("question.text"));
    kit::view::setAccessibilityIdentifier(rating, QStringLiteral("question.rating"));
    cell->setBorderView(card);
    cell->setSeperatorView(separator);
    cell->setMandatoryImage(patch);
    cell->setImageView1(image1);
    cell->setImageView2(image2);
    cell->setImageView3(image3);
    // The thumbnail strip starts with a height of 0, taking no room until the constraint is
    // changed.
    cell->setImageContainerHeight(std::make_shared<kit::LayoutConstraint>(QStringLiteral("imageContainerHeight"), 0));
    cell->setTopConstraint(std::make_shared<kit::LayoutConstraint>(QStringLiteral("topConstraint"), 12));
    cell->setHighLightView(highlight);
    cell->setCardContentView(content);
    cell->setImageContainerView(thumbnails);
    // Going through the setters matters: they apply the skin's font, colours and star glyphs.
    cell->setQuestionLabel(question);
    cell->setRatingView(rating);
    return cell;
}
