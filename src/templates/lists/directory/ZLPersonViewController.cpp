/*
 * Shows the people of one directory template as a sorted, searchable list with swipe buttons to
 * call, text and mail. initWithModelObject() takes the rows from the template's data item, and
 * viewDidLoad() builds contact models holding precomputed search and sort texts. filter() narrows
 * the rows by the search text, groups them into sections and reloads the table. The table
 * callbacks turn an index path into a row through those sections, then find its model by row
 * pointer. The parent pager's pan gesture is switched off while a cell is swiped and must be
 * switched on again afterwards.
 */
#include "templates/lists/directory/ZLPersonViewController.h"

#include "templates/lists/directory/DirectoryRegistration.h"
#include "templates/lists/directory/PersonNoImageTableViewCell.h"
#include "templates/lists/directory/PersonTableViewCell.h"
#include "templates/lists/directory/PersonsHeaderView.h"

#include "templates/base/CellViewModel.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLPersons.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLSlicer.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/GeneralHelpers.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/kit/GestureRecognizer.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/Label.h"
#include "platform/kit/Nib.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"
#include "platform/store/Context.h"

#include <QLineEdit>
#include <QPalette>

#include <algorithm>
#include <optional>

using platform::store::Ref;

ZLPersonViewController::ZLPersonViewController() = default;

ZLPersonViewController::~ZLPersonViewController()
{
    // The pager turns pages again once the directory has gone.
    setParentPan(true);
}

// Returns an empty reference when there is no template, no storyboard, or no screen under the
// identifier, so callers must check the result. The view's own setup waits for viewDidLoad(),
// which relies on the template and rows stored here.
kit::Ref<ZLPersonViewController> ZLPersonViewController::initWithModelObject(const Ref<ZLPersons> &persons)
{
    if (!persons)
        return {};
    registerDirectoryInterfaceFiles();
    kit::Ref<kit::Storyboard> board = kit::Storyboard::storyboardWithName(StoryboardName);
    kit::Ref<ZLPersonViewController> screen = board ? board->instantiate<ZLPersonViewController>(Identifier) : nullptr;
    if (!screen)
        return {};
    screen->setPersonsModelObject(persons);
    if (persons->tab())
        screen->setTitle(persons->tab()->name());
    // A template without a data item still gives a screen, with an empty row list that filter()
    // reports as no data.
    if (const Ref<ZLDataItem> item = persons->dataItem()) {
        screen->m_rowsArray = item->rowsArray();
        // Every person's cells in a few reads instead of one per row: the sections and the
        // models read them all.
        if (!screen->m_rowsArray.isEmpty())
            if (platform::store::Context *context = screen->m_rowsArray.first()->managedObjectContext())
                context->prefetchToMany(screen->m_rowsArray, QString::fromLatin1(ZLDIRow::Keys::cells));
    }
    // Pictures are the default: only an image type of "none", in any letter case, selects the cell
    // without an image. An empty or unfamiliar type keeps the pictures.
    screen->m_hasImages = true;
    if (persons->imageType().toLower() == QLatin1String("none"))
        screen->m_hasImages = false;
    return screen;
}

// Only stores the template. The row list and the models built from an earlier template are left as
// they are.
void ZLPersonViewController::setPersonsModelObject(const Ref<ZLPersons> &persons)
{
    m_personsModelObject = persons;
}

// Created on first use and then kept, so the models that cellForRowAtIndexPath() hands it to share
// one set of pictures.
const PersonPicturesRef &ZLPersonViewController::sharedCache()
{
    if (!m_sharedCache)
        m_sharedCache = std::make_shared<PersonPictures>();
    return m_sharedCache;
}

void ZLPersonViewController::setOutlets(PageTableView *table, kit::SearchBar *searchBar)
{
    m_personsTableView = table;
    m_personsSearchBar = searchBar;
}

