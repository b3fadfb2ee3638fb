#pragma once

#include "templates/base/CellViewModel.h"

#include "platform/kit/CollectionView.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/Layout.h"
#include "platform/kit/Nib.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class ZLGauge;
class ZLGaugeValue;
class ZLGridColumn;
class ZLDICell;
class ZLNumberFormatter;

// Tiles whose value animates: a tap replays the animation.
class GaugeAnimate
{
public:
    virtual ~GaugeAnimate() = default;
    virtual void animateGauge() = 0;
};

// The base of every dashboard tile: the title, the navigation arrow and its width, the cell
// model that names the column, cell and row shown, a number formatter of its own and the flag
// that lets a tile animate only what it shows first. Assigning a model (the same one again, or
// none) makes the tile kind draw. Main thread only.
class DashboardBaseCollectionViewCell : public kit::CollectionViewCell, public kit::Awakable
{
public:
    static inline const QString NavigationColumnType = QStringLiteral("Navigation");
    static inline const QString ArrowImageName = QStringLiteral("arrow_icon");
    static constexpr double NavigationArrowWidth = 6.0;
    // The pattern of a column without one of its own: at most two decimals, no grouping.
    static inline const QString DefaultPattern = QStringLiteral("####.##");

    explicit DashboardBaseCollectionViewCell(QWidget *parent = nullptr);
    ~DashboardBaseCollectionViewCell() override;

    // --- Outlets ---
    kit::Label *titleLabel() const { return m_titleLabel; }
    // Takes the skin's dashboard title font and text colour.
    void setTitleLabel(kit::Label *label);
    kit::ImageView *navigationIconImageView() const { return m_navigationIconImageView; }
    void setNavigationIconImageView(kit::ImageView *view) { m_navigationIconImageView = view; }
    const std::shared_ptr<kit::LayoutConstraint> &navWidth() const { return m_navWidth; }
    void setNavWidth(std::shared_ptr<kit::LayoutConstraint> constraint) { m_navWidth = std::move(constraint); }

    const CellViewModelRef &cellModel() const { return m_cellModel; }
    // Stores the model, then draws.
    void setCellModel(CellViewModelRef model);
    bool shouldAnimate() const { return m_shouldAnimate; }
    ZLNumberFormatter &cellNumberFormatter() const { return *m_cellNumberFormatter; }

    // What the tile kind shows for its model; the base shows nothing.
    virtual void draw() {}

    void showNav(bool show);
    // The arrow and the "Navigation" mark for a column that navigates: always, or only from a
    // cell with a value when the column's content is "true" in any letter case.
    void navigationConfigurations(const ZLGridColumn *column, const ZLDICell *dicell);

    struct ConvertedResult
    {
        QString numberString;
        double number = 0;
    };
    // The number written by the formatter; with `reFormatFormatter` the formatter is first set up
    // from the column's format (pattern, currency before, K or M after when shortened, then "%"
    // as text) and keeps those settings.
    ConvertedResult convertedResultForFormatter(ZLNumberFormatter &formatter, const ZLGridColumn *gridColumn, double number,
                                                bool needsButify, bool reFormatFormatter, bool forcePercentage) const;
    // A new formatter for a text tile's count, its positive pattern from the column's format;
    // none for a text that is not a number unless a percentage is forced.
    std::shared_ptr<ZLNumberFormatter> numberFormatterForText(const QString &text, const ZLGridColumn *column,
                                                              bool forcePercentage) const;
    // Where the actual value stands between minimum and maximum, unclamped; 0 when one is
    // missing or the range is empty or reversed.
    static float relativeValueFromMax(std::optional<float> maxValue, std::optional<float> minimnValue,
                                      std::optional<float> actualValue);
    // The text of a formatter that writes nothing: "%.15g", a whole number with ".0".
    static QString fallbackNumberText(double number);

    // --- Gauge values and captions ---
    struct GaugeValues
    {
        std::optional<float> actualValue;
        std::optional<float> minimumValue; // after widening
        std::optional<float> maximumValue; // after widening
        std::optional<float> targetValue;
        // Where the actual value stood in the scale before widening; always present.
        std::optional<float> percentageRelativeValue;
    };
    struct GaugeProperties
    {
        std::optional<QString> textValue;
        double gaugeValue = 0;
        bool forcePercentage = false;
        double actualValue = 0;
        double maxValue = 0;
        double minValue = 0;
        std::optional<float> targetValue;
    };
    // The gauge's four values for the tile's row, each a constant or a cell of the row, and the
    // scale widened to hold the actual value and the target.
    GaugeValues allValuesForGauge(const ZLGauge *gauge, const ZLGridColumn *gridColumn) const;
    // What a gauge tile draws: the caption text, the fill fraction, the percent flag and the
    // widened scale; a fixed result ("0", 0, false, target 0) for incomplete values.
    GaugeProperties propertiesForGauge(const ZLGauge *gauge, const ZLGridColumn *gridColumn) const;
    // The same from values resolved already, so that one draw reads each value once.
    static GaugeProperties propertiesForValues(const ZLGauge *gauge, const GaugeValues &values);
    // One value or range bound: from the tile's row when flagged so (the record's column, or the
    // tile column's own without text), else the record's text; missing when it does not read.
    std::optional<float> resolvedGaugeValue(const ZLGaugeValue *record, const ZLGridColumn *gridColumn) const;
    // The whole text as a 32-bit float in the C locale; missing when anything else is there.
    static std::optional<float> gaugeNumber(const QString &text);
    // "%g" in the C locale, with ".0" after a text that holds no ".", "e" or "n": 75 is "75.0".
    static QString textForFloat(float value);
    // A caption text read back as a double: 0 when it is no number.
    static double captionNumber(const std::optional<QString> &text);
    // A formatter set up as convertedResultForFormatter() leaves the tile's own, for a count.
    std::shared_ptr<ZLNumberFormatter> countFormatter(const ZLGridColumn *gridColumn, double number, bool forcePercentage) const;

    void prepareForReuse() override;
    void awakeFromNib() override;

protected:
    // Clears the six settings the gauge captions configure.
    void resetNumberFormatter();
    // Places the title and the arrow; tile kinds add their own views.
    virtual void layoutTile();
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<kit::Label> m_titleLabel;
    QPointer<kit::ImageView> m_navigationIconImageView;
    std::shared_ptr<kit::LayoutConstraint> m_navWidth;
    CellViewModelRef m_cellModel;
    std::unique_ptr<ZLNumberFormatter> m_cellNumberFormatter;
    bool m_shouldAnimate = true;
};

// Absent values order before every present one; std::optional's own operators do exactly this,
// and the tiles use them: nullopt < 3, !(3 < nullopt), !(nullopt < nullopt), 3 > nullopt.
