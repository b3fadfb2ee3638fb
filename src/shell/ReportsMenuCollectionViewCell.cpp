/*
 * Builds, styles and lays out the report tile, the folder header and a table section header. Each
 * build() makes a view with its labels and attaches them through the setters; awakeFromNib is a
 * separate step that has to come after, since it works on the attached labels. For a tile it also
 * picks shadow or border, two flags that resizeEvent and paintEvent share: the first insets the
 * content view by a pixel, the second paints what shows in that gap. Models fill the tile later,
 * and reuse blanks its texts.
 */
#include "shell/ReportsMenuCollectionViewCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/kit/Label.h"
#include "platform/kit/View.h"

#include <QPainter>

ReportsMenuCollectionViewCell::ReportsMenuCollectionViewCell(QWidget *parent) : kit::CollectionViewCell(parent) {}

ReportsMenuCollectionViewCell *ReportsMenuCollectionViewCell::build()
{
    auto *cell = new ReportsMenuCollectionViewCell();
    auto *glyph = new kit::Label(QString(), cell->contentView());
    glyph->setTextAlignment(Qt::AlignCenter);
    kit::view::setAccessibilityIdentifier(glyph, QStringLiteral("reportTileGlyph"));
    auto *title = new kit::Label(QString(), cell->contentView());
    title->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    title->setNumberOfLines(2);
    // A long word ("Opportunities") on a narrow phone tile is drawn a little smaller rather than
    // broken inside the word.
    title->setMinimumScaleFactor(0.7);
    kit::view::setAccessibilityIdentifier(title, QStringLiteral("reportTileTitle"));
    cell->setGlyphLabel(glyph);
    cell->setTitleLabel(title);
    return cell;
}

// Colour and font are read from the skin once, when the label is attached. If the skin offers no
// report name font, the label keeps its own.
void ReportsMenuCollectionViewCell::setTitleLabel(kit::Label *label)
{
    m_titleLabel = label;
    if (!label)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    label->setTextColor(skin.colors().generalTextColor());
    if (const std::optional<QFont> font = skin.fonts().reportName())
        label->setFont(*font);
}

void ReportsMenuCollectionViewCell::awakeFromNib()
{
    kit::view::setBackgroundColor(contentView(), SkinManager::defaultManager().colors().cellBackgroundColor());
    kit::view::setBackgroundColor(this, Qt::transparent);
    if (m_titleLabel)
        m_titleLabel->setText(QString(""));
    if (m_glyphLabel)
        m_glyphLabel->setText(QString(""));
    // The frame style is settled here from the skin's current appearance; nothing clears either
    // flag later.
    if (SkinManager::defaultManager().colors().isDefaultAppearance())
        addShadow();
    else
        addBorder();
}

void ReportsMenuCollectionViewCell::addShadow()
{
    m_shadow = true;
    // The content view's inset depends on the flag just set, but the cell's size has not changed,
    // so the layout is run directly instead of waiting for a resize.
    resizeEvent(nullptr);
    update();
}

void ReportsMenuCollectionViewCell::addBorder()
{
    m_border = true;
    m_borderColor = SkinManager::defaultManager().colors().cellSeparatorColor();
    resizeEvent(nullptr);
    update();
}

void ReportsMenuCollectionViewCell::setAppearanceModel(const std::optional<CellAppearanceModel> &model)
{
    if (!model)
        return;
    m_appearanceModel = model;
    drawForModel(*model);
}

void ReportsMenuCollectionViewCell::drawForModel(const CellAppearanceModel &model)
{
    if (m_titleLabel)
        m_titleLabel->setText(model.titleValue);
    if (!m_glyphLabel)
        return;
    // A font the database does not know would silently fall back to another family and draw a
    // wrong glyph, so the label then keeps the font it has.
    if (!model.fontName.isEmpty() && SkinFonts::isInstalledFamily(model.fontName)) {
        QFont font(model.fontName);
        font.setPixelSize(21);
        m_glyphLabel->setFont(font);
    }
    // The model's background colour tints the glyph itself; the card behind it keeps the skin's
    // cell background.
    m_glyphLabel->setTextColor(model.backgroundColor);
    m_glyphLabel->setText(ZLFormats::unicodeForValue(model.fontValue));
}

void ReportsMenuCollectionViewCell::prepareForReuse()
{
    kit::CollectionViewCell::prepareForReuse();
    // Only the texts are blanked. The glyph's font and colour and the stored model stay until
    // another model is set, so appearanceModel() can still return the previous one.
    if (m_titleLabel)
        m_titleLabel->setText(QString(""));
    if (m_glyphLabel)
        m_glyphLabel->setText(QString(""));
}

