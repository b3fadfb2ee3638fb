/*
 * Draws and drives a table with one section a parameter: it sizes and fills the cells, carries out
 * taps, replaces photos and signatures in the store and turns carried values into selections. Much
 * of it is static and works on the parameter and row model passed in; an instance keeps the
 * headers, the list request and import state, and the sections shown ahead with the work waiting
 * on them. `ParameterTableSource` fetches a section's parameter and model from its subclass and
 * hands them on. A section goes through `showListAhead`, then `endListAhead`, then
 * `runStoredWork`, which does nothing while a section is still ahead.
 */
#include "parameters/ParameterTable.h"

#include "parameters/ZLDataEntryHeaderView.h"
#include "parameters/ZLDataEntryTableViewCell.h"
#include "parameters/ZLDataListTableViewCell.h"
#include "pickers/PickerBaseViewController.h"
#include "pickers/ZLParametersHelper.h"

#include "Model/CoreData/ZLDIRowColor.h"
#include "Model/CoreData/ZLDIRowDC.h"
#include "Model/CoreData/ZLDIRowSL.h"
#include "Model/CoreData/ZLDataItemColor.h"
#include "Model/CoreData/ZLDataItemSL.h"
#include "Model/CoreData/ZLParameter.h"
#include "Model/CoreData/ZLPhoto.h"
#include "Model/CoreData/ZLReportAllowedMember.h"
#include "Model/CoreData/ZLReportColorParameter.h"
#include "Model/CoreData/ZLReportDynamicCollectionParameter.h"
#include "Model/CoreData/ZLReportListParameter.h"
#include "Model/CoreData/ZLReportParameter.h"
#include "Model/CoreData/ZLReportSimleListParameter.h"
#include "server/ServerManager.h"
#include "ui/ZLActivityIndicatorViewController.h"

#include "Model/SkinColors.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinManager.h"
#include "Model/ZLDateFormatter.h"
#include "Model/ZLFormats.h"

#include "platform/kit/Label.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/Nib.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/store/Context.h"

#include <QDateTime>
#include <QLabel>

#include <algorithm>

using platform::store::Ref;
using platform::store::ref_cast;

namespace {

const QString kTablePhotoComment = QStringLiteral("No Comment");
const QString kCarriedDateFormat = QStringLiteral("MMM-dd-yyyy HH:mm:ss");

// The photo is deleted through the context it belongs to. A null photo, or one without a context,
// is passed over, so a caller may hand in whatever the parameter held.
void deleteTablePhoto(const Ref<ZLPhoto> &photo)
{
    if (photo)
        if (platform::store::Context *context = photo->managedObjectContext())
            context->deleteObject(photo.get());
}

// Leaves its pattern set on the shared formatter, so a caller that formats afterwards has to set
// its own first. Callers test the result with `isValid` before using it.
QDateTime parsedCarried(const QString &text, const QString &pattern)
{
    ZLDateFormatter &formatter = ZLFormats::defaultDateFormatter();
    formatter.setDateFormat(pattern);
    return formatter.dateFromString(text);
}

// The selected value is a text built from the selected rows, so it is written last: computed
// earlier it would still name the old rows or miss the new one.
template <class Parameter, class Row>
void selectOnlyRow(Parameter &parameter, const Ref<Row> &row)
{
    for (const auto &selected : parameter.selectedRows())
        parameter.removeSelectedRowsObject(selected.get());
    parameter.addSelectedRowsObject(row.get());
    parameter.setSelectedValue(parameter.selectedItemNamesString());
}

// An item that is missing or has no rows disables the parameter and leaves its selection alone.
// With rows, the parameter is enabled even when none of them matches `value`; the earlier
// selection then stays. `Row` can't be deduced from the arguments, so callers name it.
template <class Parameter, class Row, class Item>
void fillCarriedRow(Parameter &parameter, const Ref<Item> &item, const QString &value)
{
    if (!item || item->rowsCount() == 0) {
        parameter.setIsEnabled(false);
        return;
    }
    parameter.setIsEnabled(true);
    if (const Ref<Row> row = ref_cast<Row>(item->firstRowWithItemName(value)))
        selectOnlyRow(parameter, row);
}

} // namespace

