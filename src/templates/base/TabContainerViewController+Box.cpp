// A page's Box folder cells: browsing a folder and uploading a photo into it.

// The header keeps guarded pointers to these views.
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/ScrollView.h"
#include "ui/EmptyDataView.h"
#include "ui/ZLEmptyStateView.h"

#include "templates/base/TabContainerViewController.h"

#include "platform/foundation/Log.h"

void TabContainerViewController::openBoxBrowserForModel(const CellViewModelRef &)
{
    ZLOG(QStringLiteral("The Box folder browser is not available yet"));
}

void TabContainerViewController::openCameraForBoxForModel(const CellViewModelRef &)
{
    ZLOG(QStringLiteral("Box uploads are not available yet"));
}

void TabContainerViewController::openGalleryForBoxForModel(const CellViewModelRef &)
{
    ZLOG(QStringLiteral("Box uploads are not available yet"));
}
