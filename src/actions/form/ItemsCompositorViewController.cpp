/*
 * Keeps a working list of table parameter items and shows each as a table section, whose index is
 * the item's position in the list. Adding or tapping an item wraps its parameters in a temporary
 * action, which the action form edits; the form's update and cancel blocks first dissolve that
 * action and then list, refresh or delete the item. Items are live objects of the main store
 * context, so edits and deletions reach them at once, while the list itself goes back to the
 * caller only through the completion. The caller sets name, items and define parameters before the
 * view loads, because loading copies them into the screen. Positions are written back as ordinals
 * whenever the list changes, so a later opening can restore the order.
 */
#include "actions/form/ItemsCompositorViewController.h"

#include "actions/form/ActionViewController.h"

#include "import/ZLCoreDataImport.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLActionParameter.h"
#include "Model/CoreData/ZLActionTableParameter.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLParameter.h"
#include "Model/CoreData/ZLTableParameterItem.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/foundation/Log.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Nib.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"
#include "platform/store/Context.h"

#include <QLabel>

#include <algorithm>

using platform::store::Ref;
using platform::store::ref_cast;

namespace {

// Also what the height formula for edited items gives for a single parameter: 55 * 1 + 52 = 107.
constexpr int kCardHeight = 107;
constexpr double kRowAnimationTime = 0.3;

const QString kNoValue = QStringLiteral("No Value");

// A reference to an entity outlives its deletion: it counts only while the object is there.
bool alive(const platform::store::ManagedObject *object)
{
    return object && object->isValid() && !object->isDeleted();
}

// The pointer is borrowed from the shared context and may be null, so callers check it before
// inserting.
platform::store::Context *mainContext()
{
    return ZLCoreData::mainContext().get();
}

// The temporary action lends the item's copies to the editor only: they go back to the item
// before the action goes, or its delete rule would take them along.
void discardTemporaryAction(const Ref<ZLAction> &action)
{
    // An action that is already deleted is skipped, so a repeated call does no harm.
    if (!action || !alive(action.get()))
        return;
    for (const Ref<ZLActionParameter> &parameter : action->actionParameters())
        action->removeActionParametersObject(parameter.get());
    if (platform::store::Context *context = action->managedObjectContext())
        context->deleteObject(action.get());
}

} // namespace

// Gives null when the scene has not been registered, or when it produces a controller of another
// type.
kit::Ref<ItemsCompositorViewController> ItemsCompositorViewController::createFromStoryboard()
{
    if (!kit::Storyboard::hasScene(StoryboardName, Identifier))
        return nullptr;
    kit::Ref<kit::ViewController> made = kit::Storyboard::storyboardWithName(StoryboardName)->instantiateViewControllerWithIdentifier(Identifier);
    return std::dynamic_pointer_cast<ItemsCompositorViewController>(made);
}

ItemsCompositorViewController::ItemsCompositorViewController() = default;
ItemsCompositorViewController::~ItemsCompositorViewController() = default;

// Works only while a shared_ptr owns the controller, so it must not be called from the constructor
// or the destructor.
std::weak_ptr<ItemsCompositorViewController> ItemsCompositorViewController::weakSelf()
{
    return std::static_pointer_cast<ItemsCompositorViewController>(shared_from_this());
}

void ItemsCompositorViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    const QColor background = SkinManager::defaultManager().colors().containerBackgroundColor();
    if (QWidget *root = viewIfLoaded())
        kit::view::setBackgroundColor(root, background);
    // The list starts afresh from the items the caller passed, in their given order. Null
    // references and items deleted in the meantime are dropped, so positions count only the items
    // that remain.
    m_itemsArray.clear();
    for (const ItemRef &item : std::as_const(m_preSelectedItems))
        if (item && alive(item.get()))
            m_itemsArray.append(item);
    setTitle(m_parametersName);
    // The builder hands over the table before the view is set; without a table the list still
    // works, but nothing is drawn.
    if (kit::TableView *table = m_itemsTableView) {
        table->setSeparatorStyleNone(true);
        kit::view::setBackgroundColor(table, background);
        table->setDataSource(static_cast<kit::TableViewDataSource *>(this));
        table->setTableDelegate(static_cast<kit::TableViewDelegate *>(this));
        table->reloadData();
    }
}

// --- Items ---