bool ParameterTable::isInlineList(const ZLParameter &parameter)
{
    return parameter.inputType() == 0 && parameter.disclosureType() == 2;
}

// `header` and `headerHeight` both decide by this test, so the view and the height kept for it
// have to change together.
bool ParameterTable::hasHeader(const ZLParameter &parameter)
{
    return parameter.disclosureType() == 6 || parameter.disclosureType() == 7 || isInlineList(parameter);
}

kit::Ref<ZLActivityIndicatorViewController> ParameterTable::waitScreen()
{
    kit::Ref<ZLActivityIndicatorViewController> wait = ZLActivityIndicatorViewController::createFromStoryBoard();
    // The closure captures nothing, so it may outlive the caller. The result is null when the
    // storyboard gives no screen.
    if (wait)
        wait->setCancelActionClosure([] { ServerManager::defaultManager().cancelAllTasks(); });
    return wait;
}

void ParameterTable::configure(kit::TableView *table, kit::TableViewDataSource *source, kit::TableViewDelegate *delegate)
{
    if (!table)
        return;
    SkinColors &colors = SkinManager::defaultManager().colors();
    QPalette palette = table->palette();
    palette.setColor(QPalette::Base, colors.containerBackgroundColor());
    palette.setColor(QPalette::Window, colors.containerBackgroundColor());
    table->setPalette(palette);
    table->setAutoFillBackground(true);
    table->setSeparatorColor(colors.cellSeparatorColor());
    table->setAllowsMultipleSelection(false);
    table->setTableFooterView(new QWidget());
    ZLDataEntryTableViewCell::registerAllCellsForTable(table);
    table->registerNib(ZLDataListTableViewCell::NibName, ListCellIdentifier);
    // `listCell` and `entryCell` fall back on this plain cell when the cell they ask for is not of
    // the expected class, so it has to be registered along with the others.
    table->registerCellClass(PlaceHolderCellIdentifier,
                             [] { return new kit::TableViewCell(kit::TableViewCell::Style::Default, PlaceHolderCellIdentifier); });
    table->setDataSource(source);
    table->setTableDelegate(delegate);
}

kit::Ref<DataCellModel> ParameterTable::rowModel(const Ref<ZLParameter> &parameter, bool followed, DataCellModelDelegate *delegate)
{
    kit::Ref<DataCellModel> model = DataCellModel::initWithParameter(parameter);
    if (!model)
        return nullptr;
    // Free text that other values follow is chosen in a picker: a value typed in place would
    // refill its dependents at every key.
    if (parameter->disclosureType() == 3 && followed) {
        // These three settings work together. A model that is not inline makes `tap` answer
        // `Picker`, the multiplier brings the row back to a single height, and the label style
        // picks the cell in `entryCell`. The style is written to the parameter, not the model, so
        // it stays when the model is replaced.
        model->setDisplayDataEntryInline(false);
        model->setHeightMultiplier(1);
        parameter->setLabelStyle(2);
    }
    model->setDelegate(delegate);
    return model;
}

void ParameterTable::refreshSection(kit::TableView *table, int section, const kit::Ref<DataCellModel> &model)
{
    // The model is told before the reload because the cells made by the reload take their content
    // from it.
    if (model)
        model->parameterValuesChanged();
    reloadSection(table, section);
}

void ParameterTable::reloadSection(kit::TableView *table, int section)
{
    // A section outside the table's present count is ignored: with 3 sections, both -1 and 3 stop
    // here.
    if (!table || section < 0 || section >= table->numberOfSections())
        return;
    table->reloadSections({section}, kit::TableView::RowAnimation::Fade);
}

int ParameterTable::rowHeight(const ZLParameter &parameter, const DataCellModel *model)
{
    const SkinDimensions &dimensions = SkinManager::defaultManager().dimensions();
    if (isInlineList(parameter))
        return int(dimensions.listPickerRowHeight());
    if (parameter.disclosureType() == 7 || parameter.disclosureType() == 6)
        return int(dimensions.parameterImageRowHeight());
    // Only this kind of row grows with its model. A multiplier of 3 and a general height of 44.5
    // give 133.5, cut to 133. A missing model or a multiplier of 0 counts as 1, so the row can't
    // collapse to nothing.
    if (parameter.inputType() == 0 && parameter.disclosureType() == 0)
        return int(std::max(1u, model ? model->heightMultiplier() : 1u) * dimensions.generalRowHeight());
    return int(dimensions.generalRowHeight());
}

