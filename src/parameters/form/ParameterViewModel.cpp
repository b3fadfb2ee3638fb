/*
 * Keeps the state of one form parameter consistent: setters with side effects pass a change on to
 * the fields that depend on it, and the derived answers are worked out from the picker kind when
 * asked. A default text flows into the default date and the selection, and a new parent refills
 * the list of choices, which in turn resets the selection. Picker kind and data type have to be
 * set before the default text, because setting them later does not run that step again. Dates go
 * through one formatter shared by all models and guarded by a mutex; the models' own fields have
 * no lock.
 */
#include "parameters/form/ParameterViewModel.h"

#include "Model/SkinDimensions.h"
#include "Model/SkinManager.h"
#include "Model/ZLDateFormatter.h"

#include <QMutex>

namespace {

// Neither a time zone nor fractions of a second are written, so a date turned into text and back
// loses its milliseconds.
const QString kDatePattern = QStringLiteral("MMM-dd-yyyy HH:mm:ss");

// The mutex guards the pointer as well as the formatter behind it, so it has to be held from
// before current() until the returned reference is no longer used.
struct SharedDateFormatter
{
    QMutex mutex;
    std::unique_ptr<ZLDateFormatter> formatter;

    // Under the lock.
    ZLDateFormatter &current()
    {
        // Null means both "not made yet" and "reset by setDateFormatter", so either case builds
        // the default here.
        if (!formatter) {
            formatter = std::make_unique<ZLDateFormatter>();
            // A fixed locale keeps the month names the same whatever language the device uses.
            formatter->setLocale(QStringLiteral("en"));
            formatter->setDateFormat(kDatePattern);
        }
        return *formatter;
    }
};

SharedDateFormatter &sharedDateFormatter()
{
    // A function-local static: made once, safely, by whichever thread needs it first.
    static SharedDateFormatter shared;
    return shared;
}

} // namespace

ParameterViewModel::ParameterViewModel(const QString &parameterID) : m_parameterID(parameterID) {}

ParameterViewModel::~ParameterViewModel() = default;

QDateTime ParameterViewModel::dateFromString(const QString &text)
{
    SharedDateFormatter &shared = sharedDateFormatter();
    // Held through the parsing itself, not just while the formatter is fetched.
    QMutexLocker lock(&shared.mutex);
    return shared.current().dateFromString(text);
}

QString ParameterViewModel::stringFromDate(const QDateTime &date)
{
    SharedDateFormatter &shared = sharedDateFormatter();
    QMutexLocker lock(&shared.mutex);
    return shared.current().stringFromDate(date);
}

void ParameterViewModel::setDateFormatter(std::unique_ptr<ZLDateFormatter> formatter)
{
    SharedDateFormatter &shared = sharedDateFormatter();
    QMutexLocker lock(&shared.mutex);
    // The old formatter is destroyed under the lock, so no other thread can be in the middle of
    // using it.
    shared.formatter = std::move(formatter);
}

// An "é" stored as one character equals an "e" followed by a combining accent, since both
// decompose to the same sequence. Case still matters, and a null text equals an empty one.
bool ParameterViewModel::sameText(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    // Only texts that differ can still be canonically the same.
    return a.normalized(QString::NormalizationForm_D) == b.normalized(QString::NormalizationForm_D);
}

// ---- Observers ----

void ParameterViewModel::setDefaultTextValue(const QString &value)
{
    // Stored whatever happens next, so the text is kept even when it does not parse or is not
    // valid.
    m_defaultTextValue = value;
    switch (m_pickerType) {
    case ParameterPickerType::date: {
        const QDateTime parsed = dateFromString(value);
        // A text that does not parse clears both the default and the selected date.
        setDefaultDate(parsed.isValid() ? std::optional<QDateTime>(parsed) : std::nullopt);
        return;
    }
    // Unlike a date, an invalid text leaves the earlier selectedText in place.
    case ParameterPickerType::text:
    case ParameterPickerType::qr:
        // The builders give every model its data type first; without one nothing is copied.
        if (m_dataType && m_dataType->isValidText(value))
            setSelectedText(value);
        return;
    default:
        return;
    }
}

// The selection follows the default each time, so a date the user has already picked is replaced,
// or cleared when the value is absent.
void ParameterViewModel::setDefaultDate(const std::optional<QDateTime> &value)
{
    m_defaultDate = value;
    setSelectedDate(m_defaultDate);
}

// Setting the list discards the current selection, even when the new list equals the old one.
void ParameterViewModel::setValuesList(const ValuesList &value)
{
    m_valuesList = value;
    valuesListDidSet();
}

