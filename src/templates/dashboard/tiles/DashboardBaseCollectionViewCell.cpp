/*
 * Reads a tile's column, row and cell and turns them into what dashboard tiles share: a title, a
 * navigation arrow, formatted numbers and gauge values. Assigning a model stores it and calls the
 * virtual draw(), which derived tiles fill in. For a gauge, the record values are resolved against
 * the model's row, the scale is widened to hold them, and propertiesForValues() turns the result
 * into a caption and a fill fraction. Number formatters are configured from the column's format
 * and keep those settings, so prepareForReuse() must clear the tile's own one before another
 * column uses it. The arrow width is kept in a layout constraint that showNav() writes and
 * layoutTile() reads.
 */
#include "templates/dashboard/tiles/DashboardBaseCollectionViewCell.h"

#include "templates/charts/gauges/ZLRadialGaugeView.h"
#include "templates/dashboard/tiles/DashboardNumbers.h"
#include "templates/dashboard/tiles/DashboardTileGeometry.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLGauge.h"
#include "Model/CoreData/ZLGaugeValue.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLGridColumnFormat.h"
#include "Model/CoreData/ZLNavigation.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"
#include "Model/ZLNumberFormatter.h"

#include <QPalette>

#include <cstdio>

namespace {

const QString kCurrencyType = QStringLiteral("Currency");
const QString kPercentageType = QStringLiteral("Percentage");

// A missing column, a missing format and an empty format string all end in DefaultPattern, so
// callers never handle an empty pattern.
QString patternOfColumn(const ZLGridColumn *column)
{
    const ZLGridColumnFormat *format = column ? column->format().get() : nullptr;
    const QString pattern = format ? format->formatString() : QString();
    return pattern.isEmpty() ? DashboardBaseCollectionViewCell::DefaultPattern : pattern;
}

// A pattern whose integer part has no "0" requires no integer digit: 0.5 under "####.##" is
// ".5". ICU gives such patterns one integer digit, so it is set here.
void applyPositivePattern(ZLNumberFormatter &formatter, const QString &pattern)
{
    formatter.setPositiveFormat(pattern);
    bool quoted = false;
    bool digits = false;
    bool zero = false;
    // Only the integer part decides, so the scan stops at the decimal point, the section separator
    // or the exponent and skips quoted literals. "####.##" leaves digits true and zero false,
    // while "#,##0.00" sets both and keeps its required digit.
    for (const QChar c : pattern) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == QLatin1Char('.') || c == QLatin1Char(';') || c == QLatin1Char('E'))
            break;
        else if (c == QLatin1Char('#'))
            digits = true;
        else if (c == QLatin1Char('0'))
            digits = zero = true;
    }
    // A pattern without any digit placeholder is left alone. The call comes after
    // setPositiveFormat() because it corrects what the pattern has just set.
    if (digits && !zero)
        formatter.setMinimumIntegerDigits(0);
}

} // namespace

// The formatter exists from construction on, which cellNumberFormatter() relies on when it
// dereferences the pointer unchecked.
DashboardBaseCollectionViewCell::DashboardBaseCollectionViewCell(QWidget *parent)
    : kit::CollectionViewCell(parent), m_cellNumberFormatter(std::make_unique<ZLNumberFormatter>())
{
}

// Defined here because the header only forward-declares ZLNumberFormatter, and the unique_ptr
// needs the complete type to delete it.
DashboardBaseCollectionViewCell::~DashboardBaseCollectionViewCell() = default;

void DashboardBaseCollectionViewCell::setTitleLabel(kit::Label *label)
{
    // Stored before the null check, so passing null detaches the current label.
    m_titleLabel = label;
    if (!label)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    // Without a skin font the label keeps the one it has; the colour is applied either way.
    if (const std::optional<QFont> font = skin.fonts().dashboardCellTitle())
        label->setFont(*font);
    label->setTextColor(skin.colors().generalTextColor());
}

