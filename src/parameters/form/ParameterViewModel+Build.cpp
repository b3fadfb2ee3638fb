#include "parameters/form/ParameterRecord.h"
#include "parameters/form/ParameterViewModel.h"

#include "Model/CoreData/ZLActionParameter.h"
#include "Model/CoreData/ZLReportParameter.h"
#include "Model/ZLService.h"
#include "platform/foundation/Dispatch.h"

#include <algorithm>

using platform::dispatch::Group;
using platform::dispatch::Queue;
using platform::dispatch::QueueRef;

namespace {

// A model with the constructor the builders may call.
struct BuiltViewModel final : ParameterViewModel
{
    explicit BuiltViewModel(const QString &parameterID) : ParameterViewModel(parameterID) {}
};

// One call of a builder: the list the view-models queue appends to, and its group.
struct BuildCall
{
    QList<ParameterViewModel::Ref> results;
    QueueRef viewModels;
    Group group;
};

// A concurrent queue waits for its own tasks when it goes, so it must not go from inside one:
// the last references of a call's queues are dropped on the global queue.
void releaseElsewhere(QueueRef parameters, QueueRef viewModels)
{
    Queue::global()->async([parameters = std::move(parameters), viewModels = std::move(viewModels)]() mutable {
        parameters.reset();
        viewModels.reset();
    });
}

template <class Parameter>
QList<ParameterRecord> recordsOf(const QList<platform::store::Ref<Parameter>> &parameters)
{
    QList<ParameterRecord> records;
    records.reserve(parameters.size());
    for (const platform::store::Ref<Parameter> &parameter : parameters)
        records.append(parameter ? ParameterRecord::fromParameter(*parameter) : ParameterRecord());
    return records;
}

} // namespace

ParameterViewModel::Ref ParameterViewModel::viewModelForRecord(const ParameterRecord &record, ParameterPickerType pickerType)
{
    // In this order: the observers of defaultTextValue and valuesList read the data type, the
    // kind and the source list set before them.
    auto model = std::make_shared<BuiltViewModel>(record.parameterID);
    model->setDataType(ZLService::dataTypeUnit(record.dataType));
    model->setPickerType(pickerType);
    model->setDestinationParametersIDs(record.destinatonParametersIDs);
    model->setSources(record.sources);
    model->setParameterType(record.type);
    model->setIsSingleSelect(!record.isMultiSelect);
    model->setIsMandatory(record.isMandatory);
    model->setParameterName(record.name);
    model->setOrdinal(record.ordinal);
    model->setPhotoSize(record.imageSize);
    model->setDefaultTextValue(record.defaultValue);
    if (record.isAction) {
        model->setActionID(record.actionID);
        model->setStudioDataType(record.studioDataType);
    }
    model->setSourceValuesList(record.sourceListValues);
    model->setValuesList(record.listValues);
    model->setHasSearchSource(record.hasSearchSource);
    return model;
}

void ParameterViewModel::viewModelsForParameters(const QList<platform::store::Ref<ZLActionParameter>> &parameters,
                                                 Completion completion)
{
    viewModelsForRecords(recordsOf(parameters), true, std::move(completion));
}

void ParameterViewModel::viewModelsForParameters(const QList<platform::store::Ref<ZLReportParameter>> &parameters,
                                                 Completion completion)
{
    viewModelsForRecords(recordsOf(parameters), false, std::move(completion));
}

void ParameterViewModel::viewModelsForRecords(const QList<ParameterRecord> &records, bool forActions, Completion completion)
{
    const QString label = QStringLiteral("Zenlark.Parameters");
    QueueRef parameters = forActions ? Queue::createConcurrent(label) : Queue::createSerial(label);
    auto call = std::make_shared<BuildCall>();
    call->viewModels = Queue::createSerial(QStringLiteral("Zenlark.ViewModels"));

    // The camera is looked for on this thread, once, and only when a QR scanner needs it.
    const bool camera = std::any_of(records.begin(), records.end(), [](const ParameterRecord &r) { return r.disclosureType == 4; })
                        && ParameterPickerType::isCameraAvailable();

    for (const ParameterRecord &record : records) {
        call->group.enter();
        call->group.async(parameters, [call, record, camera] {
            ParameterPickerType::typeForParameterDisclosure(record.disclosureType, camera, [call, record](ParameterPickerType kind) {
                // At once on the parameters queue; after the user's answer on the main thread.
                Ref model = viewModelForRecord(record, kind);
                call->viewModels->async([call, model = std::move(model)] {
                    call->results.append(model);
                    call->group.leave();
                });
            });
        });
    }

    call->group.notify(parameters, [call, parameters, completion = std::move(completion)]() mutable {
        // Every append has run: the list is this task's alone now.
        QList<Ref> sorted = std::move(call->results);
        std::stable_sort(sorted.begin(), sorted.end(), [](const Ref &a, const Ref &b) { return a->ordinal() < b->ordinal(); });
        QueueRef viewModels = std::move(call->viewModels);
        call.reset();
        if (completion)
            completion(sorted);
        completion = nullptr;
        releaseElsewhere(std::move(parameters), std::move(viewModels));
    });
}
