#pragma once

#include "import/ZLCoreDataImport.h"

// The template bodies of the view kinds, each registered by its own file, and the column and
// navigation imports they borrow.
namespace viewtemplates {

void registerChartBodies();
void registerWebAndNewsBodies();
void registerDirectoryBody();
void registerMapBodies();
void registerSurveyBodies();

// Through the registered parsers; none when no parser is set or the parser gives none.
platform::store::Ref<ZLGridColumn> parseColumn(const QJsonObject &dict);
platform::store::Ref<ZLNavigation> parseNavigation(const QJsonObject &dict);

} // namespace viewtemplates
