#pragma once

#include <QLineEdit>
#include <QMargins>

// A text field that keeps its text, shown and edited, a fixed distance from its left and right
// edges (7 points unless changed).
class ZLInsetTextField : public QLineEdit
{
public:
    explicit ZLInsetTextField(QWidget *parent = nullptr);

    // Top, left, bottom and right in points.
    QMarginsF edgeInsets() const { return m_edgeInsets; }
    void setEdgeInsets(const QMarginsF &insets);

    // The bounds shrunk by the insets, where the text is drawn and edited.
    QRectF textRectForBounds(const QRectF &bounds) const;
    QRectF editingRectForBounds(const QRectF &bounds) const;

private:
    QMarginsF m_edgeInsets;
};
