/*
 * Turns a list parameter into a searchable grid of tiles and reports the chosen positions to a
 * delegate. initWithParameter() prepares the bar buttons and the items before there is a view;
 * viewDidLoad() then makes the grid and the search bar, which call back into the picker. The full
 * list and the list on show share the same item objects, while the selection is kept apart as
 * positions in the full list, so a search leaves it intact. A change of filter or selection is
 * followed by reloadTiles(), which has the grid ask for its tiles again.
 */
#include "pickers/CollectionPickerViewController.h"

#include "pickers/CollectionPickerCell.h"
#include "pickers/RemoteImageLoader.h"

#include "pickers/ZLParametersHelper.h"

#include "Model/CoreData/ZLActionColorParameter.h"
#include "Model/CoreData/ZLActionDynamicCollectionParameter.h"
#include "Model/CoreData/ZLActionListParameter.h"
#include "Model/CoreData/ZLActionParameter.h"
#include "Model/CoreData/ZLActionParameterizedParameter.h"
#include "Model/CoreData/ZLActionSimpleListParameter.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLReportColorParameter.h"
#include "Model/CoreData/ZLReportDynamicCollectionParameter.h"
#include "Model/CoreData/ZLReportListParameter.h"
#include "Model/CoreData/ZLReportParameter.h"
#include "Model/CoreData/ZLReportParameterizedParameter.h"
#include "Model/CoreData/ZLReportSimleListParameter.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Traits.h"
#include "platform/kit/View.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

// What a tile shows besides its text. The colour is absent when the entry has none, which is not
// the same as the fallback colour given to a value without an entry.
struct Look
{
    std::optional<QColor> colour;
    QString pictureUrl;
};

// A template, because list members and data rows are different types that share only these two
// getters by name.
template <class Entry>
Look lookOf(const Entry &entry)
{
    return {entry->backgroundColor(), entry->pictureURL()};
}

// Appends the looks of the parameter's rows if it is of this kind. The result tells whether the
// kind matched, not whether there were rows: a matching parameter with no rows still gives true
// and ends the caller's search.
template <class Kind>
bool choiceRowLooks(ZLParameter *parameter, std::vector<Look> &looks)
{
    auto *kind = dynamic_cast<Kind *>(parameter);
    if (!kind)
        return false;
    for (const auto &row : kind->choiceRows())
        looks.push_back(lookOf(row));
    return true;
}

// The colour and picture of each value, in value order. The row kinds take the rows their value
// texts come from (a parameterized list's or a dynamic collection's rows are not its data item's
// rows in order); a value without its member or row gets none, and the caller the fallback.
std::vector<Look> valueLooks(const platform::store::Ref<ZLParameter> &parameter)
{
    std::vector<Look> looks;
    ZLParameter *raw = parameter.get();
    if (parameter->type() == QLatin1String("List")) {
        if (auto *list = dynamic_cast<ZLReportListParameter *>(raw))
            for (const auto &member : list->allowedMembersArray())
                looks.push_back(lookOf(member));
        else if (auto *actionList = dynamic_cast<ZLActionListParameter *>(raw))
            for (const auto &member : actionList->allowedMembersArray())
                looks.push_back(lookOf(member));
        // Returns even when neither cast matched; the looks are then empty and the tiles take the
        // fallback.
        return looks;
    }
    // The chain stops at the first kind that matches, so the looks are filled from one source only
    // and stay in step with the values.
    if (choiceRowLooks<ZLReportSimleListParameter>(raw, looks) || choiceRowLooks<ZLReportColorParameter>(raw, looks)
        || choiceRowLooks<ZLReportDynamicCollectionParameter>(raw, looks) || choiceRowLooks<ZLReportParameterizedParameter>(raw, looks)
        || choiceRowLooks<ZLActionSimpleListParameter>(raw, looks) || choiceRowLooks<ZLActionColorParameter>(raw, looks)
        || choiceRowLooks<ZLActionDynamicCollectionParameter>(raw, looks) || choiceRowLooks<ZLActionParameterizedParameter>(raw, looks))
        return looks;
    // For the remaining kinds the data item's own row order is taken as the value order. Without a
    // data item the looks stay empty.
    if (const platform::store::Ref<ZLDataItem> dataItem = ZLCoreData::dataItemByID(parameter->dataItemID()))
        for (const auto &row : dataItem->rowsArray())
            looks.push_back(lookOf(row));
    return looks;
}

