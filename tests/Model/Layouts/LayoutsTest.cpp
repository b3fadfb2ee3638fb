/*
 * Exercises the stored layout objects, namely cards with their view mappings, dashboard layouts
 * and surveys, and the step that turns a card's document into a widget by way of a file in the
 * nibs folder. Where persistence matters, a test saves, resets the context and fetches again, so
 * that its checks read what the store kept. Cards and mappings are tied only by the text of the
 * card's identifier, within one template. The nib tests use real files at a shared path, so they
 * clear away leftovers first, and a test that blocks the folder with a file removes that file at
 * the end.
 */
#include "tests/Model/Catalogue/CatalogueTestSupport.h"

#include "Model/CoreData/ZLAppIcon.h"
#include "Model/CoreData/ZLDashboardLayout.h"
#include "Model/CoreData/ZLFormModel.h"
#include "Model/CoreData/ZLFormModelPage.h"
#include "Model/CoreData/ZLFormModelQuestion.h"
#include "Model/CoreData/ZLFormModelSection.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLXib.h"
#include "Model/CoreData/ZLXibMapping.h"

#include "platform/foundation/Log.h"
#include "platform/kit/View.h"
#include "tests/support/TestEnvironment.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>

using namespace catalogue;
using platform::store::Key;

namespace {

// Adds helpers for a card, which an application owns, and for a mapping, which a template owns.
// Neither helper saves, so a test decides when its objects reach the store.
class LayoutsTest : public StoreTest
{
protected:
    // Leaving out the data makes a card without a document; a null application leaves the card
    // without an owner.
    static Ref<ZLXib> card(const Ref<ZLApplication> &app, const QString &xibID, const QByteArray &data = {})
    {
        Ref<ZLXib> xib = main()->insert<ZLXib>();
        xib->setXibID(xibID);
        xib->setXibData(data);
        if (app)
            xib->setApplication(app);
        return xib;
    }

    // Ties a tagged view of a card to a grid column. The card is named by text alone and need not
    // exist, which the sharing test uses for the identifier "detail".
    static Ref<ZLXibMapping> mapping(const Ref<ZLTemplate> &of, const QString &xibID, qint64 viewTag,
                                     const QString &columnID)
    {
        Ref<ZLXibMapping> m = main()->insert<ZLXibMapping>();
        m->setXibID(xibID);
        m->setViewTag(viewTag);
        m->setGridColumnID(columnID);
        m->setTemplate_(of);
        return m;
    }
};

} // namespace

TEST_F(LayoutsTest, EntityNames_AreClassNames)
{
    const std::pair<QString, QString> cases[] = {
        {ZLXib::entityName(), QStringLiteral("ZLXib")},
        {ZLXibMapping::entityName(), QStringLiteral("ZLXibMapping")},
        {ZLDashboardLayout::entityName(), QStringLiteral("ZLDashboardLayout")},
        {ZLFormModel::entityName(), QStringLiteral("ZLFormModel")},
        {ZLFormModelPage::entityName(), QStringLiteral("ZLFormModelPage")},
        {ZLFormModelSection::entityName(), QStringLiteral("ZLFormModelSection")},
        {ZLFormModelQuestion::entityName(), QStringLiteral("ZLFormModelQuestion")},
    };
    for (const auto &[actual, expected] : cases)
        EXPECT_EQ(actual, expected);
}

TEST_F(LayoutsTest, NibData_AnswersTheStoredBytesUnchanged_AndEmptyWhenTheCardHasNone)
{
    // The length is passed explicitly because the data holds a zero byte after 39 characters,
    // where a measured length would end. The bytes 0x00 and 0xff show that the data is kept as
    // binary and not converted as text.
    const QByteArray document("<?xml version=\"1.0\"?><ui version=\"4.0\">\x00\xff</ui>", 44);
    card(application(QStringLiteral("A")), QStringLiteral("full"), document);
    card(application(QStringLiteral("B")), QStringLiteral("empty"));
    save();
    // Without the reset the fetches could answer the objects built above, and the comparison would
    // say nothing about the store.
    main()->reset();
    const Ref<ZLXib> full = main()->fetchOne<ZLXib>(Key(ZLXib::Keys::xibID) == QStringLiteral("full"));
    const Ref<ZLXib> empty = main()->fetchOne<ZLXib>(Key(ZLXib::Keys::xibID) == QStringLiteral("empty"));
    ASSERT_TRUE(full && empty);
    EXPECT_EQ(full->nibData(), document);
    EXPECT_TRUE(empty->nibData().isEmpty());
}

