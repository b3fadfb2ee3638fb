#pragma once

#include "ZLPushReportItemBase.h"

class ZLReport;

// The marker of a report to open from a push notification; at most one row is used.
class ZLPushReportItem : public ZLPushReportItemBase
{
public:
    // Marks the report opened and saves the marker's context.
    void wasUsed();
    // Marks the tab reached and saves the marker's context.
    void wasScrolledToTab();
    // The report named by openReportID, or nothing.
    platform::store::Ref<ZLReport> report() const;
};