void ZLPersonViewController::viewDidLoad()
{
    TabContainerViewController::viewDidLoad();
    SkinManager &skin = SkinManager::defaultManager();
    if (m_personsTableView)
        kit::view::setBackgroundColor(m_personsTableView, skin.colors().cellBackgroundColor());
    kit::view::setBackgroundColor(view(), skin.colors().containerBackgroundColor());
    // The models have to exist before the table asks for cells, and their presence also moves
    // filter() onto its prepared path.
    createModels();
    if (m_personsTableView) {
        PageTableView *table = m_personsTableView;
        // Both cell kinds are registered because cellForRowAtIndexPath() picks one of them by
        // m_hasImages, which was settled when the screen was made.
        table->registerNib(PersonTableViewCell::NibName, PersonTableViewCell::ReuseIdentifier);
        table->registerNib(PersonNoImageTableViewCell::NibName, PersonNoImageTableViewCell::ReuseIdentifier);
        table->setDataSource(static_cast<kit::TableViewDataSource *>(this));
        table->setTableDelegate(static_cast<kit::TableViewDelegate *>(this));
        table->setTouchDeleagte(this);
        table->setRowHeight(RowHeight);
        table->setAllowsMultipleSelection(false);
        table->setRefreshControl(reportRefreshControl());
        table->setContentInset(QMargins());
    }
    if (m_personsSearchBar) {
        kit::SearchBar *bar = m_personsSearchBar;
        bar->setDelegate(static_cast<kit::SearchBarDelegate *>(this));
        bar->setTranslucent(true);
        if (QLineEdit *field = bar->field()) {
            if (const std::optional<QFont> font = skin.fonts().generalCellSubtitle())
                field->setFont(*font);
            QPalette palette = field->palette();
            palette.setColor(QPalette::Text, skin.colors().generalTextColor());
            field->setPalette(palette);
        }
        // The search bar scrolls with the rows as the table's header. Its height must equal
        // SearchBarHeight, because the starting offset and the inset of the empty-state view use
        // the same constant.
        if (m_personsTableView) {
            bar->resize(m_personsTableView->width(), SearchBarHeight);
            m_personsTableView->setTableHeaderView(bar);
        }
    }
    if (m_personsTableView) {
        m_personsTableView->reloadData();
        // The search bar starts hidden above the first row.
        m_personsTableView->setContentOffset(QPoint(0, SearchBarHeight));
    }
}

// The pan recognizer belongs to the pager, so leaving in the middle of a swipe must not keep it
// disabled for the other pages.
void ZLPersonViewController::viewWillDisappear(bool animated)
{
    TabContainerViewController::viewWillDisappear(animated);
    setParentPan(true);
}

void ZLPersonViewController::prepareForSegue(kit::StoryboardSegue &segue, const QVariant &sender)
{
    TabContainerViewController::prepareForSegue(segue, sender);
    endViewEditing();
}

// The order matters: the first of these columns with a value decides a person's section and sort
// text. Unset column ids are dropped, so ids of "", "F", "", "J", "" give F, J. An empty result
// means that a search finds nobody and no sections are built.
QStringList ZLPersonViewController::dataItemSearchColumnsByPriority() const
{
    QStringList columns;
    if (!m_personsModelObject)
        return columns;
    const ZLPersons &persons = *m_personsModelObject;
    for (const QString &id : {persons.lastNameColumnID(), persons.firstNameColumnID(), persons.middleNameColumnID(),
                              persons.jobTitleColumnID(), persons.departmentTitleColumnID()})
        if (!id.isEmpty())
            columns.append(id);
    return columns;
}

