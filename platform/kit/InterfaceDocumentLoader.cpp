#include "platform/kit/InterfaceDocumentLoader.h"

#include "platform/foundation/Error.h"
#include "platform/kit/View.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QUiLoader>
#include <QWidget>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace kit {

namespace {

platform::Error documentError(InterfaceDocumentLoader::ErrorCode code, const QString &description)
{
    return platform::Error(InterfaceDocumentLoader::ErrorDomain, code, description);
}

platform::Error disallowedClassError(const QString &className)
{
    return documentError(InterfaceDocumentLoader::DisallowedClassError,
                         QStringLiteral("The interface document uses the class \"%1\", which is not allowed")
                             .arg(className));
}

// Checks the document before anything is built from it and answers it without its <connections>:
// the loader would connect the signals and slots that section names, between any of the objects
// it builds.
QByteArray screenedDocument(const QByteArray &document, platform::Error *error)
{
    QXmlStreamReader reader(document);
    QByteArray screened;
    QXmlStreamWriter writer(&screened);
    int depth = 0;
    int connectionsDepth = 0; // the depth of the <connections> element being left out, else 0
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (++depth > InterfaceDocumentLoader::MaximumElementDepth) {
                setError(error, documentError(InterfaceDocumentLoader::DocumentTooLargeError,
                                              QStringLiteral("The interface document nests more than %1 elements")
                                                  .arg(InterfaceDocumentLoader::MaximumElementDepth)));
                return {};
            }
            const QStringView name = reader.name();
            if (depth == 1 && name != u"ui") {
                setError(error, documentError(InterfaceDocumentLoader::MalformedDocumentError,
                                              QStringLiteral("The interface document is not a Qt Designer document")));
                return {};
            }
            if (depth == 2 && name == u"connections")
                connectionsDepth = depth;
            const QString className = reader.attributes().value(QStringLiteral("class")).toString();
            if ((name == u"widget" && !InterfaceDocumentLoader::allowedWidgetClasses().contains(className))
                || (name == u"layout" && !InterfaceDocumentLoader::allowedLayoutClasses().contains(className))) {
                setError(error, disallowedClassError(className));
                return {};
            }
        }
        // A document type declaration only brings entity definitions, which the reader has already
        // applied to the text.
        const bool leftOut = connectionsDepth != 0 || token == QXmlStreamReader::DTD;
        if (token == QXmlStreamReader::EndElement) {
            if (depth == connectionsDepth)
                connectionsDepth = 0;
            --depth;
        }
        if (!leftOut && !reader.hasError())
            writer.writeCurrentToken(reader);
    }
    if (reader.hasError()) {
        setError(error, documentError(InterfaceDocumentLoader::MalformedDocumentError,
                                      QStringLiteral("The interface document is not well-formed: %1 (line %2)")
                                          .arg(reader.errorString())
                                          .arg(reader.lineNumber())));
        return {};
    }
    return screened;
}

// Makes only the allowed classes, whatever asks for them.
class RestrictedUiLoader : public QUiLoader
{
public:
    QWidget *createWidget(const QString &className, QWidget *parent, const QString &name) override
    {
        if (!InterfaceDocumentLoader::allowedWidgetClasses().contains(className)) {
            m_refused.append(className);
            return nullptr;
        }
        return QUiLoader::createWidget(className, parent, name);
    }

    QLayout *createLayout(const QString &className, QObject *parent, const QString &name) override
    {
        if (!InterfaceDocumentLoader::allowedLayoutClasses().contains(className)) {
            m_refused.append(className);
            return nullptr;
        }
        return QUiLoader::createLayout(className, parent, name);
    }

    const QStringList &refused() const { return m_refused; }

private:
    QStringList m_refused;
};

std::unique_ptr<RestrictedUiLoader> makeLoader()
{
    // QUiLoader loads every designer plugin found under the library paths while it is constructed,
    // before its plugin paths could be cleared: it is constructed with no library paths at all.
    const QStringList libraryPaths = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({});
    auto loader = std::make_unique<RestrictedUiLoader>();
    QCoreApplication::setLibraryPaths(libraryPaths);
    loader->clearPluginPaths();
    return loader;
}

} // namespace

const QStringList &InterfaceDocumentLoader::allowedWidgetClasses()
{
    static const QStringList classes{
        QStringLiteral("QWidget"),      QStringLiteral("QFrame"),         QStringLiteral("Line"),
        QStringLiteral("QLabel"),       QStringLiteral("QPushButton"),    QStringLiteral("QToolButton"),
        QStringLiteral("QLineEdit"),    QStringLiteral("QPlainTextEdit"), QStringLiteral("QProgressBar"),
        QStringLiteral("QScrollArea"),  QStringLiteral("QStackedWidget"), QStringLiteral("QGroupBox"),
    };
    return classes;
}

const QStringList &InterfaceDocumentLoader::allowedLayoutClasses()
{
    static const QStringList classes{QStringLiteral("QVBoxLayout"), QStringLiteral("QHBoxLayout"),
                                     QStringLiteral("QGridLayout"), QStringLiteral("QFormLayout")};
    return classes;
}

std::unique_ptr<QWidget> InterfaceDocumentLoader::load(const QByteArray &document, platform::Error *error)
{
    if (document.size() > MaximumDocumentSize) {
        setError(error, documentError(DocumentTooLargeError,
                                      QStringLiteral("The interface document is larger than %1 bytes")
                                          .arg(MaximumDocumentSize)));
        return nullptr;
    }
    QByteArray screened = screenedDocument(document, error);
    if (screened.isEmpty())
        return nullptr;

    const std::unique_ptr<RestrictedUiLoader> loader = makeLoader();
    QBuffer buffer(&screened);
    buffer.open(QIODevice::ReadOnly);
    std::unique_ptr<QWidget> root(loader->load(&buffer));
    if (!loader->refused().isEmpty()) {
        setError(error, disallowedClassError(loader->refused().first()));
        return nullptr;
    }
    if (!root) {
        setError(error, documentError(UnbuildableDocumentError,
                                      QStringLiteral("The interface document cannot be built: %1")
                                          .arg(loader->errorString())));
        return nullptr;
    }

    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root.get());
    for (QWidget *widget : std::as_const(widgets)) {
        // The document's texts are the server's: never rendered as rich text.
        if (auto *label = qobject_cast<QLabel *>(widget))
            label->setTextFormat(Qt::PlainText);
        bool isNumber = false;
        const int tag = widget->property("tag").toInt(&isNumber);
        if (isNumber)
            view::setTag(widget, tag);
    }
    return root;
}

} // namespace kit
