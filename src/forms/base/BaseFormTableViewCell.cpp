/*
 * Draws and lays out what question rows share: the card, the mandatory mark and highlight, and a
 * strip of up to three thumbnails. The view setters accept null and give each part its resting
 * look. Setting a model draws it, which writes the top spacing and strip height into two
 * constraints and then lays the cell out. Height calculation and layout both read those
 * constraints, so the two must use the same sums. Between two models prepareForReuse has to run,
 * because drawing turns the mark and thumbnails on but never off.
 */
#include "forms/base/BaseFormTableViewCell.h"

#include "forms/base/ViewFade.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLDateFormatter.h"
#include "Model/ZLFormats.h"

#include "platform/kit/Font.h"
#include "platform/kit/View.h"

#include <QFont>

#include <algorithm>

namespace {
// The side margin lies outside the card and the padding inside it. A cell 320 wide has a card of
// 320 - 24 = 296 and content of 296 - 28 = 268.
constexpr int CardSideMargin = 12;
constexpr int CardPadding = 14;
constexpr int HighlightWidth = 4;
constexpr int PatchSize = 24;
constexpr int ThumbnailSize = 80;
constexpr int ThumbnailSpacing = 10;
} // namespace

BaseFormTableViewCell::BaseFormTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : kit::TableViewCell(Style::Default, reuseIdentifier, parent)
{
}

BaseFormTableViewCell::~BaseFormTableViewCell() = default;

void BaseFormTableViewCell::setBorderView(FormCardView *view)
{
    m_borderView = view;
    if (!view)
        return;
    const QColor border = SkinManager::defaultManager().colors().formQuestionBorderColor();
    // Clipping lasts only until the first draw: dropShadow turns it off.
    view->setClipsToBounds(true);
    view->setBorderWidth(1);
    view->setBorderColor(border);
    view->setCornerRadius(2);
}

void BaseFormTableViewCell::setSeperatorView(QWidget *view)
{
    m_seperatorView = view;
    if (view)
        kit::view::setBackgroundColor(view, SkinManager::defaultManager().colors().formQuestionBorderColor());
}

// Hidden until draw meets a mandatory question.
void BaseFormTableViewCell::setMandatoryImage(kit::ImageView *view)
{
    m_mandatoryImage = view;
    if (view)
        view->hide();
}

void BaseFormTableViewCell::setAddImageIconLabel(kit::Label *label)
{
    m_addImageIconLabel = label;
    if (!label)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    const ZLSymbolsFont &symbols = skin.fonts().ZLSymbols();
    // The icon is a character of the symbols font, so label text and font belong together; in
    // another font the text would not show the icon.
    QFont font(symbols.fontName());
    kit::setFontSize(font, 32);
    label->setFont(font);
    label->setText(symbols.addImageNew());
    label->setTextColor(skin.colors().formIconColor());
}

// Zero means no thumbnails. The constant doubles as the state that heightForWidth and
// layoutSubviews read.
void BaseFormTableViewCell::setImageContainerHeight(const kit::Ref<kit::LayoutConstraint> &constraint)
{
    m_imageContainerHeight = constraint;
    if (constraint)
        constraint->setConstant(0);
}

void BaseFormTableViewCell::setTopConstraint(const kit::Ref<kit::LayoutConstraint> &constraint)
{
    m_topConstraint = constraint;
    if (constraint)
        constraint->setConstant(TopSpacing);
}

void BaseFormTableViewCell::setHighLightView(QWidget *view)
{
    m_highLightView = view;
    if (!view)
        return;
    kit::view::setBackgroundColor(view, SkinManager::defaultManager().colors().formMandatoryColor());
    // The colour is fixed here and visibility is left to the alpha, which showMandatoryHighlight
    // moves between 0 and 1.
    kit::view::setAlpha(view, 0);
}

// A null model is stored, but draw then returns at once and the cell keeps its last look.
void BaseFormTableViewCell::setModel(const FormViewModelRef &model)
{
    m_model = model;
    draw();
}

void BaseFormTableViewCell::draw()
{
    if (!m_model)
        return;
    if (m_model->isMandatory() && m_mandatoryImage) {
        m_mandatoryImage->show();
        m_mandatoryImage->setImage(ZLFormats::imageNamed(MandatoryPatchImage));
    }
    // Not animated: a row scrolled into view should show its state at once instead of fading into
    // it.
    showMandatoryHighlight(m_model->shouldHighlighMandatory(), false);
    if (const auto &images = m_model->selectedImages()) {
        if (m_imageContainerHeight)
            m_imageContainerHeight->setConstant(ThumbnailAreaHeight);
        kit::ImageView *const views[] = {m_imageView1, m_imageView2, m_imageView3};
        // With five photos the first three are shown. A missing image view is skipped, and its
        // photo with it.
        for (qsizetype i = 0; i < images->size() && i < 3; ++i)
            if (views[i])
                views[i]->setImage(images->at(i));
    }
    // A reused cell returns to the ordinary spacing: only the first question stands lower.
    if (m_topConstraint)
        m_topConstraint->setConstant(m_model->ordinal() == 1 ? FirstQuestionTopSpacing : TopSpacing);
    // Comes last, because the layout reads the constraint constants set above.
    relayout();
}

// Only the highlight bar fades; the shadow switches at once in either case. Without animation the
// alpha is set directly.
void BaseFormTableViewCell::showMandatoryHighlight(bool show, bool animated)
{
    const double duration = animated ? HighlightDuration : 0;
    if (show) {
        if (m_highLightView) {
            if (animated)
                ViewFade::fadeIn(m_highLightView, duration);
            else
                kit::view::setAlpha(m_highLightView, 1);
        }
        dropShadow(m_borderView, ShadowOpacity);
    } else {
        if (m_highLightView) {
            if (animated)
                ViewFade::fadeOut(m_highLightView, duration);
            else
                kit::view::setAlpha(m_highLightView, 0);
        }
        dropShadow(m_borderView, 0);
    }
}

