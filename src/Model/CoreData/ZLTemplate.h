#pragma once

#include "ZLTemplateBase.h"

#include <QList>
#include <QString>

class ZLXib;
class ZLXibMapping;

// The server's description of how a tab shows its data; the base of every template kind.
// Still to come with their entities: `actionsArray`.
class ZLTemplate : public ZLTemplateBase
{
public:
    // The first of this template's cards with that identifier.
    platform::store::Ref<ZLXib> xibWithID(const QString &xibID) const;
    // The element mappings of one card, in no defined order.
    QList<platform::store::Ref<ZLXibMapping>> xibMappingsArrayForXibID(const QString &xibID) const;
    // The mapping of the card element with that view tag, or nothing.
    platform::store::Ref<ZLXibMapping> xibMappingWithViewTag(quint64 viewTag, const QString &xibID) const;
};
