#pragma once

// What the tests of the parameters form's model share: models made as the builders make them,
// entities in a fresh store, the camera and its permission set per test, and a wait for a
// builder's completion that records where it ran.

#include "tests/Model/SharedStoreTest.h"

#include "parameters/form/ParameterPickerType.h"
#include "parameters/form/ParameterViewModel.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDIRow.h"
#include "platform/foundation/Dispatch.h"
#include "platform/privacy/Privacy.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Failures show the records field by field.
inline void PrintTo(const ParameterListValue &v, std::ostream *out)
{
    *out << "(" << v.index << ", " << v.itemID.toStdString() << ", " << v.itemName.toStdString() << ", " << v.isDefault << ")";
}

inline void PrintTo(const SourceListValue &v, std::ostream *out)
{
    *out << "(" << v.index << ", " << v.parentItemID.toStdString() << ", " << v.ParentItemName.toStdString() << ", "
         << v.itemID.toStdString() << ", " << v.ItemName.toStdString() << ", " << v.isDefault << ")";
}

namespace formtest {

using platform::privacy::AuthorizationStatus;
using platform::privacy::Privacy;
using platform::privacy::Resource;
using platform::store::Ref;

// A model with a constructor the tests may call; nothing else differs.
struct TestViewModel final : ParameterViewModel
{
    explicit TestViewModel(const QString &parameterID) : ParameterViewModel(parameterID) {}
};

inline std::shared_ptr<TestViewModel> newModel(const QString &parameterID = QStringLiteral("P"))
{
    return std::make_shared<TestViewModel>(parameterID);
}

inline ParameterListValue listValue(qint64 index, const QString &itemID, bool isDefault = false)
{
    return ParameterListValue{index, itemID, itemID + QStringLiteral(" name"), isDefault};
}

inline bool onMainThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// A builder's completion: how often it ran, on which queue, with what.
struct BuildRecord
{
    struct State
    {
        QMutex mutex;
        int calls = 0;
        bool onMain = false;
        QString queueLabel;
        QList<ParameterViewModel::Ref> models;
    };
    std::shared_ptr<State> state = std::make_shared<State>();

    ParameterViewModel::Completion callback() const
    {
        return [state = state](const QList<ParameterViewModel::Ref> &models) {
            QMutexLocker lock(&state->mutex);
            ++state->calls;
            state->onMain = state->onMain || onMainThread();
            const platform::dispatch::QueueRef queue = platform::dispatch::Queue::current();
            state->queueLabel = queue ? queue->label() : QString();
            state->models = models;
        };
    }
    int calls() const
    {
        QMutexLocker lock(&state->mutex);
        return state->calls;
    }
    // Waits for the first call, then a little longer, so that a second one would be seen.
    bool wait(int milliseconds = 10000) const
    {
        const bool called = platform::dispatch::runMainUntil([this] { return calls() > 0; }, milliseconds);
        platform::dispatch::runMainFor(30);
        return called;
    }
    QList<ParameterViewModel::Ref> models() const
    {
        QMutexLocker lock(&state->mutex);
        return state->models;
    }
};

// A fresh store, the camera present and allowed, and no prompt, unless a test says otherwise.
class FormModelTest : public SharedStoreTest
{
protected:
    void SetUp() override
    {
        SharedStoreTest::SetUp();
        setCamera(true);
        setCameraStatus(AuthorizationStatus::Authorized);
        Privacy::setPrompt({});
    }

    void TearDown() override
    {
        ParameterPickerType::setCameraAvailability({});
        Privacy::setPrompt({});
        setCameraStatus(AuthorizationStatus::NotDetermined);
        SharedStoreTest::TearDown();
    }

    static void setCamera(bool present)
    {
        ParameterPickerType::setCameraAvailability([present] { return present; });
    }
    static void setCameraStatus(AuthorizationStatus status)
    {
        ASSERT_TRUE(Privacy::setAuthorizationStatus(Resource::Camera, status));
    }

    // A row of `item` with one cell per (column, value), each cell on the item's column of that
    // ID (made when the item has none yet), as the import stores them.
    template <class Row, class Item>
    static Ref<Row> row(Item &item, qint64 rowID, const QList<QPair<QString, QString>> &cells)
    {
        Ref<Row> made = main()->insert<Row>();
        made->setRowID(rowID);
        for (const auto &[columnID, value] : cells) {
            Ref<ZLDIColumn> column;
            for (const Ref<ZLDIColumn> &existing : item.columns())
                if (existing->columnID() == columnID)
                    column = existing;
            if (!column) {
                column = main()->insert<ZLDIColumn>();
                column->setColumnID(columnID);
                item.addColumnsObject(column.get());
            }
            Ref<ZLDICell> cell = main()->insert<ZLDICell>();
            cell->setColumnID(columnID);
            cell->setValue(value);
            cell->setColumn(column);
            made->addCellsObject(cell.get());
        }
        item.addRowsObject(made.get());
        return made;
    }
};

} // namespace formtest