void DashboardBaseCollectionViewCell::setCellModel(CellViewModelRef model)
{
    m_cellModel = std::move(model);
    // Runs for a null model too, so an override of draw() has to check cellModel() before using
    // it.
    draw();
}

void DashboardBaseCollectionViewCell::showNav(bool show)
{
    // The width is set before layoutTile() runs below, because the layout reads this constant to
    // place the title and the arrow.
    if (m_navWidth)
        m_navWidth->setConstant(show ? NavigationArrowWidth : 0);
    if (!m_navigationIconImageView)
        return;
    m_navigationIconImageView->setImage(show ? ZLFormats::maskedIcon(ZLFormats::imageNamed(ArrowImageName),
                                                                     SkinManager::defaultManager().colors().cellSelectedColor())
                                             : QImage());
    layoutTile();
}

void DashboardBaseCollectionViewCell::navigationConfigurations(const ZLGridColumn *column, const ZLDICell *dicell)
{
    // The arrow is left as it stands here, so a reused tile depends on the showNav(false) in
    // prepareForReuse() to lose the arrow of its previous column.
    if (!column || !column->navigation())
        return;
    // Not trimmed: " true" is not the rule's word.
    if (column->content().toLower() != QStringLiteral("true")) {
        showNav(true);
        if (m_cellModel)
            m_cellModel->setColumnType(NavigationColumnType);
        return;
    }
    // With the content "true" the cell decides: a value shows the arrow, while a missing cell or
    // an empty value hides it. Hiding does not touch the model's column type.
    if (dicell && !dicell->value().isEmpty()) {
        showNav(true);
        if (m_cellModel)
            m_cellModel->setColumnType(NavigationColumnType);
    } else {
        showNav(false);
    }
}

QString DashboardBaseCollectionViewCell::fallbackNumberText(double number)
{
    char buffer[64];
    // Fifteen significant digits: 1234 gives "1234" and then "1234.0", 0.5 stays "0.5", and 1e20
    // stays "1e+20" because the "e" and "+" mean it is not treated as whole.
    std::snprintf(buffer, sizeof buffer, "%.15g", number);
    QString text = QString::fromLatin1(buffer);
    bool whole = !text.isEmpty();
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!(c.isDigit() || (i == 0 && c == QLatin1Char('-'))))
            whole = false;
    }
    if (whole && text != QStringLiteral("-"))
        text += QStringLiteral(".0");
    return text;
}

DashboardBaseCollectionViewCell::ConvertedResult
DashboardBaseCollectionViewCell::convertedResultForFormatter(ZLNumberFormatter &formatter, const ZLGridColumn *gridColumn,
                                                             double number, bool needsButify, bool reFormatFormatter,
                                                             bool forcePercentage) const
{
    // The fallback writes the original number, not the shortened value, because its text carries
    // no K or M to show that the value was scaled.
    const auto written = [&formatter, number](double value) {
        const QString text = formatter.stringFromNumber(value);
        return text.isNull() ? fallbackNumberText(number) : text;
    };
    // The formatter is used exactly as an earlier call left it. The column, needsButify and
    // forcePercentage have no effect on this path, and the number is not shortened.
    if (!reFormatFormatter)
        return {written(number), number};
    const ZLGridColumnFormat *format = gridColumn ? gridColumn->format().get() : nullptr;
    const QString pattern = patternOfColumn(gridColumn);
    QString currency;
    // The sign counts only for a column of the currency type. Otherwise the prefix stays blank and
    // replaces whatever prefix the formatter had.
    if (format && format->type() == kCurrencyType && !format->currencySign().isNull())
        currency = format->currencySign();
    const bool percent = forcePercentage || (format && format->type() == kPercentageType);
    double value = number;
    QString suffix;
    // The scale goes into the value and its letter into the suffix. If 1500 is shortened to 1.5
    // with "K", a percentage column ends in "K%", since the percent sign is appended after the
    // letter.
    if (needsButify) {
        const ZLRadialGaugeView::ButifiedNumber butified = ZLRadialGaugeView::butifyNumber(number);
        value = butified.converted;
        suffix = butified.suffix;
    }
    // Written after the digits, not a pattern percent: the value is not multiplied by 100.
    if (percent)
        suffix += QLatin1Char('%');
    applyPositivePattern(formatter, pattern);
    // Negative numbers share the pattern and get their minus from the prefix, after the currency:
    // -5 with the sign "$" reads "$-5". Each of the six settings made here has its counterpart in
    // resetNumberFormatter().
    formatter.setNegativeFormat(pattern);
    formatter.setPositivePrefix(currency);
    formatter.setNegativePrefix(currency + QLatin1Char('-'));
    formatter.setPositiveSuffix(suffix);
    formatter.setNegativeSuffix(suffix);
    // The number returned is the shortened one, so it matches the digits in the text and not the
    // caller's input.
    return {written(value), value};
}