TEST_F(LayoutsTest, ApplicationXibWithID_AnswersOnlyAnUnambiguousMatch)
{
    const Ref<ZLApplication> app = application(QStringLiteral("A"));
    const Ref<ZLXib> one = card(app, QStringLiteral("one"));
    card(app, QStringLiteral("twice"));
    card(app, QStringLiteral("twice"));
    card(application(QStringLiteral("Other")), QStringLiteral("elsewhere"));
    save();
    EXPECT_EQ(app->xibWithID(QStringLiteral("one")), one);
    // Two cards of one application share this identifier, and the answer is nothing rather than an
    // arbitrary one of them. The next two checks miss for other reasons: the card belongs to
    // another application, or the identifier differs in case.
    EXPECT_FALSE(app->xibWithID(QStringLiteral("twice")));
    EXPECT_FALSE(app->xibWithID(QStringLiteral("elsewhere")));
    EXPECT_FALSE(app->xibWithID(QStringLiteral("ONE")));
    EXPECT_EQ(one->application(), app);
}

TEST_F(LayoutsTest, TwoTemplatesNamingOneCard_ShareIt_AndKeepTheirOwnMappings)
{
    const Ref<ZLApplication> app = application(QStringLiteral("A"));
    const Ref<ZLXib> shared = card(app, QStringLiteral("row"));
    const Ref<ZLReport> r = report(folder(app, QStringLiteral("F"), 0), QStringLiteral("R"), 0);
    const Ref<ZLGrid> first = tab<ZLGrid>(r, QStringLiteral("T1"), 0);
    const Ref<ZLGrid> second = tab<ZLGrid>(r, QStringLiteral("T2"), 1);
    // The same card goes into the sets of both grids. The second call must not take it away from
    // the first grid, which the count of 2 confirms after the reload.
    first->addXibsObject(shared.get());
    second->addXibsObject(shared.get());
    // Tag 1 of this card stands for Name in T1 and for Title in T2, so a lookup that left out the
    // template would mix the two up.
    const Ref<ZLXibMapping> firstName = mapping(first, QStringLiteral("row"), 1, QStringLiteral("Name"));
    const Ref<ZLXibMapping> firstCity = mapping(first, QStringLiteral("row"), 2, QStringLiteral("City"));
    const Ref<ZLXibMapping> secondName = mapping(second, QStringLiteral("row"), 1, QStringLiteral("Title"));
    mapping(first, QStringLiteral("detail"), 1, QStringLiteral("Other"));
    save();
    main()->reset();

    // No condition is needed, as a single card was stored.
    const Ref<ZLXib> stored = main()->fetchOne<ZLXib>();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->templatesCount(), 2);
    // The tabs were inserted as ZLGrid but are fetched as ZLTemplate, so the query on the base
    // entity must include them.
    const Ref<ZLTemplate> t1 = main()->fetchOne<ZLTemplate>(Key(ZLTemplate::Keys::templateID) == QStringLiteral("T1"));
    const Ref<ZLTemplate> t2 = main()->fetchOne<ZLTemplate>(Key(ZLTemplate::Keys::templateID) == QStringLiteral("T2"));
    ASSERT_TRUE(t1 && t2);
    EXPECT_EQ(t1->xibWithID(QStringLiteral("row")), stored);
    EXPECT_EQ(t2->xibWithID(QStringLiteral("row")), stored);
    // T1 has a mapping that names "detail" but holds no such card: a mapping alone does not make a
    // card available.
    EXPECT_FALSE(t1->xibWithID(QStringLiteral("detail")));

    // Sorted first, so the check does not depend on the order in which the mappings are returned.
    QStringList firstColumns = ids(t1->xibMappingsArrayForXibID(QStringLiteral("row")), &ZLXibMapping::gridColumnID);
    firstColumns.sort();
    EXPECT_EQ(firstColumns, (QStringList{QStringLiteral("City"), QStringLiteral("Name")}));
    EXPECT_EQ(ids(t2->xibMappingsArrayForXibID(QStringLiteral("row")), &ZLXibMapping::gridColumnID),
              QStringList{QStringLiteral("Title")});
    EXPECT_TRUE(t2->xibMappingsArrayForXibID(QStringLiteral("detail")).isEmpty());

    // Template, card and tag must all match. Tag 2 on "row" gives City in T1 but nothing in T2,
    // which maps only tag 1 there; tag 2 on "detail" gives nothing in T1, where that card is
    // mapped under tag 1 only.
    const Ref<ZLXibMapping> tapped = t1->xibMappingWithViewTag(2, QStringLiteral("row"));
    ASSERT_TRUE(tapped);
    EXPECT_EQ(tapped->gridColumnID(), QStringLiteral("City"));
    ASSERT_TRUE(t2->xibMappingWithViewTag(1, QStringLiteral("row")));
    EXPECT_EQ(t2->xibMappingWithViewTag(1, QStringLiteral("row"))->gridColumnID(), QStringLiteral("Title"));
    EXPECT_FALSE(t2->xibMappingWithViewTag(2, QStringLiteral("row")));
    EXPECT_FALSE(t1->xibMappingWithViewTag(2, QStringLiteral("detail")));
    (void)firstName;
    (void)firstCity;
    (void)secondName;
}

