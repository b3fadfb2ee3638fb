#pragma once

#include "platform/kit/InterfaceDocumentLoader.h"
#include "platform/modules/Modules.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

namespace kit {

// What builds the widgets of an interface document that InterfaceDocumentLoader has screened
// (Qt UI Tools): it lives in the module "interface-documents" (documents/), loaded the first
// time a document is built. Main thread only.
class InterfaceDocumentBuilder : public platform::modules::Interface
{
public:
    static inline const QString ModuleName = QStringLiteral("interface-documents");
    static inline const QString Facility = QStringLiteral("interface document loader");

    struct Built
    {
        std::unique_ptr<QWidget> root; // none when nothing could be built
        QStringList refused;           // the classes the document named that are not allowed
        QString errorString;           // why nothing was built
    };

    // Makes only the classes of InterfaceDocumentLoader's allow-lists, those of `factories`
    // through their factory; loads no designer plugin.
    virtual Built build(const QByteArray &document,
                        const QHash<QString, InterfaceDocumentLoader::WidgetFactory> &factories) = 0;
};

} // namespace kit