QString tileGlyph(char16_t code)
{
    return QString(QChar(code));
}

} // namespace

// Makes a picker that is ready to present, though its view is not loaded yet. A multiple choice
// gets "Done" and the select-all button; a single choice gets neither, because the tap itself
// finishes it.
kit::Ref<CollectionPickerViewController> CollectionPickerViewController::initWithParameter(const platform::store::Ref<ZLParameter> &parameter)
{
    if (!parameter)
        return nullptr;
    auto picker = std::make_shared<CollectionPickerViewController>();
    picker->m_parameter = parameter;
    picker->setTitle(parameter->name());

    // The buttons belong to the picker's own navigation item, so an action holding the picker
    // strongly would form a cycle and keep it alive. The pointer is to the base class, hence the
    // cast back before the member is called.
    std::weak_ptr<kit::ViewController> weak = picker;
    auto action = [weak](void (CollectionPickerViewController::*member)()) {
        return [weak, member](kit::BarButtonItem &) {
            if (auto self = std::dynamic_pointer_cast<CollectionPickerViewController>(weak.lock()))
                ((*self).*member)();
        };
    };
    // The glyph codes lie in Unicode's private use area, where ordinary fonts have no agreed
    // shape, so these titles need the icon font.
    const std::optional<QFont> iconFont = SkinManager::defaultManager().fonts().icoMoonFont().fontWithSize(GlyphPointSize);
    auto glyphButton = [&](char16_t code, void (CollectionPickerViewController::*member)()) {
        kit::Ref<kit::BarButtonItem> item = kit::BarButtonItem::withTitle(tileGlyph(code), kit::BarButtonItem::Style::Plain, action(member));
        item->setTitleFont(iconFont);
        return item;
    };
    const kit::Ref<kit::BarButtonItem> cancelItem =
        kit::BarButtonItem::withTitle(QStringLiteral("Cancel"), kit::BarButtonItem::Style::Plain, action(&CollectionPickerViewController::cancel));
    const kit::Ref<kit::BarButtonItem> searchItem = glyphButton(SearchGlyph, &CollectionPickerViewController::toogleSearch);
    picker->navigationItem().setLeftBarButtonItems({cancelItem, toolbarSpace(), searchItem, toolbarSpace(), toolbarSpace(), toolbarSpace()});

    if (parameter->isMultiSelect()) {
        const kit::Ref<kit::BarButtonItem> doneItem =
            kit::BarButtonItem::withTitle(QStringLiteral("Done"), kit::BarButtonItem::Style::Done, action(&CollectionPickerViewController::done));
        picker->m_selectAllButton = glyphButton(SelectAllGlyph, &CollectionPickerViewController::toogleSelectAll);
        picker->navigationItem().setRightBarButtonItems(
            {doneItem, toolbarSpace(), picker->m_selectAllButton, toolbarSpace(), toolbarSpace(), toolbarSpace()});
    } else {
        picker->m_isSingleSelect = true;
    }
    // Reads m_parameter, so it has to come after that is set.
    picker->buildItems();
    return picker;
}

kit::Ref<kit::NavigationController>
CollectionPickerViewController::formSheetForParameter(const platform::store::Ref<ZLParameter> &parameter,
                                                      const kit::Ref<CollectionPickerViewControllerDelegate> &delegate)
{
    kit::Ref<CollectionPickerViewController> picker = initWithParameter(parameter);
    if (!picker)
        return nullptr;
    picker->setDelegate(delegate);
    auto navigation = std::make_shared<kit::NavigationController>(picker);
    navigation->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
    return navigation;
}