// Does the per-row text work once, so that a keystroke in the search bar only compares strings
// already folded. The values are a snapshot: a later change to a cell is not seen until
// createModels() runs again.
void ZLPersonViewController::prepareSearchTexts(ContactViewModel &model, const ZLDIRow &row, const QStringList &columns) const
{
    // As the search reads a row: every non-empty value of a searched column, folded once here.
    // (The row's cell of each column, from the row's own index; a data row holds one cell per
    // column.)
    QStringList folded;
    for (const QString &columnID : columns) {
        const Ref<ZLDICell> cell = row.DIcellForDIcolumnID(columnID);
        const QString value = cell ? cell->value() : QString();
        if (!value.isEmpty())
            folded.append(GeneralHelpers::foldedSearchText(value));
    }
    model.setFoldedSearchValues(folded);
    // As the grouping reads it: the first searched column with a value decides.
    QString sortText;
    // With an empty last name and the first name "Anna", the loop passes over the last name and
    // stops at "Anna", which then gives both the section key and the sort text.
    for (const QString &columnID : columns) {
        const Ref<ZLDICell> cell = row.DIcellForDIcolumnID(columnID);
        if (cell && !cell->value().isEmpty()) {
            sortText = cell->value();
            break;
        }
    }
    // People with no value in any searched column share the "#" section. Their sort texts are
    // equal, so the stable sort in groupModels() leaves them in data order.
    if (sortText.isEmpty()) {
        model.setSectionKey(QStringLiteral("#"));
        model.setSortText(QStringLiteral("#"));
    } else {
        model.setSectionKey(GeneralHelpers::groupKeyForValue(sortText));
        model.setSortText(sortText);
    }
}

ZLSlicerValuesDict ZLPersonViewController::getDISlicersDict() const
{
    return slicersDictForTemplate(m_personsModelObject.get());
}

// Builds a whole new table of models and swaps it in at the end, so models of rows that are gone
// do not linger. Without a template or data item the table becomes empty.
void ZLPersonViewController::createModels()
{
    QHash<const ZLDIRow *, ContactViewModelRef> models;
    const Ref<ZLDataItem> item = m_personsModelObject ? m_personsModelObject->dataItem() : Ref<ZLDataItem>();
    if (item) {
        const QStringList columns = dataItemSearchColumnsByPriority();
        // The template's part is prepared once outside the loop and reused for each row.
        const ContactViewModel::PersonsTemplate persons(m_personsModelObject.get());
        const QList<Ref<ZLDIRow>> rows = item->rows();
        models.reserve(rows.size());
        for (const Ref<ZLDIRow> &row : rows) {
            if (!row)
                continue;
            ContactViewModelRef model = ContactViewModel::modelForPersons(persons, row.get());
            prepareSearchTexts(*model, *row, columns);
            // The key is the row's address, not its content, so a lookup succeeds only with the
            // same row object. The rows in m_rowsArray must therefore be the objects that the data
            // item's rows() returns.
            models.insert(row.get(), std::move(model));
        }
    }
    m_personsModels = std::move(models);
}

ContactViewModelRef ZLPersonViewController::modelForRow(const ZLDIRow *row) const
{
    return row ? m_personsModels.value(row) : ContactViewModelRef();
}

// Keeps the rows in which each search word is found in at least one value; the words may come from
// different columns. With the values "smith" and "anna", the words "anna smith" match, while "anna
// jones" do not. The order of the rows is kept, and a row without a model is dropped.
ZLPersonViewController::Rows ZLPersonViewController::searchModels(const Rows &rows) const
{
    if (m_searchString.isEmpty())
        return rows;
    if (rows.isEmpty() || dataItemSearchColumnsByPriority().isEmpty())
        return {};
    // The words are folded by the same function as the stored values; otherwise the comparison
    // would miss matches. If the text yields no words, all_of is true and each row with a model
    // stays.
    QStringList words = GeneralHelpers::searchWords(m_searchString);
    for (QString &word : words)
        word = GeneralHelpers::foldedSearchText(word);
    Rows selected;
    for (const RowRef &row : rows) {
        const ContactViewModelRef model = modelForRow(row.get());
        if (!model)
            continue;
        const QStringList &values = model->foldedSearchValues();
        const bool all = std::all_of(words.cbegin(), words.cend(), [&values](const QString &word) {
            return std::any_of(values.cbegin(), values.cend(),
                               [&word](const QString &value) { return GeneralHelpers::foldedValueContainsWord(value, word); });
        });
        if (all)
            selected.append(row);
    }
    return selected;
}

