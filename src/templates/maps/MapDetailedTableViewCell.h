#pragma once

#include "templates/maps/MapCellModel.h"

#include "platform/kit/Layout.h"
#include "platform/kit/Ref.h"
#include "platform/kit/TableView.h"

#include <QColor>
#include <QPointer>

#include <optional>

class MapDetailedTableViewCell;
class QLabel;
class QPushButton;

namespace kit {
class ImageView;
class Label;
}

// A flat background piece whose corners may be rounded (the popup's last row).
class MapCellRoundView : public QWidget
{
public:
    explicit MapCellRoundView(QWidget *parent = nullptr) : QWidget(parent) {}
    double cornerRadius() const { return m_radius; }
    void setCornerRadius(double radius)
    {
        m_radius = radius;
        update();
    }
    void setFillColor(const QColor &color)
    {
        m_fill = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_radius = 0;
    QColor m_fill = Qt::white;
};

// What a place popup's row tells its owner; the cell opens nothing itself.
class MapDetailedTableViewCellDelegate
{
public:
    virtual ~MapDetailedTableViewCellDelegate() = default;
    virtual void mapCell(MapDetailedTableViewCell *cell, const platform::store::Ref<ZLDIRow> &didSelectReportNavigationForRow) = 0;
    virtual void mapCell(MapDetailedTableViewCell *cell, const QString &didSelectPhone, QWidget *fromSourceView) = 0;
};

// One row of the place popup: subject and additional text, a phone button whose icon is active
// only with a number, and a navigation button shown when the rows lead to a report. The last row
// has a rounded bottom and no separator.
class MapDetailedTableViewCell : public kit::TableViewCell
{
public:
    static inline const QString ReuseIdentifier = QStringLiteral("cell");
    static constexpr int NavigationButtonWidth = 50;
    static constexpr int NavigationIconWidth = 32;

    explicit MapDetailedTableViewCell(const QString &reuseIdentifier = ReuseIdentifier, QWidget *parent = nullptr);

    // --- Outlets (each styled from the skin as it is connected) ---
    QWidget *upperRoundView() const { return m_upperRoundView; }
    void setUpperRoundView(QWidget *view) { m_upperRoundView = view; }
    QWidget *lowwerRoundView() const { return m_lowwerRoundView; }
    void setLowwerRoundView(QWidget *view) { m_lowwerRoundView = view; }
    QWidget *separatorView() const { return m_separatorView; }
    void setSeparatorView(QWidget *view);
    kit::Label *subjectLabel() const { return m_subjectLabel; }
    void setSubjectLabel(kit::Label *label);
    kit::Label *additionalLabel() const { return m_additionalLabel; }
    void setAdditionalLabel(kit::Label *label);
    QPushButton *phoneButton() const { return m_phoneButton; }
    void setPhoneButton(QPushButton *button);
    QPushButton *navigationButton() const { return m_navigationButton; }
    void setNavigationButton(QPushButton *button);
    kit::Ref<kit::LayoutConstraint> navigationButtonWidth() const { return m_navigationButtonWidth; }
    void setNavigationButtonWidth(kit::Ref<kit::LayoutConstraint> constraint) { m_navigationButtonWidth = std::move(constraint); }
    kit::Ref<kit::LayoutConstraint> navigationIconWidth() const { return m_navigationIconWidth; }
    void setNavigationIconWidth(kit::Ref<kit::LayoutConstraint> constraint) { m_navigationIconWidth = std::move(constraint); }
    kit::ImageView *phoneImageView() const { return m_phoneImageView; }
    void setPhoneImageView(kit::ImageView *view);
    kit::ImageView *navImageView() const { return m_navImageView; }
    void setNavImageView(kit::ImageView *view);

    const std::optional<MapCellModel> &cellModel() const { return m_cellModel; }
    // Every assignment, of a model or of none, draws.
    void setCellModel(const std::optional<MapCellModel> &model);
    MapDetailedTableViewCellDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(MapDetailedTableViewCellDelegate *delegate) { m_delegate.set(delegate); }

    void didSelectNavigation();
    void didSelectPhone();
    // The popup's last row.
    void roundDown();

    void awakeFromNib();
    void prepareForReuse() override;
    int heightForWidth(int width) const override;

    // Layout passes that a width change asked for (tests).
    int layoutPasses() const { return m_layoutPasses; }
    double lowwerCornerRadius() const { return m_lowwerRadius; }
    double upperCornerRadius() const { return m_upperRadius; }

protected:
    void layoutSubviews() override;

private:
    void draw();
    void hideNavigation();
    void showNavigation();
    void clearRound();
    void layoutNow();

    QPointer<QWidget> m_upperRoundView;
    QPointer<QWidget> m_lowwerRoundView;
    QPointer<QWidget> m_separatorView;
    QPointer<kit::Label> m_subjectLabel;
    QPointer<kit::Label> m_additionalLabel;
    QPointer<QPushButton> m_phoneButton;
    QPointer<QPushButton> m_navigationButton;
    kit::Ref<kit::LayoutConstraint> m_navigationButtonWidth;
    kit::Ref<kit::LayoutConstraint> m_navigationIconWidth;
    QPointer<kit::ImageView> m_phoneImageView;
    QPointer<kit::ImageView> m_navImageView;
    std::optional<MapCellModel> m_cellModel;
    kit::DelegateRef<MapDetailedTableViewCellDelegate> m_delegate;
    double m_upperRadius = 0;
    double m_lowwerRadius = 0;
    int m_layoutPasses = 0;
};
