#pragma once

#include "ZLDIColumnBase.h"

#include <QHash>
#include <QList>

#include <memory>

class ZLDICell;

// One column of a data item.
class ZLDIColumn : public ZLDIColumnBase
{
public:
    ZLDIColumn();
    ~ZLDIColumn() override;

    // By their row's rowID ascending.
    QList<platform::store::Ref<ZLDICell>> cellsArray() const;
    // The one cell whose row has that rowID; nothing when none or several do.
    platform::store::Ref<ZLDICell> DIcellForDIrowID(int rowID) const;

private:
    struct Index
    {
        quint64 generation = 0;
        const platform::store::Context *context = nullptr;
        // Null where several cells lie in rows of the same rowID.
        QHash<int, platform::store::Ref<ZLDICell>> byRowID;
    };
    mutable std::unique_ptr<Index> m_index;
};
