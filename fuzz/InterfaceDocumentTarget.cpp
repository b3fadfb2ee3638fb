#include "fuzz/FuzzTargets.h"

#include "platform/foundation/Error.h"
#include "platform/kit/InterfaceDocumentLoader.h"
#include "platform/modules/Modules.h"

#include <QWidget>

namespace fuzz {

int loadInterfaceDocument(const uint8_t *data, size_t size)
{
    platform::Error error;
    const std::unique_ptr<QWidget> card = kit::InterfaceDocumentLoader::load(
        QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), &error);
    if (bool(card) == bool(error))
        __builtin_trap();
    // Without its builder every document would be refused, and a run would try the screening alone.
    if (error.domain() == platform::modules::ErrorDomain)
        __builtin_trap();
    if (!card)
        return 0;
    // A card is measured and laid out as soon as a cell shows it.
    card->sizeHint();
    card->minimumSizeHint();
    card->adjustSize();
    return 0;
}

} // namespace fuzz
