// Interface documents from outside the application: plain widgets only, no connections, plain text.

#include "platform/foundation/Error.h"
#include "platform/kit/InterfaceDocumentLoader.h"
#include "platform/kit/Nib.h"
#include "platform/kit/View.h"
#include "platform/modules/Modules.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/ModuleFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

using kit::InterfaceDocumentLoader;

namespace {

// A file that cannot be opened gives an empty array, which the loader refuses as malformed, so a
// test that expects a card fails at its first load.
QByteArray rowCard()
{
    QFile file(tests::sourcePath(QStringLiteral("tests/data/cards/row.ui")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A card whose root holds `body`.
QByteArray cardWith(const QByteArray &body, const QByteArray &afterRoot = {})
{
    // Nothing is escaped here, so callers pass ready XML. What comes after the root widget is
    // still inside the ui element, where a form keeps its customwidgets and connections.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ui version=\"4.0\"><widget class=\"QWidget\" name=\"card\">"
           + body + "</widget>" + afterRoot + "</ui>";
}

} // namespace

TEST(InterfaceDocumentLoaderTest, AllowedDocument_LoadsWithItsTagsAndPlainTextLabels)
{
    platform::Error error;
    // On success the error passed in stays null. The card comes without a parent, so the
    // unique_ptr is its sole owner.
    const std::unique_ptr<QWidget> card = InterfaceDocumentLoader::load(rowCard(), &error);
    ASSERT_TRUE(card) << error.localizedDescription().toStdString();
    EXPECT_TRUE(error.isNull());
    EXPECT_EQ(card->objectName(), QStringLiteral("RowCard"));
    EXPECT_EQ(card->parent(), nullptr);

    auto *title = qobject_cast<QLabel *>(kit::view::viewWithTag(card.get(), 1));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->objectName(), QStringLiteral("title"));
    // The document asked for rich text: the server's text is still shown as it stands.
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_EQ(title->text(), QStringLiteral("<b>Title</b>"));

    auto *city = qobject_cast<QLabel *>(kit::view::viewWithTag(card.get(), 2));
    ASSERT_TRUE(city);
    EXPECT_EQ(city->textFormat(), Qt::PlainText);
    // The tag search goes below the card's direct children: this label sits inside the details
    // widget.
    EXPECT_EQ(city->parentWidget()->objectName(), QStringLiteral("details"));
    auto *call = qobject_cast<QPushButton *>(kit::view::viewWithTag(card.get(), 3));
    ASSERT_TRUE(call);
    EXPECT_EQ(call->text(), QStringLiteral("Call"));
    // No part of the card has tag 4, and an unknown tag gives null rather than the card itself.
    EXPECT_FALSE(kit::view::viewWithTag(card.get(), 4));
    EXPECT_TRUE(card->findChild<QProgressBar *>(QStringLiteral("progress")));
}

TEST(InterfaceDocumentLoaderTest, Connections_AreNotMade)
{
    const std::unique_ptr<QWidget> card = InterfaceDocumentLoader::load(rowCard());
    ASSERT_TRUE(card);
    // isVisible holds only for a widget that has been shown, so the card is opened first; a close
    // made by the click would then be noticed.
    card->show();
    auto *call = qobject_cast<QPushButton *>(kit::view::viewWithTag(card.get(), 3));
    auto *city = qobject_cast<QLabel *>(kit::view::viewWithTag(card.get(), 2));
    ASSERT_TRUE(call && city);
    // The document connects the button to clearing the label and to closing the card.
    call->click();
    // click() emits its signal before it returns, and a direct connection would have run by now,
    // so no event loop is needed before looking.
    EXPECT_EQ(city->text(), QStringLiteral("City"));
    EXPECT_TRUE(card->isVisible());
}

TEST(InterfaceDocumentLoaderTest, NoDesignerPluginIsLoaded_AndTheLibraryPathsStay)
{
    // Copied before the load: a builder that added a plugin folder to the application's paths, or
    // removed one, would leave the two lists different.
    const QStringList libraryPaths = QCoreApplication::libraryPaths();
    ASSERT_TRUE(InterfaceDocumentLoader::load(rowCard()));
    EXPECT_EQ(QCoreApplication::libraryPaths(), libraryPaths);
    // Where Qt's designer plugins are installed (the web view's among them), none is mapped.
    QFile maps(QStringLiteral("/proc/self/maps"));
    // On Linux this lists the files mapped into the process, shared libraries included, so a
    // plugin loaded from a designer folder would show up by its path.
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QString mapped = QString::fromUtf8(maps.readAll());
    EXPECT_FALSE(mapped.contains(QStringLiteral("/designer/"))) << mapped.toStdString();
}

// The builder is a module: where it cannot be loaded, a document gives no widgets and an error
// naming what is missing, and the next document after it can be found is built.
TEST(InterfaceDocumentLoaderTest, WithoutTheBuilderModule_NothingIsBuiltAndTheErrorNamesIt)
{
    // A library already in the process stays there even when its file can no longer be found, so
    // the failure can be tried only before the first successful load. An earlier test of the same
    // process may have caused one, hence the skip. When the test runs alone, a loaded module means
    // that something pulled it in too early, and that fails.
    if (tests::WithoutModules::isLoaded("zenlark-interface-documents.so")) {
        ASSERT_FALSE(tests::WithoutModules::runsAlone()) << "the module is loaded before anything asked for it";
        GTEST_SKIP() << "the module was loaded by an earlier test of this process";
    }
    platform::Error error;
    {
        // The module is out of reach while this object lives. The inner braces end it before the
        // rest of the test.
        tests::WithoutModules without;
        ASSERT_TRUE(without.isValid());
        EXPECT_FALSE(InterfaceDocumentLoader::load(rowCard(), &error));
    }
    // The error keeps the domain of the module code, unlike the refusals of a document, so a
    // caller can tell a missing module from a bad card.
    EXPECT_EQ(error.domain(), platform::modules::ErrorDomain);
    EXPECT_EQ(error.code(), platform::modules::NotFound);
    EXPECT_EQ(error.localizedDescription(), QStringLiteral("The interface document loader could not be loaded."));
    // A document refused before anything is built needs no builder.
    platform::Error refused;
    {
        tests::WithoutModules without;
        // QTextBrowser is not an allowed class. Getting the loader's own domain here shows that
        // the document is screened before the module is asked for; in the other order the error
        // would be NotFound again.
        EXPECT_FALSE(InterfaceDocumentLoader::load(cardWith("<widget class=\"QTextBrowser\"/>"), &refused));
    }
    EXPECT_EQ(refused.domain(), InterfaceDocumentLoader::ErrorDomain);
    // The earlier failure must not be remembered: with the module back in reach, the same call
    // builds the card.
    EXPECT_TRUE(InterfaceDocumentLoader::load(rowCard()));
}

TEST(InterfaceDocumentLoaderTest, ClassesOutsideTheAllowList_AreRefused)
{
    // The cases cover a nested widget, a class declared in customwidgets, a missing class, a
    // layout and the root itself. CardChart extends QLabel, which other cards may use, but an
    // allowed base does not admit a class of another name.
    const struct
    {
        QByteArray document;
        QString className;
    } cases[] = {
        {cardWith("<widget class=\"QWebEngineView\" name=\"web\"/>"), QStringLiteral("QWebEngineView")},
        {cardWith("<widget class=\"QTextBrowser\" name=\"text\"/>"), QStringLiteral("QTextBrowser")},
        {cardWith("<widget class=\"CardChart\" name=\"chart\"/>",
                  "<customwidgets><customwidget><class>CardChart</class><extends>QLabel</extends>"
                  "<header>cardchart.h</header></customwidget></customwidgets>"),
         QStringLiteral("CardChart")},
        {cardWith("<widget name=\"nameless\"/>"), QString()},
        {cardWith("<layout class=\"CardLayout\" name=\"cells\"/>"), QStringLiteral("CardLayout")},
        {"<ui version=\"4.0\"><widget class=\"QMainWindow\" name=\"window\"/></ui>", QStringLiteral("QMainWindow")},
    };
    for (const auto &c : cases) {
        // A new error for each document, so that one left from an earlier case cannot satisfy the
        // checks.
        platform::Error error;
        EXPECT_FALSE(InterfaceDocumentLoader::load(c.document, &error)) << c.document.toStdString();
        EXPECT_EQ(error.domain(), InterfaceDocumentLoader::ErrorDomain);
        EXPECT_EQ(error.code(), InterfaceDocumentLoader::DisallowedClassError) << c.document.toStdString();
        // Searching for the name between its quotes keeps a longer class name from matching. The
        // nameless widget has an empty name, so its message must hold two quotes in a row.
        EXPECT_TRUE(error.localizedDescription().contains(QLatin1Char('"') + c.className + QLatin1Char('"')))
            << error.localizedDescription().toStdString();
    }
}

TEST(InterfaceDocumentLoaderTest, MalformedTooLargeOrForeignDocuments_AreRefused)
{
    // The ui element is the first level, so with MaximumElementDepth widgets inside it the
    // innermost lies one past the limit. None of them is closed: read to its end the document
    // would be malformed, so the expected error needs the depth to be checked while reading.
    QByteArray deep = "<ui version=\"4.0\">";
    for (int i = 0; i < InterfaceDocumentLoader::MaximumElementDepth; ++i)
        deep += "<widget class=\"QWidget\">";
    // Spaces after the root element are valid XML, so this is still the good card in form. Its
    // length is what gets refused: the maximum plus the card's own size.
    const QByteArray large = rowCard() + QByteArray(InterfaceDocumentLoader::MaximumDocumentSize, ' ');
    // Malformed covers more than broken XML. The html document is well formed but its root is not
    // ui, and the empty array falls under the same code. The label's text uses an entity that the
    // document does not declare.
    const struct
    {
        QByteArray document;
        InterfaceDocumentLoader::ErrorCode code;
    } cases[] = {
        {QByteArray(), InterfaceDocumentLoader::MalformedDocumentError},
        {"a card", InterfaceDocumentLoader::MalformedDocumentError},
        {"<ui version=\"4.0\"><widget class=\"QWidget\" name=\"card\">", InterfaceDocumentLoader::MalformedDocumentError},
        {cardWith("<widget class=\"QLabel\"><property name=\"text\"><string>&unknown;</string></property></widget>"),
         InterfaceDocumentLoader::MalformedDocumentError},
        {"<html><body/></html>", InterfaceDocumentLoader::MalformedDocumentError},
        {deep, InterfaceDocumentLoader::DocumentTooLargeError},
        {large, InterfaceDocumentLoader::DocumentTooLargeError},
    };
    for (const auto &c : cases) {
        platform::Error error;
        // The message takes the first 80 bytes, since the large document is longer than the
        // maximum size.
        EXPECT_FALSE(InterfaceDocumentLoader::load(c.document, &error)) << c.document.left(80).toStdString();
        EXPECT_EQ(error.domain(), InterfaceDocumentLoader::ErrorDomain);
        EXPECT_EQ(error.code(), c.code) << c.document.left(80).toStdString();
    }
}

namespace {

QByteArray layoutCard(const QByteArray &layoutClass, const QByteArray &items)
{
    return cardWith("<layout class=\"" + layoutClass + "\" name=\"cells\">" + items + "</layout>");
}

QByteArray labelItem(const QByteArray &cell)
{
    // The cell text goes in as raw attributes, so a test can give bad values, prefixes or
    // namespaces. An empty one leaves a plain item, as box layouts use.
    return "<item " + cell + "><widget class=\"QLabel\"/></item>";
}

} // namespace

// In a form each cell can be held once, and colspan 2 holds both columns of its row: an item
// spanning from row 3, column 0 collides with one at row 3, column 1. A QStackedWidget is refused
// a layout from the document because it already has one of its own from construction.
TEST(InterfaceDocumentLoaderTest, LayoutCellsOutsideTheBoundsOrUsedTwice_AreRefused)
{
    // Each cell is used once in its own grid, so the reason for refusal is the second layout on
    // one widget. In twoForms the first layout is even empty.
    const QByteArray twoGrids = cardWith("<layout class=\"QGridLayout\">" + labelItem("row=\"0\" column=\"0\"")
                                         + "</layout><layout class=\"QGridLayout\">" + labelItem("row=\"0\" column=\"0\"")
                                         + "</layout>");
    const QByteArray twoForms = cardWith("<layout class=\"QFormLayout\"/><layout class=\"QFormLayout\">"
                                         + labelItem("row=\"0\" column=\"0\"") + "</layout>");
    // Cells lie in rows and columns 0 to 255, and a span has to end inside as well: row 200 with
    // rowspan 57 reaches 257, past 256, and so does column 250 with colspan 7. Spans of 0 and -1
    // are refused too. A prefixed x:column counts as column: alone it is checked for its range,
    // and beside a plain column it is refused although both values are in range.
    const QByteArray documents[] = {
        layoutCard("QGridLayout", labelItem("row=\"0\" column=\"-1\"")),
        layoutCard("QGridLayout", labelItem("row=\"-1\" column=\"0\"")),
        layoutCard("QGridLayout", labelItem("row=\"0\" column=\"100000000\"")),
        layoutCard("QGridLayout", labelItem("row=\"0\" column=\"30000000\"")),
        layoutCard("QGridLayout", labelItem("row=\"256\" column=\"0\"")),
        layoutCard("QGridLayout", labelItem("row=\"0\" column=\"0\" rowspan=\"-1\"")),
        layoutCard("QGridLayout", labelItem("row=\"0\" column=\"0\" colspan=\"0\"")),
        layoutCard("QGridLayout", labelItem("row=\"200\" column=\"0\" rowspan=\"57\"")),
        layoutCard("QGridLayout", labelItem("row=\"0\" column=\"250\" colspan=\"7\"")),
        layoutCard("QGridLayout", labelItem("row=\"one\" column=\"0\"")),
        layoutCard("QGridLayout", labelItem("xmlns:x=\"urn:a\" row=\"0\" x:column=\"-1\"")),
        layoutCard("QGridLayout", labelItem("xmlns:x=\"urn:a\" row=\"0\" column=\"0\" x:column=\"1\"")),
        layoutCard("QFormLayout", labelItem("row=\"-1\" column=\"0\"")),
        layoutCard("QFormLayout", labelItem("row=\"0\" column=\"1\"") + labelItem("row=\"0\" column=\"1\"")),
        layoutCard("QFormLayout", labelItem("row=\"0\" column=\"0\"") + labelItem("row=\"0\" column=\"0\" colspan=\"2\"")),
        layoutCard("QFormLayout", labelItem("row=\"3\" column=\"0\" colspan=\"2\"") + labelItem("row=\"3\" column=\"1\"")),
        twoGrids,
        twoForms,
        cardWith("<layout class=\"QVBoxLayout\"><item><widget class=\"QStackedWidget\"><layout class=\"QVBoxLayout\">"
                 + labelItem("") + "</layout></widget></item></layout>"),
    };
    for (const QByteArray &document : documents) {
        platform::Error error;
        EXPECT_FALSE(InterfaceDocumentLoader::load(document, &error)) << document.toStdString();
        EXPECT_EQ(error.domain(), InterfaceDocumentLoader::ErrorDomain) << document.toStdString();
        EXPECT_EQ(error.code(), InterfaceDocumentLoader::UnbuildableDocumentError) << document.toStdString();
    }
}

TEST(InterfaceDocumentLoaderTest, LayoutCellsInsideTheBounds_Load)
{
    // These lie just inside the limits: 255, 255 is the last cell, and a span of 256 from 0 ends
    // exactly at 256. The second label on cell 0, 0 loads because items of a grid may overlap,
    // which a form refuses. The nested card has two layouts, but on two different widgets.
    const QByteArray documents[] = {
        layoutCard("QGridLayout", labelItem("row=\"255\" column=\"255\"")),
        layoutCard("QGridLayout", labelItem("row=\"0\" column=\"0\" rowspan=\"256\" colspan=\"256\"")
                                      + labelItem("row=\"0\" column=\"0\"")),
        layoutCard("QFormLayout", labelItem("row=\"0\" column=\"0\"") + labelItem("row=\"0\" column=\"1\"")
                                      + labelItem("row=\"1\" column=\"0\" colspan=\"2\"")),
        layoutCard("QFormLayout", labelItem("xmlns:x=\"urn:a\" x:row=\"2\" column=\"0\"")),
        cardWith("<layout class=\"QVBoxLayout\"><item><widget class=\"QWidget\"><layout class=\"QHBoxLayout\">"
                 + labelItem("") + "</layout></widget></item>" + labelItem("") + "</layout>"),
    };
    for (const QByteArray &document : documents) {
        platform::Error error;
        const std::unique_ptr<QWidget> card = InterfaceDocumentLoader::load(document, &error);
        ASSERT_TRUE(card) << document.toStdString() << ": " << error.localizedDescription().toStdString();
        // Asking for the size makes the finished layout measure its rows and columns, which a card
        // that is merely not null would not show.
        EXPECT_FALSE(card->sizeHint().isEmpty()) << document.toStdString();
    }
}

namespace {

// The value brings its own type element, pixmap or string, and is not escaped, so a test can write
// a url with a character reference or in a CDATA section.
QByteArray labelWith(const QByteArray &property, const QByteArray &value)
{
    return cardWith("<layout class=\"QVBoxLayout\"><item><widget class=\"QLabel\"><property name=\"" + property + "\">" + value
                    + "</property></widget></item></layout>");
}

} // namespace

TEST(InterfaceDocumentLoaderTest, FilesOutsideTheResources_AreRefused)
{
    // Spaces before a path and a resource attribute beside it change nothing, and in an icon one
    // state outside the resources is enough, even next to a good one. Style sheets are judged as
    // Qt would read them: the cases write URL in capitals with spaces around the bracket, put the
    // r as an XML character reference or as the CSS escape 72, use a CDATA section, or place a bad
    // url after a good one.
    const QByteArray documents[] = {
        labelWith("pixmap", "<pixmap>/etc/hostname</pixmap>"),
        labelWith("pixmap", "<pixmap>images/photo.png</pixmap>"),
        labelWith("pixmap", "<pixmap resource=\"card.qrc\">  /tmp/photo.png</pixmap>"),
        cardWith("<widget class=\"QPushButton\"><property name=\"icon\"><iconset><normaloff>:/a.png</normaloff>"
                 "<normalon>/etc/hostname</normalon></iconset></property></widget>"),
        cardWith("<widget class=\"QPushButton\"><property name=\"icon\"><iconset>/etc/hostname</iconset></property></widget>"),
        labelWith("styleSheet", "<string>background-image: url(/etc/hostname)</string>"),
        labelWith("styleSheet", "<string>QLabel { border-image: URL ( \"/etc/hostname\" ) }</string>"),
        labelWith("styleSheet", "<string>image: url(:/a.png); background: u&#x72;l(/etc/hostname)</string>"),
        labelWith("styleSheet", "<string>image: u\\72l(/etc/hostname)</string>"),
        labelWith("styleSheet", "<string><![CDATA[image: url('/etc/hostname')]]></string>"),
    };
    for (const QByteArray &document : documents) {
        platform::Error error;
        EXPECT_FALSE(InterfaceDocumentLoader::load(document, &error)) << document.toStdString();
        EXPECT_EQ(error.domain(), InterfaceDocumentLoader::ErrorDomain) << document.toStdString();
        EXPECT_EQ(error.code(), InterfaceDocumentLoader::DisallowedFileError) << document.toStdString();
    }
    // Paths that start with :/ name Qt resources and pass, also when quoted and padded with spaces
    // inside url. A plain icon theme name and a sheet without a url pass too.
    const QByteArray allowed[] = {
        labelWith("pixmap", "<pixmap>:/images/photo.png</pixmap>"),
        cardWith("<widget class=\"QPushButton\"><property name=\"icon\"><iconset theme=\"edit-copy\"><normaloff>:/a.png</normaloff>"
                 "</iconset></property></widget>"),
        labelWith("styleSheet", "<string>color: red; background-image: url( ':/images/card.png' )</string>"),
        labelWith("styleSheet", "<string>QLabel { border: 1px solid gray }</string>"),
    };
    for (const QByteArray &document : allowed) {
        platform::Error error;
        EXPECT_TRUE(InterfaceDocumentLoader::load(document, &error))
            << document.toStdString() << ": " << error.localizedDescription().toStdString();
    }
}

TEST(InterfaceDocumentLoaderTest, DocumentNib_BuildsAFreshCardEachTime_AndNothingFromARefusedOrMissingFile)
{
    const QDir folder(tests::dataRoot());
    const QString good = folder.filePath(QStringLiteral("good.nib"));
    const QString refused = folder.filePath(QStringLiteral("refused.nib"));
    for (const auto &[path, document] : {std::pair{good, rowCard()},
                                         std::pair{refused, cardWith("<widget class=\"QTextBrowser\"/>")}}) {
        // The file object ends with each round of the loop, which closes it and writes its data
        // out before a nib opens the path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(document);
    }

    const std::optional<kit::Nib> nib = kit::Nib::withDocumentFile(good);
    ASSERT_TRUE(nib);
    // Each call gives a widget tree with its own owner and its own tagged parts, so changing or
    // deleting the first card leaves the second alone.
    const std::unique_ptr<QWidget> first = nib->instantiate();
    const std::unique_ptr<QWidget> second = nib->instantiate();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_TRUE(kit::view::viewWithTag(second.get(), 1));

    // Making a nib fails for a missing file, but the content is judged at instantiate. A refused
    // document therefore has a nib that gives null, while a missing file has no nib at all.
    const std::optional<kit::Nib> refusedNib = kit::Nib::withDocumentFile(refused);
    ASSERT_TRUE(refusedNib);
    EXPECT_FALSE(refusedNib->instantiate());
    EXPECT_FALSE(kit::Nib::withDocumentFile(folder.filePath(QStringLiteral("missing.nib"))));
}

namespace {

// A card, the same card with names in other letters, and what the correct spelling must give.
struct Spelling
{
    // Names the case in the trace of a failure.
    const char *what;
    QByteArray document;
    QByteArray respelled;
    // The error of the correct spelling, or 0 when it loads.
    int code;
};

// The argument is the name of the element itself and goes into both of its tags, so one helper
// writes the proper spelling and the changed one. A connection that was made would copy the line
// edit's text over the label's "kept".
QByteArray wiredCard(const QByteArray &connections)
{
    return cardWith("<layout class=\"QVBoxLayout\"><item><widget class=\"QLineEdit\" name=\"edit\"/></item>"
                    "<item><widget class=\"QLabel\" name=\"shown\"><property name=\"text\"><string>kept</string>"
                    "</property></widget></item></layout>",
                    "<" + connections + "><connection><sender>edit</sender><signal>textChanged(QString)</signal>"
                    "<receiver>shown</receiver><slot>setText(QString)</slot></connection></" + connections + ">");
}

// Here the argument is the element's name, not the name of the property it sets. The style sheet
// and the file it names stay the same in both spellings.
QByteArray styledLabel(const QByteArray &property)
{
    return cardWith("<layout class=\"QVBoxLayout\"><item><widget class=\"QLabel\"><" + property
                    + " name=\"styleSheet\"><string>background: url(/etc/hostname)</string></" + property
                    + "></widget></item></layout>");
}

} // namespace

// The form reader behind the builder takes element names in any letter case (and "ſ" for "s"):
// each document the screening refuses, or builds without its connections, is refused spelled
// otherwise too.
TEST(InterfaceDocumentLoaderTest, ElementNamesSpelledOtherwise_AreRefusedLikeTheirTwins)
{
    const Spelling cases[] = {
        {"a column a grid would allocate gigabytes for", layoutCard("QGridLayout", labelItem("row=\"0\" column=\"300000000\"")),
         cardWith("<layout class=\"QGridLayout\"><Item row=\"0\" column=\"300000000\"><widget class=\"QLabel\"/></Item></layout>"),
         InterfaceDocumentLoader::UnbuildableDocumentError},
        {"a column a grid would take seconds for", layoutCard("QGridLayout", labelItem("row=\"0\" column=\"30000000\"")),
         cardWith("<layout class=\"QGridLayout\"><ITEM row=\"0\" column=\"30000000\"><widget class=\"QLabel\"/></ITEM></layout>"),
         InterfaceDocumentLoader::UnbuildableDocumentError},
        {"a second layout no one frees",
         cardWith("<layout class=\"QVBoxLayout\"/><layout class=\"QHBoxLayout\"/>"),
         cardWith("<layout class=\"QVBoxLayout\"/><layoUt class=\"QHBoxLayout\"/>"),
         InterfaceDocumentLoader::UnbuildableDocumentError},
        {"connections", wiredCard("connections"), wiredCard("Connections"), 0},
        {"connections, folded", wiredCard("connections"), wiredCard("connection\u017F"), 0},
        {"a pixmap from a file", labelWith("pixmap", "<pixmap>/etc/hostname</pixmap>"),
         labelWith("pixmap", "<Pixmap>/etc/hostname</Pixmap>"), InterfaceDocumentLoader::DisallowedFileError},
        {"an icon from a file, folded",
         cardWith("<widget class=\"QPushButton\"><property name=\"icon\"><iconset>/etc/hostname</iconset></property></widget>"),
         cardWith("<widget class=\"QPushButton\"><property name=\"icon\"><icon\u017Fet>/etc/hostname</icon\u017Fet></property></widget>"),
         InterfaceDocumentLoader::DisallowedFileError},
        {"a style sheet naming a file", styledLabel("property"), styledLabel("Property"),
         InterfaceDocumentLoader::DisallowedFileError},
    };
    for (const Spelling &c : cases) {
        SCOPED_TRACE(c.what);
        // The proper spelling goes first, to show what the document's content alone leads to
        // before the same content is tried under another name.
        platform::Error error;
        const std::unique_ptr<QWidget> card = InterfaceDocumentLoader::load(c.document, &error);
        if (c.code == 0) {
            ASSERT_TRUE(card) << error.localizedDescription().toStdString();
            auto *edit = card->findChild<QLineEdit *>(QStringLiteral("edit"));
            auto *shown = card->findChild<QLabel *>(QStringLiteral("shown"));
            ASSERT_TRUE(edit && shown);
            // Setting the text emits textChanged, so a live connection would have put "typed" into
            // the label by the next line.
            edit->setText(QStringLiteral("typed"));
            EXPECT_EQ(shown->text(), QStringLiteral("kept"));
        } else {
            EXPECT_FALSE(card);
            EXPECT_EQ(error.domain(), InterfaceDocumentLoader::ErrorDomain);
            EXPECT_EQ(error.code(), c.code);
        }
        platform::Error respelled;
        EXPECT_FALSE(InterfaceDocumentLoader::load(c.respelled, &respelled)) << c.respelled.toStdString();
        EXPECT_EQ(respelled.domain(), InterfaceDocumentLoader::ErrorDomain);
        // Each respelled card is malformed, whatever the code of its twin: the element name is
        // refused as it stands, before its content matters. That includes the wired cards, whose
        // proper spelling loads.
        EXPECT_EQ(respelled.code(), InterfaceDocumentLoader::MalformedDocumentError) << c.respelled.toStdString();
    }
}

// The reader takes an attribute by its local name and keeps the last one given: a class given
// twice is refused, whatever the first says.
TEST(InterfaceDocumentLoaderTest, AClassGivenTwice_IsRefused)
{
    // The prefix makes the two classes different attributes for XML, so the parser has no
    // duplicate to report. In the first card an allowed class stands before a refused one. In the
    // second, two labels share a cell, which a grid permits and a form does not, so checking by
    // the first class would apply the wrong rule.
    const QByteArray documents[] = {
        cardWith("<widget class=\"QLabel\" xmlns:x=\"urn:a\" x:class=\"QTextBrowser\"/>"),
        cardWith("<layout class=\"QGridLayout\" xmlns:x=\"urn:a\" x:class=\"QFormLayout\">" + labelItem("row=\"0\" column=\"0\"")
                 + labelItem("row=\"0\" column=\"0\"") + "</layout>"),
    };
    for (const QByteArray &document : documents) {
        platform::Error error;
        EXPECT_FALSE(InterfaceDocumentLoader::load(document, &error)) << document.toStdString();
        EXPECT_EQ(error.domain(), InterfaceDocumentLoader::ErrorDomain);
        EXPECT_EQ(error.code(), InterfaceDocumentLoader::MalformedDocumentError);
    }
}

// Qt reads an icon theme name that is an absolute path as a file, and looks one with folders up
// below the theme's folders.
TEST(InterfaceDocumentLoaderTest, IconThemeNamesThatArePaths_AreRefused)
{
    const auto button = [](const QByteArray &theme) {
        return cardWith("<widget class=\"QPushButton\"><property name=\"icon\"><iconset theme=\"" + theme
                        + "\"/></property></widget>");
    };
    // An absolute path, one that climbs with "..", and one with a backslash: each holds a
    // separator, while edit-copy below is a bare name and loads.
    for (const QByteArray &theme : {QByteArray("/etc/hostname"), QByteArray("../../../../etc/hostname"), QByteArray("a\\b")}) {
        platform::Error error;
        EXPECT_FALSE(InterfaceDocumentLoader::load(button(theme), &error)) << theme.toStdString();
        EXPECT_EQ(error.code(), InterfaceDocumentLoader::DisallowedFileError) << theme.toStdString();
    }
    platform::Error error;
    EXPECT_TRUE(InterfaceDocumentLoader::load(button("edit-copy"), &error)) << error.localizedDescription().toStdString();
}

// A tool tip guesses at rich text: a card's tips show the server's text as it stands, and name
// no image for Qt to load.
TEST(InterfaceDocumentLoaderTest, ToolTips_ShowTheirTextAsItStands)
{
    const QString tip = QStringLiteral("<img src=\"/etc/hostname\"><b>Call</b>");
    // The escaping in this document is for XML alone. Parsing undoes it, so the loader receives
    // the tip with its tags intact and has to deal with them itself.
    const std::unique_ptr<QWidget> card = InterfaceDocumentLoader::load(
        cardWith("<widget class=\"QPushButton\" name=\"call\"><property name=\"toolTip\"><string>" + tip.toHtmlEscaped().toUtf8()
                 + "</string></property><property name=\"whatsThis\"><string>" + tip.toHtmlEscaped().toUtf8()
                 + "</string></property></widget>"));
    ASSERT_TRUE(card);
    auto *call = card->findChild<QPushButton *>(QStringLiteral("call"));
    ASSERT_TRUE(call);
    // Qt also decides by the look of the text whether a whatsThis is rich, so both properties are
    // held to the same rule.
    for (const QString &shown : {call->toolTip(), call->whatsThis()}) {
        QTextDocument drawn;
        // Reads the stored tip as Qt does rich text. The plain text equals the original only if
        // the loader escaped it: otherwise the b tags would vanish from it and the img tag would
        // become an image.
        drawn.setHtml(shown);
        EXPECT_EQ(drawn.toPlainText(), tip) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("<img"))) << shown.toStdString();
    }
}
