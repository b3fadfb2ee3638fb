#pragma once

#include "opening/ReportOpeningFlow.h"

#include "parameters/form/ParameterViewModel.h"
#include "parameters/form/screen/ParametersFormViewController.h"

#include "Model/CoreData/ZLReport.h"

#include <QList>

// One opening: the report, its caller and how far its Salesforce rounds went.
struct ReportOpeningFlow::Opening
{
    quint64 number = 0;
    platform::store::Ref<ZLReport> report;
    QString reportID;
    Completion completion;
    // Token refusals answered within this opening; one renewal and one retry at most.
    int salesforceRefusals = 0;
    // The wait screen is on its way out: the opening can only end now.
    bool closing = false;
    // A submit of the second parameters form: the form (held until the opening ends) and its
    // models, whose values are read again for a repeated request.
    kit::Ref<ParametersFormViewController> form;
    QList<ParameterViewModel::Ref> viewModels;
};
