#pragma once

#include <QHashFunctions>
#include <QString>

#include <memory>

class FilterKey;

// Keys are shared and compared by identity: two keys built from the same values are different
// keys, so a map keyed by them holds one entry per key object.
using FilterKeyRef = std::shared_ptr<const FilterKey>;

// The key of one slicer or column filter in the maps that the slicer screens exchange with the
// screens that present them: the data-item column it filters (`filterID`), what the slicer list
// shows about it, and for a report slicer its slicer ID. Keys never change once made; code that
// matches a key of one map with a key of another compares their IDs, never the keys.
class FilterKey
{
public:
    // A report slicer (non-empty slicer ID) always carries "system.string", so its values sort as
    // text whatever its column's type.
    FilterKey(const QString &name, const QString &filterID, const QString &dataType, bool isSingleSelect,
              const QString &slicerid)
        : m_filterName(name), m_filterID(filterID), m_dataType(dataType), m_isSingleSelect(isSingleSelect),
          m_slicerID(slicerid.isNull() ? QStringLiteral("") : slicerid)
    {
        if (!slicerid.isEmpty())
            m_dataType = QStringLiteral("system.string");
    }
    FilterKey(const FilterKey &) = delete;
    FilterKey &operator=(const FilterKey &) = delete;

    static FilterKeyRef initWithName(const QString &name, const QString &filterID, const QString &dataType,
                                     bool isSingleSelect, const QString &slicerid)
    {
        return std::make_shared<const FilterKey>(name, filterID, dataType, isSingleSelect, slicerid);
    }

    // A new, distinct key made by the constructor from this key's values.
    FilterKeyRef copy() const { return initWithName(m_filterName, m_filterID, m_dataType, m_isSingleSelect, m_slicerID); }

    QString filterName() const { return m_filterName; }
    // The data-item column ID the key filters.
    QString filterID() const { return m_filterID; }
    QString dataType() const { return m_dataType; }
    bool isSingleSelect() const { return m_isSingleSelect; }
    // Empty for a column filter.
    QString slicerID() const { return m_slicerID; }

    // Diagnostics only.
    QString description() const
    {
        const auto shown = [](const QString &text) { return text.isNull() ? QStringLiteral("(null)") : text; };
        return QStringLiteral("name: ") + shown(m_filterName) + QStringLiteral("\nid: ") + shown(m_filterID)
               + QStringLiteral("\ndataType: ") + shown(m_dataType) + QStringLiteral("\nisSingle: ")
               + (m_isSingleSelect ? QStringLiteral("1") : QStringLiteral("0"));
    }

private:
    QString m_filterName;
    QString m_filterID;
    QString m_dataType;
    bool m_isSingleSelect = false;
    QString m_slicerID;
};

// By identity, as the key's address.
inline size_t qHash(const FilterKeyRef &key, size_t seed = 0) noexcept
{
    return qHash(static_cast<const void *>(key.get()), seed);
}