// Fills the items and the starting selection from the parameter. With values A, B, C and B chosen,
// the items get key indexes 0, 1, 2 and the selection is {1}. A parameter that is neither a
// report's nor an action's gives no values, and the grid is empty.
void CollectionPickerViewController::buildItems()
{
    QStringList values;
    ZLParametersHelper::Positions chosen;
    if (auto report = platform::store::ref_cast<ZLReportParameter>(m_parameter)) {
        values = ZLParametersHelper::stringsArrayOfAllValuesOfReportParameter(report);
        chosen = ZLParametersHelper::indexesArrayOfSelectedValuesOfReportParameter(report);
    } else if (auto actionParameter = platform::store::ref_cast<ZLActionParameter>(m_parameter)) {
        values = ZLParametersHelper::stringsArrayOfAllValuesOfActionParameter(actionParameter);
        chosen = ZLParametersHelper::indexesArrayOfSelectedValuesOfActionParameter(actionParameter);
    }
    m_selectedIndexes.clear();
    for (const qint64 position : chosen)
        m_selectedIndexes.append(qsizetype(position));

    // With no values there is nothing to dress, so the rows are not looked up.
    const std::vector<Look> looks = values.isEmpty() ? std::vector<Look>() : valueLooks(m_parameter);
    const QColor fallback = SkinManager::defaultManager().colors().cellBackgroundColor();
    QList<std::shared_ptr<CollectionPickerItem>> items;
    items.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        auto item = std::make_shared<CollectionPickerItem>();
        item->setKeyIndex(i);
        item->setValue(values.at(i));
        // There may be fewer looks than values: with five values and three looks, items 3 and 4
        // take the fallback colour and no picture. An entry that exists but has no colour keeps
        // none, and its tile stays transparent.
        if (size_t(i) < looks.size()) {
            item->setBackgroundColor(looks[size_t(i)].colour);
            item->setImageUrl(looks[size_t(i)].pictureUrl);
        } else {
            item->setBackgroundColor(fallback);
            item->setImageUrl(QStringLiteral(""));
        }
        items.append(std::move(item));
    }
    // Both lists hold the same items; a search replaces only the second.
    m_originalObjectsArray = items;
    m_presentObjectArray = items;
}

CollectionPickerViewController::CollectionPickerViewController() = default;

CollectionPickerViewController::~CollectionPickerViewController()
{
    // The grid sits under the root view, which the base class holds, so it can still exist at this
    // point. Unhooked, it cannot call into a picker that is partly destroyed.
    if (m_collectionView) {
        m_collectionView->setDataSource(static_cast<kit::CollectionViewDataSource *>(nullptr));
        m_collectionView->setCollectionDelegate(static_cast<kit::CollectionViewDelegate *>(nullptr));
    }
    if (m_searchBar) {
        m_searchBar->setDelegate(static_cast<kit::SearchBarDelegate *>(nullptr));
        // While the search is closed the bar is in no view: it is the picker's own.
        if (!m_searchBar->parent())
            delete m_searchBar.data();
    }
}

kit::Ref<kit::BarButtonItem> CollectionPickerViewController::toolbarSpace()
{
    return kit::BarButtonItem::flexibleSpace();
}

// The size is only a start: viewDidLoad() takes the children's geometry from it, and their
// autoresizing masks carry them along when the root gets its real size.
void CollectionPickerViewController::loadView()
{
    auto *root = new QWidget;
    root->resize(768, 1024);
    setView(root);
}

void CollectionPickerViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    QWidget *root = view();
    SkinManager &skin = SkinManager::defaultManager();
    kit::view::setBackgroundColor(root, skin.colors().containerBackgroundColor());

    m_layout = std::make_shared<kit::FlowLayout>();
    // No insets here and no spacing in the layout's callbacks, so the tiles touch and a row can
    // use the full width that itemSide() divides.
    m_layout->setSectionInset(QMargins());
    m_layout->setDelegate(static_cast<kit::FlowLayoutDelegate *>(this));
    m_collectionView = new kit::CollectionView(m_layout, root);
    m_collectionView->setGeometry(root->rect());
    kit::view::setAutoresizingMask(m_collectionView, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    kit::view::addSubview(root, m_collectionView);
    m_collectionView->setCollectionDelegate(static_cast<kit::CollectionViewDelegate *>(this));
    m_collectionView->setDataSource(static_cast<kit::CollectionViewDataSource *>(this));
    kit::view::setBackgroundColor(m_collectionView, Qt::transparent);
    m_collectionView->registerNib(CollectionPickerCell::NibName, CellIdentifier);
    // In single mode the grid holds one selection at most; the picker's own m_selectedIndexes
    // still decides which tiles carry a mark.
    m_collectionView->setAllowsMultipleSelection(!m_isSingleSelect);

    // The bar starts without a parent and hidden; openSearch() puts it into the root view, and
    // closeSearch() takes it out again.
    m_searchBar = new kit::SearchBar;
    m_searchBar->setGeometry(0, 0, root->width(), SearchBarHeight);
    kit::view::setAutoresizingMask(m_searchBar, kit::view::FlexibleWidth | kit::view::FlexibleBottomMargin);
    m_searchBar->setDelegate(static_cast<kit::SearchBarDelegate *>(this));
    kit::view::setBackgroundColor(m_searchBar, skin.colors().navBarBackgrounColor());
    m_searchBar->hide();

    // Comes last because it needs the search bar and takes its width from the loaded view.
    addKeyboardAccesories();
}

// Asks for tile sizes again after each layout, as the tile side depends on the grid's width. The
// flag stops a layout caused by the batch itself from starting another. The grid is tested before
// the flag is raised; the other way round, a pass without a grid would leave it raised for good.
void CollectionPickerViewController::viewDidLayoutSubviews()
{
    kit::ViewController::viewDidLayoutSubviews();
    // The empty batch asks the sizes again for the new bounds and moves nothing itself.
    if (!m_collectionView || std::exchange(m_inLayoutPass, true))
        return;
    m_collectionView->performBatchUpdates({}, {});
    m_inLayoutPass = false;
}

// The grid ---------------------------------------------------------------------------------------

int CollectionPickerViewController::numberOfItemsInSection(kit::CollectionView *, int)
{
    return int(m_presentObjectArray.size());
}

// Fills a tile for a position in the list on show, which under a search differs from the key
// index. A cell of another class, or a position outside the list, is handed back as it was
// dequeued.
kit::CollectionViewCell *CollectionPickerViewController::cellForItemAtIndexPath(kit::CollectionView *collection,
                                                                               const kit::IndexPath &indexPath)
{
    kit::CollectionViewCell *dequeued = collection->dequeueReusableCell(CellIdentifier, indexPath);
    auto *cell = dynamic_cast<CollectionPickerCell *>(dequeued);
    if (!cell || indexPath.item() < 0 || indexPath.item() >= m_presentObjectArray.size())
        return dequeued;
    const CollectionPickerItem &item = *m_presentObjectArray.at(indexPath.item());
    // A value without a colour leaves the transparent background that prepareForReuse() set.
    if (item.backgroundColor())
        kit::view::setBackgroundColor(cell->contentView(), *item.backgroundColor());
    if (cell->textLabel())
        cell->textLabel()->setText(item.value());
    if (cell->imageView()) {
        // Loaded once, for the first tile, and shared by the later ones.
        static const QImage placeholder = ZLFormats::imageNamed(PlaceholderImageName);
        // Strict parsing makes a malformed address an invalid URL instead of having it corrected;
        // a value without a picture gives an empty one.
        RemoteImageLoader::shared().setImage(cell->imageView(), QUrl(item.imageUrl(), QUrl::StrictMode), placeholder);
    }
    // Only chosen tiles are told; the rest rely on having been reset. There is no fade, because
    // this also runs on the reload after a tap and would fade in every mark again.
    if (item.keyIndex() && m_selectedIndexes.contains(*item.keyIndex()))
        cell->showSelection(true, false);
    return cell;
}

