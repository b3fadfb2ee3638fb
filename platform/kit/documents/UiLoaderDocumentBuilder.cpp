// The module "interface-documents": the widgets of a screened interface document, made by
// Qt UI Tools' loader restricted to the allow-lists.

#include "platform/kit/InterfaceDocumentBuilder.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QLayout>
#include <QUiLoader>
#include <QWidget>

namespace {

using Factories = QHash<QString, kit::InterfaceDocumentLoader::WidgetFactory>;

// Makes only the allowed classes, whatever asks for them.
class RestrictedUiLoader : public QUiLoader
{
public:
    explicit RestrictedUiLoader(const Factories &factories) : m_factories(factories) {}

    QWidget *createWidget(const QString &className, QWidget *parent, const QString &name) override
    {
        if (!kit::InterfaceDocumentLoader::allowedWidgetClasses().contains(className)) {
            m_refused.append(className);
            return nullptr;
        }
        if (const auto found = m_factories.constFind(className); found != m_factories.cend()) {
            QWidget *widget = (*found)(parent);
            if (widget)
                widget->setObjectName(name);
            return widget;
        }
        return QUiLoader::createWidget(className, parent, name);
    }

    QLayout *createLayout(const QString &className, QObject *parent, const QString &name) override
    {
        if (!kit::InterfaceDocumentLoader::allowedLayoutClasses().contains(className)) {
            m_refused.append(className);
            return nullptr;
        }
        return QUiLoader::createLayout(className, parent, name);
    }

    const QStringList &refused() const { return m_refused; }

private:
    const Factories &m_factories;
    QStringList m_refused;
};

std::unique_ptr<RestrictedUiLoader> makeLoader(const Factories &factories)
{
    // QUiLoader loads every designer plugin found under the library paths while it is constructed,
    // before its plugin paths could be cleared: it is constructed with no library paths at all.
    const QStringList libraryPaths = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({});
    auto loader = std::make_unique<RestrictedUiLoader>(factories);
    QCoreApplication::setLibraryPaths(libraryPaths);
    loader->clearPluginPaths();
    return loader;
}

class UiLoaderDocumentBuilder : public kit::InterfaceDocumentBuilder
{
public:
    Built build(const QByteArray &document, const Factories &factories) override
    {
        Built built;
        const std::unique_ptr<RestrictedUiLoader> loader = makeLoader(factories);
        QByteArray bytes = document;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        built.root.reset(loader->load(&buffer));
        built.refused = loader->refused();
        if (!built.root)
            built.errorString = loader->errorString();
        return built;
    }
};

} // namespace

ZENLARK_MODULE(interface_documents, UiLoaderDocumentBuilder)
