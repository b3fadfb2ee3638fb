#pragma once

#include "Model/CoreData/ZLDIRow.h"

#include "platform/store/Ref.h"

class QWidget;
class ZLContactsCoverFlowView;

// What a cover-flow card reports of its actions bar to the screen that shows it.
class CoverFlowDelegate
{
public:
    virtual ~CoverFlowDelegate() = default;
    virtual void coverFlowViewDidSelectActionIndex(ZLContactsCoverFlowView * /*card*/, unsigned /*index*/,
                                                   const platform::store::Ref<ZLDIRow> & /*row*/)
    {
    }
    virtual void coverFlowViewDidSelectMoreActionsWithStartIndex(ZLContactsCoverFlowView * /*card*/, unsigned /*startIndex*/,
                                                                 QWidget * /*sourceView*/,
                                                                 const platform::store::Ref<ZLDIRow> & /*row*/)
    {
    }
};
