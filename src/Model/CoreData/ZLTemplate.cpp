/*
 * Finds a template's actions, cards and card mappings by filtering its stored relations on each
 * call. Lookups differ on duplicates: an action must be the only match, while cards and mappings
 * settle for the first one met.
 */
#include "Model/CoreData/ZLTemplate.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLXib.h"
#include "Model/CoreData/ZLXibMapping.h"

using platform::store::Ref;

QList<Ref<ZLAction>> ZLTemplate::actionsArray() const
{
    return platform::store::sortedBy(actions(), &ZLAction::name);
}

Ref<ZLAction> ZLTemplate::actionWithID(const QString &actionID) const
{
    QList<Ref<ZLAction>> matches = actions();
    // Filtering works on a local list, so the template's own actions are untouched; two matches
    // left over give nothing, not the first.
    matches.removeIf([&](const Ref<ZLAction> &a) { return a->actionID() != actionID; });
    return platform::store::exactlyOne(matches);
}

QList<Ref<ZLAction>> ZLTemplate::outGridActionsArray() const
{
    QList<Ref<ZLAction>> shown = platform::store::sortedBy(actions(), &ZLAction::ordinal);
    // Removing entries after the sort keeps the remaining ones in ordinal order.
    shown.removeIf([](const Ref<ZLAction> &a) { return a->actionLocation() != QLatin1String("OutGrid"); });
    return shown;
}

Ref<ZLXib> ZLTemplate::xibWithID(const QString &xibID) const
{
    for (const Ref<ZLXib> &xib : xibs())
        if (xib->xibID() == xibID)
            return xib;
    return {};
}

QList<Ref<ZLXibMapping>> ZLTemplate::xibMappingsArrayForXibID(const QString &xibID) const
{
    QList<Ref<ZLXibMapping>> matches;
    for (const Ref<ZLXibMapping> &mapping : xibsMappings())
        if (mapping->xibID() == xibID)
            matches.append(mapping);
    return matches;
}

Ref<ZLXibMapping> ZLTemplate::xibMappingWithViewTag(quint64 viewTag, const QString &xibID) const
{
    for (const Ref<ZLXibMapping> &mapping : xibsMappings())
        if (mapping->xibID() == xibID && static_cast<quint64>(mapping->viewTag()) == viewTag)
            return mapping;
    return {};
}
