#pragma once

#include <QString>

#include <memory>

// One entry of a right-hand menu: a glyph of the skin's symbol font beside its name. The name
// is also the key the menu hands to its screen when the entry is picked, so each kind answers
// a fixed text.
class RightMenuItem
{
public:
    virtual ~RightMenuItem() = default;
    virtual QString itemName() const { return m_itemName; }
    virtual QString itemGlyph() const { return m_itemGlyph; }
    void setItemName(const QString &name) { m_itemName = name; }
    void setItemGlyph(const QString &glyph) { m_itemGlyph = glyph; }

private:
    QString m_itemName;
    QString m_itemGlyph;
};

using RightMenuItemRef = std::shared_ptr<RightMenuItem>;

class HomeMenuItem : public RightMenuItem
{
public:
    QString itemName() const override;
    QString itemGlyph() const override;
};

class RefreshMenuItem : public RightMenuItem
{
public:
    QString itemName() const override;
    QString itemGlyph() const override;
};

class GridViewMenuItem : public RightMenuItem
{
public:
    QString itemName() const override;
    QString itemGlyph() const override;
};

class ActivityLogMenuItem : public RightMenuItem
{
public:
    QString itemName() const override;
    QString itemGlyph() const override;
};

class EditParametersMenuItem : public RightMenuItem
{
public:
    QString itemName() const override;
    QString itemGlyph() const override;
};

class DescriptionMenuItem : public RightMenuItem
{
public:
    QString itemName() const override;
    QString itemGlyph() const override;
};

class ExportMenuItem : public RightMenuItem
{
public:
    QString itemName() const override;
    QString itemGlyph() const override;
};
