/*
 * Lays out a tile in code and restyles it for the item it shows. build() creates the views and
 * hands them to the cell through its setters, awakeFromNib() gives them their fixed look, and
 * setAppearanceModel() then puts the item's glyph, colours and shape on top. The views are held by
 * QPointer and tested before use, so a tile that lacks one is still styled in its other parts. One
 * dark overlay moves between the cell and the shape label.
 */
#include "ui/RoundImageCollectionViewCell.h"

#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/Font.h"
#include "platform/kit/View.h"

#include <QFont>
#include <QGraphicsDropShadowEffect>

#include <climits>
#include <cstdlib>

RoundImageCollectionViewCell::RoundImageCollectionViewCell(QWidget *parent) : kit::CollectionViewCell(parent) {}

// The cell is made without a parent, so the caller owns it. The caption's font and the shadow
// effect are not set here but in awakeFromNib().
RoundImageCollectionViewCell *RoundImageCollectionViewCell::build()
{
    auto *cell = new RoundImageCollectionViewCell;
    cell->resize(110, 150);
    QWidget *content = cell->contentView();
    content->resize(cell->size());
    auto *shadow = new QWidget(content);
    // Centred across the tile: 15 + 80 + 15 = 110.
    shadow->setGeometry(15, 10, 80, 80);
    kit::view::setAccessibilityIdentifier(shadow, QStringLiteral("roundCell.shadow"));
    auto *shape = new ZLShapeLabel(QRect(0, 0, 80, 80), shadow);
    kit::view::setAutoresizingMask(shape, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    auto *caption = new kit::Label({}, content);
    caption->setGeometry(0, 96, 110, 50);
    caption->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    caption->setNumberOfLines(2);
    cell->setShadowView(shadow);
    cell->setShapeLabel(shape);
    cell->setTextLabel(caption);
    return cell;
}

void RoundImageCollectionViewCell::awakeFromNib()
{
    if (m_textLabel) {
        if (const std::optional<QFont> font = SkinManager::defaultManager().fonts().reportName())
            m_textLabel->setFont(*font);
        // A starting colour only; setAppearanceModel() replaces it.
        m_textLabel->setTextColor(Qt::black);
    }
    kit::view::setBackgroundColor(contentView(), Qt::transparent);
    if (m_shadowView) {
        // Radius 1, opacity 0.1, one point down; the shadow is not clipped by the view.
        auto *shadow = new QGraphicsDropShadowEffect(m_shadowView);
        shadow->setBlurRadius(2.0);
        shadow->setColor(QColor(0, 0, 0, int(0.1 * 255)));
        shadow->setOffset(0, 1);
        m_shadowView->setGraphicsEffect(shadow);
    }
}

void RoundImageCollectionViewCell::prepareForReuse()
{
    // Just the caption is emptied. The glyph, colours, shape and stored model stay until the next
    // setAppearanceModel().
    kit::CollectionViewCell::prepareForReuse();
    if (m_textLabel)
        m_textLabel->setText(QStringLiteral(""));
}

QString RoundImageCollectionViewCell::glyphForValue(const QString &fontValue)
{
    const QByteArray bytes = fontValue.toUtf8();
    // strtol saturates on overflow; only the low 16 bits count either way.
    const long code = std::strtol(bytes.constData(), nullptr, 16);
    // "1F600" is cut to F600. Text without a leading hexadecimal number reads as 0 and gives a
    // string of one null character, not an empty string.
    return QString(QChar(char16_t(static_cast<unsigned long>(code) & 0xFFFF)));
}

void RoundImageCollectionViewCell::setAppearanceModel(const CellAppearanceModel *model)
{
    if (!model)
        return;
    m_appearanceModel = *model;
    if (m_shapeLabel) {
        m_shapeLabel->setBackgroundColor(model->backgroundColor);
        // Comes before the QFont below, which finds its font by family name.
        SkinFonts::registerFonts();
        QFont glyphFont(model->fontName);
        kit::setFontSize(glyphFont, GlyphPointSize);
        m_shapeLabel->setFont(glyphFont);
        m_shapeLabel->setTextColor(model->fontColor);
        m_shapeLabel->setText(glyphForValue(model->fontValue));
    }
    if (m_textLabel)
        m_textLabel->setTextColor(model->textColor);
    // A negative shape value leaves the label the shape it already has.
    if (m_shapeLabel && model->shapeValue >= 0)
        m_shapeLabel->setShape(model->shapeValue);
}

QWidget *RoundImageCollectionViewCell::highlightView()
{
    // True again if the shape label was destroyed while it held the overlay: the child goes with
    // it and the QPointer turns null.
    if (!m_highlightView) {
        m_highlightView = new QWidget;
        kit::view::setBackgroundColor(m_highlightView, QColor(0, 0, 0, int(0.2 * 255)));
        m_highlightView->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_highlightView->setParent(this);
        m_highlightView->hide();
    }
    return m_highlightView;
}

void RoundImageCollectionViewCell::highlight()
{
    if (!m_shapeLabel)
        return;
    QWidget *overlay = highlightView();
    overlay->setParent(m_shapeLabel);
    overlay->setGeometry(m_shapeLabel->rect());
    kit::view::setAutoresizingMask(overlay, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    kit::view::addSubview(m_shapeLabel, overlay);
}

void RoundImageCollectionViewCell::unHighlight()
{
    if (!m_highlightView)
        return;
    // Kept by the cell while out of the tile.
    m_highlightView->hide();
    // As the cell's child again, the overlay no longer depends on the shape label's lifetime.
    m_highlightView->setParent(this);
}