void BaseFormTableViewCell::dropShadow(FormCardView *view, double opacity)
{
    if (!view)
        return;
    // A shadow falls outside the view's bounds and would be cut off by clipping. An opacity of 0
    // hides it while the other settings stay.
    view->setClipsToBounds(false);
    view->setShadowOffset(QPointF(0, 1.5));
    view->setShadowRadius(2);
    view->setShadowOpacity(opacity);
}

// One formatter serves all cells. It is made on the first call and deliberately has no owner to
// delete it, so the returned reference stays valid until the program ends. The fixed locale keeps
// month names English whatever the system language.
const ZLDateFormatter &BaseFormTableViewCell::cellDateFormatter()
{
    static const ZLDateFormatter *const formatter = [] {
        auto *made = new ZLDateFormatter;
        made->setLocale(QStringLiteral("en"));
        made->setDateFormat(QStringLiteral("MMM-dd-yyyy"));
        return made;
    }();
    return *formatter;
}

void BaseFormTableViewCell::awakeFromNib()
{
    setSelectionStyle(SelectionStyle::None);
}

// Resets only what draw leaves untouched for a plain question. The highlight and the top spacing
// are missing here because draw sets both for each model.
void BaseFormTableViewCell::prepareForReuse()
{
    kit::TableViewCell::prepareForReuse();
    if (m_mandatoryImage)
        m_mandatoryImage->hide();
    for (kit::ImageView *view : {m_imageView1.data(), m_imageView2.data(), m_imageView3.data()})
        if (view)
            view->setImage(QImage());
    if (m_imageContainerHeight)
        m_imageContainerHeight->setConstant(0);
}

// Counterpart of layoutSubviews, which takes the same parts off again. At width 320 with content
// 40 high and no thumbnails the result is the top spacing plus 14 + 40 + 14 = 68.
int BaseFormTableViewCell::heightForWidth(int width) const
{
    const int top = m_topConstraint ? int(m_topConstraint->constant()) : TopSpacing;
    const int thumbnails = m_imageContainerHeight ? int(m_imageContainerHeight->constant()) : 0;
    // Clamped so that a very narrow cell passes 0, not a negative width, to the content
    // measurement.
    const int inner = std::max(0, width - 2 * CardSideMargin - 2 * CardPadding);
    return top + CardPadding + cardContentHeightForWidth(inner) + CardPadding + thumbnails;
}

int BaseFormTableViewCell::cardContentHeightForWidth(int) const
{
    return 0;
}

void BaseFormTableViewCell::layoutCardContent(const QRect &) {}

// Places the parts within the present size first, then tells the surrounding Qt layout that the
// size wanted may have changed.
void BaseFormTableViewCell::relayout()
{
    layoutSubviews();
    updateGeometry();
}

void BaseFormTableViewCell::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    const int top = m_topConstraint ? int(m_topConstraint->constant()) : TopSpacing;
    const int thumbnails = m_imageContainerHeight ? int(m_imageContainerHeight->constant()) : 0;
    // The top spacing stays outside the card, as a gap above it.
    const QRect card(CardSideMargin, top, std::max(0, width() - 2 * CardSideMargin), std::max(0, height() - top));
    if (m_borderView)
        m_borderView->setGeometry(card);
    if (m_highLightView) {
        m_highLightView->setGeometry(card.x(), card.y(), HighlightWidth, card.height());
        m_highLightView->raise();
    }
    if (m_mandatoryImage) {
        // QRect::right() is the last column inside, hence the + 1. At cell width 320 the card ends
        // at 307, so the patch starts at 308 - 24 = 284 and is flush with the card's edge.
        m_mandatoryImage->setGeometry(card.right() + 1 - PatchSize, card.y(), PatchSize, PatchSize);
        m_mandatoryImage->raise();
    }
    // Inside the card, in its coordinates.
    const QRect content(CardPadding, CardPadding, std::max(0, card.width() - 2 * CardPadding),
                        std::max(0, card.height() - 2 * CardPadding - thumbnails));
    if (m_cardContentView)
        m_cardContentView->setGeometry(content);
    // The coordinates are the card's, so a separator with another parent is left where it is. With
    // a card 200 high and a strip of 100, the content is 72 high and ends at 85; the line lands on
    // 99, directly above the strip.
    if (m_seperatorView && m_seperatorView->parentWidget() == m_borderView.data())
        m_seperatorView->setGeometry(0, content.bottom() + CardPadding, card.width(), thumbnails > 0 ? 1 : 0);
    if (m_imageContainerView) {
        m_imageContainerView->setGeometry(0, card.height() - thumbnails, card.width(), thumbnails);
        m_imageContainerView->setVisible(thumbnails > 0);
        int x = CardPadding;
        for (kit::ImageView *view : {m_imageView1.data(), m_imageView2.data(), m_imageView3.data()}) {
            if (!view)
                continue;
            // Centred vertically in the strip. With all three views present they start at 14, 104
            // and 194; a missing one takes no room and the next moves up.
            view->setGeometry(x, (thumbnails - ThumbnailSize) / 2, ThumbnailSize, ThumbnailSize);
            x += ThumbnailSize + ThumbnailSpacing;
        }
    }
    // Runs after the content view has its new geometry. The rectangle is in that view's own
    // coordinates, starting at 0, 0, and is empty when there is no content view.
    layoutCardContent(m_cardContentView ? m_cardContentView->rect() : QRect());
}
