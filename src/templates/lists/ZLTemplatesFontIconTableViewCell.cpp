/*
 * Shows a column's value as a glyph from an icon font, with the column's name beside it and an
 * arrow when the column has a navigation. The label's own font and colour are remembered when it
 * is connected, and draw falls back to them whenever the column's icon record gives none. Found
 * fonts are shared by all rows through a cache local to this code.
 */
#include "templates/lists/ZLTemplatesFontIconTableViewCell.h"

#include "templates/lists/ListColumnKinds_p.h"

#include "Model/CoreData/ZLAppIcon.h"
#include "Model/CoreData/ZLNavigation.h"
#include "Model/SkinFonts.h"
#include "Model/ZLFormats.h"

#include "platform/kit/View.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace {

// The font of a record's name at the glyph's size. Looking a name up walks every installed
// family; a screen of rows asks for the same one or two names, so found fonts are kept.
std::optional<QFont> glyphFont(const QString &name)
{
    // Keyed by name alone, which is enough only while the point size is one constant. There is no
    // lock, so use it from a single thread. A name that is not found is not stored and is looked
    // up again next time.
    static QHash<QString, QFont> found;
    if (auto it = found.constFind(name); it != found.constEnd())
        return *it;
    std::optional<QFont> font = SkinFonts::fontWithName(name, ZLTemplatesFontIconTableViewCell::GlyphPointSize);
    if (font)
        found.insert(name, *font);
    return font;
}

} // namespace

ZLTemplatesFontIconTableViewCell::ZLTemplatesFontIconTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : ZLGroupedFrameTableViewCell(reuseIdentifier, parent)
{
}

void ZLTemplatesFontIconTableViewCell::setFontIconLabel(kit::Label *label)
{
    m_fontIconLabel = label;
    if (!label)
        return;
    // Taken at connection, before draw puts a record's font and colour on the label.
    m_defaultGlyphFont = label->font();
    m_defaultGlyphColor = label->textColor();
}

void ZLTemplatesFontIconTableViewCell::draw()
{
    adjustSeparator();
    const CellViewModelRef &model = cellModel();
    if (!model)
        return;
    const ZLGridColumn *column = model->metaDataColumn().get();
    const ZLDICell *cell = model->diCell().get();
    if (kit::Label *title = titleLabel())
        title->setText(column ? column->columnFriendlyName() : QString());
    const platform::store::Ref<ZLAppIcon> icon = column ? column->fontIcon() : platform::store::Ref<ZLAppIcon>();
    if (m_fontIconLabel) {
        const std::optional<QFont> font = icon && !icon->fontName().isEmpty() ? glyphFont(icon->fontName()) : std::nullopt;
        // Font and colour are set on every draw, fallback included; otherwise a reused row would
        // keep those of its previous column. This is also why prepareForReuse need not reset them.
        m_fontIconLabel->setFont(font.value_or(m_defaultGlyphFont));
        const QColor color = icon ? icon->fontColor() : QColor();
        m_fontIconLabel->setTextColor(color.isValid() ? color : m_defaultGlyphColor);
        m_fontIconLabel->setText(cell ? ZLFormats::unicodeForValue(cell->value()) : QString(QLatin1String("")));
    }
    if (column && column->navigation() && m_navImageView) {
        // With content "True" and an empty value the arrow is removed; with the same content and a
        // value, or with content other than "true" in any case, it is shown.
        const bool onlyWithValue = column->content().toLower() == QLatin1String("true");
        const bool hasValue = cell && !cell->value().isEmpty();
        m_navImageView->setImage(!onlyWithValue || hasValue ? maskedImage(QStringLiteral("navigation_icon_arrow"), false) : QImage());
    }
    setNeedsContentLayout();
}

void ZLTemplatesFontIconTableViewCell::prepareForReuse()
{
    ZLGroupedFrameTableViewCell::prepareForReuse();
    if (kit::Label *title = titleLabel())
        title->setText(QLatin1String(""));
    if (m_fontIconLabel)
        m_fontIconLabel->setText(QLatin1String(""));
    // draw leaves the arrow alone for columns without a navigation, so an old one has to go here.
    if (m_navImageView)
        m_navImageView->setImage(QImage());
}

int ZLTemplatesFontIconTableViewCell::rowHeight() const
{
    return listcolumns::generalRowHeight();
}

// Works from right to left: arrow, glyph, then the title in the rest, at least 1 wide. The arrow's
// place is kept even when no arrow shows, so glyphs line up from row to row.
void ZLTemplatesFontIconTableViewCell::layOutContainer(const QSize &size)
{
    const int w = size.width();
    const int h = size.height();
    const int arrowX = w - TextInset - ArrowSize;
    if (m_navImageView)
        kit::view::setFrame(m_navImageView, QRect(arrowX, (h - ArrowSize) / 2, ArrowSize, ArrowSize));
    const int glyphX = arrowX - 8 - GlyphWidth;
    if (m_fontIconLabel)
        kit::view::setFrame(m_fontIconLabel, QRect(glyphX, 0, GlyphWidth, h));
    if (kit::Label *title = titleLabel())
        kit::view::setFrame(title, QRect(TextInset, 0, std::max(1, glyphX - 8 - TextInset), h));
}