Ref<ZLAction> ItemsCompositorViewController::owningAction() const
{
    // Takes the first define parameter that belongs to a table parameter with an action. Entries
    // of other kinds or without a table are passed over, and the result is null if none leads to
    // an action.
    for (const Ref<ZLParameter> &define : m_defineParametersArray) {
        const Ref<ZLActionParameter> parameter = ref_cast<ZLActionParameter>(define);
        const Ref<ZLActionTableParameter> table = parameter ? parameter->actionTableParameter() : Ref<ZLActionTableParameter>();
        if (table && table->action())
            return table->action();
    }
    return {};
}

// Copies by way of the parameter's dictionary form, which the importer turns into a new object in
// the main context. The original itself is not changed.
Ref<ZLActionParameter> ItemsCompositorViewController::duplicateNewActionParameter(const Ref<ZLActionParameter> &parameter)
{
    if (!parameter || !alive(parameter.get()))
        return {};
    platform::store::Context *context = parameter->managedObjectContext();
    const ZLCoreDataImport::ContextRef shared = ZLCoreData::mainContext();
    // The copy is made in the main context, so an original living in another context is refused.
    // This keeps the copy in the same context as the item it will be attached to.
    if (!context || shared.get() != context)
        return {};
    // A definition the copy cannot read gives no copy.
    return ZLCoreDataImport::duplicateActionParameter(parameter->dnaDict(), shared);
}

// Makes an item that is not yet in the list; the caller must either list it or delete it. Define
// parameters that are not action parameters, or that cannot be copied, are left out, so the item
// can end up with fewer parameters than there are defines, or with none.
ItemsCompositorViewController::ItemRef ItemsCompositorViewController::createItem()
{
    platform::store::Context *context = mainContext();
    if (!context)
        return {};
    const ItemRef item = context->insert<ZLTableParameterItem>();
    if (!item)
        return {};
    for (const Ref<ZLParameter> &define : m_defineParametersArray) {
        const Ref<ZLActionParameter> parameter = ref_cast<ZLActionParameter>(define);
        if (!parameter)
            continue;
        if (const Ref<ZLActionParameter> copy = duplicateNewActionParameter(parameter))
            copy->setTableParameter(item);
    }
    return item;
}

void ItemsCompositorViewController::deleteItem(const ItemRef &item)
{
    if (!item)
        return;
    // Taken out of the list before the check below, so that a reference to an already deleted
    // object disappears from the list too.
    m_itemsArray.removeIf([&](const ItemRef &shown) { return shown.get() == item.get(); });
    if (!alive(item.get()))
        return;
    // Out of its table first: the table's count of items must not go on counting it until the
    // context is saved.
    item->setActionTableParameter(nullptr);
    item->setReportTableParameter(nullptr);
    if (platform::store::Context *context = item->managedObjectContext())
        context->deleteObject(item.get());
}

// With items numbered 0, 1 and 2, removing the middle one leaves 0 and 2, and the last is then set
// to 1. Ordinals that already match are not written, which leaves those objects untouched.
void ItemsCompositorViewController::renumberItems()
{
    for (int i = 0; i < m_itemsArray.size(); ++i)
        if (alive(m_itemsArray[i].get()) && m_itemsArray[i]->ordinal() != i)
            m_itemsArray[i]->setOrdinal(i);
}

void ItemsCompositorViewController::reloadAllSections()
{
    kit::TableView *table = m_itemsTableView;
    if (!table)
        return;
    // Names every section of the list, for example 0, 1 and 2 for three items. An empty list has
    // no section to name, so the table is reloaded as a whole instead.
    std::vector<int> sections(size_t(m_itemsArray.size()));
    for (size_t i = 0; i < sections.size(); ++i)
        sections[i] = int(i);
    if (sections.empty())
        table->reloadData();
    else
        table->reloadSections(sections, kit::TableView::RowAnimation::None);
}

