#pragma once

#include "templates/dashboard/tiles/DashboardBaseCollectionViewCell.h"

#include "Model/Face/AdjustableFontLabel.h"

#include <QPointer>

// The default tile: the column's name over the row's value. A new tile counts a numeric value
// up to its formatted text; a recycled one shows the value through the column's format, or as
// stored. A value of more than 10 characters marks the model "Long text" so a tap opens it.
class DashboardTextCollectionViewCell : public DashboardBaseCollectionViewCell
{
public:
    static inline const QString ReuseIdentifier = QStringLiteral("textCell");
    static inline const QString LongTextColumnType = QStringLiteral("Long text");
    static constexpr int LongTextThreshold = 10;
    static constexpr double MinimumScaleFactor = 0.3;
    static constexpr double CountDuration = 0.4;

    explicit DashboardTextCollectionViewCell(QWidget *parent = nullptr);

    AdjustableFontLabel *subTitleLabel() const { return m_subTitleLabel; }
    // Takes the skin's dashboard value font and text colour.
    void setSubTitleLabel(AdjustableFontLabel *label);
    QWidget *seperatorView() const { return m_seperatorView; }
    void setSeperatorView(QWidget *view);

    void draw() override;
    void prepareForReuse() override;

    // Blanks, tabs and other space separators off both ends; line breaks stay.
    static QString trimmedBlanks(const QString &text);

protected:
    void layoutTile() override;

private:
    QPointer<AdjustableFontLabel> m_subTitleLabel;
    QPointer<QWidget> m_seperatorView;
};
