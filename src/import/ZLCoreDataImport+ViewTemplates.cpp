// Registration of the chart, web page, news, directory, map and survey template bodies.
#include "import/ZLTemplateBodies_p.h"

void ZLCoreDataImport::registerViewTemplateBodies()
{
    viewtemplates::registerChartBodies();
    viewtemplates::registerWebAndNewsBodies();
    viewtemplates::registerDirectoryBody();
    viewtemplates::registerMapBodies();
    viewtemplates::registerSurveyBodies();
}