// Removes the item from list and store first and adapts the table afterwards, because the table
// asks this class for its section count. An index outside the list, such as the -1 of a failed
// search, is ignored.
void ItemsCompositorViewController::deleteItemIndex(int index)
{
    if (index < 0 || index >= m_itemsArray.size())
        return;
    // A copy of the reference is needed: deleteItem takes its argument by reference and removes
    // that very element from the list.
    const ItemRef item = m_itemsArray[index];
    kit::TableView *table = m_itemsTableView;
    // Must be asked before the deletion, while the table's sections still match the list and the
    // index still means this item's card.
    const bool onScreen = table && index < table->numberOfSections() && table->cellForRowAtIndexPath({index, 0});
    deleteItem(item);
    // The ordinals follow the positions now: a later opening sorts the items by them, also those
    // whose cards were never drawn again.
    renumberItems();
    if (!table)
        return;
    if (!onScreen) {
        reloadAllSections();
        return;
    }
    table->beginUpdates();
    table->deleteSections({index}, kit::TableView::RowAnimation::Left);
    table->endUpdates();
    std::weak_ptr<ItemsCompositorViewController> weak = weakSelf();
    // The remaining cards still carry the numbers and tags of their old positions. The reload
    // after the removal draws them anew, which matters because the swipe buttons find their item
    // by the tag.
    kit::animate(kRowAnimationTime, [] {}, [weak](bool) {
        if (auto compositor = weak.lock())
            compositor->reloadAllSections();
    });
}

// --- The bar buttons ---

void ItemsCompositorViewController::addItem()
{
    // The item exists in the store before the editor opens, so each way out that does not save it
    // has to delete it again.
    const ItemRef item = createItem();
    if (!item)
        return;
    const QList<Ref<ZLParameter>> parameters = item->parametersArray();
    if (parameters.isEmpty() || !ref_cast<ZLActionParameter>(parameters.first())) {
        // Nothing to edit: the item is not listed and goes at once.
        if (platform::store::Context *context = item->managedObjectContext())
            context->deleteObject(item.get());
        return;
    }
    // The section is -1 because the new item has no card until it is saved.
    presentEditorForItem(item, true, -1);
}

void ItemsCompositorViewController::done()
{
    // Numbering comes before the completion so that the receiver finds ordinals equal to the list
    // positions.
    renumberItems();
    if (m_completion)
        m_completion(QList<ItemRef>(m_itemsArray));
    // When the screen sits inside a navigation controller, that controller is the one to dismiss,
    // so the whole sheet closes.
    kit::ViewController *shownFrom = navigationController() ? static_cast<kit::ViewController *>(navigationController()) : this;
    shownFrom->dismiss(true);
}

// --- The item editor ---

Ref<ZLAction> ItemsCompositorViewController::temporaryActionForItem(const ItemRef &item)
{
    // The action form edits an action, not an item, so the item's parameters are lent to a new
    // action carrying the table's name. They stay attached to the item as well. Each action made
    // here has to end in discardTemporaryAction; deleting it directly would take the parameters
    // along.
    platform::store::Context *context = mainContext();
    if (!context || !item)
        return {};
    const Ref<ZLAction> action = context->insert<ZLAction>();
    if (!action)
        return {};
    action->setName(m_parametersName);
    for (const Ref<ZLParameter> &parameter : item->parameters())
        if (auto *copy = dynamic_cast<ZLActionParameter *>(parameter.get()))
            action->addActionParametersObject(copy);
    return action;
}

