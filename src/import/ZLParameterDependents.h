#pragma once

#include "platform/store/Ref.h"

#include <QList>

class ZLActionParameter;
class ZLReportParameter;

// Fills `destinatonParametersIDs` of each parameter of one report or action: the IDs of the
// dynamic-collection and parameterized-list parameters among them whose "Parameter" sources
// name it, in the given order, each once; left absent when nothing depends on it. Run on the
// thread of the parameters' context, once all of them and their sources are in place.
namespace ZLParameterDependents {

void fillDestinationParameterIDs(const QList<platform::store::Ref<ZLReportParameter>> &parameters);
void fillDestinationParameterIDs(const QList<platform::store::Ref<ZLActionParameter>> &parameters);

} // namespace ZLParameterDependents
