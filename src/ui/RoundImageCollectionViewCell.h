#pragma once

#include "ui/CellAppearanceModel.h"
#include "ui/ZLShapeLabel.h"

#include "platform/kit/CollectionView.h"
#include "platform/kit/Label.h"
#include "platform/kit/Nib.h"

#include <QPointer>

#include <optional>

// A tile of a glyph inside a round or rounded shape label, a caption and a soft shadow, styled
// from a report tile's appearance; darkened while highlighted.
class RoundImageCollectionViewCell : public kit::CollectionViewCell, public kit::Awakable
{
public:
    static inline const QString NibName = QStringLiteral("RoundImageCollectionViewCell");
    static constexpr int GlyphPointSize = 32;

    explicit RoundImageCollectionViewCell(QWidget *parent = nullptr);

    ZLShapeLabel *shapeLabel() const { return m_shapeLabel; }
    void setShapeLabel(ZLShapeLabel *label) { m_shapeLabel = label; }
    kit::Label *textLabel() const { return m_textLabel; }
    void setTextLabel(kit::Label *label) { m_textLabel = label; }
    QWidget *shadowView() const { return m_shadowView; }
    void setShadowView(QWidget *view) { m_shadowView = view; }
    // Made on first use.
    QWidget *highlightView();
    const std::optional<CellAppearanceModel> &appearanceModel() const { return m_appearanceModel; }
    // No model changes nothing; the caption's text is the owner's.
    void setAppearanceModel(const CellAppearanceModel *model);

    void highlight();
    void unHighlight();

    void awakeFromNib() override;
    void prepareForReuse() override;

    // The glyph of a hexadecimal code read as strtol with base 16 reads it, low 16 bits kept.
    static QString glyphForValue(const QString &fontValue);
    static RoundImageCollectionViewCell *build();

private:
    QPointer<ZLShapeLabel> m_shapeLabel;
    QPointer<kit::Label> m_textLabel;
    QPointer<QWidget> m_shadowView;
    QPointer<QWidget> m_highlightView;
    std::optional<CellAppearanceModel> m_appearanceModel;
};
