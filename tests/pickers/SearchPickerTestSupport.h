#pragma once

// The search picker over a parameterized list of a fresh store: a recording receiver of the
// found rows, a searchable parameter with its stored list body, and found rows imported the
// way a search reply is.

#include "pickers/PickerBaseViewController.h"
#include "pickers/SearchPickerViewController.h"

#include "import/ZLCoreDataImport.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLDataItemSL.h"
#include "Model/CoreData/ZLReportParameterizedParameter.h"
#include "Model/CoreData/ZLSearchSource.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/NavigationController.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QVariantMap>

#include <vector>

namespace searchpickertest {

using platform::store::Ref;

// Hears the found rows; dismisses the picker as the parameter screen does, unless told not to.
class RecordingSearchReceiver : public PickerBaseViewControllerDelegate
{
public:
    bool dismisses = true;
    std::vector<QList<qint64>> positions;
    std::vector<Ref<ZLDataItem>> items;
    std::vector<PickerCallbackObject> callbackObjects;

    void pickerViewControllerDidSelectResultArrayWithDataItem(PickerBaseViewController *picker, const QList<qint64> &chosen,
                                                              const Ref<ZLDataItem> &dataItem,
                                                              const PickerCallbackObject &callbackObject) override
    {
        positions.push_back(chosen);
        items.push_back(dataItem);
        callbackObjects.push_back(callbackObject);
        if (dismisses && picker)
            picker->dismiss(true);
    }
};

inline QJsonObject parameterRecord(const QString &name, const QString &id, const QString &label)
{
    return QJsonObject{{QStringLiteral("ParameterName"), name}, {QStringLiteral("ValueID"), id}, {QStringLiteral("ValueLabel"), label}};
}

// A searchable list parameter named "Customer" whose search source takes the text as
// `sourceName`, with a stored list body of those records.
inline Ref<ZLReportParameterizedParameter> searchParameter(const ZLCoreData::ContextRef &context, bool multiSelect,
                                                           const QString &sourceName = QStringLiteral("Customer"),
                                                           const QJsonArray &records = {})
{
    Ref<ZLReportParameterizedParameter> parameter = context->insert<ZLReportParameterizedParameter>();
    parameter->setParameterID(QStringLiteral("P_SEARCH"));
    parameter->setName(QStringLiteral("Customer"));
    parameter->setType(QStringLiteral("ParameterizedList"));
    parameter->setDisclosureType(8);
    parameter->setIsMultiSelect(multiSelect);
    Ref<ZLSearchSource> source = context->insert<ZLSearchSource>();
    source->setParameterName(sourceName);
    source->setParameterValue(QStringLiteral(""));
    parameter->setSearchSource(source);
    QJsonObject body{{QStringLiteral("ApplicationID"), QStringLiteral("OPS")},
                     {QStringLiteral("ReportID"), QStringLiteral("R1")},
                     {QStringLiteral("ParameterID"), QStringLiteral("P_SEARCH")},
                     {QStringLiteral("Parameters"), records}};
    parameter->setRequestDict(body.toVariantMap());
    return parameter;
}

// Rows as a search reply gives them: {"ID", "C1", "C2"}; a null name leaves C2 out.
inline QJsonArray foundRows(const QList<QString> &names)
{
    QJsonArray rows;
    int id = 1;
    for (const QString &name : names) {
        QJsonObject row{{QStringLiteral("ID"), id}, {QStringLiteral("C1"), QStringLiteral("K%1").arg(id)}};
        if (!name.isNull())
            row.insert(QStringLiteral("C2"), name);
        rows.append(row);
        ++id;
    }
    return rows;
}

inline QJsonObject foundList(const QJsonArray &rows, const QString &id = QStringLiteral("DI_FOUND"))
{
    QJsonArray columns;
    for (const char *column : {"C1", "C2"})
        columns.append(QJsonObject{{QStringLiteral("DataItemColumnID"), QString::fromLatin1(column)},
                                   {QStringLiteral("DataItemColumnName"), QString::fromLatin1(column)},
                                   {QStringLiteral("DataType"), QStringLiteral("System.String")}});
    return QJsonObject{{QStringLiteral("DataItemID"), id},
                       {QStringLiteral("StructureType"), QStringLiteral("Simple List")},
                       {QStringLiteral("Columns"), columns},
                       {QStringLiteral("Rows"), rows}};
}

// The rows imported for the parameter as a search reply's are; nothing when the import failed.
inline Ref<ZLDataItemSL> importFound(const Ref<ZLParameter> &parameter, const QJsonObject &list)
{
    bool done = false;
    QString listID;
    ZLCoreDataImport::createDataItem(list, parameter->objectID(), {}, [&](const QString &found) {
        listID = found;
        done = true;
    });
    platform::dispatch::runMainUntil([&] { return done; }, 20000);
    return listID.isNull() ? Ref<ZLDataItemSL>() : platform::store::ref_cast<ZLDataItemSL>(ZLCoreData::dataItemByID(listID));
}

// The search picker the factory gives for the parameter; nothing when it gives none.
inline kit::Ref<kit::NavigationController> searchPickerFor(const Ref<ZLParameter> &parameter)
{
    kit::Ref<kit::NavigationController> result;
    bool done = false;
    PickerBaseViewController::pickerForParameter(parameter, {}, parameter->name(), std::nullopt, PickerCallbackObject(parameter),
                                                 [&](kit::Ref<kit::NavigationController> navigation) {
                                                     result = navigation;
                                                     done = true;
                                                 });
    return done ? result : nullptr;
}

inline SearchPickerViewController *pickerOf(const kit::Ref<kit::NavigationController> &navigation)
{
    if (!navigation || navigation->viewControllers().empty())
        return nullptr;
    return dynamic_cast<SearchPickerViewController *>(navigation->viewControllers().front().get());
}

} // namespace searchpickertest
