#pragma once

#include "platform/kit/CollectionView.h"
#include "platform/kit/Label.h"
#include "platform/kit/Layout.h"
#include "platform/kit/Nib.h"
#include "platform/kit/Ref.h"

#include <QPointer>
#include <QWidget>

#include <optional>

// A label of the charts with no state or behaviour of its own (not the shared views' inset label).
namespace charts {
class InsetsLabel : public kit::Label
{
public:
    using kit::Label::Label;
};
} // namespace charts

// A legend entry's title: plain text turned by its rotation about its centre.
class LegendTitleLabel : public kit::Label
{
public:
    using kit::Label::Label;
    // Radians, clockwise on screen.
    double rotation() const { return m_rotation; }
    void setRotation(double radians);
    // The title as drawn: cut with an ellipsis at the end to the longest line that, turned,
    // still lies wholly inside the label, so it never loses its start at an edge.
    QString shownText() const;
    // The lines drawn: the title on one line when it fits there whole; else on two, broken
    // between words, the second cut with an ellipsis if need be, when the two lines turned
    // together still lie inside the label (a phone's narrow entries); else shownText().
    QStringList shownLines() const;
    // How many times the title was measured into its lines: once per text, size, font and turn,
    // however often it is painted.
    int measureCount() const { return m_measureCount; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The longest line that, in a block of `lines` lines turned together, lies inside the label.
    double lineRoom(int lines) const;
    // The title as far as a legend shows it: a server's title may be megabytes long.
    QString boundedTitle() const;
    QStringList measuredLines() const;
    double m_rotation = 0;
    // The lines, and what they were measured for.
    struct Measured
    {
        QString text;
        QFont font;
        QSize size;
        double rotation = 0;
        QStringList lines;
        QString toolTip; // a cut title's whole, as far as it is shown
    };
    mutable std::optional<Measured> m_measured;
    mutable int m_measureCount = 0;
};

// A legend entry's colour bar: a rounded swatch with a soft shadow down and right, drawn from a
// picture made once per size, colour and shadow.
class LegendColorView : public QWidget
{
public:
    static constexpr int ShadowRoom = 3;

    using QWidget::QWidget;
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    double shadowOpacity() const { return m_shadowOpacity; }
    void setShadowOpacity(double opacity);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QColor m_color = Qt::transparent;
    double m_shadowOpacity = 0.2;
    double m_cornerRadius = 0;
    QPixmap m_picture;
};

// One entry of the pie legend: the slice colour's bar and the title. The selected entry's bar is
// 22 points wide with a shadow, the others' 18 without. Built from "LegendCollectionViewCell".
class LegendCollectionViewCell : public kit::CollectionViewCell, public kit::Awakable
{
public:
    static inline const QString NibName = QStringLiteral("LegendCollectionViewCell");
    static constexpr double SelectedBarWidth = 22.0;
    static constexpr double BarWidth = 18.0;
    static constexpr double AnimationDuration = 0.3;

    explicit LegendCollectionViewCell(QWidget *parent = nullptr);

    const kit::Ref<kit::LayoutConstraint> &colorViewWidth() const { return m_colorViewWidth; }
    void setColorViewWidth(const kit::Ref<kit::LayoutConstraint> &constraint) { m_colorViewWidth = constraint; }
    LegendTitleLabel *titleLabel() const { return m_titleLabel; }
    void setTitleLabel(LegendTitleLabel *label);
    LegendColorView *measureColorView() const { return m_measureColorView; }
    void setMeasureColorView(LegendColorView *view);

    void showSelectionAnimated(bool animated);
    void hideSelectionAnimated(bool animated);
    // Places the bar at its constraint's width and the title beside it.
    void layoutIfNeeded();

    void awakeFromNib() override {}
    static LegendCollectionViewCell *build();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void increaseColorView();
    void decreaseColorView();
    void animateLook(bool animated, double shadowOpacity);

    kit::Ref<kit::LayoutConstraint> m_colorViewWidth;
    QPointer<LegendTitleLabel> m_titleLabel;
    QPointer<LegendColorView> m_measureColorView;
};
