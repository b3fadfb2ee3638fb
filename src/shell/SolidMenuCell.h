#pragma once

#include "platform/kit/CollectionView.h"
#include "platform/kit/HairlineView.h"
#include "platform/kit/Nib.h"

#include <QPointer>

namespace kit {
class Label;
}

// A skinned menu row with a text and two hairline separators, for menus laid out in interface
// files. The separators' heights and the lower one's left inset stand for layout constraints.
class SolidMenuCell : public kit::CollectionViewCell, public kit::Awakable
{
public:
    static inline const QString NibName = QStringLiteral("SolidMenuCell");

    explicit SolidMenuCell(QWidget *parent = nullptr);

    kit::Label *textLabel() const { return m_textLabel; }
    kit::HairlineView *separator() const { return m_separator; }
    kit::HairlineView *upperSeparator() const { return m_upperSeparator; }
    double sepHeight() const { return m_sepHeight; }
    void setSepHeight(double height);
    double upSepHeight() const { return m_upSepHeight; }
    void setUpSepHeight(double height);
    int leftPadSeparator() const { return m_leftPadSeparator; }
    void setLeftPadSeparator(int inset);

    void awakeFromNib() override;
    void prepareForReuse() override;

    static SolidMenuCell *build();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOutSeparators();

    QPointer<kit::Label> m_textLabel;
    QPointer<kit::HairlineView> m_separator;
    QPointer<kit::HairlineView> m_upperSeparator;
    double m_sepHeight = 1;
    double m_upSepHeight = 1;
    int m_leftPadSeparator = 15;
};
