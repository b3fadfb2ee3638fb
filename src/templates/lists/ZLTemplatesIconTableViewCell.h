#pragma once

#include "templates/lists/ZLGroupedFrameTableViewCell.h"

#include "platform/kit/ImageView.h"

#include <QPointer>

// The list row of a "KPI" or "Icon" column: the column's name with a trend image coloured by
// the value's sign (KPI) or the package icon the value names (Icon), and the navigation arrow
// of a column that opens another report. Loaded from the interface file of its name.
class ZLTemplatesIconTableViewCell : public ZLGroupedFrameTableViewCell
{
public:
    static inline const QString NibName = QStringLiteral("ZLTemplatesIconTableViewCell");

    explicit ZLTemplatesIconTableViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    kit::ImageView *kpiImageView() const { return m_kpiImageView; }
    void setKpiImageView(kit::ImageView *view) { m_kpiImageView = view; }
    kit::ImageView *iconImageView() const { return m_iconImageView; }
    void setIconImageView(kit::ImageView *view) { m_iconImageView = view; }
    kit::ImageView *navImageView() const { return m_navImageView; }
    void setNavImageView(kit::ImageView *view) { m_navImageView = view; }

    void draw() override;
    void prepareForReuse() override;

    // The icon an "Icon" value names: the package image of the lower-cased value, recoloured
    // unless it is a flag or a category icon. A value that is not a plain image name (one that
    // holds a path separator) names none: server data never picks a file by path.
    static QImage iconForValue(const QString &value);

    static constexpr int ImageSize = 24;
    static constexpr int ArrowSize = 14;

protected:
    int rowHeight() const override;
    void layOutContainer(const QSize &size) override;

private:
    QPointer<kit::ImageView> m_kpiImageView;
    QPointer<kit::ImageView> m_iconImageView;
    QPointer<kit::ImageView> m_navImageView;
};
