#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace platform {
class Error;
}

namespace kit {

// Builds widgets from Qt Designer documents that come from outside the application (the server's
// cards), so that such a document can only lay out plain widgets: no designer plugin is loaded, only
// the classes of the allow-lists are made, no signal is connected, labels show plain text and images
// come only from the application's own resources (":/...").
class InterfaceDocumentLoader
{
public:
    static inline const QString ErrorDomain = QStringLiteral("ZLInterfaceDocumentErrorDomain");
    enum ErrorCode {
        DocumentTooLargeError = 1,
        MalformedDocumentError = 2,
        DisallowedClassError = 3,
        UnbuildableDocumentError = 4,
        DisallowedFileError = 5,
    };

    // Larger or deeper documents are refused before anything is built: no card comes near them.
    static constexpr qsizetype MaximumDocumentSize = 1024 * 1024;
    static constexpr int MaximumElementDepth = 256;
    // The rows, and the columns, a grid or form layout may have: an item's row plus its row span,
    // and its column plus its column span, are at most this. Far more than a card shows.
    static constexpr int MaximumLayoutLines = 256;

    // The plain Qt widgets, then the classes registered below.
    static const QStringList &allowedWidgetClasses();
    static const QStringList &allowedLayoutClasses();

    // A class of the application's own that documents may name (a card's image or glyph
    // label): it joins the allow-list and is made by `factory`, which sets nothing a document
    // could not. The document's properties are then set through the class's Qt properties.
    // Registering a name again replaces its factory.
    using WidgetFactory = std::function<QWidget *(QWidget *parent)>;
    static void registerWidgetClass(const QString &className, WidgetFactory factory);

    // The document's top-level widget, without parent (the caller owns it); nullptr, with `error`
    // set, when the document is refused. A widget whose "tag" property holds a number gets it as
    // its view tag (view::viewWithTag finds it).
    static std::unique_ptr<QWidget> load(const QByteArray &document, platform::Error *error = nullptr);
};

} // namespace kit