// Four columns on a pad or where the height is compact, otherwise two. A grid 768 wide on a pad
// gives 192, and one 375 wide in two columns gives 187.5.
double CollectionPickerViewController::itemSide() const
{
    if (!m_collectionView)
        return 0;
    const kit::TraitCollection traits = traitCollection();
    const int columns =
        traits.verticalSizeClass == kit::SizeClass::Compact || traits.userInterfaceIdiom == kit::UserInterfaceIdiom::Pad ? 4 : 2;
    return double(m_collectionView->width()) / columns;
}

QSize CollectionPickerViewController::sizeForItemAtIndexPath(kit::CollectionView *, kit::FlowLayout *, const kit::IndexPath &)
{
    // The layout places whole points; the fraction goes, so a line never overflows.
    const int side = int(std::floor(itemSide()));
    return QSize(side, side);
}

// In single mode a tap is the answer and is reported at once. In multiple mode it toggles the
// value: with {1, 4} chosen, a tap on 4 leaves {1}, and a tap on 2 gives {1, 4, 2}.
void CollectionPickerViewController::didSelectItemAtIndexPath(kit::CollectionView *, const kit::IndexPath &indexPath)
{
    if (indexPath.item() < 0 || indexPath.item() >= m_presentObjectArray.size())
        return;
    const std::optional<qsizetype> key = m_presentObjectArray.at(indexPath.item())->keyIndex();
    if (!key)
        return;
    if (m_isSingleSelect) {
        // The first choice is the answer; the delegate closes the picker, and a second report
        // would reach a screen that has already taken one.
        if (m_choiceReported)
            return;
        m_selectedIndexes = {*key};
        // Raised before done(), so that a tap arriving while the delegate is still handling the
        // report is already ignored.
        m_choiceReported = true;
        done();
        return;
    }
    // The picker's list decides, not the grid's selection. Values chosen beforehand are marked on
    // their tiles without being selected in the grid, so a tap on one can arrive as a selection
    // and must take it out.
    if (const qsizetype at = m_selectedIndexes.indexOf(*key); at >= 0)
        m_selectedIndexes.removeAt(at);
    else
        m_selectedIndexes.append(*key);
    reloadTiles();
}

// Takes the value out of the choice, and does nothing to the choice if it was not there. Single
// mode ignores this, since its answer is given by the selecting tap.
void CollectionPickerViewController::didDeselectItemAtIndexPath(kit::CollectionView *, const kit::IndexPath &indexPath)
{
    if (m_isSingleSelect || indexPath.item() < 0 || indexPath.item() >= m_presentObjectArray.size())
        return;
    const std::optional<qsizetype> key = m_presentObjectArray.at(indexPath.item())->keyIndex();
    if (!key)
        return;
    if (const qsizetype at = m_selectedIndexes.indexOf(*key); at >= 0)
        m_selectedIndexes.removeAt(at);
    reloadTiles();
}

// Before the view is loaded there is no grid and nothing to refresh; the first load reads the
// lists as they then stand.
void CollectionPickerViewController::reloadTiles()
{
    if (m_collectionView)
        m_collectionView->reloadData();
}

// Result ----------------------------------------------------------------------------------------

