#pragma once

#include "platform/kit/ImageView.h"
#include "platform/kit/Layout.h"
#include "platform/kit/Nib.h"
#include "platform/kit/TableView.h"

#include <QPointer>

class QLabel;

// A row of a picker list in which the user picks values: picked, it shows the check mark tinted
// in the selected colour and its text in that colour; unpicked, no mark and the general text
// colour. The two looks cross-fade. The row keeps no picked flag: its look is the last call's.
class SearchTableViewCell : public kit::TableViewCell, public kit::Awakable
{
public:
    static inline const QString NibName = QStringLiteral("SearchTableViewCell");
    static inline const QString CellIdentifier = QStringLiteral("cell");
    static inline const QString MarkImageName = QStringLiteral("v_icon");
    static constexpr double MarkHeight = 32.0;
    static constexpr double TransitionDuration = 0.2;

    explicit SearchTableViewCell(const QString &reuseIdentifier = CellIdentifier, QWidget *parent = nullptr);

    // Connecting an outlet gives it its skin look (the label) or its spacing (the mark's
    // constraints), as the interface file's connection does.
    QLabel *valueLabel() const { return m_valueLabel; }
    void setValueLabel(QLabel *label);
    kit::ImageView *selectionMarkImageView() const { return m_selectionMarkImageView; }
    // Keeps the mark's distance from the right edge of its parent as it stands now.
    void setSelectionMarkImageView(kit::ImageView *view);
    const kit::Ref<kit::LayoutConstraint> &imageViewTop() const { return m_imageViewTop; }
    void setImageViewTop(kit::Ref<kit::LayoutConstraint> constraint);
    const kit::Ref<kit::LayoutConstraint> &imageViewBottom() const { return m_imageViewBottom; }
    void setImageViewBottom(kit::Ref<kit::LayoutConstraint> constraint);

    void selectCellAnimated(bool animated);
    void deSelectCellAnimated(bool animated);

    void awakeFromNib() override;
    void prepareForReuse() override;

    // The row as the picker's interface file lays it out: the text from the left, the mark at
    // the right edge.
    static SearchTableViewCell *build();

protected:
    void layoutSubviews() override;

private:
    void showLook(bool selected, bool animated);

    QPointer<QLabel> m_valueLabel;
    QPointer<kit::ImageView> m_selectionMarkImageView;
    kit::Ref<kit::LayoutConstraint> m_imageViewTop;
    kit::Ref<kit::LayoutConstraint> m_imageViewBottom;
    int m_markRightMargin = 0;
};
