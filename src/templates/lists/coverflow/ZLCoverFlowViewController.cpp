/*
 * Shows the rows of a contacts template as cards in a carousel. setContactsModelObject() reads the
 * rows and the out-grid actions, viewDidLoad() builds the carousel, and the carousel then calls
 * back for the count, the width and the cards. filter() reads the rows again and reloads.
 * setRowsArray() notes the store's change generation beside the rows, and viewForItemAtIndex()
 * compares it to notice that they are out of date. Pictures go through a cache keyed by row and
 * content, and those that load later come back through imageArrived() on the main queue.
 */
#include "templates/lists/coverflow/ZLCoverFlowViewController.h"

#include "templates/lists/coverflow/CoverFlowRegistration.h"
#include "templates/lists/coverflow/ZLContactsCoverFlowView.h"

#include "Model/CoreData/ZLContacts.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLSlicer.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"
#include "Model/ZLService.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/Layout.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/Screen.h"
#include "platform/kit/Traits.h"
#include "platform/kit/View.h"
#include "platform/store/Context.h"

#include <algorithm>
#include <cmath>

using platform::store::Ref;

ZLCoverFlowViewController::ZLCoverFlowViewController() = default;
ZLCoverFlowViewController::~ZLCoverFlowViewController() = default;

// Null contacts give an empty reference, because setContactsModelObject() needs a real object. The
// interface file is registered here since the cards are later loaded from it by name.
kit::Ref<ZLCoverFlowViewController> ZLCoverFlowViewController::initWithModelObject(const Ref<ZLContacts> &contacts)
{
    if (!contacts)
        return {};
    registerCoverFlowInterfaceFiles();
    auto screen = std::make_shared<ZLCoverFlowViewController>();
    screen->setContactsModelObject(contacts);
    return screen;
}

void ZLCoverFlowViewController::setContactsModelObject(const Ref<ZLContacts> &contacts)
{
    m_contactsModelObject = contacts;
    setTemplateID(contacts->templateID());
    setTemplateType(contacts->type());
    if (const Ref<ZLTab> tab = contacts->tab()) {
        setTabName(tab->name());
        setTitle(tab->name());
    }
    // currentRows() works from m_contactsModelObject, so the model has to be stored before this
    // call.
    setRowsArray(currentRows());
    m_outGridActions = configureOutGridActionsForModelObject(contacts);
    if (!m_outGridActions.isEmpty()) {
        m_actionsNames.clear();
        // Names and actions stay parallel, a null action giving an empty name: a button's index in
        // the bar is used as the index into m_outGridActions.
        for (const ActionRef &action : m_outGridActions)
            m_actionsNames.append(action ? action->name() : QString());
    }
}

const PageCacheRef &ZLCoverFlowViewController::imageDict()
{
    if (!m_imageDict)
        m_imageDict = std::make_shared<PageCache>(ImageCacheKilobytes);
    return m_imageDict;
}

// Keeps the actions located at "OutGrid" in ascending ordinal: A, B and C with ordinals 2, 1 and 1
// come out as B, C, A. Null actions have to be dropped before the sort, whose comparison
// dereferences both sides.
QList<ZLCoverFlowViewController::ActionRef> ZLCoverFlowViewController::configureOutGridActionsForModelObject(
    const Ref<ZLContacts> &contacts)
{
    QList<ActionRef> actions;
    if (!contacts)
        return actions;
    for (const ActionRef &action : contacts->actionsArray())
        if (action && action->actionLocation() == QLatin1String("OutGrid"))
            actions.append(action);
    // Stable: actions of one ordinal keep the order of their names.
    std::stable_sort(actions.begin(), actions.end(), [](const ActionRef &a, const ActionRef &b) { return a->ordinal() < b->ordinal(); });
    return actions;
}

ZLSlicerValuesDict ZLCoverFlowViewController::getDISlicersDict() const
{
    return slicersDictForTemplate(m_contactsModelObject.get());
}

