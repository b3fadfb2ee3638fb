#pragma once

#include "platform/kit/CollectionView.h"

#include <QPointer>

namespace kit {
class Label;
}

// One measure of the bar chart's strip: its name and its value at the selected category. Built
// from the file "MeasuresCollectionViewCell"; the screen styles it.
class MeasuresCollectionViewCell : public kit::CollectionViewCell
{
public:
    static inline const QString NibName = QStringLiteral("MeasuresCollectionViewCell");

    explicit MeasuresCollectionViewCell(QWidget *parent = nullptr);

    kit::Label *titleLabel() const { return m_titleLabel; }
    void setTitleLabel(kit::Label *label) { m_titleLabel = label; }
    kit::Label *subtitleLabel() const { return m_subtitleLabel; }
    void setSubtitleLabel(kit::Label *label) { m_subtitleLabel = label; }

    static MeasuresCollectionViewCell *build();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<kit::Label> m_titleLabel;
    QPointer<kit::Label> m_subtitleLabel;
};

// The strip's nominal sizes; the screen's own sizing decides the sizes used.
class MeasuresViewHelper
{
public:
    static constexpr int kCollectionViewCellWidth = 218;
    static constexpr int kCollectionViewCellHeight = 73;
    static constexpr int kCollectionViewCellPadding = 10;

    MeasuresViewHelper() = delete;
    static QSize itemSize() { return QSize(kCollectionViewCellWidth, kCollectionViewCellHeight); }
    static int collectionViewHeight() { return kCollectionViewCellHeight + 2 * kCollectionViewCellPadding; }
};
