#pragma once

#include "ZLXibBase.h"

#include "platform/foundation/Bundle.h"
#include "platform/kit/Nib.h"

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

    // The card as a nib: its document written to "<nibsFolder>/<xibID>.nib" and read back from
    // there. Nothing when the card has no document, its identifier cannot name a file in that
    // folder, or the file cannot be written.
    std::optional<kit::Nib> cardNib() const;
};