double ParameterTable::headerHeight(const ZLParameter &parameter)
{
    if (!hasHeader(parameter))
        return 0.01;
    return SkinManager::defaultManager().dimensions().listPickerRowHeight();
}

QWidget *ParameterTable::header(int section, const ZLParameter &parameter, const kit::Ref<DataCellModel> &model)
{
    if (!hasHeader(parameter))
        return nullptr;
    auto *header = kit::Nib::loadFirst<ZLDataEntryHeaderView>(ZLDataEntryHeaderView::NibName);
    if (!header)
        return nullptr;
    if (header->headerLabel())
        header->headerLabel()->setText(parameter.name());
    if (parameter.isWaiting())
        header->animateWaiting();
    else
        header->endAnimateWaiting();
    // Kept before it is coloured, because `updateMandatoryHeader` finds the header by its section.
    // The map holds a QPointer, so a header that has since been destroyed reads as null and is
    // passed over; a header made later for the section takes its place.
    m_headers[section] = header;
    updateMandatoryHeader(section, parameter, model);
    return header;
}

void ParameterTable::updateMandatoryHeader(int section, const ZLParameter &parameter, const kit::Ref<DataCellModel> &model)
{
    const QPointer<ZLDataEntryHeaderView> header = m_headers.value(section);
    if (!header)
        return;
    SkinColors &colors = SkinManager::defaultManager().colors();
    QColor colour = colors.cellGeneralTextColor();
    if (kit::Label *star = header->mandatoryStarLabel())
        star->setHidden(!parameter.isMandatory());
    if (parameter.isMandatory()) {
        // A value, a photo or a signature each counts as filled. Filling also withdraws the
        // model's demand: a header marked after a submit returns to the general colour, and it
        // stays so if the value is emptied again, until the demand is raised anew.
        const bool filled = !parameter.selectedValue().isEmpty() || parameter.photosCount() > 0 || parameter.signaturePhoto();
        if (filled) {
            if (model)
                model->setDemandRequired(false);
        } else if (model && model->demandRequired()) {
            colour = colors.mandatoryBackground();
        }
    }
    if (kit::Label *label = header->headerLabel())
        label->setTextColor(colour);
}

kit::TableViewCell *ParameterTable::listCell(kit::TableView *table, const kit::IndexPath &indexPath, const QStringList &values,
                                             const DataCellModel *model, const QString &placeholder)
{
    if (values.isEmpty()) {
        kit::TableViewCell *cell = table->dequeueReusableCell(PlaceHolderCellIdentifier, indexPath);
        if (!cell)
            return nullptr;
        cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
        if (QLabel *text = cell->textLabel()) {
            text->setTextFormat(Qt::PlainText);
            text->setAutoFillBackground(false);
            QPalette palette = text->palette();
            // The skin's placeholder grey: the row must still read on the white table.
            palette.setColor(QPalette::WindowText, SkinManager::defaultManager().colors().cellPlaceholderColor());
            text->setPalette(palette);
            text->setText(placeholder);
        }
        return cell;
    }
    auto *cell = dynamic_cast<ZLDataListTableViewCell *>(table->dequeueReusableCell(ListCellIdentifier, indexPath));
    if (!cell)
        return table->dequeueReusableCell(PlaceHolderCellIdentifier, indexPath);
    const int row = indexPath.row;
    // A row past the end shows an empty text instead of reading out of range: with 3 values, row 3
    // is blank.
    if (cell->valueLabel())
        cell->valueLabel()->setText(row >= 0 && row < values.size() ? values[row] : QString());
    // Both looks are set explicitly because a dequeued cell may have served another row. Without a
    // model the row shows unselected.
    if (model && model->selectedParameterIndexes().contains(row))
        cell->showSelectedAnimated(false);
    else
        cell->showUnselectedAnimated(false);
    return cell;
}