std::shared_ptr<ZLNumberFormatter> DashboardBaseCollectionViewCell::numberFormatterForText(const QString &text,
                                                                                           const ZLGridColumn *column,
                                                                                           bool forcePercentage) const
{
    const QString pattern = patternOfColumn(column);
    // Checked before the text is tested, so a forced percentage yields a formatter even for text
    // that is no number. The sign is part of the pattern here, and a pattern percent multiplies by
    // 100: 0.25 is written as "25%". convertedResultForFormatter() instead appends the sign to an
    // unscaled value.
    if (forcePercentage) {
        auto formatter = std::make_shared<ZLNumberFormatter>();
        applyPositivePattern(*formatter, pattern + QLatin1Char('%'));
        return formatter;
    }
    // Callers must be ready for a null formatter, which means the text is not to be counted as a
    // number.
    if (!ZLFormats::isNumeric(text))
        return nullptr;
    const ZLGridColumnFormat *format = column ? column->format().get() : nullptr;
    auto formatter = std::make_shared<ZLNumberFormatter>();
    if (format && format->type() == kPercentageType)
        applyPositivePattern(*formatter, pattern + QLatin1Char('%'));
    else if (format && format->type() == kCurrencyType && !format->currencySign().isNull())
        applyPositivePattern(*formatter, format->currencySign() + pattern);
    else
        applyPositivePattern(*formatter, pattern);
    return formatter;
}

float DashboardBaseCollectionViewCell::relativeValueFromMax(std::optional<float> maxValue, std::optional<float> minimnValue,
                                                            std::optional<float> actualValue)
{
    if (!maxValue || !minimnValue || !actualValue)
        return 0;
    // Guards the division below against a zero range. Written as a negation, it also catches a
    // bound that is NaN. With bounds 0 and 200, an actual value of 50 gives 0.25 and 250 gives
    // 1.25.
    if (!(*minimnValue < *maxValue))
        return 0;
    return (*actualValue - *minimnValue) / (*maxValue - *minimnValue);
}

std::optional<float> DashboardBaseCollectionViewCell::gaugeNumber(const QString &text)
{
    return dashboardnumbers::wholeFloat(text);
}

QString DashboardBaseCollectionViewCell::textForFloat(float value)
{
    // QString::number writes in the C locale whatever the process's locale is.
    QString text = QString::number(double(value), 'g', 6);
    // The "n" keeps "nan" and "inf" from getting a ".0", and the "e" does the same for "1e+06".
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1Char('n')))
        text += QStringLiteral(".0");
    return text;
}

double DashboardBaseCollectionViewCell::captionNumber(const std::optional<QString> &text)
{
    return dashboardnumbers::wholeDouble(text.value_or(QStringLiteral("0"))).value_or(0.0);
}

