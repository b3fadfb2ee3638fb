/*
 * Holds the steps common to list row cells: taking a model, showing selection, recolouring icons
 * and the first styling after loading. Subclasses supply the drawing, which setCellModel triggers.
 */
#include "templates/lists/ZLTemplatesBaseTableViewCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/kit/View.h"

ZLTemplatesBaseTableViewCell::ZLTemplatesBaseTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : kit::TableViewCell(kit::TableViewCell::Style::Default, reuseIdentifier, parent),
      m_titleTextColor(SkinManager::defaultManager().colors().generalTitleColor())
{
}

void ZLTemplatesBaseTableViewCell::setCellModel(CellViewModelRef model)
{
    // The model is stored first because draw reads it through cellModel(). The first-use flag
    // falls only after draw, so a row can still tell its first drawing from later ones.
    m_cellModel = std::move(model);
    draw();
    m_isInitial = false;
}

void ZLTemplatesBaseTableViewCell::selectCell(bool select, bool animated)
{
    // A repeated request starts no second animation. The flag changes at once, ahead of the
    // colour, so it already holds the new state while the fade runs.
    if (select == m_isPresentingSelection)
        return;
    m_isPresentingSelection = select;
    const QColor color = select ? SkinManager::defaultManager().colors().listSelectedCell() : QColor(Qt::transparent);
    kit::animate(animated ? 0.3 : 0.0, 0, kit::AnimationOptionBeginFromCurrentState,
                 [this, color] { kit::view::setBackgroundColor(this, color); });
}

QImage ZLTemplatesBaseTableViewCell::maskedImage(const QString &imageName, bool isEmpty) const
{
    return maskedImage(ZLFormats::imageNamed(imageName), isEmpty);
}

QImage ZLTemplatesBaseTableViewCell::maskedImage(const QImage &image, bool isEmpty) const
{
    if (image.isNull())
        return {};
    SkinColors &colors = SkinManager::defaultManager().colors();
    return ZLFormats::maskedIcon(image, isEmpty ? colors.cellDisabledColor() : colors.cellSelectedColor());
}

void ZLTemplatesBaseTableViewCell::awakeFromNib()
{
    // The built-in selection look is switched off because selectCell paints its own.
    setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    const QColor background = SkinManager::defaultManager().colors().cellBackgroundColor();
    kit::view::setBackgroundColor(this, background);
    kit::view::setBackgroundColor(contentView(), background);
}
