/*
 * Shows one value with a check mark that comes and goes as the row is picked. build() makes the
 * label, the mark and two spacing constraints and passes them to the setters, which apply the skin
 * and lay the row out again. Both select calls end in showLook(), which works out the new image
 * and colour first and then cross-fades to them. Since no picked state is stored,
 * prepareForReuse() returns the row to the unpicked look and the owner has to select it again
 * where needed.
 */
#include "ui/SearchTableViewCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/kit/View.h"

#include <QLabel>

#include <cmath>

namespace {

constexpr int SearchCellTextInset = 15;
constexpr int SearchCellMarkWidth = 32;

double searchCellMarkSpacing()
{
    // A row of 44 gives (44 - 32) / 2 = 6 above and below the mark. A row lower than 32 gives a
    // negative spacing, so the mark keeps its height and reaches past the row.
    return (SkinManager::defaultManager().dimensions().standardRowHeight() - SearchTableViewCell::MarkHeight) / 2;
}

void searchCellSetLabelColor(QLabel *label, const QColor &color)
{
    // Also covers a label that was destroyed before a cross-fade's block ran: its QPointer then
    // arrives here as null.
    if (!label)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

SearchTableViewCell::SearchTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : kit::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    // The value goes into a label of the cell's own, so the base class's one is kept out of sight.
    textLabel()->hide();
}

SearchTableViewCell *SearchTableViewCell::build()
{
    auto *cell = new SearchTableViewCell;
    const int height = int(std::lround(SkinManager::defaultManager().dimensions().standardRowHeight()));
    cell->resize(320, height);
    QWidget *content = cell->contentView();
    content->resize(cell->size());
    auto *label = new QLabel(content);
    // At a width of 320 the text takes 320 - 30 - 32 = 258 points and ends at 273, just where the
    // mark begins.
    label->setGeometry(SearchCellTextInset, 0, content->width() - 2 * SearchCellTextInset - SearchCellMarkWidth, height);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    kit::view::setAutoresizingMask(label, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    kit::view::setAccessibilityIdentifier(label, QStringLiteral("searchCell.value"));
    auto *mark = new kit::ImageView({}, content);
    mark->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    mark->setGeometry(content->width() - SearchCellTextInset - SearchCellMarkWidth, 0, SearchCellMarkWidth, height);
    kit::view::setAccessibilityIdentifier(mark, QStringLiteral("searchCell.mark"));
    cell->setValueLabel(label);
    // Set after the mark has its geometry and before the constraints: this call measures the right
    // margin, and the constraint setters lay the mark out with it.
    cell->setSelectionMarkImageView(mark);
    // The 0 is replaced at once by the setter with the spacing worked out from the skin.
    cell->setImageViewTop(std::make_shared<kit::LayoutConstraint>(QStringLiteral("imageViewTop"), 0));
    cell->setImageViewBottom(std::make_shared<kit::LayoutConstraint>(QStringLiteral("imageViewBottom"), 0));
    return cell;
}

void SearchTableViewCell::setValueLabel(QLabel *label)
{
    m_valueLabel = label;
    if (!label)
        return;
    // Values are shown literally, even if they contain something that looks like markup.
    label->setTextFormat(Qt::PlainText);
    searchCellSetLabelColor(label, SkinManager::defaultManager().colors().cellGeneralTextColor());
    if (const std::optional<QFont> font = SkinManager::defaultManager().fonts().generalCellTitle())
        label->setFont(*font);
}

void SearchTableViewCell::setSelectionMarkImageView(kit::ImageView *view)
{
    m_selectionMarkImageView = view;
    // QRect::right() is left + width - 1, hence the extra 1: with the mark at 273 and 32 wide, 320
    // - 304 - 1 = 15.
    if (view && view->parentWidget())
        m_markRightMargin = view->parentWidget()->width() - view->geometry().right() - 1;
}

void SearchTableViewCell::setImageViewTop(kit::Ref<kit::LayoutConstraint> constraint)
{
    m_imageViewTop = std::move(constraint);
    if (m_imageViewTop)
        m_imageViewTop->setConstant(searchCellMarkSpacing());
    // Until the bottom constraint is set too, it counts as 0, so in a row of 44 the mark is 38
    // high for now and 32 after the second setter.
    layoutSubviews();
}

void SearchTableViewCell::setImageViewBottom(kit::Ref<kit::LayoutConstraint> constraint)
{
    m_imageViewBottom = std::move(constraint);
    if (m_imageViewBottom)
        m_imageViewBottom->setConstant(searchCellMarkSpacing());
    layoutSubviews();
}

void SearchTableViewCell::awakeFromNib()
{
    if (m_valueLabel)
        m_valueLabel->setText(QStringLiteral(""));
    if (m_selectionMarkImageView)
        m_selectionMarkImageView->setImage({});
    kit::view::setBackgroundColor(contentView(), SkinManager::defaultManager().colors().cellBackgroundColor());
}

void SearchTableViewCell::prepareForReuse()
{
    kit::TableViewCell::prepareForReuse();
    if (m_valueLabel) {
        m_valueLabel->setText(QStringLiteral(""));
        // A row that was picked before would otherwise keep the selected colour for its next
        // value.
        searchCellSetLabelColor(m_valueLabel, SkinManager::defaultManager().colors().cellGeneralTextColor());
    }
    if (m_selectionMarkImageView)
        m_selectionMarkImageView->setImage({});
}

void SearchTableViewCell::selectCellAnimated(bool animated)
{
    showLook(true, animated);
}

void SearchTableViewCell::deSelectCellAnimated(bool animated)
{
    showLook(false, animated);
}

void SearchTableViewCell::showLook(bool selected, bool animated)
{
    const double duration = animated ? TransitionDuration : 0;
    SkinColors &colors = SkinManager::defaultManager().colors();
    // The blocks below hold QPointers, not the cell, and look at the mark again before they touch
    // it.
    QPointer<kit::ImageView> mark = m_selectionMarkImageView;
    if (mark) {
        // Looked up each time: a missing image leaves the mark empty.
        const QImage image = selected ? ZLFormats::maskedIcon(ZLFormats::imageNamed(MarkImageName), colors.cellSelectedColor()) : QImage();
        kit::transition(mark, duration, kit::AnimationOptionTransitionCrossDissolve, [mark, image] {
            if (mark)
                mark->setImage(image);
        });
    }
    QPointer<QLabel> label = m_valueLabel;
    if (label) {
        const QColor color = selected ? colors.cellSelectedColor() : colors.cellGeneralTextColor();
        kit::transition(label, duration, kit::AnimationOptionTransitionCrossDissolve, [label, color] {
            searchCellSetLabelColor(label, color);
        });
    }
}

// The mark keeps the interface file's distance from the right edge and its width; its two
// vertical spacings come from the constraints, so a standard row leaves it 32 points.
void SearchTableViewCell::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    // Hidden again after the base class's layout, which handles that label too.
    textLabel()->hide();
    if (!m_selectionMarkImageView)
        return;
    // A missing or inactive constraint counts as no spacing.
    const double top = m_imageViewTop && m_imageViewTop->isActive() ? m_imageViewTop->constant() : 0;
    const double bottom = m_imageViewBottom && m_imageViewBottom->isActive() ? m_imageViewBottom->constant() : 0;
    const QRect frame = m_selectionMarkImageView->geometry();
    const double height = std::max(0.0, contentView()->height() - top - bottom);
    const int x = contentView()->width() - m_markRightMargin - frame.width();
    // With a row of 45 both spacings are 6.5: the top is rounded down to 6 and the height is 45 -
    // 13 = 32.
    m_selectionMarkImageView->setGeometry(x, int(std::floor(top)), frame.width(), int(std::lround(height)));
}