std::optional<float> DashboardBaseCollectionViewCell::resolvedGaugeValue(const ZLGaugeValue *record,
                                                                         const ZLGridColumn *gridColumn) const
{
    if (!record)
        return std::nullopt;
    const QString text = record->value();
    // A constant record needs neither a row nor a column; its text is the number itself.
    if (!record->isFromDataItem())
        return text.isNull() ? std::nullopt : gaugeNumber(text);
    const ZLGrid *grid = gridColumn ? gridColumn->grid().get() : nullptr;
    if (!grid || !grid->dataItem())
        return std::nullopt;
    // The tile's own row: the same cell the data item's lookup by row identifier finds, also
    // when rows share an identifier (where that lookup finds none).
    const ZLDIRow *row = m_cellModel ? m_cellModel->diRow().get() : nullptr;
    if (!row)
        return std::nullopt;
    // For a record read from the row, the text is not a number but the identifier of the column to
    // read.
    const QString columnID = text.isNull() ? gridColumn->dataItemColumnID() : text;
    if (columnID.isNull())
        return std::nullopt;
    const platform::store::Ref<ZLDICell> cell = row->DIcellForDIcolumnID(columnID);
    if (!cell || cell->value().isNull())
        return std::nullopt;
    return gaugeNumber(cell->value());
}

DashboardBaseCollectionViewCell::GaugeValues DashboardBaseCollectionViewCell::allValuesForGauge(const ZLGauge *gauge,
                                                                                               const ZLGridColumn *gridColumn) const
{
    GaugeValues values;
    if (gauge) {
        values.actualValue = resolvedGaugeValue(gauge->actualValue().get(), gridColumn);
        values.minimumValue = resolvedGaugeValue(gauge->minimumValue().get(), gridColumn);
        values.maximumValue = resolvedGaugeValue(gauge->maximunValue().get(), gridColumn);
        values.targetValue = resolvedGaugeValue(gauge->targetValue().get(), gridColumn);
    }
    // Taken before the widening, so it can pass 1. With a scale of 0 to 100, an actual value of
    // 150 and a target of 200, it is 1.5; the maximum then grows to 150 and, through the target
    // check, to 200. A missing maximum becomes the actual value, whereas a missing actual value
    // also makes the minimum missing, which leads propertiesForValues() to its fixed result.
    values.percentageRelativeValue = relativeValueFromMax(values.maximumValue, values.minimumValue, values.actualValue);
    // Widened with the orderings of optional values: a missing value is below every number.
    if (values.actualValue > values.maximumValue)
        values.maximumValue = values.actualValue;
    else if (values.actualValue < values.minimumValue)
        values.minimumValue = values.actualValue;
    // Skipped without a target, because a missing one would compare below the minimum and erase
    // it.
    if (values.targetValue) {
        if (values.targetValue > values.maximumValue)
            values.maximumValue = values.targetValue;
        else if (values.targetValue < values.minimumValue)
            values.minimumValue = values.targetValue;
    }
    return values;
}

DashboardBaseCollectionViewCell::GaugeProperties DashboardBaseCollectionViewCell::propertiesForValues(const ZLGauge *gauge,
                                                                                                     const GaugeValues &values)
{
    const bool percent = gauge && gauge->displaysAsPercent();
    GaugeProperties properties;
    if (!values.actualValue || !values.maximumValue || !values.minimumValue) {
        properties.textValue = QStringLiteral("0");
        properties.targetValue = 0.0f;
        return properties;
    }
    // Uses the widened scale, unlike the percentage below. For 150 on a scale of 0 to 100 without
    // a target, the fill is 1.0 while the percent caption is "150.0".
    properties.gaugeValue = double(relativeValueFromMax(values.maximumValue, values.minimumValue, values.actualValue));
    const float relative = values.percentageRelativeValue.value_or(0.0f) * 100.0f;
    properties.textValue = textForFloat(percent ? relative : *values.actualValue);
    // The caption text is already multiplied by 100, so the flag must lead to a plain "%" suffix
    // and not to a pattern percent, which would multiply again.
    properties.forcePercentage = percent;
    properties.actualValue = double(*values.actualValue);
    properties.maxValue = double(*values.maximumValue);
    properties.minValue = double(*values.minimumValue);
    properties.targetValue = values.targetValue;
    return properties;
}