// Sorts within a section by sort text and returns rows rather than models. The sections themselves
// are unordered in the hash; filter() sorts their keys.
QHash<QString, ZLPersonViewController::Rows> ZLPersonViewController::groupModels(const Rows &rows) const
{
    QHash<QString, Rows> groups;
    if (rows.isEmpty() || dataItemSearchColumnsByPriority().isEmpty())
        return groups;
    // Plain pointers are enough here because m_personsModels holds the models for the whole call.
    // The second hash leads from a sorted model back to its row.
    QHash<QString, QList<const ContactViewModel *>> sorting;
    QHash<const ContactViewModel *, RowRef> rowOf;
    rowOf.reserve(rows.size());
    for (const RowRef &row : rows) {
        const ContactViewModelRef model = modelForRow(row.get());
        if (!model)
            continue;
        sorting[model->sectionKey()].append(model.get());
        rowOf.insert(model.get(), row);
    }
    for (auto it = sorting.begin(); it != sorting.end(); ++it) {
        // The comparison goes by character code, so upper case comes before lower case. Equal
        // texts keep the order of the incoming rows.
        std::stable_sort(it->begin(), it->end(),
                         [](const ContactViewModel *a, const ContactViewModel *b) { return a->sortText() < b->sortText(); });
        Rows &group = groups[it.key()];
        group.reserve(it->size());
        for (const ContactViewModel *model : *it)
            group.append(rowOf.value(model));
    }
    return groups;
}

// Rebuilds the sections from the full row list each time, not from the last result, so deleting a
// letter brings people back. The dictionary and its sorted keys are replaced together before the
// table reloads, since the callbacks index one through the other.
void ZLPersonViewController::filter()
{
    const QStringList columns = dataItemSearchColumnsByPriority();
    // The models are built with the view; until then the base's search and grouping give the
    // same sections.
    const bool prepared = !m_personsModels.isEmpty() || m_rowsArray.isEmpty();
    Rows rows = m_rowsArray;
    if (!m_searchString.isEmpty())
        rows = prepared ? searchModels(rows) : filterRows(rows, m_searchString, columns);
    m_sectionsDict = prepared ? groupModels(rows) : groupRowsAsContacts(rows, columns);
    // Keys are sorted by character code, which puts "#" ahead of digits and letters.
    QStringList keys = m_sectionsDict.keys();
    std::sort(keys.begin(), keys.end());
    m_sectionsKeys = keys;

    // An empty row list is tested first, so a directory without people says there is no data even
    // during a search. The no-match text appears only when there were rows and the search removed
    // them all.
    QString message = QStringLiteral("");
    if (m_rowsArray.isEmpty())
        message = kNoData;
    else if (rows.isEmpty())
        message = kNoMatch;
    if (message.isEmpty())
        hideEmptyStateView();
    else
        showEmptyStateView(message, QImage(), QMargins(0, SearchBarHeight, 0, 0));
    if (m_personsTableView)
        m_personsTableView->reloadData();
}

// The single way from an index path to a person. A section or row out of range gives an empty
// reference, which modelForRow() turns into an empty model, so callers test the result instead of
// checking ranges.
ZLPersonViewController::RowRef ZLPersonViewController::rowAtIndexPath(const kit::IndexPath &indexPath) const
{
    if (indexPath.section < 0 || indexPath.section >= m_sectionsKeys.size())
        return {};
    const auto section = m_sectionsDict.constFind(m_sectionsKeys[indexPath.section]);
    if (section == m_sectionsDict.constEnd() || indexPath.row < 0 || indexPath.row >= section->size())
        return {};
    return section->at(indexPath.row);
}

int ZLPersonViewController::numberOfSectionsInTableView(kit::TableView *)
{
    return int(m_sectionsKeys.size());
}

int ZLPersonViewController::numberOfRowsInSection(kit::TableView *, int section)
{
    if (section < 0 || section >= m_sectionsKeys.size())
        return 0;
    return int(m_sectionsDict.value(m_sectionsKeys[section]).size());
}