kit::TableViewCell *ParameterTable::entryCell(kit::TableView *table, const kit::IndexPath &indexPath, const ZLParameter &parameter,
                                              const kit::Ref<DataCellModel> &model)
{
    // A label style that has no identifier uses "Default". If the dequeued cell is not an entry
    // cell, the placeholder cell is returned instead, and no model is set on it.
    const QString identifier = ZLDataEntryTableViewCell::reuseIdentifierForType(parameter.labelStyle()).value_or(QStringLiteral("Default"));
    auto *cell = dynamic_cast<ZLDataEntryTableViewCell *>(table->dequeueReusableCell(identifier, indexPath));
    if (cell && model)
        cell->setModel(model);
    return cell ? static_cast<kit::TableViewCell *>(cell) : table->dequeueReusableCell(PlaceHolderCellIdentifier, indexPath);
}

ParameterTable::Tap ParameterTable::tap(kit::TableView *table, const kit::IndexPath &indexPath, const Ref<ZLParameter> &parameter,
                                        const std::vector<kit::Ref<DataCellModel>> &models, std::function<void()> again)
{
    // Done before the tests below, so a row that refuses the tap doesn't stay highlighted.
    table->deselectRow(indexPath, true);
    table->setSeparatorStyleNone(true);
    table->setSeparatorStyleNone(false);
    const int section = indexPath.section;
    if (!parameter || !parameter->isEnabled() || parameter->isWaiting())
        return Tap::Nothing;
    if (isAhead(section)) {
        // Its rows are still being stored: the tap lands once they are.
        whenStored(std::move(again));
        return Tap::Nothing;
    }
    const kit::Ref<DataCellModel> model = section >= 0 && size_t(section) < models.size() ? models[size_t(section)] : nullptr;
    if (!model)
        return Tap::Nothing;
    // Tested before the inline list: a model that is not shown inline goes to its picker whatever
    // its parameter's kind.
    if (!model->displayDataEntryInline())
        return Tap::Picker;
    if (isInlineList(*parameter))
        return toggleListValue(table, section, indexPath.row, parameter, model) ? Tap::ListValue : Tap::Nothing;
    // Opening or closing a row changes no value, so the screen is told `Nothing` and leaves the
    // header and dependents as they are.
    if (model->isExpandable())
        toggleExpansion(table, models, section);
    return Tap::Nothing;
}

bool ParameterTable::toggleListValue(kit::TableView *table, int section, int row, const Ref<ZLParameter> &parameter,
                                     const kit::Ref<DataCellModel> &model)
{
    // An empty list has a count of 0, so a tap on its placeholder at row 0 is refused here and
    // nothing is selected.
    if (!table || !model || !parameter || row < 0 || row >= int(ZLParametersHelper::allValuesCountForParameter(parameter)))
        return false;
    auto *cell = dynamic_cast<ZLDataListTableViewCell *>(table->cellForRowAtIndexPath({section, row}));
    // The mark the user sees decides when the row has a cell; with no cell, the model's indexes
    // do.
    const bool selected = cell ? cell->showsSelection() : model->selectedParameterIndexes().contains(row);
    if (selected) {
        ZLParametersHelper::removeSelectedIndex(row, parameter);
        if (cell)
            cell->showUnselectedAnimated(true);
    } else {
        if (!parameter->isMultiSelect()) {
            // Read before `addSelectedIndex`, while the positions still name the old row. Only
            // that row's mark changes here. With row 2 chosen and row 5 tapped, cell 2 loses its
            // mark, then 5 is added and marked.
            const ZLParametersHelper::Positions chosen = ZLParametersHelper::selectedValuesArrayForParameter(parameter);
            if (!chosen.isEmpty())
                if (auto *last = dynamic_cast<ZLDataListTableViewCell *>(table->cellForRowAtIndexPath({section, int(chosen.last())})))
                    last->showUnselectedAnimated(true);
        }
        ZLParametersHelper::addSelectedIndex(row, parameter);
        if (cell)
            cell->showSelectedAnimated(true);
    }
    // Told once the parameter has changed, so that a cell filled later by `listCell` finds the new
    // indexes in the model.
    model->parameterValuesChanged();
    return true;
}

