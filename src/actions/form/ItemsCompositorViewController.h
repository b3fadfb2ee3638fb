#pragma once

#include "actions/form/ItemsTableViewCell.h"

#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLParameter.h"
#include "Model/CoreData/ZLTableParameterItem.h"

#include "platform/kit/Ref.h"
#include "platform/kit/TableView.h"
#include "platform/kit/ViewController.h"
#include "platform/store/Ref.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class ActionViewController;
class ZLAction;
class ZLActionParameter;
class ZLReportParameter;

// The items of one table parameter as numbered cards: "Add" makes an item from copies of the
// define parameters and lets the action form, as an item editor, fill them; a tap edits an item
// the same way; the trash button or the editor's "Delete" removes one; "Done" hands the items
// back in their order.
class ItemsCompositorViewController : public kit::ViewController,
                                      public kit::TableViewDataSource,
                                      public kit::TableViewDelegate,
                                      public ItemsTableViewCellDelegate
{
public:
    using ItemRef = platform::store::Ref<ZLTableParameterItem>;
    using Completion = std::function<void(const QList<ItemRef> &)>;

    static inline const QString StoryboardName = QStringLiteral("SharedViewControllers");
    static inline const QString Identifier = QStringLiteral("ItemsCompositorViewController");
    static constexpr int TrashButtonWidth = 50;

    static kit::Ref<ItemsCompositorViewController> createFromStoryboard();

    ItemsCompositorViewController();
    ~ItemsCompositorViewController() override;

    // --- Set by the action form before it presents the screen ---
    const QString &parametersName() const { return m_parametersName; }
    void setParametersName(const QString &name) { m_parametersName = name; }
    const QList<ItemRef> &preSelectedItems() const { return m_preSelectedItems; }
    void setPreSelectedItems(const QList<ItemRef> &items) { m_preSelectedItems = items; }
    void setCompletion(Completion completion) { m_completion = std::move(completion); }
    const QList<platform::store::Ref<ZLParameter>> &defineParametersArray() const { return m_defineParametersArray; }
    void setDefineParametersArray(const QList<platform::store::Ref<ZLParameter>> &defines) { m_defineParametersArray = defines; }
    const platform::store::Ref<ZLDIRow> &row() const { return m_row; }
    void setRow(const platform::store::Ref<ZLDIRow> &row) { m_row = row; }

    const QList<ItemRef> &itemsArray() const { return m_itemsArray; }
    kit::TableView *itemsTableView() const { return m_itemsTableView; }
    void setItemsTableView(kit::TableView *table) { m_itemsTableView = table; }
    // The item editor on show, if any.
    kit::Ref<ActionViewController> itemEditor() const { return m_itemEditor.lock(); }

    // --- The bar buttons ---
    void addItem();
    void done();

    ItemRef createItem();
    void deleteItemIndex(int index);
    void deleteItem(const ItemRef &item);
    std::vector<kit::TableViewRowAction> cellRightButtonsHeight(int count);
    platform::store::Ref<ZLActionParameter> duplicateNewActionParameter(const platform::store::Ref<ZLActionParameter> &parameter);
    platform::store::Ref<ZLParameter> duplicateNewReportParameter(const platform::store::Ref<ZLReportParameter> &) { return {}; }
    bool disablesAutomaticKeyboardDismissal() const { return false; }
    // The height of a card for `item`: 107 points, or 55 per parameter plus 52 for an edited
    // item of two or three and more.
    static int heightForItem(const ItemRef &item);

    void viewDidLoad() override;

    // --- Table ---
    int numberOfSectionsInTableView(kit::TableView *table) override;
    int numberOfRowsInSection(kit::TableView *table, int section) override;
    int heightForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    double heightForHeaderInSection(kit::TableView *, int) override { return 0.01; }
    double heightForFooterInSection(kit::TableView *, int) override { return 0.01; }
    bool canEditRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    std::vector<kit::TableViewRowAction> editActionsForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;

    // --- The cards' swipe buttons ---
    void swipeTableCellDidTriggerRightButtonWithIndex(ItemsTableViewCell *cell, int index) override;
    void swipeTableCellDidTriggerLeftButtonWithIndex(ItemsTableViewCell *cell, int index) override;

private:
    std::weak_ptr<ItemsCompositorViewController> weakSelf();
    // The action the table parameter belongs to: the editor's list requests name it.
    platform::store::Ref<ZLAction> owningAction() const;
    platform::store::Ref<ZLAction> temporaryActionForItem(const ItemRef &item);
    void presentEditorForItem(const ItemRef &item, bool isNew, int section);
    // Gives the items their positions as ordinals.
    void renumberItems();
    void reloadAllSections();

    QPointer<kit::TableView> m_itemsTableView;
    QList<ItemRef> m_itemsArray;
    QList<ItemRef> m_preSelectedItems;
    Completion m_completion;
    QList<platform::store::Ref<ZLParameter>> m_defineParametersArray;
    platform::store::Ref<ZLDIRow> m_row;
    QString m_parametersName;
    std::weak_ptr<ActionViewController> m_itemEditor;
};

// The compositor's scene in "SharedViewControllers" and its card nib. Calling it again does
// nothing more.
void registerItemsCompositor();