kit::TableViewCell *ZLPersonViewController::cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    const RowRef row = rowAtIndexPath(indexPath);
    const ContactViewModelRef model = modelForRow(row.get());
    // The picture cache is set before the cell receives the model, so it is already there when the
    // cell starts using the model.
    if (model)
        model->setSharedCache(sharedCache());
    if (m_hasImages) {
        auto *cell = static_cast<PersonTableViewCell *>(table->dequeueReusableCell(PersonTableViewCell::ReuseIdentifier, indexPath));
        cell->setCellModel(model);
        return cell;
    }
    auto *cell = static_cast<PersonNoImageTableViewCell *>(
        table->dequeueReusableCell(PersonNoImageTableViewCell::ReuseIdentifier, indexPath));
    cell->setCellModel(model);
    return cell;
}

// Loads a new header from the nib on each call. If the section is out of range, the label keeps
// the nib's text.
QWidget *ZLPersonViewController::viewForHeaderInSection(kit::TableView *, int section)
{
    auto *header = kit::Nib::loadFirst<PersonsHeaderView>(PersonsHeaderView::NibName);
    if (header && header->titleLabel() && section >= 0 && section < m_sectionsKeys.size())
        header->titleLabel()->setText(m_sectionsKeys[section]);
    return header;
}

// Builds the buttons from the person's own data: Text is added only when the phone column's type
// is "mobile", in any case. A mobile contact without an email gets Call and Text in white and Mail
// in the disabled colour. A missing number or address changes only the colour, and the button
// stays in the row.
std::vector<kit::TableViewRowAction> ZLPersonViewController::editActionsForRowAtIndexPath(kit::TableView *,
                                                                                         const kit::IndexPath &indexPath)
{
    endViewEditing();
    const ContactViewModelRef model = modelForRow(rowAtIndexPath(indexPath).get());
    if (!model)
        return {};
    const ContactViewModel::ColumnRef &phoneColumn = model->phoneGridColumn();
    const bool mobile = phoneColumn && phoneColumn->phoneType().toLower() == QLatin1String("mobile");
    SkinColors &colors = SkinManager::defaultManager().colors();
    QColor phoneColor = Qt::white;
    QColor mailColor = Qt::white;
    if (model->phoneNumber().isEmpty())
        phoneColor = colors.employeeDisabledSwipeActionColor();
    if (model->email().isEmpty())
        mailColor = colors.employeeDisabledSwipeActionColor();
    const QImage phoneIcon = ZLFormats::maskedIcon(
        ZLFormats::imageNamed(mobile ? QStringLiteral("phone_swipe") : QStringLiteral("land_phone_swipe")), phoneColor);
    const QImage textIcon = ZLFormats::maskedIcon(ZLFormats::imageNamed(QStringLiteral("text_swipe")), phoneColor);
    const QImage mailIcon = ZLFormats::maskedIcon(ZLFormats::imageNamed(QStringLiteral("mail_swipe")), mailColor);

    // The handler is stored in the returned action and can outlive the screen, so it holds a weak
    // reference and does nothing once the screen has gone. It copies what it needs, because the
    // enclosing lambda's references end with this method.
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    auto button = [&](const QString &title, const QColor &titleColor, const QImage &icon) {
        kit::TableViewRowAction action;
        action.style = kit::TableViewRowAction::Style::Default;
        action.title = title;
        action.titleColor = titleColor;
        action.backgroundColor = colors.employeeSwipeActionBackgroundColor();
        action.image = icon;
        action.cellHeight = SwipeCellHeight;
        // The button's title also serves as the command name: runSwipeAction() compares it with
        // "Call", "Text" and "Mail", so a title changed here must be changed there too.
        action.handler = [weak, title](const kit::TableViewRowAction &, const kit::IndexPath &at) {
            if (auto self = std::static_pointer_cast<ZLPersonViewController>(weak.lock()))
                self->runSwipeAction(title, at);
        };
        return action;
    };
    std::vector<kit::TableViewRowAction> actions;
    actions.push_back(button(QStringLiteral("Call"), phoneColor, phoneIcon));
    if (mobile)
        actions.push_back(button(QStringLiteral("Text"), phoneColor, textIcon));
    actions.push_back(button(QStringLiteral("Mail"), mailColor, mailIcon));
    return actions;
}

