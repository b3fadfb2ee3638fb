#pragma once

#include "platform/kit/Layout.h"
#include "platform/kit/Nib.h"
#include "platform/kit/Ref.h"
#include "platform/kit/TableView.h"

#include <QLabel>
#include <QPointer>

namespace kit {
class ImageView;
}

// A row of the slicer values screen: the selection mark, the value and the number of rows that
// carry it. The screen sets the texts and the selected or unselected look; the row styles its
// parts from the skin as they are connected and resets its content on reuse.
class FilterDetailedTableViewCell : public kit::TableViewCell, public kit::Awakable
{
public:
    static inline const QString NibName = QStringLiteral("FilterDetailedTableViewCell");

    explicit FilterDetailedTableViewCell(const QString &reuseIdentifier = QStringLiteral("cell"), QWidget *parent = nullptr);

    // Outlets: each styles its part when connected.
    kit::LayoutConstraint *top() const { return m_top.get(); }
    void setTop(const kit::Ref<kit::LayoutConstraint> &constraint);
    kit::LayoutConstraint *bottom() const { return m_bottom.get(); }
    void setBottom(const kit::Ref<kit::LayoutConstraint> &constraint);
    kit::ImageView *selectionImageView() const { return m_selectionImageView; }
    void setSelectionImageView(kit::ImageView *view) { m_selectionImageView = view; }
    QLabel *countLabel() const { return m_countLabel; }
    void setCountLabel(QLabel *label);
    QLabel *valueLabel() const { return m_valueLabel; }
    void setValueLabel(QLabel *label);

    void awakeFromNib() override;
    void prepareForReuse() override;
    int heightForWidth(int width) const override;

protected:
    void layoutSubviews() override;

private:
    kit::Ref<kit::LayoutConstraint> m_top;
    kit::Ref<kit::LayoutConstraint> m_bottom;
    QPointer<kit::ImageView> m_selectionImageView;
    QPointer<QLabel> m_countLabel;
    QPointer<QLabel> m_valueLabel;
};
