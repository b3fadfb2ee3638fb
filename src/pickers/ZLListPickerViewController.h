/*
 * Lets a person choose survey options in a table and hands the result to a delegate. A factory
 * creates the picker and takes the options, the earlier choice and the custom text; the outlets
 * are set one by one through their setters, so any of them can still be null. One object answers
 * the table, the search bar and the text picker, and these callbacks meet in shared members: the
 * full and the filtered model lists, the chosen indexes, and the custom value with its flag.
 * Widgets and constraints are held by references that don't keep them alive.
 */
#pragma once

#include "pickers/ZLListPickerCellViewModel.h"
#include "pickers/ZLSurveyPickerViewController.h"
#include "pickers/ZLTextPickerViewController.h"

#include "platform/kit/Layout.h"
#include "platform/kit/Ref.h"
#include "platform/kit/SearchBar.h"
#include "platform/kit/TableView.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

// Declared ahead because the delegate interface below takes pointers to the picker before the
// class is defined.
class ZLListPickerViewController;

// Who hears the list picker: cancel, the choice (option indexes in ascending order and the
// custom value, null when none), and, optionally, the top bar's look. The receiver dismisses it.
class ZLListPickerViewControllerDelegate
{
public:
    // Virtual, so that a receiver deleted through this interface runs its own destructor.
    virtual ~ZLListPickerViewControllerDelegate() = default;
    virtual void listPickerViewControllerDidCancel(ZLListPickerViewController *picker) = 0;
    virtual void listPickerViewController(ZLListPickerViewController *picker, const QList<qsizetype> &didSelectIndexes,
                                          const QString &customValue) = 0;
    // The default body makes this optional: a receiver that doesn't override it supplies no
    // configuration, while the two methods above must be implemented.
    virtual std::optional<ZLBarAppearanceConfiguration> listPickerViewControllerAppearanceConfiguration(ZLListPickerViewController *)
    {
        return std::nullopt;
    }
};

