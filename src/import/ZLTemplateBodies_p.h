#pragma once

#include "import/ZLCoreDataImport.h"

// The template bodies of the view kinds, each registered by its own file.
namespace viewtemplates {

void registerChartBodies();
void registerWebAndNewsBodies();
void registerDirectoryBody();
void registerMapBodies();
void registerSurveyBodies();

} // namespace viewtemplates