// The card's size is the view's, less a margin on each side. In a compact width both spacings
// double, so the card loses four times HorizontalSpacing and four times VerticalSpacing. In a
// regular width it loses ten times HorizontalSpacing and twice VerticalSpacing. Until the view is
// loaded the main screen's size is used, and a size smaller than its margins gives 0, not a
// negative length.
QRect ZLCoverFlowViewController::getCoverFlowItemFrame() const
{
    double h = HorizontalSpacing;
    double v = VerticalSpacing;
    const kit::SizeClass sizeClass = traitCollection().horizontalSizeClass;
    if (sizeClass == kit::SizeClass::Compact) {
        h *= 2;
        v *= 2;
    } else if (sizeClass == kit::SizeClass::Regular) {
        h *= 5;
    }
    const QSize size = isViewLoaded() ? const_cast<ZLCoverFlowViewController *>(this)->view()->size() : kit::Screen::main().bounds().size();
    return QRect(0, 0, std::max(0, int(size.width() - 2 * h)), std::max(0, int(size.height() - 2 * v)));
}

// The picture's content is part of the key, so a row whose content changes no longer matches its
// old entry and gets its picture anew.
PageCacheKey ZLCoverFlowViewController::imageKeyForRow(const ZLDIRow &row, const QString &imageContent)
{
    return PageCacheKey{QStringLiteral("cover-%1-%2").arg(row.objectID().key).arg(row.rowID()), imageContent.toUtf8()};
}

// --- Set-up ---

