#include "platform/kit/InterfaceDocumentLoader.h"

#include "platform/kit/InterfaceDocumentBuilder.h"

#include "platform/foundation/Error.h"
#include "platform/kit/TextBounds.h"
#include "platform/kit/View.h"

#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QSet>
#include <QWidget>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <optional>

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

// An element open while the document is screened.
struct OpenElement
{
    QString name;
    QString className;
    int layouts = 0;          // of a <widget>: its <layout> children
    QSet<int> usedFormCells;  // of a form <layout>: row * 2 + column of each cell its items fill
};

platform::Error layoutError(const QString &description)
{
    return documentError(InterfaceDocumentLoader::UnbuildableDocumentError,
                         QStringLiteral("The interface document cannot be built: %1").arg(description));
}

// The form reader takes an element's name in any letter case, and under Unicode's case folding
// ("ſ" is an "s" there), while the checks here compare names as Qt Designer writes them: in the
// letters a to z alone. A name spelled in those letters only means to the reader what it means
// here; any other is refused, so a check cannot be passed by spelling "item" as "Item".
bool spelledAsWritten(QStringView name)
{
    return !name.isEmpty()
        && std::all_of(name.begin(), name.end(), [](QChar c) { return c >= QLatin1Char('a') && c <= QLatin1Char('z'); });
}

// An attribute by its local name, as the reader takes it ("x:class" is a class): null when it is
// absent, and nothing when it is given twice (the reader keeps the last, a check would see one).
std::optional<QString> soleAttribute(const QXmlStreamAttributes &attributes, QLatin1StringView name)
{
    std::optional<QString> found = QString();
    bool seen = false;
    for (const QXmlStreamAttribute &attribute : attributes) {
        if (attribute.name() != name)
            continue;
        if (seen)
            return std::nullopt;
        seen = true;
        found = attribute.value().toString();
    }
    return found;
}

// One of an <item>'s cell attributes: absent (`fallback`), or a whole number in [lowest, highest].
// Attributes count by their local name, as the document reader takes them ("x:row" is a row), and
// one given twice is refused.
std::optional<int> cellAttribute(const QXmlStreamAttributes &attributes, QLatin1StringView name, int fallback,
                                 int lowest, int highest)
{
    std::optional<int> found;
    for (const QXmlStreamAttribute &attribute : attributes) {
        if (attribute.name() != name)
            continue;
        bool ok = false;
        const int value = attribute.value().toInt(&ok);
        if (found || !ok || value < lowest || value > highest)
            return std::nullopt;
        found = value;
    }
    return found ? found : fallback;
}

// Checks where a layout's <item> goes: a grid or form layout gets only cells inside
// MaximumLayoutLines (Qt would allocate every row and column up to the largest, and takes a
// negative one as "to the last"), and a form layout's cell only once (a second item for it
// would not be taken, nor freed).
bool screenItem(const QXmlStreamAttributes &attributes, OpenElement &layout, platform::Error *error)
{
    constexpr int lines = InterfaceDocumentLoader::MaximumLayoutLines;
    const std::optional<int> row = cellAttribute(attributes, QLatin1StringView("row"), 0, 0, lines - 1);
    const std::optional<int> column = cellAttribute(attributes, QLatin1StringView("column"), 0, 0, lines - 1);
    const std::optional<int> rowSpan = cellAttribute(attributes, QLatin1StringView("rowspan"), 1, 1, lines);
    const std::optional<int> columnSpan = cellAttribute(attributes, QLatin1StringView("colspan"), 1, 1, lines);
    if (!row || !column || !rowSpan || !columnSpan || *row + *rowSpan > lines || *column + *columnSpan > lines) {
        setError(error, layoutError(QStringLiteral("a layout item's cell is not a number, or not within the first %1 "
                                                   "rows and columns")
                                        .arg(lines)));
        return false;
    }
    if (layout.className != u"QFormLayout")
        return true;
    // A form row has a label cell (column 0) and a field cell; an item spanning columns fills both.
    const bool spans = *columnSpan > 1;
    const bool label = spans || *column == 0;
    const bool field = spans || *column != 0;
    const int labelCell = *row * 2;
    const int fieldCell = *row * 2 + 1;
    if ((label && layout.usedFormCells.contains(labelCell)) || (field && layout.usedFormCells.contains(fieldCell))) {
        setError(error, layoutError(QStringLiteral("two form layout items are in row %1, column %2")
                                        .arg(*row)
                                        .arg(label ? 0 : 1)));
        return false;
    }
    if (label)
        layout.usedFormCells.insert(labelCell);
    if (field)
        layout.usedFormCells.insert(fieldCell);
    return true;
}

