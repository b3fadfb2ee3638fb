#pragma once

#include "ZLTemplateBase.h"

#include <QList>
#include <QString>

class ZLAction;
class ZLXib;
class ZLXibMapping;

// The server's description of how a tab shows its data; the base of every template kind.
class ZLTemplate : public ZLTemplateBase
{
public:
    // The template's actions by name.
    QList<platform::store::Ref<ZLAction>> actionsArray() const;
    // The one action with that identifier; nothing when none or several have it. The grid,
    // card and calendar templates look their actions up with it.
    platform::store::Ref<ZLAction> actionWithID(const QString &actionID) const;
    // The actions shown outside the rows ("OutGrid"), by ordinal: the grid, directory and
    // calendar templates' action buttons.
    QList<platform::store::Ref<ZLAction>> outGridActionsArray() const;

    // The first of this template's cards with that identifier.
    platform::store::Ref<ZLXib> xibWithID(const QString &xibID) const;
    // The element mappings of one card, in no defined order.
    QList<platform::store::Ref<ZLXibMapping>> xibMappingsArrayForXibID(const QString &xibID) const;
    // The mapping of the card element with that view tag, or nothing.
    platform::store::Ref<ZLXibMapping> xibMappingWithViewTag(quint64 viewTag, const QString &xibID) const;
};
