#pragma once

#include "platform/kit/Nib.h"
#include "platform/kit/TableView.h"

#include <QPointer>

class QLabel;

// One row of a right-hand menu: the entry's glyph in the symbol font, then its name. The menus
// set both texts themselves.
class MenuItemTableViewCell : public kit::TableViewCell, public kit::Awakable
{
public:
    static inline const QString NibName = QStringLiteral("MenuItemTableViewCell");
    // The glyph's size in screen points, and the column it is centred in (the separators start
    // after it).
    static constexpr int GlyphSize = 32;
    static constexpr int GlyphColumn = 48;

    explicit MenuItemTableViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);
    // The row as its interface file lays it out: the labels made, connected and awoken.
    static MenuItemTableViewCell *fromNib(const QString &reuseIdentifier);

    QLabel *glyphLabel() const { return m_glyphLabel; }
    void setGlyphLabel(QLabel *label);
    QLabel *itemNameLabel() const { return m_itemNameLabel; }
    void setItemNameLabel(QLabel *label);

    void awakeFromNib() override;
    void layoutSubviews() override;

private:
    QPointer<QLabel> m_glyphLabel;
    QPointer<QLabel> m_itemNameLabel;
};