void ParameterTable::toggleExpansion(kit::TableView *table, const std::vector<kit::Ref<DataCellModel>> &models, int section)
{
    if (section < 0 || size_t(section) >= models.size())
        return;
    const kit::Ref<DataCellModel> &tapped = models[size_t(section)];
    std::vector<int> sections{section};
    // Remembered before any state changes. With section 1 open, a tap on 4 closes 1, opens 4 and
    // reloads both in one call; a second tap on 4 finds it open, closes it and reloads 4 alone.
    const bool wasExpanded = tapped->expand();
    for (size_t i = 0; i < models.size(); ++i) {
        const kit::Ref<DataCellModel> &model = models[i];
        if (model == tapped || !model->expand())
            continue;
        model->setExpand(false);
        sections.push_back(int(i));
    }
    tapped->setExpand(!wasExpanded);
    if (table)
        table->reloadSections(sections, kit::TableView::RowAnimation::Automatic);
}

void ParameterTable::replacePhotos(const Ref<ZLParameter> &parameter, const QList<QImage> &images)
{
    if (!parameter)
        return;
    // Replaced photos go from the store, images and all: unattached rows would pile up with
    // every choice.
    for (const Ref<ZLPhoto> &photo : parameter->photos()) {
        // Detached from the parameter first, then deleted from the store, so the parameter isn't
        // left holding a deleted photo. An empty `images` therefore ends with no photos at all.
        parameter->removePhotosObject(photo.get());
        deleteTablePhoto(photo);
    }
    // Taken once, so the photos of one choice share a date; their order comes from the order they
    // are added in.
    const QDateTime now = QDateTime::currentDateTime();
    for (const QImage &image : images) {
        const Ref<ZLPhoto> photo = parameter->newPhoto();
        if (!photo)
            continue;
        photo->setImage(image);
        photo->setDate(now);
        photo->setComment(kTablePhotoComment);
        parameter->addPhotosObject(photo.get());
    }
}

bool ParameterTable::replaceSignature(const Ref<ZLParameter> &parameter, const QImage &image)
{
    if (!parameter)
        return false;
    // The earlier signature goes from the store with its image, not only from the parameter.
    const Ref<ZLPhoto> earlier = parameter->signaturePhoto();
    // The new photo is made before the old one is touched: if that fails, the parameter keeps its
    // earlier signature.
    const Ref<ZLPhoto> photo = parameter->newPhoto();
    if (!photo)
        return false;
    photo->setImage(image);
    photo->setDate(QDateTime::currentDateTime());
    photo->setComment(kTablePhotoComment);
    parameter->setSignaturePhoto(photo);
    // The earlier photo is deleted only after the parameter points at the new one. The comparison
    // keeps the signature just set from being deleted should both be the same object; a parameter
    // without an earlier signature passes null, which `deleteTablePhoto` ignores.
    if (earlier != photo)
        deleteTablePhoto(earlier);
    return true;
}

void ParameterTable::anchorPopover(kit::NavigationController &navigation, const kit::Ref<PickerBaseViewController> &picker, QWidget *anchor)
{
    kit::PopoverPresentationController *popover = navigation.popoverPresentationController();
    if (!popover)
        return;
    popover->setBackgroundColor(Qt::white);
    popover->setSourceView(anchor);
    // Only an entry row can name a rectangle within itself; for another anchor the popover's
    // source rectangle is left as it was.
    if (auto *row = dynamic_cast<ZLDataEntryTableViewCell *>(anchor))
        popover->setSourceRect(row->frameForPickerPopup());
    popover->setPermittedArrowDirections(kit::PopoverArrowDirectionUp | kit::PopoverArrowDirectionDown);
    popover->setPopoverDelegate(picker);
}

void ParameterTable::dismissPicker(kit::ViewController &screen, kit::ViewController *picker, std::function<void()> then)
{
    // Without a picker there is no dismissal to follow, so `then` is not run.
    if (!picker)
        return;
    // Held weakly so that a pending dismissal doesn't keep the screen alive; the lock inside the
    // closure holds it while `then` runs. `shared_from_this` needs a screen that is already owned
    // by a shared pointer, and throws otherwise.
    std::weak_ptr<kit::ViewController> weak = screen.shared_from_this();
    picker->dismiss(true, [weak, then = std::move(then)] {
        const auto shown = weak.lock();
        if (!shown)
            return;
        shown->setTransitioningDelegate(static_cast<kit::TransitioningDelegate *>(nullptr));
        if (then)
            then();
    });
}

