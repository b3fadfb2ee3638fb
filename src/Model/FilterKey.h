#pragma once

#include <QHashFunctions>
#include <QString>

// The key of one column's entry in the filter dictionary that the slicer filter screen builds:
// the data-item column it filters (`filterID`) and what the screen shows about it. Keys are equal
// when every field is.
class FilterKey
{
public:
    FilterKey() = default;
    explicit FilterKey(const QString &filterID, const QString &filterName = {}, const QString &dataType = {},
                       bool isSingleSelect = false, const QString &slicerID = {})
        : m_filterID(filterID), m_filterName(filterName), m_dataType(dataType), m_isSingleSelect(isSingleSelect),
          m_slicerID(slicerID)
    {
    }

    // The data-item column ID the key filters.
    QString filterID() const { return m_filterID; }
    void setFilterID(const QString &filterID) { m_filterID = filterID; }
    QString filterName() const { return m_filterName; }
    void setFilterName(const QString &filterName) { m_filterName = filterName; }
    QString dataType() const { return m_dataType; }
    void setDataType(const QString &dataType) { m_dataType = dataType; }
    bool isSingleSelect() const { return m_isSingleSelect; }
    void setIsSingleSelect(bool isSingleSelect) { m_isSingleSelect = isSingleSelect; }
    QString slicerID() const { return m_slicerID; }
    void setSlicerID(const QString &slicerID) { m_slicerID = slicerID; }

    friend bool operator==(const FilterKey &, const FilterKey &) = default;
    friend size_t qHash(const FilterKey &key, size_t seed = 0)
    {
        return qHashMulti(seed, key.m_filterID, key.m_filterName, key.m_dataType, key.m_isSingleSelect, key.m_slicerID);
    }

private:
    QString m_filterID;
    QString m_filterName;
    QString m_dataType;
    bool m_isSingleSelect = false;
    QString m_slicerID;
};