// Edits the member directly and then runs the observer, also for an empty function. The virtual
// setValuesList is not called, so an override of it does not see this change.
void ParameterViewModel::modifyValuesList(const std::function<void(ValuesList &)> &change)
{
    if (change)
        change(m_valuesList);
    valuesListDidSet();
}

// An absent list gives an absent selection, while a list without default entries gives one that is
// present but empty; selectedIndexes() passes this difference on.
void ParameterViewModel::valuesListDidSet()
{
    if (!m_valuesList) {
        m_selectedValuesList.reset();
        return;
    }
    QList<ParameterListValue> defaults;
    for (const ParameterListValue &value : *m_valuesList)
        if (value.isDefault)
            defaults.append(value);
    m_selectedValuesList = std::move(defaults);
}

void ParameterViewModel::setListError(const ParameterListError &value)
{
    m_listError = value;
    // Clearing an error does not bring the earlier message back.
    if (m_listError.hasError)
        setInfoMsg(QStringLiteral(""));
}

void ParameterViewModel::setParentID(const QString &value)
{
    // Seen before the new value is stored: m_parentID is still the old one throughout.
    if (sameText(value, m_parentID)) {
        // The two texts may still differ in their code points, so the new form is stored, but the
        // list and the selection stay untouched.
        m_parentID = value;
        return;
    }
    // Empties a list that is present and leaves an absent one absent. If the new parent is empty
    // or there are no source entries, this is the final state.
    modifyValuesList([](ValuesList &list) {
        if (list)
            list->clear();
    });
    if (m_selectedValuesList)
        m_selectedValuesList->clear();
    if (!value.isEmpty() && m_sourceValuesList && !m_sourceValuesList->isEmpty()) {
        QList<ParameterListValue> narrowed;
        const QList<SourceListValue> &all = *m_sourceValuesList;
        for (qsizetype position = 0; position < all.size(); ++position) {
            const SourceListValue &entry = all.at(position);
            // The index is the position among all the entries, so a selection keeps meaning
            // the same entry whichever parent is chosen.
            if (sameText(entry.parentItemID, value))
                narrowed.append(ParameterListValue{qint64(position), entry.itemID, entry.ItemName, entry.isDefault});
        }
        // With source parents A, B, A, B and the new parent B, the list holds the entries with
        // index 1 and 3. The setter then selects the defaults among them. No match at all still
        // stores a present, empty list.
        setValuesList(std::move(narrowed));
    }
    m_parentID = value;
}

// ---- In-place changes of the other lists ----

void ParameterViewModel::modifyDestinationParametersIDs(const std::function<void(QStringList &)> &change)
{
    // Works on a copy, so the getter shows the old list until the setter runs, and an override of
    // the setter sees the change.
    QStringList list = m_destinationParametersIDs;
    if (change)
        change(list);
    setDestinationParametersIDs(list);
}

void ParameterViewModel::modifySources(const std::function<void(QList<ParameterSourceType> &)> &change)
{
    QList<ParameterSourceType> list = m_sources;
    if (change)
        change(list);
    setSources(list);
}

void ParameterViewModel::modifySourceValuesList(const std::function<void(SourceValuesList &)> &change)
{
    // Moved out rather than copied, so that the edit need not duplicate a list that would
    // otherwise be shared with the member. While `change` runs the member's content is gone: it
    // must use its argument, not the getter.
    SourceValuesList list = std::move(m_sourceValuesList);
    if (change)
        change(list);
    setSourceValuesList(list);
}

// The result is stored as given; it is not checked against valuesList.
void ParameterViewModel::modifySelectedValuesList(const std::function<void(ValuesList &)> &change)
{
    ValuesList list = std::move(m_selectedValuesList);
    if (change)
        change(list);
    setSelectedValuesList(list);
}

// Here too the list is moved out, so `change` must not read composeSourceModels() from this model.
void ParameterViewModel::modifyComposeSourceModels(const std::function<void(Models &)> &change)
{
    Models list = std::move(m_composeSourceModels);
    if (change)
        change(list);
    setComposeSourceModels(list);
}

void ParameterViewModel::modifySelectedComposedModels(const std::function<void(ComposedModels &)> &change)
{
    // The outer list and its rows are moved together; the cells are shared pointers, so the models
    // themselves are not duplicated.
    ComposedModels list = std::move(m_selectedComposedModels);
    if (change)
        change(list);
    setSelectedComposedModels(list);
}

void ParameterViewModel::modifySelectedPhotos(const std::function<void(Photos &)> &change)
{
    Photos list = std::move(m_selectedPhotos);
    if (change)
        change(list);
    setSelectedPhotos(list);
}

// ---- Selection ----