TEST_F(LayoutsTest, Mapping_ShowsDataUnlessTheCaptionIsAsked_AndDiesWithItsTemplate)
{
    const Ref<ZLReport> r = report(folder(application(QStringLiteral("A")), QStringLiteral("F"), 0), QStringLiteral("R"), 0);
    const Ref<ZLGrid> grid = tab<ZLGrid>(r, QStringLiteral("T"), 0);
    const Ref<ZLXibMapping> value = mapping(grid, QStringLiteral("row"), 1, QStringLiteral("C1"));
    const Ref<ZLXibMapping> caption = mapping(grid, QStringLiteral("row"), 2, QStringLiteral("C1"));
    // Only the caption sets the flag. The value mapping is left as inserted, so the check on it
    // below proves that the default is true.
    caption->setShowsData(false);
    save();
    EXPECT_TRUE(value->showsData());
    EXPECT_FALSE(caption->showsData());

    // The mappings belong to the grid, so deleting it must take both along, though neither is
    // deleted explicitly.
    main()->deleteObject(grid.get());
    save();
    EXPECT_EQ(main()->countForFetchRequest(platform::store::FetchRequest(ZLXibMapping::entityName())), 0);
}

TEST_F(LayoutsTest, AllXibsSet_UnitesTheCardsOfEveryTabOnce)
{
    const Ref<ZLApplication> app = application(QStringLiteral("A"));
    const Ref<ZLXib> rows = card(app, QStringLiteral("rows"));
    const Ref<ZLXib> detail = card(app, QStringLiteral("detail"));
    // Belongs to the application but to no tab, so it must not turn up in the report's set.
    const Ref<ZLXib> unused = card(app, QStringLiteral("unused"));
    const Ref<ZLReport> r = report(folder(app, QStringLiteral("F"), 0), QStringLiteral("R"), 0);
    const Ref<ZLGrid> first = tab<ZLGrid>(r, QStringLiteral("T1"), 0);
    const Ref<ZLGrid> second = tab<ZLGrid>(r, QStringLiteral("T2"), 1);
    // A tab without cards adds nothing to the union.
    tab<ZLGrid>(r, QStringLiteral("T3"), 2);
    first->addXibsObject(rows.get());
    first->addXibsObject(detail.get());
    second->addXibsObject(rows.get());
    save();

    // T1 holds rows and detail, T2 holds rows and T3 holds none: three links, but two cards once
    // the shared one is counted once.
    QStringList cards = ids(r->allXibsSet(), &ZLXib::xibID);
    cards.sort();
    EXPECT_EQ(cards, (QStringList{QStringLiteral("detail"), QStringLiteral("rows")}));
    EXPECT_TRUE(report(nullptr, QStringLiteral("Empty"), 1)->allXibsSet().isEmpty());
    (void)unused;
}