// Closes the swiped row first, then finds the person again from the index path. If that path no
// longer has a model, nothing is launched.
void ZLPersonViewController::runSwipeAction(const QString &title, const kit::IndexPath &indexPath)
{
    if (m_personsTableView)
        m_personsTableView->setEditing(false, true);
    const RowRef row = rowAtIndexPath(indexPath);
    const ContactViewModelRef model = modelForRow(row.get());
    if (!model)
        return;
    if (title == QLatin1String("Call")) {
        callActionForPhoneNumber(model->phoneNumber());
    } else if (title == QLatin1String("Text")) {
        // The message launcher takes a cell model, so one is put together for this call from the
        // row and the phone column.
        CellViewModelRef cellModel = CellViewModel::create();
        cellModel->setDiRow(row);
        cellModel->setMetaDataColumn(model->phoneGridColumn());
        launchSMSForCellModel(cellModel, model->phoneNumber());
    } else if (title == QLatin1String("Mail")) {
        launchEmailForMail(model->email(), model->emailGridColumn(), row);
    }
}

// Closes an open swipe and the keyboard before moving on to the person's details. A path without a
// row opens nothing.
void ZLPersonViewController::didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    table->setEditing(false, true);
    if (m_personsSearchBar && m_personsSearchBar->field())
        kit::keyboard::resignFirstResponder(m_personsSearchBar->field());
    const RowRef row = rowAtIndexPath(indexPath);
    endViewEditing();
    if (row)
        openDetailedForGrid(m_personsModelObject, row);
}

void ZLPersonViewController::scrollViewWillBeginDragging(kit::ScrollView *)
{
    if (m_personsSearchBar && m_personsSearchBar->field())
        kit::keyboard::resignFirstResponder(m_personsSearchBar->field());
}

// Filters again on each change of the text; an empty text restores the full list.
void ZLPersonViewController::searchBarTextDidChange(kit::SearchBar *, const QString &text)
{
    m_searchString = text;
    filter();
}

// Focusing the search closes a swiped cell and turns the pager's pan back on, since that swipe may
// have switched it off.
bool ZLPersonViewController::searchBarShouldBeginEditing(kit::SearchBar *searchBar)
{
    if (m_personsTableView)
        m_personsTableView->setEditing(false, true);
    setParentPan(true);
    searchBar->setShowsScopeBar(true);
    searchBar->setShowsCancelButton(true, true);
    return true;
}

bool ZLPersonViewController::searchBarShouldEndEditing(kit::SearchBar *searchBar)
{
    searchBar->setShowsScopeBar(false);
    searchBar->setShowsCancelButton(false, true);
    return true;
}

void ZLPersonViewController::searchBarCancelButtonClicked(kit::SearchBar *)
{
    // The text, and with it the filter, stays.
    endViewEditing();
}

// While a cell is being swiped, the pager must not take the same sideways drag as a page turn.
void ZLPersonViewController::pageTableWantsToSwipeCell(PageTableView *)
{
    setParentPan(false);
}

void ZLPersonViewController::pageTableDontWantToSwipeCell(PageTableView *)
{
    setParentPan(true);
}

// Changes a recognizer owned outside this screen, and does nothing when there is none. Whoever
// passes false relies on a later call with true: from the table, the search bar, the view's
// disappearance or the destructor.
void ZLPersonViewController::setParentPan(bool enabled)
{
    if (const kit::Ref<kit::GestureRecognizer> pan = parentPanGestureRecognizer())
        pan->setEnabled(enabled);
}

// May be called before the view is loaded; the check then makes it do nothing and leaves view()
// unasked.
void ZLPersonViewController::endViewEditing()
{
    if (isViewLoaded())
        kit::keyboard::endEditing(view());
}