void ZLCoverFlowViewController::viewDidLoad()
{
    TabContainerViewController::viewDidLoad();
    QWidget *root = view();
    kit::view::setBackgroundColor(root, Qt::transparent);
    auto *carousel = new kit::Carousel(root);
    carousel->setGeometry(root->rect());
    carousel->setType(kit::Carousel::Type::CoverFlow);
    carousel->setBounceDistance(BounceDistance);
    carousel->setBackgroundColor(Qt::transparent);
    kit::view::setAutoresizingMask(carousel, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    kit::view::setAccessibilityIdentifier(carousel, QStringLiteral("coverflow.carousel"));
    carousel->setDataSource(static_cast<kit::CarouselDataSource *>(this));
    carousel->setDelegate(static_cast<kit::CarouselDelegate *>(this));
    m_coverFlow = carousel;
    // Comes last, because loading calls back into the data source and the delegate set above.
    carousel->reloadData();
}

void ZLCoverFlowViewController::viewDidLayoutSubviews()
{
    TabContainerViewController::viewDidLayoutSubviews();
    if (!m_coverFlow)
        return;
    // Layout passes that leave the card's width as it was must not rebuild the cards; the
    // tolerance of 0.5 takes up rounding.
    if (std::abs(m_coverFlow->itemWidth() - getCoverFlowItemFrame().width()) > 0.5)
        m_coverFlow->reloadData();
}

// Takes the data item's rows for the selected slicers and narrows them by the filter when one is
// set. A contacts object that is deleted or no longer valid, or that has no data item, gives no
// rows.
QList<ZLCoverFlowViewController::RowRef> ZLCoverFlowViewController::currentRows() const
{
    const ZLContacts *contacts = m_contactsModelObject.get();
    const Ref<ZLDataItem> item = contacts && contacts->isValid() && !contacts->isDeleted() ? contacts->dataItem() : nullptr;
    if (!item)
        return {};
    QList<RowRef> rows = item->DIrowsWithSelectedSlicersDict(getDISlicersDict());
    if (filterDict())
        rows = item->filterRows(rows, *filterDict());
    return rows;
}

// The highest change generation among the four entities that a card's content comes from, so a
// change to one of them can show in a single number. An entity missing from the model counts with
// the context's overall generation. Without a context the result is 0.
quint64 ZLCoverFlowViewController::rowsGeneration() const
{
    const platform::store::Context *context = m_contactsModelObject ? m_contactsModelObject->managedObjectContext() : nullptr;
    if (!context)
        return 0;
    quint64 generation = 0;
    for (const QString &entity : {ZLDIRow::entityName(), ZLDICell::entityName(), ZLDIColumn::entityName(), ZLGridColumn::entityName()}) {
        const platform::store::EntityDescription *description = context->model().entity(entity);
        generation = std::max(generation, description ? context->changeGeneration(description) : context->changeGeneration());
    }
    return generation;
}

void ZLCoverFlowViewController::setRowsArray(QList<RowRef> rows)
{
    m_rowsArray = std::move(rows);
    // Noted together with the rows: a different value later tells viewForItemAtIndex() that the
    // store has changed since they were read.
    m_rowsGeneration = rowsGeneration();
    // Every card reads its row's cells: one read for all of them instead of one per card.
    if (!m_rowsArray.isEmpty())
        if (platform::store::Context *context = m_rowsArray.first()->managedObjectContext())
            context->prefetchToMany(m_rowsArray, QString::fromLatin1(ZLDIRow::Keys::cells));
}

// Without a data item the present rows stay. Before the carousel exists only the rows are
// replaced, and its first load then uses them.
void ZLCoverFlowViewController::filter()
{
    const ZLContacts *contacts = m_contactsModelObject.get();
    if (!contacts || !contacts->dataItem())
        return;
    setRowsArray(currentRows());
    if (m_coverFlow)
        m_coverFlow->reloadData();
}

// A write-back's change, or an import of the data item: the rows are read again, so no card
// keeps a row or a column that the import replaced.
void ZLCoverFlowViewController::updateDataItemID(const QString &dataItemID)
{
    if (m_contactsModelObject && dataItemID == m_contactsModelObject->dataItemID() && m_coverFlow)
        filter();
}

void ZLCoverFlowViewController::scrollToTop()
{
    TabContainerViewController::scrollToTop();
    if (m_coverFlow)
        m_coverFlow->scrollToItemAtIndex(0, true);
}

// --- Carousel ---

int ZLCoverFlowViewController::numberOfItemsInCarousel(kit::Carousel *carousel)
{
    if (!m_rowsArray.isEmpty()) {
        removeNoDataLabel();
        return int(m_rowsArray.size());
    }
    showNoDataLabelWithFrame(carousel ? carousel->geometry() : view()->rect());
    // One item is reported even without rows; viewForItemAtIndex() returns null for it, since
    // index 0 lies outside the empty list.
    return 1;
}

std::optional<double> ZLCoverFlowViewController::carouselItemWidth(kit::Carousel *)
{
    return double(getCoverFlowItemFrame().width());
}

double ZLCoverFlowViewController::valueForOption(kit::Carousel *, kit::CarouselOption option, double value)
{
    switch (option) {
    case kit::CarouselOption::Tilt:
        return 0.2;
    case kit::CarouselOption::Spacing:
        return kit::Screen::main().orientation() == kit::Orientation::Portrait ? 0.8 : 0.7;
    // Options other than tilt and spacing keep the value the carousel proposes.
    default:
        return value;
    }
}

// Fills a new card and a reused one by the same steps, since a reused card still holds the
// columns, row and name of its last use. Returns null for an index outside the rows and when no
// card can be loaded.
QWidget *ZLCoverFlowViewController::viewForItemAtIndex(kit::Carousel *, int index, QWidget *reusingView)
{
    const ZLContacts *contacts = m_contactsModelObject.get();
    if (!contacts || index < 0 || index >= m_rowsArray.size())
        return nullptr;
    // The rows were replaced since they were read (an import of the data item): the carousel is
    // filled again from the rows read anew on the next turn; until then a replaced row is not read.
    if (!m_rowsRefreshQueued && rowsGeneration() != m_rowsGeneration) {
        // The flag keeps a single refresh queued, however many cards are asked for before it runs.
        m_rowsRefreshQueued = true;
        std::weak_ptr<kit::ViewController> weak = weak_from_this();
        platform::dispatch::Queue::main()->async([weak] {
            if (auto self = std::static_pointer_cast<ZLCoverFlowViewController>(weak.lock())) {
                self->m_rowsRefreshQueued = false;
                // Compared again, because a filter() in the meantime may already have read the
                // rows anew.
                if (self->rowsGeneration() != self->m_rowsGeneration)
                    self->filter();
            }
        });
    }
    auto *card = dynamic_cast<ZLContactsCoverFlowView *>(reusingView);
    const QRect frame = getCoverFlowItemFrame();
    if (!card)
        card = ZLContactsCoverFlowView::initWithFrame(frame, contacts->imageSource());
    else if (card->size() != frame.size())
        // A card made before a size change takes the new size when it is reused.
        card->resize(frame.size());
    if (!card)
        return nullptr;
    RowRef row = m_rowsArray[index];
    // A row the store has dropped counts as null from here on: its cells are not read, the name is
    // emptied and the card's lines get no data cells.
    if (row && (!row->isValid() || row->isDeleted()))
        row = nullptr;
    const Ref<ZLDICell> nameCell = row ? row->DIcellForDIcolumnID(contacts->columnNameDataItemID()) : nullptr;
    const Ref<ZLDICell> imageCell = row ? row->DIcellForDIcolumnID(contacts->columnImageDataItemID()) : nullptr;
    card->setColumnsArray(contacts->columnsArray());
    card->setRow(row);
    card->setCoverFlowDelegate(this);
    card->setPopupDelegate(this);
    if (kit::Label *label = card->textLabel())
        label->setText(nameCell ? nameCell->value() : QString());
    // With no out-grid actions, a height of 0 makes the card's layout hide the bar and give its
    // room to the table.
    if (m_outGridActions.isEmpty() && card->actionBarHeight())
        card->actionBarHeight()->setConstant(0);
    if (ActionsBarView *bar = card->actionBarView()) {
        bar->setDrawStringArray(m_actionsNames);
        // The carousel may take a picture of the card before the next turn of the main queue.
        bar->layoutIfNeeded();
    }
    if (contacts->imageSource().toLower() != QLatin1String("none") && row)
        fillImage(*card, row, imageCell ? imageCell->value() : QString());
    // Reloaded after the columns and the row are set, because the table reads both through the
    // card.
    if (kit::TableView *table = card->table())
        table->reloadData();
    card->layoutIfNeeded();
    return card;
}

// Looks in the cache first. For "url" it shows the placeholder and requests the image; for
// "dataitem" the content is the picture itself as hex text, decoded at once. Text that gives no
// image leaves the placeholder and stores nothing, so the next fill tries again.
void ZLCoverFlowViewController::fillImage(ZLContactsCoverFlowView &card, const RowRef &row, const QString &imageContent)
{
    kit::ImageView *imageView = card.imageView();
    const QString source = m_contactsModelObject->imageSource().toLower();
    const PageCacheKey key = imageKeyForRow(*row, imageContent);
    if (const std::optional<QImage> stored = imageDict()->object(key)) {
        if (imageView)
            imageView->setImage(*stored);
        return;
    }
    const QImage placeholder = ZLFormats::imageNamed(PlaceholderImage);
    if (source == QLatin1String("url")) {
        if (imageView)
            imageView->setImage(placeholder);
        // Row key and content together name a request under way: a card filled again for the same
        // picture meanwhile keeps the placeholder and starts no second request.
        const QString loading = key.name + QLatin1Char('\n') + QString::fromUtf8(key.stamp);
        if (m_imagesLoading.contains(loading))
            return;
        m_imagesLoading.insert(loading);
        std::weak_ptr<kit::ViewController> weak = weak_from_this();
        ZLService::imageForModelType(QStringLiteral("URL"), imageContent, placeholder, [weak, row, key](const QImage &image) {
            // An address that is no address answers at once, while the card is being filled:
            // the carousel is refilled on the next turn, never from inside its own callback.
            platform::dispatch::Queue::main()->async([weak, row, key, image] {
                if (auto self = std::static_pointer_cast<ZLCoverFlowViewController>(weak.lock()))
                    self->imageArrived(row, key, image);
            });
        });
    } else if (source == QLatin1String("dataitem")) {
        if (imageView)
            imageView->setImage(placeholder);
        const QByteArray bytes = ZLFormats::hexStringToData(imageContent);
        QImage image;
        if (!bytes.isEmpty() && image.loadFromData(bytes) && !image.isNull()) {
            imageDict()->setObject(key, image);
            if (imageView)
                imageView->setImage(image);
        }
    }
}

// Frees the request's name before anything else, so that a null image does not block a later
// request for the same picture. The image is cached even if its row has gone. Reloading the item
// has the card filled again, and fillImage() then finds the picture in the cache.
void ZLCoverFlowViewController::imageArrived(const RowRef &row, const PageCacheKey &key, const QImage &image)
{
    m_imagesLoading.remove(key.name + QLatin1Char('\n') + QString::fromUtf8(key.stamp));
    if (image.isNull())
        return;
    imageDict()->setObject(key, image);
    // The rows may have been filtered meanwhile: the row is looked for again, and nothing is
    // reloaded once it is gone.
    const qsizetype index = m_rowsArray.indexOf(row);
    if (index < 0 || !m_coverFlow)
        return;
    m_coverFlow->reloadItemAtIndex(int(index), false);
}

QRectF ZLCoverFlowViewController::shadowRectForOffset(double offset, const QSize &cardSize)
{
    const double x = offset < 0 ? cardSize.width() : 0.0;
    if (offset > -0.5 && offset < 0.5)
        offset = 0;
    else if (offset >= 0.5)
        offset -= 0.5;
    else
        offset += 0.5;
    // A negative width stands for the rectangle on the other side of x.
    return QRectF(x, -20, cardSize.width() * offset, cardSize.height() + 40).normalized();
}

void ZLCoverFlowViewController::carouselItemDidMove(kit::Carousel *carousel, double offset, int index)
{
    // An index without a view, such as the single item reported when there are no rows, has no
    // shadow to move.
    QWidget *view = carousel ? carousel->itemViewAtIndex(index) : nullptr;
    if (!view)
        return;
    kit::Carousel::setShadowPath(view, shadowRectForOffset(offset, view->size()));
}

// --- Actions ---

void ZLCoverFlowViewController::launchAction(int index, const RowRef &row)
{
    // Checked against the actions as they are now, because a choice from the sheet arrives a turn
    // of the main queue later.
    if (index < 0 || index >= m_outGridActions.size())
        return;
    ZLTemplateDelegate *delegate = templateDelegate();
    // The delegate is called only if it says that it answers this operation.
    if (delegate && delegate->answers(ZLTemplateDelegate::Operation::LaunchActionViewControllerWithActionAndRow))
        delegate->launchActionViewControllerWithAction(m_outGridActions[index], row);
}

void ZLCoverFlowViewController::coverFlowViewDidSelectActionIndex(ZLContactsCoverFlowView *, unsigned index, const RowRef &row)
{
    // Compared as unsigned before the cast, so an index too large for int cannot become negative.
    if (index >= unsigned(m_outGridActions.size()))
        return;
    launchAction(int(index), row);
}

void ZLCoverFlowViewController::coverFlowViewDidSelectMoreActionsWithStartIndex(ZLContactsCoverFlowView *, unsigned,
                                                                                QWidget *sourceView, const RowRef &row)
{
    kit::Ref<kit::AlertController> sheet = kit::AlertController::create({}, {}, kit::AlertController::Style::ActionSheet);
    sheet->addAction(kit::AlertAction::create(QStringLiteral("Cancel"), kit::AlertAction::Style::Cancel));
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // Every out-grid action is listed, those in the bar too; a choice's position among the
    // sheet's actions, less the "Cancel" before them, is the action's index.
    for (int i = 0; i < m_outGridActions.size(); ++i) {
        const ActionRef &action = m_outGridActions[i];
        sheet->addAction(kit::AlertAction::create(action ? action->name() : QString(), kit::AlertAction::Style::Default,
                                                  [weak, i, row](kit::AlertAction &) {
                                                      // The action starts on a later turn, outside the
                                                      // sheet's own callback. It uses the row captured
                                                      // when the sheet was built, even if the card has
                                                      // since been reused for another row, and does
                                                      // nothing once the controller is gone.
                                                      platform::dispatch::Queue::main()->async([weak, i, row] {
                                                          if (auto self = std::static_pointer_cast<ZLCoverFlowViewController>(weak.lock()))
                                                              self->launchAction(i, row);
                                                      });
                                                  }));
    }
    sheet->setTintColor(SkinManager::defaultManager().colors().generalActionSheetColor());
    // On a pad the sheet is shown as a popover, which needs a view and a rectangle to point at.
    if (kit::Screen::main().profile().idiom == kit::UserInterfaceIdiom::Pad && sourceView) {
        if (kit::PopoverPresentationController *popover = sheet->popoverPresentationController()) {
            popover->setSourceView(sourceView);
            popover->setSourceRect(sourceView->rect());
        }
    }
    present(sheet, true);
}