void CollectionPickerViewController::done()
{
    // The keyboard goes first, because the delegate may dismiss the picker during the call below.
    if (m_searchBar)
        kit::keyboard::resignFirstResponder(m_searchBar->field());
    // Taps append in the order they are made, so {4, 1} is sorted and the delegate gets {1, 4}, in
    // value order.
    std::sort(m_selectedIndexes.begin(), m_selectedIndexes.end());
    if (auto delegate = m_delegate.lock())
        delegate->collectionPicker(this, m_selectedIndexes, m_parameter);
}

// Reports only that the user gave up. The changed selection is not passed on, and as the parameter
// was never written there is nothing to undo.
void CollectionPickerViewController::cancel()
{
    if (m_searchBar)
        kit::keyboard::resignFirstResponder(m_searchBar->field());
    if (auto delegate = m_delegate.lock())
        delegate->collectionPickerDidCancel(this);
}

// Search ----------------------------------------------------------------------------------------

void CollectionPickerViewController::searchBarTextDidChange(kit::SearchBar *, const QString &text)
{
    // The filter runs first, because the reload reads the list it produces.
    filterArray(text);
    reloadTiles();
}

// Picks the items to show without touching the selection, and leaves the reload to the caller. An
// item keeps its key index: searching "c" in A, B, C shows one tile at position 0 whose key index
// is still 2, so a tap chooses the right value.
void CollectionPickerViewController::filterArray(const QString &byValue)
{
    if (byValue.isEmpty()) {
        m_presentObjectArray = m_originalObjectsArray;
        return;
    }
    // Both sides are lowered, so case does not matter, and the text may stand anywhere in the
    // value: "AN" finds both "Banana" and "Orange". The order of the full list is kept.
    const QString wanted = byValue.toLower();
    QList<std::shared_ptr<CollectionPickerItem>> shown;
    for (const auto &item : std::as_const(m_originalObjectsArray))
        if (item->value().toLower().contains(wanted))
            shown.append(item);
    m_presentObjectArray = std::move(shown);
}

void CollectionPickerViewController::clearSearch()
{
    if (!m_searchBar || m_searchBar->text().isEmpty())
        return;
    m_searchBar->setText(QString());
    // Filters and reloads here, so the result does not depend on whether setText() reports the
    // change.
    filterArray(QString());
    reloadTiles();
}

void CollectionPickerViewController::toogleSearch()
{
    if (m_isSearchOpen)
        closeSearch();
    else
        openSearch();
}

void CollectionPickerViewController::openSearch()
{
    if (!m_searchBar || !isViewLoaded())
        return;
    // Raised before the animation starts: if a closing animation is still under way, its end sees
    // the flag and leaves the bar in the view.
    m_isSearchOpen = true;
    QWidget *root = view();
    // The bar starts just above the top edge, at -44, and the animation slides it down to 0.
    m_searchBar->setGeometry(0, -SearchBarHeight, root->width(), SearchBarHeight);
    kit::view::addSubview(root, m_searchBar);
    m_searchBar->show();
    m_searchBar->raise();
    QPointer<kit::SearchBar> bar = m_searchBar;
    QPointer<kit::CollectionView> grid = m_collectionView;
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    kit::animate(SearchAnimationDuration, [weak, bar, grid] {
        if (weak.expired() || !bar)
            return;
        if (QWidget *parent = bar->parentWidget())
            bar->setGeometry(0, 0, parent->width(), SearchBarHeight);
        // Moves the tiles down by the bar's height, so that the first row is not covered by it.
        if (grid)
            grid->setContentInset(QMargins(0, SearchBarHeight, 0, 0));
        kit::keyboard::becomeFirstResponder(bar->field());
    });
}