void ReportsMenuCollectionViewCell::resizeEvent(QResizeEvent *event)
{
    kit::CollectionViewCell::resizeEvent(event);
    // The frame style is drawn by the cell itself around its content view.
    contentView()->setGeometry(m_border ? rect().adjusted(1, 1, -1, -1) : m_shadow ? rect().adjusted(0, 0, -1, -1) : rect());
    constexpr int GlyphSide = 32;
    // A bordered tile of 202 by 89 has a content view of 200 by 87: the glyph sits at x 10, y 27,
    // and the title at x 50, 142 wide and 71 high, which leaves 8 pixels above, below and to its
    // right. A content view narrower than 58 gives the title width 0, not a negative one.
    const int y = (contentView()->height() - GlyphSide) / 2;
    if (m_glyphLabel)
        kit::view::setFrame(m_glyphLabel, QRect(10, y, GlyphSide, GlyphSide));
    if (m_titleLabel)
        kit::view::setFrame(m_titleLabel, QRect(10 + GlyphSide + 8, 8, qMax(0, contentView()->width() - GlyphSide - 26), contentView()->height() - 16));
}

void ReportsMenuCollectionViewCell::paintEvent(QPaintEvent *event)
{
    kit::CollectionViewCell::paintEvent(event);
    QPainter painter(this);
    // The content view covers all but the last column and the bottom row, so only a one-pixel
    // strip of this fill stays visible.
    if (m_shadow) // the faint shadow: black at 5 %, offset (1, 1)
        painter.fillRect(rect().adjusted(1, 1, 0, 0), QColor(0, 0, 0, 13));
    // The whole cell is filled, but the content view hides all except a one-pixel rim, which is
    // the border.
    if (m_border)
        painter.fillRect(rect(), m_borderColor);
}

ReportsHeaderCollectionReusableView::ReportsHeaderCollectionReusableView(QWidget *parent)
    : kit::CollectionReusableView(parent)
{
}

ReportsHeaderCollectionReusableView *ReportsHeaderCollectionReusableView::build()
{
    auto *header = new ReportsHeaderCollectionReusableView();
    auto *title = new kit::Label(QString(), header);
    title->setTextAlignment(Qt::AlignLeft | Qt::AlignBottom);
    kit::view::setAccessibilityIdentifier(title, QStringLiteral("reportsHeaderTitle"));
    header->setTitleLabel(title);
    return header;
}

void ReportsHeaderCollectionReusableView::setTitleLabel(kit::Label *label)
{
    m_titleLabel = label;
    if (!label)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    label->setTextColor(skin.colors().generalTextColor());
    if (const std::optional<QFont> font = skin.fonts().folderName())
        label->setFont(*font);
}

void ReportsHeaderCollectionReusableView::awakeFromNib()
{
    kit::view::setBackgroundColor(this, Qt::transparent);
}

void ReportsHeaderCollectionReusableView::resizeEvent(QResizeEvent *event)
{
    kit::CollectionReusableView::resizeEvent(event);
    // The bottom-aligned title ends 8 pixels above the header's lower edge, with 16 free on each
    // side: a header 300 wide gives it 268.
    if (m_titleLabel)
        kit::view::setFrame(m_titleLabel, QRect(16, 0, qMax(0, width() - 32), height() - 8));
}

ReportsMenuHeaderView::ReportsMenuHeaderView(QWidget *parent)
    : kit::TableViewHeaderFooterView(QString(), parent)
{
}

ReportsMenuHeaderView *ReportsMenuHeaderView::build()
{
    auto *header = new ReportsMenuHeaderView();
    auto *label = new kit::Label(QString(), header->contentView());
    kit::view::setAccessibilityIdentifier(label, QStringLiteral("reportsMenuHeaderLabel"));
    header->setHeaderLabel(label);
    return header;
}

void ReportsMenuHeaderView::awakeFromNib()
{
    // The label has to be attached by now, because setHeaderLabel does no styling. This grey is
    // fixed and does not follow the skin.
    if (m_headerLabel)
        m_headerLabel->setTextColor(ZLFormats::colorWithHexString(QStringLiteral("#636363")));
    kit::view::setBackgroundColor(contentView(), Qt::transparent);
}

void ReportsMenuHeaderView::prepareForReuse()
{
    kit::TableViewHeaderFooterView::prepareForReuse();
    if (m_headerLabel)
        m_headerLabel->setText(QStringLiteral(""));
}