DashboardBaseCollectionViewCell::GaugeProperties DashboardBaseCollectionViewCell::propertiesForGauge(const ZLGauge *gauge,
                                                                                                    const ZLGridColumn *gridColumn) const
{
    return propertiesForValues(gauge, allValuesForGauge(gauge, gridColumn));
}

std::shared_ptr<ZLNumberFormatter> DashboardBaseCollectionViewCell::countFormatter(const ZLGridColumn *gridColumn, double number,
                                                                                   bool forcePercentage) const
{
    auto formatter = std::make_shared<ZLNumberFormatter>();
    // Called for its effect on the formatter; the text is dropped. The K or M suffix is fixed by
    // this number, and the formatter does not scale, so values written with it later must already
    // be on the same shortened scale.
    convertedResultForFormatter(*formatter, gridColumn, number, true, true, forcePercentage);
    return formatter;
}

void DashboardBaseCollectionViewCell::resetNumberFormatter()
{
    // Undoes what convertedResultForFormatter() sets. A setting added there must be cleared here
    // too, or a reused tile would carry the currency or suffix of its former column.
    m_cellNumberFormatter->clearPositiveFormat();
    m_cellNumberFormatter->setNegativeFormat(std::nullopt);
    m_cellNumberFormatter->setPositivePrefix(std::nullopt);
    m_cellNumberFormatter->setNegativePrefix(std::nullopt);
    m_cellNumberFormatter->setPositiveSuffix(std::nullopt);
    m_cellNumberFormatter->setNegativeSuffix(std::nullopt);
}

void DashboardBaseCollectionViewCell::prepareForReuse()
{
    kit::CollectionViewCell::prepareForReuse();
    // From the first reuse on, the tile shows its values without animation.
    m_shouldAnimate = false;
    if (m_titleLabel)
        m_titleLabel->setText(QStringLiteral(""));
    // The model object is emptied but stays assigned, and draw() is not called; the next
    // setCellModel() fills the tile again.
    if (m_cellModel)
        m_cellModel->reset();
    showNav(false);
    resetNumberFormatter();
}

void DashboardBaseCollectionViewCell::awakeFromNib()
{
    // A plain Qt widget does not paint its palette's window colour unless this is on. The tile
    // gets white and the content view on top of it the skin's colour.
    setAutoFillBackground(true);
    QPalette own = palette();
    own.setColor(QPalette::Window, Qt::white);
    setPalette(own);
    QWidget *content = contentView();
    content->setAutoFillBackground(true);
    QPalette inner = content->palette();
    inner.setColor(QPalette::Window, SkinManager::defaultManager().colors().cellBackgroundColor());
    content->setPalette(inner);
}

void DashboardBaseCollectionViewCell::layoutTile()
{
    const QRect content = contentView()->rect();
    // Both rectangles are computed from the same arrow width, so the title and the arrow agree on
    // the room the arrow takes. Without a constraint that width is 0.
    const double arrow = m_navWidth ? m_navWidth->constant() : 0;
    if (m_titleLabel)
        m_titleLabel->setGeometry(dashboardtile::titleRect(content, arrow));
    if (m_navigationIconImageView)
        m_navigationIconImageView->setGeometry(dashboardtile::arrowRect(content, arrow));
}

void DashboardBaseCollectionViewCell::resizeEvent(QResizeEvent *event)
{
    kit::CollectionViewCell::resizeEvent(event);
    // The call is virtual, so a derived tile's own views are placed on a resize as well.
    layoutTile();
}
