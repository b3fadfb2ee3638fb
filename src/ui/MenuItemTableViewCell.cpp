/*
 * Builds and lays out a menu row. fromNib creates the two labels inside the content view and
 * passes them to the setters, which colour them and set their fonts from the skin as they are
 * stored; awakeFromNib then paints the background. layoutSubviews places both by the content
 * view's current size. A missing label is skipped throughout, so a cell made with the constructor
 * alone can still be laid out.
 */
#include "ui/MenuItemTableViewCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/TextBounds.h"
#include "platform/kit/View.h"

#include <QLabel>

MenuItemTableViewCell::MenuItemTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : kit::TableViewCell(kit::TableViewCell::Style::Default, reuseIdentifier, parent)
{
}

MenuItemTableViewCell *MenuItemTableViewCell::fromNib(const QString &reuseIdentifier)
{
    // The cell has no parent yet, so it belongs to the caller until it is given one; the labels
    // are children of its content view and are destroyed with it.
    auto *cell = new MenuItemTableViewCell(reuseIdentifier);
    auto *glyph = new QLabel(cell->contentView());
    glyph->setAlignment(Qt::AlignCenter);
    glyph->setTextFormat(Qt::PlainText);
    auto *name = new kit::BoundedLabel(kit::textbounds::CellText, cell->contentView());
    name->setTextFormat(Qt::PlainText);
    name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    cell->setGlyphLabel(glyph);
    cell->setItemNameLabel(name);
    cell->awakeFromNib();
    return cell;
}

void MenuItemTableViewCell::setGlyphLabel(QLabel *label)
{
    // Stored before the null check, so passing null disconnects the label. The former label is not
    // deleted.
    m_glyphLabel = label;
    if (!label)
        return;
    const SkinManager &skin = SkinManager::defaultManager();
    // Without the symbol font the label keeps the default one.
    if (std::optional<QFont> font = SkinFonts::fontWithName(skin.fonts().ZLSymbols().fontName(), 32.0)) {
        // 32 screen points, whatever the display's dots per inch: in points of type the glyph
        // would outgrow its 48-point column on a desktop.
        font->setPixelSize(GlyphSize);
        label->setFont(*font);
    }
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, skin.colors().cellGeneralTextColor());
    label->setPalette(palette);
}

void MenuItemTableViewCell::setItemNameLabel(QLabel *label)
{
    m_itemNameLabel = label;
    if (!label)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, skin.colors().cellGeneralTextColor());
    label->setPalette(palette);
    if (const std::optional<QFont> font = skin.fonts().generalCellTitle())
        label->setFont(*font);
}

void MenuItemTableViewCell::awakeFromNib()
{
    kit::view::setBackgroundColor(contentView(), SkinManager::defaultManager().colors().cellBackgroundColor());
}

void MenuItemTableViewCell::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    // The glyph in its column left of the separators' inset (48), centred, the name after it.
    const QRect bounds = contentView()->rect();
    // The left edge is (48 - 32) / 2 = 8, so the glyph spans 8 to 40 at the full row height.
    if (m_glyphLabel)
        m_glyphLabel->setGeometry((GlyphColumn - GlyphSize) / 2, 0, GlyphSize, bounds.height());
    // 56 is the left edge of 48 plus 8 kept free at the right: a content width of 320 leaves 264
    // for the name. Below 56 the width stops at 0 instead of going negative.
    if (m_itemNameLabel)
        m_itemNameLabel->setGeometry(48, 0, std::max(0, bounds.width() - 56), bounds.height());
}