// Whether `text`, a pixmap's or an icon's file, is one of the application's resources (or nothing).
bool namesOnlyResources(QStringView text)
{
    const QStringView path = text.trimmed();
    return path.isEmpty() || path.startsWith(u":/");
}

// Whether every url() of a style sheet names one of the application's resources. Escapes are
// refused, as one could spell "url" without its letters.
bool styleSheetNamesOnlyResources(const QString &styleSheet)
{
    if (styleSheet.contains(QLatin1Char('\\')))
        return false;
    for (qsizetype at = styleSheet.indexOf(u"url", 0, Qt::CaseInsensitive); at >= 0;
         at = styleSheet.indexOf(u"url", at + 3, Qt::CaseInsensitive)) {
        qsizetype i = at + 3;
        while (i < styleSheet.size() && styleSheet.at(i).isSpace())
            ++i;
        if (i == styleSheet.size() || styleSheet.at(i) != QLatin1Char('('))
            continue;
        ++i;
        while (i < styleSheet.size() && (styleSheet.at(i).isSpace() || styleSheet.at(i) == QLatin1Char('"')
                                         || styleSheet.at(i) == QLatin1Char('\'')))
            ++i;
        if (!QStringView(styleSheet).mid(i).startsWith(u":/"))
            return false;
    }
    return true;
}

// A text of the document that names files the loader reads while it builds or the card while it
// is laid out: the path of a <pixmap> or of an <iconset>'s images, or a style sheet. A card must
// not make the application read a file its server names (a pipe would stop it for good).
struct FileText
{
    int depth = 0; // of the element holding it, else 0
    bool styleSheet = false;
    QString text;  // collected across the reader's pieces until the element, or an icon's state, ends
};

bool fileTextAllowed(const FileText &fileText)
{
    return fileText.styleSheet ? styleSheetNamesOnlyResources(fileText.text) : namesOnlyResources(fileText.text);
}

// Whether an icon's theme name is a name in the icon theme: Qt takes an absolute path for a file
// to read, and looks a name with folders in it up below the theme's folders.
bool namesOnlyThemeIcons(const std::optional<QString> &theme)
{
    return theme && !theme->contains(QLatin1Char('/')) && !theme->contains(QLatin1Char('\\'));
}

