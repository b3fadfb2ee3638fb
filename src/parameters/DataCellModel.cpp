/*
 * Turns a parameter into the properties its row shows, each announced by its signal. Creation sets
 * the layout once, then runs parameterValuesChanged, which picks texts, images and flags by the
 * parameter's disclosure code and hands them to the setters. The value texts and chosen positions
 * take a slower path: a recompute raises m_valuesToRead, and the next use of either list fills
 * both, from the values held ahead of the store if there are some, else through
 * ZLParametersHelper. Both lists and the flag are mutable, so the const getters can do this.
 */
#include "parameters/DataCellModel.h"

#include "pickers/ZLParametersHelper.h"

#include "Model/CoreData/ZLParameter.h"
#include "Model/CoreData/ZLPhoto.h"
#include "Model/SkinColors.h"
#include "Model/SkinImages.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"
#include "platform/foundation/Log.h"

using platform::store::Ref;

namespace {

// These numbers are compared with the parameter's disclosureType and copied into inputType, so a
// new kind needs its own number and the present ones must not move.
enum RowDisclosure {
    DisclosureDate = 0,
    DisclosureTime = 1,
    DisclosureList = 2,
    DisclosureText = 3,
    DisclosureQr = 4,
    DisclosureCompose = 5,
    DisclosureSignature = 6,
    DisclosurePhotos = 7,
    DisclosureSearch = 8,
};

constexpr int kGalleryThumbnails = 4;

QString modelText(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

kit::Ref<DataCellModel> DataCellModel::initWithParameter(const Ref<ZLParameter> &parameter)
{
    if (!parameter) {
        ZLOG_ERROR(QStringLiteral("Parameter should not be nil"));
        return nullptr;
    }
    auto model = std::make_shared<DataCellModel>();
    model->m_parameter = parameter;
    // The layout comes first because the recompute reads displayDataEntryInline to choose between
    // a row count, an arrow and a placeholder. Nobody can be watching the new model yet, so the
    // signals of both calls go unheard.
    model->initParametersValues();
    model->parameterValuesChanged();
    return model;
}

kit::Ref<DataCellModel> DataCellModel::initWithTitle(const QString &title, const QString &subTitle)
{
    // Without a parameter a recompute returns at once, so these two texts stay as given, and the
    // value lists stay empty because nothing asks for them to be read.
    auto model = std::make_shared<DataCellModel>();
    model->m_title = title;
    model->m_subTitle = subTitle;
    return model;
}

void DataCellModel::initParametersValues()
{
    if (!m_parameter)
        return;
    // Height and row count start at 0 in the class, so every parameter row is first raised to one
    // unit and one row.
    setHeightMultiplier(1);
    setRowsCount(1);
    const int disclosure = m_parameter->disclosureType();
    const int input = m_parameter->inputType();
    // With input code 0 the value is edited inside the row. A time row (disclosure 1) thus becomes
    // inline, expandable and collapsed at height 1, and setExpand(true) later takes it to 4.
    if (input == 0) {
        setDisplayDataEntryInline(true);
        if (disclosure == DisclosureDate || disclosure == DisclosureTime) {
            setIsExpandable(true);
            setIsExpanded(false);
        } else if (disclosure == DisclosureList || disclosure == DisclosureSearch) {
            setIsExpandable(false);
        }
    } else if (input == 2 && (disclosure == DisclosureSignature || disclosure == DisclosurePhotos)) {
        setHeightMultiplier(2);
    }
}

void DataCellModel::parameterValuesChanged()
{
    // A local reference keeps the whole recompute on one parameter, even if a watcher calls
    // setParameter from one of the signals below.
    const Ref<ZLParameter> parameter = m_parameter;
    if (!parameter)
        return;
    SkinColors &colors = SkinManager::defaultManager().colors();
    setTitle(parameter->name());
    setSubTitle(parameter->selectedValue());
    // Back to the value colour on every recompute; otherwise a row that once showed its
    // placeholder would keep that colour after a value is chosen.
    setSubTitleColor(colors.cellSelectedValueColor());

    const QString title = modelText(parameter->name());
    const QString value = parameter->selectedValue();
    const bool empty = value.isEmpty();
    QString subtitle = modelText(value);
    // These defaults hold for the kinds that never call flagsFromParameter: date, time, text,
    // code, signature and photo rows come out enabled, not waiting and without error, whatever the
    // parameter says. The null image removes an earlier arrow.
    QImage right;
    bool enabled = true;
    bool waiting = false;
    bool error = false;
    // The values as they are now: read below for a list shown inline, else when asked for.
    m_valuesToRead = true;
    auto placeholder = [&] {
        subtitle = parameter->placeHolder();
        setSubTitleColor(colors.cellPlaceholderColor());
    };
    auto flagsFromParameter = [&] {
        waiting = parameter->isWaiting();
        enabled = parameter->isEnabled();
        error = parameter->isError();
    };

    const int disclosure = parameter->disclosureType();
    switch (disclosure) {
    case DisclosureDate:
    case DisclosureTime:
    case DisclosureQr:
        if (empty)
            placeholder();
        break;
    // An empty text edited inline gets no placeholder in its subtitle, and its height returns to 1
    // on each recompute, replacing a height set from outside.
    case DisclosureText:
        if (empty && !m_displayDataEntryInline)
            placeholder();
        if (m_displayDataEntryInline)
            setHeightMultiplier(1);
        break;
    case DisclosureList:
    case DisclosureSearch: {
        // The count decides here, not the text: 0 gives the placeholder, 3 on a multi-select
        // parameter gives "3", while a count of 1 or a single-select parameter keeps the selected
        // value.
        const unsigned count = parameter->parameterValuesCount();
        if (count == 0)
            placeholder();
        else if (count > 1 && parameter->isMultiSelect())
            subtitle = QString::number(count);
        // The read flag is already up, so this call fetches the current values at once; an empty
        // list gives 0 rows. Being inline wins over the arrow.
        if (m_displayDataEntryInline)
            setRowsCount(unsigned(allParamValues().size()));
        else if (parameter->inputType() == 2)
            right = ZLFormats::imageNamed(QStringLiteral("navigation_icon_arrow"));
        flagsFromParameter();
        break;
    }
    // Shows the count before the name: 3 values of a parameter named "Items" read "3 Items".
    case DisclosureCompose:
        if (empty)
            placeholder();
        else
            subtitle = QString::number(parameter->parameterValuesCount()) + QLatin1Char(' ') + title;
        right = ZLFormats::imageNamed(QStringLiteral("navigation_icon_arrow"));
        flagsFromParameter();
        break;
    case DisclosureSignature: {
        const Ref<ZLPhoto> signature = parameter->signaturePhoto();
        setSigImage(signature ? signature->image() : ZLFormats::imageNamed(QStringLiteral("picker_sig")));
        break;
    }
    case DisclosurePhotos: {
        QList<QImage> photos;
        // Counts photos visited, not pictures kept, so at most four images are loaded. If two of
        // the first four have none, two thumbnails show and the fifth photo is not tried.
        int walked = 0;
        for (const Ref<ZLPhoto> &photo : parameter->photosArray()) {
            if (walked++ == kGalleryThumbnails)
                break;
            const QImage image = photo->image();
            if (!image.isNull())
                photos.append(image);
        }
        if (photos.isEmpty())
            photos.append(ZLFormats::imageNamed(SkinManager::defaultManager().images().galleryPlaceHolderImageName()));
        setGalleryPhotos(photos);
        break;
    }
    // An unlisted code keeps the raw value as its subtitle, with the default flags.
    default:
        break;
    }

    setTitle(title);
    setSubTitle(subtitle);
    setRightImage(right);
    setIsMandatory(parameter->isMandatory());
    setIsWaiting(waiting);
    setIsError(error);
    setIsEnabled(enabled);
    setInputType(disclosure);
    // Announced though the lists may still be unread: a watcher that asks for them now triggers
    // the read.
    emit allParamValuesChanged();
    emit selectedParameterIndexesArrayChanged();
}

void DataCellModel::showValuesAhead(const QStringList &values)
{
    // Set before the recompute, because an inline list reads its rows during it. An empty reply
    // still counts as held ahead.
    m_valuesAhead = values;
    parameterValuesChanged();
}

void DataCellModel::endValuesAhead()
{
    if (!m_valuesAhead)
        return;
    // Dropped first, so the recompute and any later read go to the store again.
    m_valuesAhead.reset();
    parameterValuesChanged();
}

void DataCellModel::readValuesIfNeeded() const
{
    if (!m_valuesToRead)
        return;
    // Lowered before reading, so the store is walked at most once per recompute and a nested
    // getter call does not start a second read.
    m_valuesToRead = false;
    // Tested before the parameter, so the held rows show whatever has become of it.
    if (m_valuesAhead) {
        m_allParamValues = *m_valuesAhead;
        m_selectedParameterIndexesArray.clear();
        return;
    }
    // A parameter deleted since has no values left.
    if (!m_parameter || !m_parameter->isValid()) {
        m_allParamValues.clear();
        m_selectedParameterIndexesArray.clear();
        return;
    }
    ZLParametersHelper::ValuesAndSelection values = ZLParametersHelper::valuesAndSelectionForParameter(m_parameter);
    m_allParamValues = std::move(values.values);
    m_selectedParameterIndexesArray = std::move(values.selected);
}

QStringList DataCellModel::allParamValues() const
{
    readValuesIfNeeded();
    return m_allParamValues;
}

QList<qint64> DataCellModel::selectedParameterIndexesArray() const
{
    readValuesIfNeeded();
    return m_selectedParameterIndexesArray;
}

unsigned DataCellModel::expandedHeightMultiplierForParameter(const Ref<ZLParameter> &parameter)
{
    if (!parameter)
        return 1;
    const int disclosure = parameter->disclosureType();
    return disclosure == DisclosureDate || disclosure == DisclosureTime ? 4 : 1;
}

void DataCellModel::setExpand(bool value)
{
    // A row that is not expandable ignores both values, and a repeated value sends no signal.
    // Watchers of expand are told before isExpanded and the height have followed.
    if (value == m_expand || !m_isExpandable)
        return;
    m_expand = value;
    emit expandChanged();
    setIsExpanded(value);
    setHeightMultiplier(value ? expandedHeightMultiplierForParameter(m_parameter) : 1);
}

QColor DataCellModel::titleColor() const
{
    SkinColors &colors = SkinManager::defaultManager().colors();
    return m_isEnabled ? colors.cellGeneralTitleColor() : colors.cellDisabledColor();
}

QColor DataCellModel::subtitleColor() const
{
    // Not the same as subTitleColor: this follows only the enabled flag and knows nothing of the
    // placeholder colour.
    SkinColors &colors = SkinManager::defaultManager().colors();
    return m_isEnabled ? colors.cellSelectedValueColor() : colors.cellDisabledColor();
}

void DataCellModel::setTitle(const QString &value)
{
    // Like the other plain setters below, this signals even when the value is unchanged, so a
    // directly connected handler must not set the same property again.
    m_title = value;
    emit titleChanged();
}

void DataCellModel::setSubTitle(const QString &value)
{
    m_subTitle = value;
    emit subTitleChanged();
}

void DataCellModel::setSubTitleColor(const QColor &value)
{
    m_subTitleColor = value;
    emit subTitleColorChanged();
}

void DataCellModel::setRightImage(const QImage &value)
{
    m_rightImage = value;
    emit rightImageChanged();
}

void DataCellModel::setIsMandatory(bool value)
{
    m_isMandatory = value;
    emit isMandatoryChanged();
}

void DataCellModel::setIsEnabled(bool value)
{
    m_isEnabled = value;
    emit isEnabledChanged();
}

void DataCellModel::setIsWaiting(bool value)
{
    m_isWaiting = value;
    emit isWaitingChanged();
}

void DataCellModel::setIsError(bool value)
{
    m_isError = value;
    emit isErrorChanged();
}

void DataCellModel::setDisplayDataEntryInline(bool value)
{
    // Row count, arrow and placeholder follow this flag only at the next parameterValuesChanged.
    m_displayDataEntryInline = value;
    emit displayDataEntryInlineChanged();
}

void DataCellModel::setIsExpandable(bool value)
{
    m_isExpandable = value;
    emit isExpandableChanged();
}

void DataCellModel::setIsExpanded(bool value)
{
    m_isExpanded = value;
    emit isExpandedChanged();
}

void DataCellModel::setHeightMultiplier(unsigned value)
{
    m_heightMultiplier = value;
    emit heightMultiplierChanged();
}

void DataCellModel::setRowsCount(unsigned value)
{
    m_rowsCount = value;
    emit rowsCountChanged();
}

void DataCellModel::setSigImage(const QImage &value)
{
    m_sigImage = value;
    emit sigImageChanged();
}

void DataCellModel::setGalleryPhotos(const QList<QImage> &value)
{
    m_galleryPhotos = value;
    emit galleryPhotosChanged();
}

void DataCellModel::setAllParamValues(const QStringList &value)
{
    // A pending read is done first; otherwise the next getter would run it and overwrite the value
    // set here. The new list lasts until a recompute asks for another read.
    readValuesIfNeeded();
    m_allParamValues = value;
    emit allParamValuesChanged();
}

void DataCellModel::setSelectedParameterIndexesArray(const QList<qint64> &value)
{
    // Settles the pending read for the same reason, which also keeps the texts matching the
    // positions set here.
    readValuesIfNeeded();
    m_selectedParameterIndexesArray = value;
    emit selectedParameterIndexesArrayChanged();
}

void DataCellModel::setInputType(int value)
{
    // Changes only the copy: a recompute branches on the parameter's own code and writes it back
    // here.
    m_inputType = value;
    emit inputTypeChanged();
}

void DataCellModel::setDemandRequired(bool value)
{
    // No recompute touches this flag, so it stays until set again.
    m_demandRequired = value;
    emit demandRequiredChanged();
}
