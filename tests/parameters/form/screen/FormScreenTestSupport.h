/*
 * Builds a form from a list of models, or from a recording data source that is asked for them, and
 * shows it in the harness. The recorders stand on either side of the form: the data source counts
 * requests for models and keeps the request bodies' inputs, and the delegate keeps what submit and
 * cancel report. kindModel() and values() make the input. showForm() registers, creates, shows and
 * flushes in that order, so its caller gets a loaded form, though models from the data source may
 * arrive later.
 */
#pragma once

// What the tests of the second parameters form's screen share: the form registered, a data
// source and a delegate that record what they are asked, models of each kind, and the form
// shown in the harness as it is presented.

#include "tests/parameters/form/views/FormViewsTestSupport.h"

#include "parameters/form/ParametersFormDataSource.h"
#include "parameters/form/ParametersFormDelegate.h"
#include "parameters/form/screen/ParametersFormRegistration.h"
#include "parameters/form/screen/ParametersFormViewController.h"

#include "platform/kit/NavigationController.h"

#include <QJsonArray>

namespace formtest {

// The fixture's constructor calls this and showForm() calls it again, so it has to bear repeated
// calls.
inline void registerFormOnce()
{
    registerViewsOnce();
    registerParametersForm();
}

// Hands out its models (on a worker, as the builders do) and records every list body.
struct RecordingDataSource : ParametersFormDataSource
{
    QList<ParameterViewModel::Ref> models;
    std::optional<QString> title = QStringLiteral("Site visits");
    int modelRequests = 0;
    // One pair per request, with the parameter's ID and the sources it was asked with. Nothing
    // here clears it, so it grows over a test.
    QList<QPair<QString, SourcesArray>> bodies;
    QString reportID = QStringLiteral("PRM_SITE_VISITS");

    void parametersViewModels(ParameterViewModel::Completion completion) override
    {
        ++modelRequests;
        // The worker gets its own copy of the list, so a test may replace models while an answer
        // is under way. The completion runs off the main thread, so callers must wait for its
        // effect.
        platform::dispatch::Queue::global()->async([completion, copy = models] { completion(copy); });
    }
    std::optional<QString> formTitle() override { return title; }
    QJsonObject parameterizedRequestDictForParameterID(const QString &parameterID, const SourcesArray &sourcesArray) override
    {
        bodies.append({parameterID, sourcesArray});
        QJsonArray parameters;
        // Each entry becomes one object, in order: two sources give an array of two objects, and
        // no sources give an empty array, not a missing key.
        for (const auto &entry : sourcesArray) {
            QJsonObject object;
            for (auto it = entry.cbegin(); it != entry.cend(); ++it)
                object.insert(it.key(), it.value());
            parameters.append(object);
        }
        return QJsonObject{{QStringLiteral("ApplicationID"), QStringLiteral("OPS")},
                           {QStringLiteral("ReportID"), reportID},
                           {QStringLiteral("ParameterID"), parameterID},
                           {QStringLiteral("Parameters"), parameters}};
    }
};

struct RecordingDelegate : ParametersFormDelegate
{
    int submits = 0, cancels = 0;
    QList<ParameterViewModel::Ref> results;
    QVariant callBackObject;
    void formViewController(ParametersFormViewController *, const QList<ParameterViewModel::Ref> &didFillResults,
                            const QVariant &object) override
    {
        // The counter adds up over calls, while the results and the object are those of the latest
        // submit.
        ++submits;
        results = didFillResults;
        callBackObject = object;
    }
    void formViewControllerDidCancel(ParametersFormViewController *) override { ++cancels; }
};

// Kind and type are set independently, so a test can pair kind none with the type Login to get a
// hidden parameter. The name is the ID.
inline std::shared_ptr<TestViewModel> kindModel(const QString &id, ParameterPickerType kind, const QString &type = QStringLiteral("FreeText"))
{
    auto model = newModel(id);
    model->setParameterName(id);
    model->setParameterType(type);
    model->setPickerType(kind);
    return model;
}

// values(2) gives V0 "Value 0" and V1 "Value 1" with indexes 0 and 1. The default of -1 matches no
// index, so no value is marked as default.
inline QList<ParameterListValue> values(int count, int defaultIndex = -1)
{
    QList<ParameterListValue> list;
    for (int i = 0; i < count; ++i)
        list.append(ParameterListValue{i, QStringLiteral("V%1").arg(i), QStringLiteral("Value %1").arg(i), i == defaultIndex});
    return list;
}

// The form in its navigation controller, shown as the window's root.
struct ShownForm
{
    kit::Ref<kit::NavigationController> navigation;
    kit::Ref<ParametersFormViewController> form;
};

// An empty optional and an optional holding an empty list both make the form ask the data source;
// a list with models is used as it is.
inline ShownForm showForm(kit::test::Harness &harness, const std::shared_ptr<ParametersFormDataSource> &dataSource,
                          const kit::Ref<ParametersFormDelegate> &delegate,
                          const std::optional<QList<ParameterViewModel::Ref>> &models, const QVariant &callBack = {})
{
    registerFormOnce();
    ShownForm shown;
    shown.navigation = ParametersFormViewController::createWithDataSource(dataSource, delegate, models, callBack);
    shown.form = ParametersFormViewController::formIn(shown.navigation);
    harness.setRootViewController(shown.navigation);
    harness.flush();
    return shown;
}

} // namespace formtest
