#pragma once

#include "platform/kit/Layout.h"
#include "platform/kit/TableView.h"

#include <QPointer>
#include <QString>

#include <memory>

class QLabel;

namespace kit {
class ImageView;
}

// The value row of the table picker: the value text, the check image beside it and the line
// under the row. The picker sets the text, the image and the text colour itself.
class PickerTableViewCell : public kit::TableViewCell
{
public:
    static inline const QString ReuseIdentifier = QStringLiteral("cell");

    explicit PickerTableViewCell(const QString &reuseIdentifier = ReuseIdentifier, QWidget *parent = nullptr);

    // The vertical insets of the content; each becomes (standardRowHeight - 21) / 2.
    std::shared_ptr<kit::LayoutConstraint> top() const { return m_top; }
    void setTop(const std::shared_ptr<kit::LayoutConstraint> &constraint);
    std::shared_ptr<kit::LayoutConstraint> bottom() const { return m_bottom; }
    void setBottom(const std::shared_ptr<kit::LayoutConstraint> &constraint);
    kit::ImageView *selectionImageView() const { return m_selectionImageView; }
    void setSelectionImageView(kit::ImageView *view) { m_selectionImageView = view; }
    QLabel *valueLabel() const { return m_valueLabel; }
    void setValueLabel(QLabel *label);
    QWidget *seperatorView() const { return m_seperatorView; }
    void setSeperatorView(QWidget *view);

    void awakeFromNib();
    void prepareForReuse() override;

    // The prototype row of the picker's scene.
    static PickerTableViewCell *build();

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<kit::LayoutConstraint> m_top, m_bottom;
    QPointer<kit::ImageView> m_selectionImageView;
    QPointer<QLabel> m_valueLabel;
    QPointer<QWidget> m_seperatorView;
};

void setPickerCellTextColor(QLabel *label, const QColor &colour);
