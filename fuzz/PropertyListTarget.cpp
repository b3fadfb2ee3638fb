#include "fuzz/FuzzTargets.h"

#include "platform/foundation/PropertyList.h"
#include "tests/platform/foundation/PropertyListReadersAgree.h"

namespace fuzz {

int readPropertyList(const uint8_t *data, size_t size)
{
    using platform::PropertyList;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // The XML form's own reader reads every list as libplist did, or refuses it as it did.
    if (!bytes.startsWith("bplist00") && !tests::propertylist::readersDisagree(bytes).isEmpty())
        __builtin_trap();
    platform::Error error;
    const QVariant value = PropertyList::fromData(bytes, &error);
    if (value.isValid() == bool(error))
        __builtin_trap(); // a value together with an error, or neither
    if (!value.isValid())
        return 0;
    // What was read is written again in both forms (or refused with an error) and reads back.
    for (const PropertyList::Format format : {PropertyList::Format::Binary, PropertyList::Format::Xml}) {
        platform::Error writeError;
        const QByteArray written = PropertyList::toData(value, format, &writeError);
        if (written.isEmpty() != bool(writeError))
            __builtin_trap();
        if (!written.isEmpty() && !PropertyList::fromData(written).isValid())
            __builtin_trap();
    }
    return 0;
}

} // namespace fuzz
