#pragma once

#include "ui/RightMenuItem.h"

#include <QList>
#include <QString>

// Which entries a report page's right-hand menu offers, by the page's template type.
class ZLRightMenuDataSource
{
public:
    enum Option : unsigned {
        Refresh = 0x01,
        GridView = 0x02,
        ActivityLog = 0x04,
        EditParameters = 0x08,
        Description = 0x10,
        Export = 0x20,
        Home = 0x40,
    };

    // `templateType` compared exactly, case included; the template's actions are taken and do
    // not change the entries.
    template <class Actions>
    static QList<RightMenuItemRef> menuItemsForTemplateType(const QString &templateType, bool isParameterized, bool hasDesc,
                                                            const Actions & /*actions*/, bool hasHome)
    {
        return menuItemsWithOptions(optionsForTemplateType(templateType, isParameterized, hasDesc, hasHome));
    }
    static unsigned optionsForTemplateType(const QString &templateType, bool isParameterized, bool hasDesc, bool hasHome);
    // One new entry per set bit, Home first, then Refresh to Export; higher bits select nothing.
    static QList<RightMenuItemRef> menuItemsWithOptions(unsigned options);
};
