#include "Model/CoreData/ZLTemplate.h"

#include "Model/CoreData/ZLXib.h"
#include "Model/CoreData/ZLXibMapping.h"

using platform::store::Ref;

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