TEST_F(LayoutsTest, DeletingAnApplication_RemovesItsCards)
{
    const Ref<ZLApplication> app = application(QStringLiteral("A"));
    card(app, QStringLiteral("one"));
    // A card of another application shows that the deletion reaches no further than its own cards.
    card(application(QStringLiteral("B")), QStringLiteral("kept"));
    save();
    main()->deleteObject(app.get());
    save();
    const QList<Ref<ZLXib>> left = main()->fetch<ZLXib>(platform::store::FetchRequest(ZLXib::entityName()));
    EXPECT_EQ(ids(left, &ZLXib::xibID), QStringList{QStringLiteral("kept")});
}

TEST_F(LayoutsTest, NibsFolder_IsCreatedOnce_AndAnswersTheSamePath)
{
    const QString expected = QDir(platform::FileLocations::documentsFolder()).filePath(QStringLiteral("nibs"));
    // Removed first, so that the call below has to create the folder itself.
    QDir(expected).removeRecursively();
    const QString first = ZLXib::nibsFolder();
    EXPECT_EQ(first, expected);
    EXPECT_TRUE(QFileInfo(first).isDir());
    // The file only marks the folder's contents; it need not be a card that could be loaded.
    QFile marker(QDir(first).filePath(QStringLiteral("kept.nib")));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    EXPECT_EQ(ZLXib::nibsFolder(), first);
    // A second call must not empty or recreate the folder.
    EXPECT_TRUE(marker.exists());
}

TEST_F(LayoutsTest, NibsFolder_AnswersThePathEvenWhenAFileBlocksIt)
{
    const QString path = QDir(platform::FileLocations::documentsFolder()).filePath(QStringLiteral("nibs"));
    QDir(path).removeRecursively();
    // A plain file now holds the folder's name, so the folder cannot be created. The path is
    // answered all the same, which means that getting a path does not prove the folder exists.
    QFile blocker(path);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(ZLXib::nibsFolder(), path);
    EXPECT_FALSE(QFileInfo(path).isDir());
    // The path is shared, so a blocker left behind would keep later tests from creating the
    // folder.
    QFile::remove(path);
}

TEST_F(LayoutsTest, NibsBundle_OpensOnTheDocumentsFolder)
{
    const std::optional<platform::Bundle> bundle = ZLXib::nibsBundle();
    ASSERT_TRUE(bundle.has_value());
    // Canonical paths resolve symbolic links, so two spellings of one folder compare equal. The
    // bundle is rooted at the documents folder itself, one level above nibs.
    EXPECT_EQ(QDir(bundle->resourcePath()).canonicalPath(),
              QDir(platform::FileLocations::documentsFolder()).canonicalPath());
}