void ItemsCompositorViewController::presentEditorForItem(const ItemRef &item, bool isNew, int section)
{
    const Ref<ZLAction> temporary = temporaryActionForItem(item);
    kit::Ref<ActionViewController> editor = ActionViewController::createFromStoryboard();
    // If either part is missing, the half-made state is undone: the temporary action goes, and a
    // new item goes with it, while an existing item stays listed.
    if (!temporary || !editor) {
        discardTemporaryAction(temporary);
        if (isNew)
            deleteItem(item);
        return;
    }
    editor->setAction(temporary);
    // The temporary action only received a name and parameters, so the real action has to be
    // passed separately.
    editor->setOwningAction(owningAction());
    editor->setRow(m_row);
    editor->setIsDummyAction(true);
    // Only a new item gets this text, because only there does the button abandon something
    // unsaved. For a listed item the same button removes the item.
    if (isNew)
        editor->setCancelText(QStringLiteral("Cancel"));
    std::weak_ptr<ItemsCompositorViewController> weak = weakSelf();
    // An entity reference outlives its object harmlessly: each block checks the item before
    // using it.
    const ItemRef weakItem = item;
    if (isNew) {
        editor->setUpdateValuesBlock([weak, weakItem, temporary] {
            // Comes before every check, since the temporary action must go even if this screen or
            // the item no longer exists.
            discardTemporaryAction(temporary);
            auto compositor = weak.lock();
            const ItemRef saved = weakItem;
            if (!compositor || !saved || !alive(saved.get()))
                return;
            compositor->m_itemsArray.append(saved);
            saved->setWasEdited(true);
            // The ordinal is the position just appended: the third item gets 2.
            saved->setOrdinal(int(compositor->m_itemsArray.size()) - 1);
            kit::TableView *table = compositor->m_itemsTableView;
            if (!table)
                return;
            const int last = int(compositor->m_itemsArray.size()) - 1;
            // The list has already grown by one, so the section count the table asks for agrees
            // with the one section inserted here.
            table->beginUpdates();
            table->insertSections({last}, kit::TableView::RowAnimation::Left);
            table->endUpdates();
            kit::animate(kRowAnimationTime, [] {}, [weak, last](bool) {
                auto self = weak.lock();
                kit::TableView *shown = self ? self->m_itemsTableView.data() : nullptr;
                if (!shown)
                    return;
                // Redraws the cards before the new one: with the new card at 2 these are sections
                // 0 and 1. The table's own count limits the range in case sections were removed
                // while the animation ran.
                std::vector<int> earlier;
                for (int i = 0; i < std::min<int>(last, shown->numberOfSections()); ++i)
                    earlier.push_back(i);
                if (!earlier.empty())
                    shown->reloadSections(earlier, kit::TableView::RowAnimation::None);
            });
        });
        // Needs no reference to the compositor, because the item was never in its list and no card
        // has to change.
        editor->setCancelValuesBlock([weakItem, temporary] {
            discardTemporaryAction(temporary);
            // A new item cancelled before its first save is listed nowhere: it goes.
            if (const ItemRef cancelled = weakItem; cancelled && alive(cancelled.get()))
                if (platform::store::Context *context = cancelled->managedObjectContext())
                    context->deleteObject(cancelled.get());
        });
    } else {
        editor->setUpdateValuesBlock([weak, weakItem, temporary] {
            discardTemporaryAction(temporary);
            auto compositor = weak.lock();
            const ItemRef saved = weakItem;
            if (!compositor || !saved || !alive(saved.get()))
                return;
            // An edited item shows its parameter values instead of the "Edit" placeholder and may
            // need a taller card, hence the reload of its section below.
            saved->setWasEdited(true);
            // The position is looked up at saving time; the one known when the editor opened may
            // be out of date.
            const int index = int(compositor->m_itemsArray.indexOf(saved));
            if (kit::TableView *table = compositor->m_itemsTableView; table && index >= 0 && index < table->numberOfSections())
                table->reloadSections({index}, kit::TableView::RowAnimation::Fade);
        });
        editor->setCancelValuesBlock([weak, weakItem, temporary, section] {
            discardTemporaryAction(temporary);
            auto compositor = weak.lock();
            const ItemRef removed = weakItem;
            if (!compositor || !removed || !alive(removed.get()))
                return;
            removed->setWasEdited(false);
            // The tapped card, unless the list moved meanwhile: then the item where it is now.
            int index = section;
            // If the card tapped at 2 has moved to 1 because an earlier item was removed, the
            // entry at 2 no longer matches and the search finds 1. An item no longer listed gives
            // -1, which deleteItemIndex ignores.
            if (index < 0 || index >= compositor->m_itemsArray.size() || compositor->m_itemsArray[index] != removed)
                index = int(compositor->m_itemsArray.indexOf(removed));
            compositor->deleteItemIndex(index);
        });
    }
    // The member is a weak pointer, so it does not keep the editor alive; the navigation
    // controller made next holds it.
    m_itemEditor = editor;
    auto navigation = std::make_shared<kit::NavigationController>(editor);
    navigation->navigationBar()->setTranslucent(false);
    navigation->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
    present(navigation, true);
}

// --- Table ---

int ItemsCompositorViewController::heightForItem(const ItemRef &item)
{
    // Two parameters give 55 * 2 + 52 = 162 and three give 217. Five also give 217, since a card
    // shows at most three. Unedited items keep the base height because they show only a single
    // placeholder line.
    if (!item || !alive(item.get()) || !item->wasEdited())
        return kCardHeight;
    const int count = std::min(3, int(item->parametersCount()));
    if (count < 2)
        return kCardHeight;
    return ItemsTableViewCell::PairHeight * count + 52;
}

// One section per item with a single row in it: throughout this class the section index is the
// index into the list, and the row is 0.
int ItemsCompositorViewController::numberOfSectionsInTableView(kit::TableView *)
{
    return int(m_itemsArray.size());
}

int ItemsCompositorViewController::numberOfRowsInSection(kit::TableView *, int)
{
    return 1;
}