void ParameterViewModel::selectIndexes(const QList<qint64> &indexes)
{
    // Without a values list this is the whole effect: a present selection ends up empty, an absent
    // one stays absent.
    if (m_selectedValuesList)
        m_selectedValuesList->clear();
    if (!m_valuesList)
        return;
    // A copy that is used up: each match strikes out one occurrence. With entries 0, 1, 2, 3 and
    // the request 3, 1, 1, entry 1 strikes one 1, entry 3 strikes the 3, and the result is 1, 3;
    // the second 1 stays unmatched.
    QList<qint64> wanted = indexes;
    QList<ParameterListValue> chosen;
    for (const ParameterListValue &entry : *m_valuesList) {
        if (wanted.isEmpty())
            break;
        const qsizetype at = wanted.indexOf(entry.index);
        if (at >= 0) {
            chosen.append(entry);
            wanted.removeAt(at);
        }
    }
    m_selectedValuesList = std::move(chosen);
}

std::optional<QList<qint64>> ParameterViewModel::selectedIndexes() const
{
    // Absent and empty are kept apart for the caller.
    if (!m_selectedValuesList)
        return std::nullopt;
    QList<qint64> indexes;
    indexes.reserve(m_selectedValuesList->size());
    for (const ParameterListValue &entry : *m_selectedValuesList)
        indexes.append(entry.index);
    return indexes;
}

// ---- Derived ----

namespace {

template <class List>
bool presentAndFilled(const std::optional<List> &list)
{
    return list && !list->isEmpty();
}

} // namespace

bool ParameterViewModel::isExpandable() const
{
    return m_pickerType == ParameterPickerType::date || m_pickerType == ParameterPickerType::time;
}

// Values for these types are read when the request values are built, so there is nothing for the
// user to fill in.
bool ParameterViewModel::isVisible() const
{
    for (const QString &automatic : {QStringLiteral("Login"), QStringLiteral("GPSLocation"), QStringLiteral("MobileDateTime")})
        if (sameText(m_parameterType, automatic))
            return false;
    return true;
}

// Dates, texts and QR codes need no list to choose from and so count as having values from the
// start.
bool ParameterViewModel::hasValues() const
{
    switch (m_pickerType) {
    case ParameterPickerType::date:
    case ParameterPickerType::qr:
    case ParameterPickerType::text:
        return true;
    case ParameterPickerType::parametersCompose:
        return presentAndFilled(m_composeSourceModels);
    case ParameterPickerType::tableViewList:
    case ParameterPickerType::parameterizedSearch:
        return presentAndFilled(m_valuesList);
    case ParameterPickerType::none:
    case ParameterPickerType::time:
    case ParameterPickerType::collectionViewList:
    case ParameterPickerType::signature:
    case ParameterPickerType::photos:
        // Listing these kinds instead of using a default label lets a compiler warn when a new
        // kind is not handled.
        break;
    }
    return false;
}

// Looks at the selection where hasValues looks at the choices. For signatures and photos the
// answer is false whatever m_selectedPhotos holds.
bool ParameterViewModel::hasSelectedValue() const
{
    switch (m_pickerType) {
    case ParameterPickerType::date:
        return m_selectedDate.has_value();
    case ParameterPickerType::qr:
    case ParameterPickerType::text:
        return !m_selectedText.isEmpty();
    case ParameterPickerType::parametersCompose:
        return presentAndFilled(m_selectedComposedModels);
    case ParameterPickerType::tableViewList:
    case ParameterPickerType::parameterizedSearch:
        return presentAndFilled(m_selectedValuesList);
    case ParameterPickerType::none:
    case ParameterPickerType::time:
    case ParameterPickerType::collectionViewList:
    case ParameterPickerType::signature:
    case ParameterPickerType::photos:
        break;
    }
    return false;
}

// Of all the kinds, just date has a height that depends on m_isExpanded. Those that leave the
// switch take the skin's standard row height.
qreal ParameterViewModel::preferredCellHeight() const
{
    switch (m_pickerType) {
    case ParameterPickerType::date:
        return m_isExpanded ? 270.0 : 55.0;
    case ParameterPickerType::parametersCompose:
    case ParameterPickerType::tableViewList:
    case ParameterPickerType::qr:
    case ParameterPickerType::text:
        return 70.0;
    case ParameterPickerType::signature:
    case ParameterPickerType::photos:
        return 200.0;
    case ParameterPickerType::none:
    case ParameterPickerType::time:
    case ParameterPickerType::collectionViewList:
    case ParameterPickerType::parameterizedSearch:
        break;
    }
    return SkinManager::defaultManager().dimensions().standardRowHeight();
}
