#pragma once

#include "shell/CellAppearanceModel.h"

#include "platform/kit/CollectionView.h"
#include "platform/kit/TableView.h"
#include "platform/kit/Nib.h"

#include <QPointer>

#include <optional>

namespace kit {
class Label;
}

// A report tile: a flat card with the report's icon glyph and name. With the skin's default
// appearance it casts a faint shadow, otherwise it has a thin border.
class ReportsMenuCollectionViewCell : public kit::CollectionViewCell, public kit::Awakable
{
public:
    static inline const QString NibName = QStringLiteral("ReportsMenuCollectionViewCell");
    static constexpr int Height = 89;

    explicit ReportsMenuCollectionViewCell(QWidget *parent = nullptr);

    kit::Label *titleLabel() const { return m_titleLabel; }
    void setTitleLabel(kit::Label *label);
    kit::Label *glyphLabel() const { return m_glyphLabel; }
    void setGlyphLabel(kit::Label *label) { m_glyphLabel = label; }

    const std::optional<CellAppearanceModel> &appearanceModel() const { return m_appearanceModel; }
    // Setting a model draws the tile; setting none leaves the drawing as it is.
    void setAppearanceModel(const std::optional<CellAppearanceModel> &model);

    void addShadow();
    void addBorder();
    bool hasShadow() const { return m_shadow; }
    bool hasBorder() const { return m_border; }
    QColor borderColor() const { return m_borderColor; }

    void awakeFromNib() override;
    void prepareForReuse() override;

    // The interface file's builder.
    static ReportsMenuCollectionViewCell *build();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void drawForModel(const CellAppearanceModel &model);

    QPointer<kit::Label> m_titleLabel;
    QPointer<kit::Label> m_glyphLabel;
    std::optional<CellAppearanceModel> m_appearanceModel;
    bool m_shadow = false;
    bool m_border = false;
    QColor m_borderColor;
};

// The folder name over a section of tiles.
class ReportsHeaderCollectionReusableView : public kit::CollectionReusableView, public kit::Awakable
{
public:
    static inline const QString NibName = QStringLiteral("ReportsHeaderCollectionReusableView");

    explicit ReportsHeaderCollectionReusableView(QWidget *parent = nullptr);
    kit::Label *titleLabel() const { return m_titleLabel; }
    void setTitleLabel(kit::Label *label);
    void awakeFromNib() override;

    static ReportsHeaderCollectionReusableView *build();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<kit::Label> m_titleLabel;
};

// The reports menu's table section header, made only from its interface file.
class ReportsMenuHeaderView : public kit::TableViewHeaderFooterView, public kit::Awakable
{
public:
    static inline const QString NibName = QStringLiteral("ReportsMenuHeaderView");

    explicit ReportsMenuHeaderView(QWidget *parent = nullptr);
    kit::Label *headerLabel() const { return m_headerLabel; }
    void setHeaderLabel(kit::Label *label) { m_headerLabel = label; }
    void awakeFromNib() override;
    void prepareForReuse() override;

    static ReportsMenuHeaderView *build();

private:
    QPointer<kit::Label> m_headerLabel;
};