int ItemsCompositorViewController::heightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &indexPath)
{
    if (indexPath.section < 0 || indexPath.section >= m_itemsArray.size())
        return kCardHeight;
    return heightForItem(m_itemsArray[indexPath.section]);
}

// The icon follows the number of parameters, as the card's height does: one and two have their
// own, any other count uses the third. The button has no handler yet; editActionsForRowAtIndexPath
// adds it.
std::vector<kit::TableViewRowAction> ItemsCompositorViewController::cellRightButtonsHeight(int count)
{
    QString name = QStringLiteral("trash_icon3");
    if (count == 1)
        name = QStringLiteral("trash_icon1");
    else if (count == 2)
        name = QStringLiteral("trash_icon2");
    kit::TableViewRowAction trash;
    trash.style = kit::TableViewRowAction::Style::Normal;
    trash.backgroundColor = Qt::transparent;
    trash.image = ZLFormats::imageNamed(name);
    trash.width = TrashButtonWidth;
    return {trash};
}

kit::TableViewCell *ItemsCompositorViewController::cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    auto *cell = dynamic_cast<ItemsTableViewCell *>(table->dequeueReusableCell(ItemsTableViewCell::ReuseIdentifier));
    if (!cell) {
        cell = kit::Nib::loadFirst<ItemsTableViewCell>(ItemsTableViewCell::NibName, kit::NibOwner(this));
        // The table must get a cell in any case, so a plain one stands in when the card nib gives
        // none.
        if (!cell)
            return new kit::TableViewCell(kit::TableViewCell::Style::Default, ItemsTableViewCell::ReuseIdentifier);
        cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
        // Set once, when the card is created; a reused card keeps its delegate and selection
        // style.
        cell->setSwipeDelegate(std::static_pointer_cast<ItemsCompositorViewController>(shared_from_this()));
    }
    const int section = indexPath.section;
    if (QLabel *ordinal = cell->ordinalLabel())
        ordinal->setText(QString::number(qulonglong(section + 1)));
    // The swipe callbacks receive only the cell, so the tag is how they learn the position. The
    // visible number is one higher: section 0 shows 1.
    kit::view::setTag(cell, section);
    // A reused card may still hold the texts of another item with more parameters, so all three
    // pairs are emptied first.
    for (int i = 0; i < 3; ++i) {
        if (QLabel *name = cell->nameLabel(i))
            name->setText(QString());
        if (QLabel *value = cell->valueLabel(i))
            value->setText(QString());
    }
    // A section beyond the list or a deleted item yields a card with just its number, since
    // nothing may be read from the object.
    if (section < 0 || section >= m_itemsArray.size() || !alive(m_itemsArray[section].get()))
        return cell;
    const ItemRef &item = m_itemsArray[section];
    // Drawing also corrects the stored ordinal, but writes only on a difference so that plain
    // scrolling does not change the object.
    if (item->ordinal() != section)
        item->setOrdinal(section);
    const QList<Ref<ZLParameter>> parameters = item->parametersArray();
    if (!item->wasEdited()) {
        if (parameters.isEmpty()) {
            if (QLabel *value = cell->valueLabel(0))
                value->setText(QStringLiteral("No Parameters"));
        } else {
            if (QLabel *name = cell->nameLabel(0))
                name->setText(QStringLiteral("Edit"));
            if (QLabel *value = cell->valueLabel(0))
                value->setText(m_parametersName);
        }
        // The placeholder takes up one pair, so it gets the one-parameter icon however many
        // parameters the item has.
        cell->setRightButtons(cellRightButtonsHeight(1));
        return cell;
    }
    cell->setRightButtons(cellRightButtonsHeight(int(parameters.size())));
    // Only the first three parameters have labels; with five, the last two are not shown on the
    // card.
    for (int i = 0; i < std::min<int>(3, int(parameters.size())); ++i) {
        const Ref<ZLParameter> &parameter = parameters[i];
        if (QLabel *name = cell->nameLabel(i))
            name->setText(parameter->name());
        if (QLabel *value = cell->valueLabel(i)) {
            const QString text = parameter->selectedValue();
            value->setText(text.isEmpty() ? kNoValue : text);
        }
    }
    return cell;
}

void ItemsCompositorViewController::didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    const int section = indexPath.section;
    if (section < 0 || section >= m_itemsArray.size())
        return;
    // Holds its own reference, so the item stays reachable even if the list changes while the
    // editor is being set up.
    const ItemRef item = m_itemsArray[section];
    if (!alive(item.get()))
        return;
    const QList<Ref<ZLParameter>> parameters = item->parametersArray();
    // Report items are not edited here.
    if (parameters.isEmpty() || !ref_cast<ZLActionParameter>(parameters.first()))
        return;
    presentEditorForItem(item, false, section);
}

