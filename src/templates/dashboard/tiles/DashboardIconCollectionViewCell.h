#pragma once

#include "templates/dashboard/tiles/DashboardBaseCollectionViewCell.h"

#include "platform/kit/ImageView.h"

#include <QPointer>

// The tile of a "KPI" column: the column's name over an image for the value's sign (green above
// zero, red below, yellow at zero), the larger dashboard images on tablets.
class DashboardIconCollectionViewCell : public DashboardBaseCollectionViewCell
{
public:
    static inline const QString ReuseIdentifier = QStringLiteral("iconCell");

    explicit DashboardIconCollectionViewCell(QWidget *parent = nullptr);

    kit::ImageView *iconImageView() const { return m_iconImageView; }
    void setIconImageView(kit::ImageView *view);
    QWidget *helperView() const { return m_helperView; }
    void setHelperView(QWidget *view) { m_helperView = view; }
    QWidget *seperatorView() const { return m_seperatorView; }
    void setSeperatorView(QWidget *view);

    void draw() override;
    void prepareForReuse() override;

protected:
    void layoutTile() override;

private:
    QPointer<kit::ImageView> m_iconImageView;
    QPointer<QWidget> m_helperView;
    QPointer<QWidget> m_seperatorView;
};