// Slides the bar out and takes it off the view. The search text and its filter stay, so the grid
// goes on showing the matches and a reopened bar still holds the text.
void CollectionPickerViewController::closeSearch()
{
    if (!m_searchBar || !isViewLoaded())
        return;
    m_isSearchOpen = false;
    kit::keyboard::resignFirstResponder(m_searchBar->field());
    QPointer<kit::SearchBar> bar = m_searchBar;
    QPointer<kit::CollectionView> grid = m_collectionView;
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    kit::animate(
        SearchAnimationDuration,
        [weak, bar, grid] {
            if (weak.expired() || !bar)
                return;
            if (QWidget *parent = bar->parentWidget())
                bar->setGeometry(0, -SearchBarHeight, parent->width(), SearchBarHeight);
            if (grid)
                grid->setContentInset(QMargins());
        },
        [weak, bar](bool) {
            auto self = std::dynamic_pointer_cast<CollectionPickerViewController>(weak.lock());
            // Reopened meanwhile: the bar stays.
            if (!self || !bar || self->m_isSearchOpen)
                return;
            bar->hide();
            // Without a parent the bar is the picker's own again: openSearch() can add it once
            // more, and the destructor deletes it if it is still out of the view.
            bar->setParent(nullptr);
        });
}

// Builds the strip shown with the keyboard. "Clear" empties the search and leaves it open; "Done"
// here closes only the search, unlike the "Done" in the navigation bar, which reports the choice.
void CollectionPickerViewController::addKeyboardAccesories()
{
    if (!m_searchBar)
        return;
    auto *toolbar = new QWidget;
    toolbar->setGeometry(0, 0, isViewLoaded() ? view()->width() : 0, SearchBarHeight);
    kit::view::setBackgroundColor(toolbar, SkinManager::defaultManager().colors().navBarBackgrounColor());
    auto *row = new QHBoxLayout(toolbar);
    row->setContentsMargins(12, 0, 12, 0);
    auto *clear = new QPushButton(QStringLiteral("Clear"), toolbar);
    clear->setFlat(true);
    kit::view::setAccessibilityIdentifier(clear, QStringLiteral("searchClearButton"));
    auto *close = new QPushButton(QStringLiteral("Done"), toolbar);
    close->setFlat(true);
    kit::view::setAccessibilityIdentifier(close, QStringLiteral("searchDoneButton"));
    row->addWidget(clear);
    row->addStretch(1);
    row->addWidget(close);
    // The picker has to be owned by a shared pointer by now, otherwise this pointer is empty and
    // the buttons do nothing.
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    auto action = [weak](void (CollectionPickerViewController::*member)()) {
        return [weak, member] {
            if (auto self = std::dynamic_pointer_cast<CollectionPickerViewController>(weak.lock()))
                ((*self).*member)();
        };
    };
    // The button is also the connection's context, so the connection ends with it.
    QObject::connect(clear, &QPushButton::clicked, clear, action(&CollectionPickerViewController::clearSearch));
    QObject::connect(close, &QPushButton::clicked, close, action(&CollectionPickerViewController::closeSearch));
    m_searchBar->setInputAccessoryView(toolbar);
}

// Select all ------------------------------------------------------------------------------------

void CollectionPickerViewController::toogleSelectAll()
{
    if (m_isAllSelected)
        deSelectAllValues();
    else
        selectAllValues();
}

// Chooses the tiles on show and replaces the earlier choice: if a search leaves the values at 2
// and 5, the selection becomes {2, 5}. The button then offers the opposite action.
void CollectionPickerViewController::selectAllValues()
{
    if (m_selectAllButton)
        m_selectAllButton->setTitle(tileGlyph(DeselectAllGlyph));
    m_selectedIndexes.clear();
    for (const auto &item : std::as_const(m_presentObjectArray))
        if (item->keyIndex())
            m_selectedIndexes.append(*item->keyIndex());
    reloadTiles();
    m_isAllSelected = true;
}

// Empties the whole choice, including values that a search is hiding, and puts the select-all
// glyph back.
void CollectionPickerViewController::deSelectAllValues()
{
    if (m_selectAllButton)
        m_selectAllButton->setTitle(tileGlyph(SelectAllGlyph));
    m_selectedIndexes.clear();
    reloadTiles();
    m_isAllSelected = false;
}
