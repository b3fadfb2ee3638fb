#pragma once

#include "ZLTemplateBase.h"

// The server's description of how a tab shows its data; the base of every template kind.
// Still to come with their entities: `actions` (other side `template`) with `actionsArray`;
// `xibs` (other side `templates`) and `xibsMappings` (other side `template`) with `xibWithID`,
// `xibMappingsArrayForXibID` and `xibMappingWithViewTag`.
class ZLTemplate : public ZLTemplateBase
{
};