QString ParameterTable::pickedDateText(const ZLParameter &parameter, const QDateTime &date)
{
    // Each value names its pattern: the shared formatter keeps whatever the last caller set.
    ZLDateFormatter &formatter = ZLFormats::defaultDateFormatter();
    formatter.setDateFormat(ZLParametersHelper::setDateParameterFormat(parameter.visualization()));
    return formatter.stringFromDate(date);
}

// The same pattern that `fillCarriedValue` checks time values against, so a time written here,
// such as 14:05:09, can be carried into another parameter.
QString ParameterTable::pickedTimeText(const QDateTime &time)
{
    ZLDateFormatter &formatter = ZLFormats::defaultDateFormatter();
    formatter.setDateFormat(QStringLiteral("HH:mm:ss"));
    return formatter.stringFromDate(time);
}

bool ParameterTable::noteListActivity(const QVariantMap &userInfo)
{
    // An empty answer and a false one differ: empty leaves the flag as it was and returns false,
    // while a false one clears the flag and returns true.
    const std::optional<bool> active = ServerManager::parametersActiveIn(userInfo);
    if (!active)
        return false;
    m_listRequestsActive = *active;
    return true;
}

void ParameterTable::listImportEnded()
{
    // Kept from going below zero. At -1, the next import would bring the count to 0 and
    // `listsSettled` could answer true while that import still runs.
    if (m_listImports > 0)
        --m_listImports;
}

void ParameterTable::showListAhead(int section, quint64 reply, const kit::Ref<DataCellModel> &model, const QStringList &values)
{
    // A later reply replaces the earlier one for the section. After replies 7 and 8 the entry
    // holds 8, so the end of 7 changes nothing and the section stays ahead until 8 ends. Two
    // imports then stand against one section ahead, which keeps `listsSettled` false until one of
    // them has ended.
    m_ahead.insert(section, reply);
    if (model)
        model->showValuesAhead(values);
}

void ParameterTable::endListAhead(int section, quint64 reply, const kit::Ref<DataCellModel> &model)
{
    const auto shown = m_ahead.constFind(section);
    if (shown == m_ahead.constEnd() || *shown != reply)
        return;
    // Only the mark is removed; work put off by `whenStored` stays in place until `runStoredWork`
    // is called.
    m_ahead.erase(shown);
    if (model)
        model->endValuesAhead();
}

void ParameterTable::runStoredWork()
{
    // With sections 1 and 3 ahead, a call after 1 has ended runs nothing; a call after 3 has ended
    // too runs the work in the order it was put off.
    if (!m_ahead.isEmpty())
        return;
    std::vector<std::function<void()>> work;
    // Taken out before running, because a step may call `whenStored` again, and adding to the
    // vector being walked would invalidate the loop. Work added that way waits for the next call,
    // and no step runs twice.
    work.swap(m_waitingWork);
    for (const auto &step : work)
        step();
}

void ParameterTable::whenStored(std::function<void()> work)
{
    // With nothing ahead, `work` runs inside this call, so the caller must be ready for it to
    // happen now or later. It must hold a function: calling an empty one throws.
    if (m_ahead.isEmpty()) {
        work();
        return;
    }
    m_waitingWork.push_back(std::move(work));
}

int ParameterTableSource::numberOfSectionsInTableView(kit::TableView *)
{
    // The smaller count gives each section both a parameter and a model: 5 parameters and 4 models
    // make 4 sections.
    return std::min(tableParameterCount(), tableModelCount());
}

int ParameterTableSource::heightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &indexPath)
{
    const ZLParameter *parameter = tableParameter(indexPath.section);
    if (!parameter)
        return int(SkinManager::defaultManager().dimensions().generalRowHeight());
    return ParameterTable::rowHeight(*parameter, tableModel(indexPath.section).get());
}

QWidget *ParameterTableSource::viewForHeaderInSection(kit::TableView *, int section)
{
    const ZLParameter *parameter = tableParameter(section);
    return parameter ? m_table.header(section, *parameter, tableModel(section)) : nullptr;
}