bool ItemsCompositorViewController::canEditRowAtIndexPath(kit::TableView *, const kit::IndexPath &indexPath)
{
    return indexPath.section >= 0 && indexPath.section < m_itemsArray.size();
}

std::vector<kit::TableViewRowAction> ItemsCompositorViewController::editActionsForRowAtIndexPath(kit::TableView *table,
                                                                                                const kit::IndexPath &indexPath)
{
    auto *card = dynamic_cast<ItemsTableViewCell *>(table->cellForRowAtIndexPath(indexPath));
    if (!card)
        return {};
    std::vector<kit::TableViewRowAction> buttons = card->rightButtons();
    // A button can outlive its card, so the handler holds a guarded pointer that turns null when
    // the card is deleted; a late press then does nothing.
    QPointer<ItemsTableViewCell> target = card;
    for (size_t i = 0; i < buttons.size(); ++i) {
        // The height is taken from the same method that sizes the row, so button and card agree.
        buttons[i].cellHeight = heightForRowAtIndexPath(table, indexPath);
        buttons[i].handler = [target, i](const kit::TableViewRowAction &, const kit::IndexPath &) {
            if (target)
                target->triggerRightButton(int(i));
        };
    }
    return buttons;
}

// Index 0 is the trash button, the only one cellRightButtonsHeight creates. The position comes
// from the tag set when the card was last drawn.
void ItemsCompositorViewController::swipeTableCellDidTriggerRightButtonWithIndex(ItemsTableViewCell *cell, int index)
{
    if (cell && index == 0)
        deleteItemIndex(kit::view::tag(cell));
}

void ItemsCompositorViewController::swipeTableCellDidTriggerLeftButtonWithIndex(ItemsTableViewCell *cell, int index)
{
    if (cell && index == 0)
        deleteItemIndex(kit::view::tag(cell));
}

// --- Registration ---

namespace {

// The unchecked cast relies on the scene's create function making this class.
void buildItemsCompositor(kit::ViewController &controller)
{
    auto &compositor = static_cast<ItemsCompositorViewController &>(controller);
    auto *table = new kit::TableView(kit::TableView::Style::Plain);
    table->resize(540, 620);
    kit::view::setAccessibilityIdentifier(table, QStringLiteral("itemsCompositor.table"));
    // Has to happen before the view loads, because viewDidLoad connects the data source and the
    // delegate only to a table it already knows.
    compositor.setItemsTableView(table);
    controller.setView(table);
    // Weak for the handlers' sake: the screen holds the buttons through its navigation item, and a
    // strong pointer back would keep it alive for good.
    std::weak_ptr<ItemsCompositorViewController> weak =
        std::static_pointer_cast<ItemsCompositorViewController>(compositor.shared_from_this());
    kit::Ref<kit::BarButtonItem> add = kit::BarButtonItem::withSystemItem(kit::BarButtonItem::SystemItem::Add, [weak](kit::BarButtonItem &) {
        if (auto screen = weak.lock())
            screen->addItem();
    });
    add->setAccessibilityIdentifier(QStringLiteral("itemsCompositor.add"));
    kit::Ref<kit::BarButtonItem> done = kit::BarButtonItem::withSystemItem(kit::BarButtonItem::SystemItem::Done, [weak](kit::BarButtonItem &) {
        if (auto screen = weak.lock())
            screen->done();
    });
    done->setAccessibilityIdentifier(QStringLiteral("itemsCompositor.done"));
    compositor.navigationItem().setRightBarButtonItem(add);
    compositor.navigationItem().setLeftBarButtonItem(done);
}

} // namespace

void registerItemsCompositor()
{
    // Stands ahead of the scene check, so the card is registered even where the scene is already
    // present.
    registerItemsTableViewCell();
    if (kit::Storyboard::hasScene(ItemsCompositorViewController::StoryboardName, ItemsCompositorViewController::Identifier))
        return;
    kit::SceneSpec scene;
    scene.identifier = ItemsCompositorViewController::Identifier;
    scene.create = [] { return std::make_shared<ItemsCompositorViewController>(); };
    scene.buildView = buildItemsCompositor;
    kit::Storyboard::registerScene(ItemsCompositorViewController::StoryboardName, std::move(scene));
}