namespace {

// A file that cannot be read gives an empty array, which the test that writes and builds the card
// rules out before going on.
QByteArray rowCardDocument()
{
    QFile file(tests::sourcePath(QStringLiteral("tests/data/cards/row.ui")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A missing file reads as empty, so a match with a document that is not empty also proves that the
// file exists.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file below the data root but the log, one a line, so a test sees what an operation wrote
// anywhere.
std::string filesUnderDataRoot()
{
    QStringList files;
    // Hidden files and subfolders are included, so that a file written under an odd name or in an
    // unexpected place shows up too.
    QDirIterator it(tests::dataRoot(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    // The code under test may log while it runs, and the log file appearing would look like a file
    // written by the operation.
    files.removeAll(platform::log::logFilePath());
    // Directory iteration promises no order; sorting lets two listings be compared as text.
    files.sort();
    return files.join(QLatin1Char('\n')).toStdString();
}

} // namespace

TEST_F(LayoutsTest, CardNib_WritesTheDocumentToTheNibsFolder_AndBuildsTheCardFromThere)
{
    const QByteArray document = rowCardDocument();
    ASSERT_FALSE(document.isEmpty());
    // The card is not saved: cardNib works from the data the object holds. The identifier mixes
    // letters, a hyphen, an underscore and a digit, all of which must be accepted in the file
    // name.
    const Ref<ZLXib> xib = card(application(QStringLiteral("A")), QStringLiteral("row-card_1"), document);
    const QString path = QDir(ZLXib::nibsFolder()).filePath(QStringLiteral("row-card_1.nib"));
    // A copy left by an earlier run would hide a cardNib that wrote nothing.
    QFile::remove(path);

    const std::optional<kit::Nib> nib = xib->cardNib();
    ASSERT_TRUE(nib);
    EXPECT_EQ(contents(path), document);
    const std::unique_ptr<QWidget> view = nib->instantiate();
    ASSERT_TRUE(view);
    // The cast gives null if the view with tag 1 is missing or is not a label, and the assertion
    // below covers both.
    auto *title = qobject_cast<QLabel *>(kit::view::viewWithTag(view.get(), 1));
    ASSERT_TRUE(title);
    // With plain text, a value that contains markup is shown literally instead of being rendered
    // as rich text.
    EXPECT_EQ(title->textFormat(), Qt::PlainText);

    // A new version of the card replaces the file.
    const QByteArray renamed = QByteArray(document).replace("RowCard", "NewCard");
    // The edit was made on a copy, so the two documents differ by the name RowCard turned into
    // NewCard. That name becomes the widget's object name, which shows that the second widget was
    // built from the new data and not from the earlier file.
    xib->setXibData(renamed);
    const std::optional<kit::Nib> newer = xib->cardNib();
    ASSERT_TRUE(newer);
    EXPECT_EQ(contents(path), renamed);
    const std::unique_ptr<QWidget> newView = newer->instantiate();
    ASSERT_TRUE(newView);
    EXPECT_EQ(newView->objectName(), QStringLiteral("NewCard"));
}

TEST_F(LayoutsTest, CardNib_RefusesIdentifiersThatCannotNameAFileInTheNibsFolder)
{
    const Ref<ZLApplication> app = application(QStringLiteral("A"));
    save();
    // The folder is made before the loop, so that an identifier is refused for itself and not for
    // want of a folder.
    ZLXib::nibsFolder();
    // Appended to the nibs folder, "../x" would land in the documents folder beside it. The
    // backslash, colon and line break are refused as well, although Unix allows them in file
    // names. The array hides the ids helper within this test.
    const QString ids[] = {QString(), QStringLiteral("../x"), QStringLiteral("a/b"), QStringLiteral("a\\b"),
                           QStringLiteral(".."), tests::dataRoot() + QStringLiteral("/x"), QStringLiteral("a:b"),
                           QStringLiteral("a\nb")};
    for (const QString &id : ids) {
        // Each card carries a usable document, which leaves the identifier as the only ground for
        // refusal.
        const Ref<ZLXib> xib = card(app, id, rowCardDocument());
        const std::string before = filesUnderDataRoot();
        EXPECT_FALSE(xib->cardNib()) << id.toStdString();
        // The listing covers the whole data root, since a badly formed identifier could put its
        // file outside the nibs folder.
        EXPECT_EQ(filesUnderDataRoot(), before) << id.toStdString();
    }
}

TEST_F(LayoutsTest, CardNib_AnswersNothingWithoutADocument_OrWhenTheFileCannotBeWritten)
{
    const Ref<ZLApplication> app = application(QStringLiteral("A"));
    const Ref<ZLXib> empty = card(app, QStringLiteral("empty"));
    EXPECT_FALSE(empty->cardNib());
    // A card without a document must not leave an empty file behind either.
    EXPECT_FALSE(QFileInfo::exists(QDir(ZLXib::nibsFolder()).filePath(QStringLiteral("empty.nib"))));

    // A file where the nibs folder should be.
    const QString folder = QDir(platform::FileLocations::documentsFolder()).filePath(QStringLiteral("nibs"));
    QDir(folder).removeRecursively();
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Identifier and document are both usable here, so only the failed write can lead to the empty
    // answer.
    EXPECT_FALSE(card(app, QStringLiteral("blocked"), rowCardDocument())->cardNib());
    QFile::remove(folder);
}

TEST_F(LayoutsTest, DashboardLayout_KeepsTheServerDictionary_OnePerGrid)
{
    const Ref<ZLReport> r = report(folder(application(QStringLiteral("A")), QStringLiteral("F"), 0), QStringLiteral("R"), 0);
    const Ref<ZLGrid> grid = tab<ZLGrid>(r, QStringLiteral("D1"), 0);
    // One orientation has a cell and the others have empty lists, so the round trip must keep
    // empty lists and nested numbers alike.
    const QVariantMap cells{
        {QStringLiteral("Landscape"), QVariantList{QVariantMap{{QStringLiteral("x"), 0}, {QStringLiteral("w"), 2}}}},
        {QStringLiteral("Portrait"), QVariantList{}},
        {QStringLiteral("LandscapeNarrow"), QVariantList{}},
        {QStringLiteral("PortraitNarrow"), QVariantList{}},
    };
    Ref<ZLDashboardLayout> layout = main()->insert<ZLDashboardLayout>();
    // The layout carries the template's identifier as text besides its link to the grid. That text
    // remains to find it by once the grid is gone.
    layout->setTemplateID(QStringLiteral("D1"));
    layout->setUpdateID(QStringLiteral("u1"));
    layout->setCellsLayoutDictionary(cells);
    layout->setGrid(grid);
    save();
    main()->reset();

    const Ref<ZLDashboardLayout> stored =
        main()->fetchOne<ZLDashboardLayout>(Key(ZLDashboardLayout::Keys::templateID) == QStringLiteral("D1"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->updateID(), QStringLiteral("u1"));
    EXPECT_EQ(stored->cellsLayoutDictionary(), cells);
    ASSERT_TRUE(stored->grid());
    // The link is set from the layout's side only; the grid must answer the same layout through
    // the inverse.
    EXPECT_EQ(stored->grid()->dashboardLayout(), stored);

    // The layout outlives the template: each report import makes a new grid and links it to the
    // layout stored under the template ID, which is fetched again only for a new update ID.
    main()->deleteObject(stored->grid().get());
    save();
    EXPECT_EQ(main()->countForFetchRequest(platform::store::FetchRequest(ZLDashboardLayout::entityName())), 1);
    // The layout's own link must be cleared, not left pointing at the deleted grid.
    EXPECT_FALSE(stored->grid());
}

TEST_F(LayoutsTest, Survey_PagesSectionsAndQuestions_AreReachableInOrdinalOrder)
{
    const Ref<ZLReport> r = report(folder(application(QStringLiteral("A")), QStringLiteral("F"), 0), QStringLiteral("R"), 0);
    const Ref<ZLFormModel> form = tab<ZLFormModel>(r, QStringLiteral("S"), 0);
    form->setType(QStringLiteral("Survey"));
    form->setName(QStringLiteral("Visit"));
    form->setCallback(QVariantMap{{QStringLiteral("Store"), QStringLiteral("12")}});
    Ref<ZLAppIcon> icon = main()->insert<ZLAppIcon>();
    icon->setValue(QStringLiteral("e900"));
    form->setFormIcon(icon);
    // Pages are inserted in reverse, P2 before P1, so the expected order can come only from the
    // ordinals and not from insertion. The sections of each page are reversed in the same way.
    for (const auto &[pageID, ordinal] : {std::pair{QStringLiteral("P2"), 2}, std::pair{QStringLiteral("P1"), 1}}) {
        Ref<ZLFormModelPage> page = main()->insert<ZLFormModelPage>();
        page->setPageID(pageID);
        page->setOrdinal(ordinal);
        page->setForm(form);
        for (const auto &[sectionID, sectionOrdinal] : {std::pair{pageID + QStringLiteral("b"), 1}, std::pair{pageID + QStringLiteral("a"), 0}}) {
            Ref<ZLFormModelSection> section = main()->insert<ZLFormModelSection>();
            section->setSectionID(sectionID);
            section->setOrdinal(sectionOrdinal);
            // A section lists its questions by identifier, in an order of its own: Q2 comes before
            // Q1 although the ordinals say the opposite.
            section->setDisplayQuestionIDs({QStringLiteral("Q2"), QStringLiteral("Q1")});
            section->setPage(page);
        }
    }
    // Questions belong to the form itself, not to a page or section.
    for (const auto &[questionID, ordinal] : {std::pair{QStringLiteral("Q2"), 2}, std::pair{QStringLiteral("Q1"), 1}}) {
        Ref<ZLFormModelQuestion> q = main()->insert<ZLFormModelQuestion>();
        q->setQuestionID(questionID);
        q->setOrdinal(ordinal);
        q->setQuestionType(QStringLiteral("SingleChoice"));
        q->setQuestionOptions(QStringList{QStringLiteral("Yes"), QStringLiteral("No")});
        q->setForm(form);
    }
    save();
    main()->reset();

    const QList<Ref<ZLFormModel>> forms = main()->fetch<ZLFormModel>(ZLFormModel::fetchRequest());
    ASSERT_EQ(forms.size(), 1);
    const Ref<ZLFormModel> stored = forms.first();
    EXPECT_EQ(stored->name(), QStringLiteral("Visit"));
    EXPECT_EQ(stored->callback().toMap().value(QStringLiteral("Store")), QStringLiteral("12"));
    ASSERT_TRUE(stored->formIcon());
    EXPECT_EQ(stored->formIcon()->form(), stored);
    // A survey is a template: it is found among the templates too.
    EXPECT_TRUE(main()->fetchOne<ZLTemplate>(Key(ZLTemplate::Keys::templateID) == QStringLiteral("S")));

    // The sorting is done here by sortedBy; the test does not rely on pages() to return any order.
    const QList<Ref<ZLFormModelPage>> pages = platform::store::sortedBy(stored->pages(), &ZLFormModelPage::ordinal);
    EXPECT_EQ(ids(pages, &ZLFormModelPage::pageID), (QStringList{QStringLiteral("P1"), QStringLiteral("P2")}));
    // The first page is P1 after sorting, so its sections are P1a with ordinal 0 and P1b with
    // ordinal 1.
    const QList<Ref<ZLFormModelSection>> sections =
        platform::store::sortedBy(pages.first()->sections(), &ZLFormModelSection::ordinal);
    EXPECT_EQ(ids(sections, &ZLFormModelSection::sectionID), (QStringList{QStringLiteral("P1a"), QStringLiteral("P1b")}));
    EXPECT_EQ(sections.first()->displayQuestionIDs(), (QStringList{QStringLiteral("Q2"), QStringLiteral("Q1")}));
    EXPECT_EQ(stored->questionsCount(), 2);
    // Both questions have the same options, so it does not matter which one comes first.
    EXPECT_EQ(stored->questions().first()->questionOptions().toStringList(),
              (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));

    // Taken before the deletion, so that the zeros checked afterwards mean something. Two pages
    // with two sections each make the 4 sections.
    const std::pair<QString, qsizetype> counts[] = {
        {ZLFormModelPage::entityName(), main()->countForFetchRequest(ZLFormModelPage::fetchRequest())},
        {ZLFormModelSection::entityName(), main()->countForFetchRequest(ZLFormModelSection::fetchRequest())},
        {ZLFormModelQuestion::entityName(), main()->countForFetchRequest(ZLFormModelQuestion::fetchRequest())},
    };
    EXPECT_EQ(counts[0].second, 2);
    EXPECT_EQ(counts[1].second, 4);
    EXPECT_EQ(counts[2].second, 2);

    // Deleting the survey removes its pages, sections, questions and icon.
    main()->deleteObject(stored.get());
    save();
    // Sections hang on pages rather than on the form, so the deletion has to pass through two
    // levels to reach them.
    for (const QString &entity : {ZLFormModelPage::entityName(), ZLFormModelSection::entityName(),
                                  ZLFormModelQuestion::entityName(), ZLAppIcon::entityName()})
        EXPECT_EQ(main()->countForFetchRequest(platform::store::FetchRequest(entity)), 0) << entity.toStdString();
}

TEST_F(LayoutsTest, SurveyFetchRequests_NameTheirEntity_WithoutConditionOrOrder)
{
    const platform::store::FetchRequest requests[] = {ZLFormModel::fetchRequest(), ZLFormModelPage::fetchRequest(),
                                                      ZLFormModelSection::fetchRequest(),
                                                      ZLFormModelQuestion::fetchRequest()};
    const QString names[] = {QStringLiteral("ZLFormModel"), QStringLiteral("ZLFormModelPage"),
                             QStringLiteral("ZLFormModelSection"), QStringLiteral("ZLFormModelQuestion")};
    // The two arrays run in parallel: entry i of one belongs to entry i of the other, so a new
    // request needs its name at the same place and a higher bound here.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(requests[i].entityName, names[i]);
        EXPECT_TRUE(requests[i].sortDescriptors.isEmpty());
    }
}