// Recolours the header already kept for the section without reloading it; a section whose header
// has not been made is left alone.
void ParameterTableSource::updateMandatoryHeaderForSection(int section)
{
    if (const ZLParameter *parameter = tableParameter(section))
        m_table.updateMandatoryHeader(section, *parameter, tableModel(section));
}

double ParameterTableSource::heightForHeaderInSection(kit::TableView *, int section)
{
    const ZLParameter *parameter = tableParameter(section);
    return parameter ? ParameterTable::headerHeight(*parameter) : 0.01;
}

double ParameterTableSource::heightForFooterInSection(kit::TableView *, int)
{
    return 0.01;
}

// True means the parameter is of a kind that takes a value, not that one was set: it is also
// returned when the text doesn't parse, nothing matches or the parameter was disabled. An empty
// value returns false before anything is changed, so it never disables a list.
bool fillCarriedValue(const QString &value, const Ref<ZLReportParameter> &parameter)
{
    if (!parameter || value.isEmpty())
        return false;
    switch (parameter->typePriority()) {
    case 0:
        if (parameter->type() == QLatin1String("List")) {
            auto *list = dynamic_cast<ZLReportListParameter *>(parameter.get());
            if (!list)
                return true;
            if (list->allowedMembersCount() == 0) {
                list->setIsEnabled(false);
                return true;
            }
            list->setIsEnabled(true);
            // A value that no member has leaves the earlier selection in place. Otherwise the old
            // members go first and the selected value is rebuilt last, from the one member left.
            if (const Ref<ZLReportAllowedMember> member = list->firstMemberWithValue(value)) {
                for (const Ref<ZLReportAllowedMember> &selected : list->selectedMembers())
                    list->removeSelectedMembersObject(selected.get());
                list->addSelectedMembersObject(member.get());
                list->setSelectedValue(list->selectedValuesString());
            }
        } else if (parameter->dataType() == QLatin1String("System.DateTime")) {
            // Written in the parameter's own display format: a date and time keeps its time,
            // and the value sent is the one carried over.
            const QDateTime date = parsedCarried(value, kCarriedDateFormat);
            if (date.isValid()) {
                ZLDateFormatter &formatter = ZLFormats::defaultDateFormatter();
                // `parsedCarried` left the carried pattern on this same formatter, so without this
                // line the date would be written in that pattern and not in the parameter's own.
                formatter.setDateFormat(ZLParametersHelper::setDateParameterFormat(parameter->visualization()));
                parameter->setSelectedValue(formatter.stringFromDate(date));
            }
        } else if (parameter->dataType() == QLatin1String("System.TimeSpan") || parameter->dataType() == QLatin1String("time")) {
            // Parsed only as a check: 14:05:09 is stored exactly as it came, and text that is not
            // a time leaves the value unchanged.
            if (parsedCarried(value, QStringLiteral("HH:mm:ss")).isValid())
                parameter->setSelectedValue(value);
        } else {
            parameter->setSelectedValue(value);
        }
        return true;
    case 1:
        if (auto *simple = dynamic_cast<ZLReportSimleListParameter *>(parameter.get()))
            fillCarriedRow<ZLReportSimleListParameter, ZLDIRowSL>(*simple, simple->dataItem(), value);
        else if (auto *colour = dynamic_cast<ZLReportColorParameter *>(parameter.get()))
            fillCarriedRow<ZLReportColorParameter, ZLDIRowColor>(*colour, colour->dataItem(), value);
        return true;
    case 2:
        if (auto *collection = dynamic_cast<ZLReportDynamicCollectionParameter *>(parameter.get())) {
            // Counted and searched among the filtered rows, so a collection whose filter leaves
            // nothing is disabled, and a row outside the filter isn't selected.
            if (collection->filteredRowsCount() == 0) {
                collection->setIsEnabled(false);
                return true;
            }
            collection->setIsEnabled(true);
            if (const Ref<ZLDIRowDC> row = ref_cast<ZLDIRowDC>(collection->firstRowInFilteredArrayWithItemName(value)))
                selectOnlyRow(*collection, row);
        }
        return true;
    default:
        // A parameterized list takes no carried value; other priorities are unknown.
        return false;
    }
}