// Qt's property names are read as they are spelled; any other spelling of "styleSheet" is
// screened all the same, which costs a card nothing.
bool isStyleSheetProperty(QStringView name, const QXmlStreamAttributes &attributes)
{
    if (name != u"property")
        return false;
    for (const QXmlStreamAttribute &attribute : attributes) {
        if (attribute.name() == u"name" && attribute.value().compare(u"styleSheet", Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

platform::Error disallowedFileError()
{
    return documentError(InterfaceDocumentLoader::DisallowedFileError,
                         QStringLiteral("The interface document names a file outside the application's resources"));
}

// Checks the document before anything is built from it and answers it without its <connections>:
// the loader would connect the signals and slots that section names, between any of the objects
// it builds.
QByteArray screenedDocument(const QByteArray &document, platform::Error *error)
{
    QXmlStreamReader reader(document);
    QByteArray screened;
    QXmlStreamWriter writer(&screened);
    QList<OpenElement> open;
    FileText fileText;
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
            if (!spelledAsWritten(name)) {
                setError(error, documentError(InterfaceDocumentLoader::MalformedDocumentError,
                                              QStringLiteral("The interface document names an element in other letters "
                                                             "than Qt Designer writes (a to z)")));
                return {};
            }
            if (depth == 1 && name != u"ui") {
                setError(error, documentError(InterfaceDocumentLoader::MalformedDocumentError,
                                              QStringLiteral("The interface document is not a Qt Designer document")));
                return {};
            }
            if (depth == 2 && name == u"connections")
                connectionsDepth = depth;
            const std::optional<QString> classAttribute = soleAttribute(reader.attributes(), QLatin1StringView("class"));
            if (!classAttribute) {
                setError(error, documentError(InterfaceDocumentLoader::MalformedDocumentError,
                                              QStringLiteral("The interface document gives an element two classes")));
                return {};
            }
            const QString &className = *classAttribute;
            if ((name == u"widget" && !InterfaceDocumentLoader::allowedWidgetClasses().contains(className))
                || (name == u"layout" && !InterfaceDocumentLoader::allowedLayoutClasses().contains(className))) {
                setError(error, disallowedClassError(className));
                return {};
            }
            if (!open.isEmpty() && open.last().name == u"widget" && name == u"layout" && ++open.last().layouts > 1) {
                // The widget would keep its first layout, and the second would be freed by no one.
                setError(error, layoutError(QStringLiteral("a widget has more than one layout")));
                return {};
            }
            if (!open.isEmpty() && open.last().name == u"layout" && name == u"item"
                && !screenItem(reader.attributes(), open.last(), error))
                return {};
            if (name == u"iconset" && !namesOnlyThemeIcons(soleAttribute(reader.attributes(), QLatin1StringView("theme")))) {
                setError(error, disallowedFileError());
                return {};
            }
            if (fileText.depth != 0) {
                // An icon's states each name a file.
                if (!fileTextAllowed(fileText)) {
                    setError(error, disallowedFileError());
                    return {};
                }
                fileText.text.clear();
            } else if (name == u"pixmap" || name == u"iconset") {
                fileText = {depth, false, {}};
            } else if (isStyleSheetProperty(name, reader.attributes())) {
                fileText = {depth, true, {}};
            }
            // A stacked widget comes with the layout that stacks its pages.
            const int ownLayouts = name == u"widget" && className == u"QStackedWidget" ? 1 : 0;
            open.append(OpenElement{name.toString(), className, ownLayouts, {}});
        }
        // A document type declaration only brings entity definitions, which the reader has already
        // applied to the text.
        const bool leftOut = connectionsDepth != 0 || token == QXmlStreamReader::DTD;
        if (token == QXmlStreamReader::Characters && fileText.depth != 0)
            fileText.text += reader.text();
        if (token == QXmlStreamReader::EndElement && fileText.depth != 0) {
            if (!fileTextAllowed(fileText)) {
                setError(error, disallowedFileError());
                return {};
            }
            fileText.text.clear();
            if (depth == fileText.depth)
                fileText = {};
        }
        if (token == QXmlStreamReader::EndElement) {
            if (depth == connectionsDepth)
                connectionsDepth = 0;
            --depth;
            if (!open.isEmpty())
                open.removeLast();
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

QHash<QString, InterfaceDocumentLoader::WidgetFactory> &registeredFactories()
{
    static QHash<QString, InterfaceDocumentLoader::WidgetFactory> factories;
    return factories;
}

QStringList &widgetClasses()
{
    static QStringList classes{
        QStringLiteral("QWidget"),      QStringLiteral("QFrame"),         QStringLiteral("Line"),
        QStringLiteral("QLabel"),       QStringLiteral("QPushButton"),    QStringLiteral("QToolButton"),
        QStringLiteral("QLineEdit"),    QStringLiteral("QPlainTextEdit"), QStringLiteral("QProgressBar"),
        QStringLiteral("QScrollArea"),  QStringLiteral("QStackedWidget"), QStringLiteral("QGroupBox"),
    };
    return classes;
}

} // namespace

const QStringList &InterfaceDocumentLoader::allowedWidgetClasses()
{
    return widgetClasses();
}

void InterfaceDocumentLoader::registerWidgetClass(const QString &className, WidgetFactory factory)
{
    if (className.isEmpty() || !factory)
        return;
    registeredFactories().insert(className, std::move(factory));
    if (!widgetClasses().contains(className))
        widgetClasses().append(className);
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

    InterfaceDocumentBuilder *builder = nullptr;
    if (const platform::Error failed = platform::modules::load(InterfaceDocumentBuilder::ModuleName, InterfaceDocumentBuilder::Facility, builder)) {
        setError(error, failed);
        return nullptr;
    }
    InterfaceDocumentBuilder::Built built = builder->build(screened, registeredFactories());
    if (!built.refused.isEmpty()) {
        setError(error, disallowedClassError(built.refused.first()));
        return nullptr;
    }
    std::unique_ptr<QWidget> root = std::move(built.root);
    if (!root) {
        setError(error, documentError(UnbuildableDocumentError,
                                      QStringLiteral("The interface document cannot be built: %1").arg(built.errorString)));
        return nullptr;
    }

    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root.get());
    for (QWidget *widget : std::as_const(widgets)) {
        // The document's texts are the server's: never rendered as rich text.
        if (auto *label = qobject_cast<QLabel *>(widget))
            label->setTextFormat(Qt::PlainText);
        if (!widget->toolTip().isEmpty())
            widget->setToolTip(plainToolTip(widget->toolTip()));
        if (!widget->whatsThis().isEmpty())
            widget->setWhatsThis(plainToolTip(widget->whatsThis()));
        bool isNumber = false;
        const int tag = widget->property("tag").toInt(&isNumber);
        if (isNumber)
            view::setTag(widget, tag);
    }
    return root;
}

} // namespace kit
