#pragma once

#include "pickers/CollectionPickerItem.h"

#include "platform/kit/CollectionView.h"
#include "platform/kit/Ref.h"
#include "platform/kit/SearchBar.h"
#include "platform/kit/ViewController.h"
#include "platform/store/Ref.h"

#include <QList>
#include <QPointer>

#include <memory>
#include <optional>

class CollectionPickerViewController;
class ZLParameter;

namespace kit {
class BarButtonItem;
class NavigationController;
}

// Who hears the tile picker; both messages are optional. The receiver dismisses the picker.
class CollectionPickerViewControllerDelegate
{
public:
    virtual ~CollectionPickerViewControllerDelegate() = default;
    virtual void collectionPickerDidCancel(CollectionPickerViewController *) {}
    virtual void collectionPicker(CollectionPickerViewController *, const QList<qsizetype> &didselect,
                                  const platform::store::Ref<ZLParameter> &forParameter)
    {
        Q_UNUSED(didselect);
        Q_UNUSED(forParameter);
    }
};

// The values of one list parameter as a grid of tiles, each with a colour, a picture from the
// web and the value's text: the user searches them and chooses one (a tap) or several (marks and
// "Done"), and the chosen positions in the parameter's value list go back to the delegate with
// the parameter. Shown as the root of a navigation controller; never writes the parameter nor
// dismisses itself.
class CollectionPickerViewController : public kit::ViewController,
                                       public kit::CollectionViewDataSource,
                                       public kit::CollectionViewDelegate,
                                       public kit::FlowLayoutDelegate,
                                       public kit::SearchBarDelegate
{
public:
    static inline const QString CellIdentifier = QStringLiteral("cell");
    static inline const QString PlaceholderImageName = QStringLiteral("icon_airplane");
    static constexpr char16_t SearchGlyph = 0xE986;
    static constexpr char16_t SelectAllGlyph = 0xEA11;
    static constexpr char16_t DeselectAllGlyph = 0xEA10;
    static constexpr int GlyphPointSize = 17;
    static constexpr int SearchBarHeight = 44;
    static constexpr double SearchAnimationDuration = 0.3;

    // Nothing without a parameter.
    static kit::Ref<CollectionPickerViewController> initWithParameter(const platform::store::Ref<ZLParameter> &parameter);
    // The picker of `parameter`, heard by `delegate`, as the root of a navigation controller shown
    // as a form sheet, which is how the forms present it; nothing without a parameter.
    static kit::Ref<kit::NavigationController> formSheetForParameter(const platform::store::Ref<ZLParameter> &parameter,
                                                                     const kit::Ref<CollectionPickerViewControllerDelegate> &delegate);

    CollectionPickerViewController();
    ~CollectionPickerViewController() override;

    CollectionPickerViewControllerDelegate *delegate() const { return m_delegate.lock().get(); }
    void setDelegate(const kit::Ref<CollectionPickerViewControllerDelegate> &delegate) { m_delegate.set(delegate); }
    void setDelegate(CollectionPickerViewControllerDelegate *delegate) { m_delegate.set(delegate); }

    // Read access for the presenter and tests.
    platform::store::Ref<ZLParameter> parameter() const { return m_parameter; }
    kit::BarButtonItem *selectAllButton() const { return m_selectAllButton.get(); }
    kit::CollectionView *collectionView() const { return m_collectionView; }
    bool isAllSelected() const { return m_isAllSelected; }
    bool isSingleSelect() const { return m_isSingleSelect; }
    const QList<std::shared_ptr<CollectionPickerItem>> &originalObjectsArray() const { return m_originalObjectsArray; }
    const QList<std::shared_ptr<CollectionPickerItem>> &presentObjectArray() const { return m_presentObjectArray; }
    const QList<qsizetype> &selectedIndexes() const { return m_selectedIndexes; }
    bool isSearchOpen() const { return m_isSearchOpen; }
    kit::SearchBar *searchBar() const { return m_searchBar; }
    // A single choice has been reported; further taps are not (the delegate closes the picker).
    bool isChoiceReported() const { return m_choiceReported; }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // The grid.
    int numberOfItemsInSection(kit::CollectionView *, int section) override;
    kit::CollectionViewCell *cellForItemAtIndexPath(kit::CollectionView *collection, const kit::IndexPath &indexPath) override;
    void didSelectItemAtIndexPath(kit::CollectionView *, const kit::IndexPath &indexPath) override;
    void didDeselectItemAtIndexPath(kit::CollectionView *, const kit::IndexPath &indexPath) override;
    QSize sizeForItemAtIndexPath(kit::CollectionView *collection, kit::FlowLayout *, const kit::IndexPath &) override;
    std::optional<int> minimumLineSpacingForSectionAtIndex(kit::CollectionView *, kit::FlowLayout *, int) override { return 0; }
    std::optional<int> minimumInteritemSpacingForSectionAtIndex(kit::CollectionView *, kit::FlowLayout *, int) override { return 0; }
    // The tile's side in points, fractions kept.
    double itemSide() const;

    // Actions.
    void cancel();
    void done();
    void searchBarTextDidChange(kit::SearchBar *, const QString &text) override;
    void filterArray(const QString &byValue);
    void addKeyboardAccesories();
    void clearSearch();
    void toogleSearch();
    void openSearch();
    void closeSearch();
    void toogleSelectAll();
    static kit::Ref<kit::BarButtonItem> toolbarSpace();
    bool disablesAutomaticKeyboardDismissal() const { return false; }

private:
    void selectAllValues();
    void deSelectAllValues();
    void buildItems();
    void reloadTiles();

    kit::DelegateRef<CollectionPickerViewControllerDelegate> m_delegate;
    platform::store::Ref<ZLParameter> m_parameter;
    kit::Ref<kit::BarButtonItem> m_selectAllButton;
    QPointer<kit::CollectionView> m_collectionView;
    bool m_isAllSelected = false;
    bool m_isSingleSelect = false;
    QList<std::shared_ptr<CollectionPickerItem>> m_originalObjectsArray;
    QList<std::shared_ptr<CollectionPickerItem>> m_presentObjectArray;
    QList<qsizetype> m_selectedIndexes;
    bool m_isSearchOpen = false;
    QPointer<kit::SearchBar> m_searchBar;
    std::shared_ptr<kit::FlowLayout> m_layout;
    bool m_inLayoutPass = false;
    bool m_choiceReported = false;
};
