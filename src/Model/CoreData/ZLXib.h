#pragma once

#include "ZLXibBase.h"

#include "platform/foundation/Bundle.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A card: a Qt Designer document the server sends per application, kept only in the store.
// The card views build their widgets straight from these bytes.
class ZLXib : public ZLXibBase
{
public:
    // The stored document, unchanged; empty when the card has none.
    QByteArray nibData() const;

    // "<documents>/nibs", created on first use (its parent always exists). The path is answered
    // even when the folder could not be made.
    static QString nibsFolder();
    // A resource bundle on the documents folder; nothing when that folder cannot be opened.
    static std::optional<platform::Bundle> nibsBundle();
};