// The survey's full-screen list of a choice question's options: one choice, which a tap returns,
// or several with select all, clear all and Done; and, when the question allows it, an Other row
// whose text is typed in the text picker. The choice is held as option indexes, never rows, and
// the picker never writes the question nor dismisses itself.
class ZLListPickerViewController : public ZLSurveyPickerViewController,
                                   public kit::TableViewDataSource,
                                   public kit::TableViewDelegate,
                                   public ZLTextPickerViewControllerDelegate,
                                   public kit::SearchBarDelegate
{
public:
    // Inline statics give the program one string each, though many sources include this header.
    // They are built during static initialization, so a static object in another source must not
    // rely on them in its own constructor.
    static inline const QString Identifier = QStringLiteral("ZLListPickerViewController");
    static inline const QString ListCellIdentifier = QStringLiteral("listCell");
    static inline const QString OtherCellIdentifier = QStringLiteral("otherCell");
    static inline const QString OtherPickerTitle = QStringLiteral("Other (Please specify)");
    static constexpr int SearchBarHeight = 44;
    static constexpr int EstimatedRowHeight = 50;
    static constexpr double OptionsHeaderHeight = 0.01;
    static constexpr double OtherHeaderHeight = 50;
    static constexpr double FooterHeight = 0.01;

    // From the scene of "ZLPickers"; unpresented, view not loaded.
    static kit::Ref<ZLListPickerViewController>
    listPickerWithDelegate(const kit::Ref<ZLListPickerViewControllerDelegate> &delegate, bool isSingleSelect, const QStringList &allOptions,
                           const std::optional<QList<qsizetype>> &selectedIndexes, bool allowCustomValues, const QString &customValue);
    // The same factory for a receiver held by plain pointer. In both forms the optional index list
    // keeps "no earlier choice given" (nullopt) apart from "an empty choice" (an empty list).
    static kit::Ref<ZLListPickerViewController>
    listPickerWithDelegate(ZLListPickerViewControllerDelegate *delegate, bool isSingleSelect, const QStringList &allOptions,
                           const std::optional<QList<qsizetype>> &selectedIndexes, bool allowCustomValues, const QString &customValue);

    ZLListPickerViewController();
    ~ZLListPickerViewController() override;

    // Outlets, styled as they connect.
    QWidget *separatorView() const { return m_separatorView; }
    void setSeparatorView(QWidget *view);
    // Takes a strong reference for the caller, or gives null when the constraint was never set or
    // is already gone, so test the result before use.
    kit::Ref<kit::LayoutConstraint> separatorViewHeight() const { return m_separatorViewHeight.lock(); }
    void setSeparatorViewHeight(const kit::Ref<kit::LayoutConstraint> &constraint);
    QWidget *buttonsSeperator() const { return m_buttonsSeperator; }
    void setButtonsSeperator(QWidget *view);
    QPushButton *clearAllButton() const { return m_clearAllButton; }
    void setClearAllButton(QPushButton *button);
    QPushButton *selectAllButton() const { return m_selectAllButton; }
    void setSelectAllButton(QPushButton *button);
    QWidget *selectionBarView() const { return m_selectionBarView; }
    // Unlike the outlets above that are styled on connection, the selection bar and its height are
    // only stored.
    void setSelectionBarView(QWidget *view) { m_selectionBarView = view; }
    kit::Ref<kit::LayoutConstraint> selectionBarHeight() const { return m_selectionBarHeight.lock(); }
    void setSelectionBarHeight(const kit::Ref<kit::LayoutConstraint> &constraint) { m_selectionBarHeight = constraint; }
    kit::TableView *listTableView() const { return m_listTableView; }
    void setListTableView(kit::TableView *table);

    // The strong reference taken here ends with the call, so the plain pointer doesn't keep the
    // receiver alive. Ask again each time instead of storing it.
    ZLListPickerViewControllerDelegate *delegate() const { return m_delegate.lock().get(); }
    void setDelegate(const kit::Ref<ZLListPickerViewControllerDelegate> &delegate) { m_delegate.set(delegate); }
    void setDelegate(ZLListPickerViewControllerDelegate *delegate) { m_delegate.set(delegate); }

    // The state the table and the text-picker exchange work on.
    bool isSingleSelect() const { return m_isSingleSelect; }
    // Only stores the mode; it neither redraws the rows nor trims a list that already holds
    // several indexes.
    void setIsSingleSelect(bool isSingleSelect) { m_isSingleSelect = isSingleSelect; }
    const QList<qsizetype> &selectedModelsIndexes() const { return m_selectedModelsIndexes; }
    // Stores the list as given, without sorting, removing duplicates or checking the range. The
    // caller must pass positions in allModels.
    void setSelectedModelsIndexes(const QList<qsizetype> &indexes) { m_selectedModelsIndexes = indexes; }
    // A reference to the picker's own list, not a snapshot: it shows later changes, so copy it
    // before calling anything that replaces the models.
    const QList<std::shared_ptr<ZLListPickerCellViewModel>> &allModels() const { return m_allModels; }
    // Also shows every one of them.
    void setAllModels(const QList<std::shared_ptr<ZLListPickerCellViewModel>> &models);
    const QList<std::shared_ptr<ZLListPickerCellViewModel>> &filteredModels() const { return m_filteredModels; }
    QString customValue() const { return m_customValue; }
    // Text and flag are set separately: storing a text here doesn't select the Other row, and
    // setIsCustomSelected(false) leaves the text in place.
    void setCustomValue(const QString &value) { m_customValue = value; }
    bool allowsCustomValues() const { return m_allowsCustomValues; }
    void setAllowsCustomValues(bool allows) { m_allowsCustomValues = allows; }
    bool isCustomSelected() const { return m_isCustomSelected; }
    void setIsCustomSelected(bool selected) { m_isCustomSelected = selected; }
    kit::SearchBar *searchBar() const { return m_searchBar; }

    // A single choice is on its way to the delegate: further row taps are refused.
    bool isChoiceReported() const { return m_choiceReported; }

    // Actions.
    void clearAllPressed();
    void selectAllPressed();
    void cancelPressed() override;
    void donePressed() override;
    void done();
    void applySelectionConfigurations();
    void addSearchBar();
    void filterValuesByString(const QString &text);
    void openTextPicker();

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The table.
    int numberOfSectionsInTableView(kit::TableView *) override;
    int numberOfRowsInSection(kit::TableView *, int section) override;
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    double heightForHeaderInSection(kit::TableView *, int section) override;
    // Both arguments are ignored, so every section gets the same footer height.
    double heightForFooterInSection(kit::TableView *, int) override { return FooterHeight; }
    int heightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &) override { return kit::TableView::AutomaticDimension; }
    // A flat guess that goes with the automatic height above: 20 rows are estimated at 20 × 50 =
    // 1000, whatever their texts turn out to need.
    int estimatedHeightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &) override { return EstimatedRowHeight; }
    // The optional result lets a tap be turned down before the row becomes selected;
    // didSelectRowAtIndexPath is the step after it.
    std::optional<kit::IndexPath> willSelectRowAtIndexPath(kit::TableView *, const kit::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    void didDeselectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;

    // The text picker of the custom value.
    void textPickerViewControllerDidCancel(ZLTextPickerViewController *picker) override;
    // Despite the plural name, didSelectStrings is a single string: the typed custom text.
    void textPickerViewController(ZLTextPickerViewController *picker, const QString &didSelectStrings) override;
    // Uses the same optional type as the list delegate's appearance method and
    // delegateAppearanceConfiguration, so one configuration can be passed along all of them
    // unchanged.
    std::optional<ZLBarAppearanceConfiguration> textPickerViewControllerAppearanceConfiguration(ZLTextPickerViewController *) override;

    // The search bar.
    void searchBarTextDidChange(kit::SearchBar *, const QString &text) override;

    // Tests switch the search on; nothing in the app does.
    void setAllowSearch(bool allow) { m_allowSearch = allow; }

protected:
    std::optional<ZLBarAppearanceConfiguration> delegateAppearanceConfiguration() override;
    void setKeyboardContentInset(const QMargins &inset) override;

private:
    // Private, like configure below: outside code gets a set-up picker through
    // listPickerWithDelegate.
    static kit::Ref<ZLListPickerViewController> instantiate();
    void configure(bool isSingleSelect, const QStringList &allOptions, const std::optional<QList<qsizetype>> &selectedIndexes,
                   bool allowCustomValues, const QString &customValue);
    // The row on screen, as the kind of row it should be; nullptr otherwise.
    template<typename Cell>
    Cell *visibleCell(const kit::IndexPath &indexPath) const;
    // A borrowed pointer for a table row, not for an option index. Don't keep it across a change
    // of the model lists, since those hold the shared pointers that own the model.
    const ZLListPickerCellViewModel *filteredModel(int row) const;

    // Kept apart from m_searchBar, which turns null by itself when the bar is destroyed; this flag
    // changes only when it is assigned.
    bool m_searchBarAdded = false;
    // QPointer members turn null when their widget is destroyed, so check them before each use;
    // the picker doesn't delete them through these.
    QPointer<QWidget> m_separatorView;
    std::weak_ptr<kit::LayoutConstraint> m_separatorViewHeight;
    QPointer<QWidget> m_buttonsSeperator;
    QPointer<QPushButton> m_clearAllButton;
    QPointer<QPushButton> m_selectAllButton;
    QPointer<QWidget> m_selectionBarView;
    std::weak_ptr<kit::LayoutConstraint> m_selectionBarHeight;
    kit::DelegateRef<ZLListPickerViewControllerDelegate> m_delegate;
    QPointer<kit::TableView> m_listTableView;
    bool m_isSingleSelect = false;
    // Positions in m_allModels, meaningful only with the list they were taken from. With Red,
    // Green and Blue, choosing Blue is held as 2, even if a search leaves Blue alone on screen at
    // row 0.
    QList<qsizetype> m_selectedModelsIndexes;
    QList<std::shared_ptr<ZLListPickerCellViewModel>> m_allModels;
    // Shared pointers let this list refer to the same models as m_allModels without copying them.
    // Its positions are table rows and must be translated before they go into
    // m_selectedModelsIndexes.
    QList<std::shared_ptr<ZLListPickerCellViewModel>> m_filteredModels;
    QString m_customValue;
    bool m_allowsCustomValues = false;
    bool m_isCustomSelected = false;
    bool m_allowSearch = false;
    QPointer<kit::SearchBar> m_searchBar;
    // Starts false and has a getter but no setter, so code outside the class can read the guard
    // but not reset it.
    bool m_choiceReported = false;
};
