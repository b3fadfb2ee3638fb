/*
 * Registers the pickers' row and header nibs and their storyboard scenes, and builds the widget
 * trees for those scenes in code. A scene pairs a create step, which makes the controller with
 * make_shared, with a build step, which later receives that controller, lays out a root view,
 * hands the widgets to the picker and connects the buttons. The survey builders share one top bar
 * and start their own content below it. Connections hold the controller weakly, so a click after
 * it has gone does nothing. Geometry is worked out for the root's initial size, so a root has to
 * be resized before its children are placed.
 */
#include "pickers/PickersRegistration.h"
#include "pickers/PickerDoneButton_p.h"

#include "pickers/CollectionPickerCell.h"
#include "pickers/PickerTableHeaderView.h"
#include "pickers/SearchPickerViewController.h"
#include "pickers/SkinHalper.h"
#include "pickers/TablePickerViewController.h"
#include "pickers/ZLListOtherTableViewCell.h"
#include "pickers/ZLListPickerTableViewCell.h"
#include "pickers/ZLPhotoPickerCollectionViewCell.h"
#include "pickers/ZLPhotoPickerViewController.h"
#include "pickers/ZLListPickerViewController.h"
#include "pickers/ZLPickerTextView.h"
#include "pickers/ZLQRPickerViewController.h"
#include "pickers/ZLSignaturePickerViewController.h"
#include "pickers/ZLScaledImageView.h"
#include "pickers/ZLTextPickerViewController.h"

#include "ui/UiRegistration.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/CollectionView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Label.h"
#include "platform/kit/Layout.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TextField.h"
#include "platform/kit/Nib.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Together these make the 64 points that the survey scenes leave free at the top. Builders add the
// two up again for their own content, so changing one here moves the content along with the bar.
constexpr int kStatusBarHeight = 20;
constexpr int kTopBarHeight = 44;

// The bar every survey picker's scene carries: status-bar mask, bar, cancel, title and done.
void buildTopBar(QWidget *root, ZLSurveyPickerViewController &picker)
{
    using namespace kit::view;
    // The width is read once from the root, so the caller must have resized it already. At 768 the
    // bar and its mask span 0 to 768, and the autoresizing masks take over when the root changes
    // size later.
    const int width = root->width();
    auto *mask = new QWidget(root);
    mask->setGeometry(0, 0, width, kStatusBarHeight);
    setAutoresizingMask(mask, FlexibleWidth);
    setAccessibilityIdentifier(mask, QStringLiteral("statusBarMaskView"));
    auto *bar = new QWidget(root);
    bar->setGeometry(0, kStatusBarHeight, width, kTopBarHeight);
    setAutoresizingMask(bar, FlexibleWidth);
    setAccessibilityIdentifier(bar, QStringLiteral("topBarView"));
    auto *title = new kit::Label(QString(), bar);
    // An inset of 88 on both sides keeps the title centred in the bar and clear of the buttons. At
    // width 768 it spans 88 to 680, while Cancel ends at 56 and Done starts at 684.
    title->setGeometry(88, 0, width - 176, kTopBarHeight);
    title->setTextAlignment(Qt::AlignCenter);
    setAutoresizingMask(title, FlexibleWidth);
    setAccessibilityIdentifier(title, QStringLiteral("topBarTitleLabel"));
    auto *cancel = new QPushButton(bar);
    cancel->setFlat(true);
    cancel->setGeometry(4, 0, 52, kTopBarHeight);
    setAccessibilityIdentifier(cancel, QStringLiteral("cancelButton"));
    auto *done = new QPushButton(bar);
    done->setFlat(true);
    done->setGeometry(width - 84, 0, 80, kTopBarHeight);
    // The flexible left margin keeps Done 4 points from the right edge as the bar widens. Cancel
    // needs no such mask because it is placed from the left.
    setAutoresizingMask(done, FlexibleLeftMargin);
    setAccessibilityIdentifier(done, QStringLiteral("doneButton"));

    // The picker is told about the bar's widgets here, but the widgets belong to the root through
    // their Qt parents and are deleted with it.
    picker.setStatusBarMaskView(mask);
    picker.setTopBarView(bar);
    picker.setTopBarTitleLabel(title);
    picker.setCancelButton(cancel);
    picker.setDoneButton(done);
    // A strong pointer captured in the button's connection would keep the controller alive for as
    // long as the button exists. weak_from_this gives a usable pointer only if a shared_ptr
    // already owns the controller, which the make_shared in each scene's create step provides;
    // otherwise the clicks would do nothing.
    std::weak_ptr<kit::ViewController> weak = picker.weak_from_this();
    // The button is also the context object, so the connection ends with it. If the controller has
    // gone, lock() returns null, the cast passes the null on and the click is dropped.
    QObject::connect(cancel, &QPushButton::clicked, cancel, [weak] {
        if (auto self = std::dynamic_pointer_cast<ZLSurveyPickerViewController>(weak.lock()))
            self->cancelPressed();
    });
    QObject::connect(done, &QPushButton::clicked, done, [weak] {
        if (auto self = std::dynamic_pointer_cast<ZLSurveyPickerViewController>(weak.lock()))
            self->donePressed();
    });
}

void buildTextPicker(kit::ViewController &controller)
{
    // The reference cast throws std::bad_cast for a controller of another type, so this builder
    // may be registered only with a scene whose create step makes a ZLTextPickerViewController.
    // The other builders depend on the same pairing.
    auto &picker = dynamic_cast<ZLTextPickerViewController &>(controller);
    auto *root = new QWidget;
    root->resize(768, 1024);
    kit::view::setBackgroundColor(root, Qt::white);
    buildTopBar(root, picker);
    auto *text = new ZLPickerTextView(root);
    // The text view fills what the bar leaves: at 768 by 1024 it starts at 64 and is 960 high.
    // Both dimensions are flexible, so later growth of the root goes to the text and not to the
    // bar.
    text->setGeometry(0, kStatusBarHeight + kTopBarHeight, root->width(), root->height() - kStatusBarHeight - kTopBarHeight);
    kit::view::setAutoresizingMask(text, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    kit::view::setAccessibilityIdentifier(text, QStringLiteral("valueTextView"));
    picker.setValueTextView(text);
    controller.setView(root);
}

// Height of the row at the bottom of both the signature and the QR scene. Changing it resizes the
// drawing area and the camera area as well as the buttons in the row.
constexpr int kBottomRowHeight = 56;

// The signature picker: the bar, the drawing area, and Clear beneath it.
void buildSignaturePicker(kit::ViewController &controller)
{
    using namespace kit::view;
    auto &picker = dynamic_cast<ZLSignaturePickerViewController &>(controller);
    auto *root = new QWidget;
    root->resize(768, 1024);
    setBackgroundColor(root, Qt::white);
    buildTopBar(root, picker);
    const int top = kStatusBarHeight + kTopBarHeight;
    auto *area = new ZLDrawView(root);
    // With a 1024 high root the area runs from 64 to 968, a height of 904, and leaves the last 56
    // for Clear.
    area->setGeometry(0, top, root->width(), root->height() - top - kBottomRowHeight);
    setAutoresizingMask(area, FlexibleWidth | FlexibleHeight);
    setAccessibilityIdentifier(area, QStringLiteral("signatureDrawView"));
    auto *line = new QWidget(root);
    // The rule lies inside the drawing area, 40 above its lower edge: 1024 - 56 - 40 = 928. The
    // flexible top margin keeps that distance to the bottom when the root grows.
    line->setGeometry(24, root->height() - kBottomRowHeight - 40, root->width() - 48, 1);
    setBackgroundColor(line, QColor(200, 200, 200));
    setAutoresizingMask(line, FlexibleWidth | FlexibleTopMargin);
    // The line overlaps the drawing area, so it must not catch the mouse. lower() also moves it
    // behind the area, which was created first and would otherwise lie beneath it.
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->lower();
    auto *clear = new QPushButton(QStringLiteral("Clear"), root);
    clear->setFlat(true);
    // Half the root's width less half the button's 120 centres it, at x = 324 for a width of 768.
    // Flexible margins on both sides keep it centred, and 8 points stay free above and below it
    // within the row.
    clear->setGeometry(root->width() / 2 - 60, root->height() - kBottomRowHeight + 8, 120, kBottomRowHeight - 16);
    setAutoresizingMask(clear, FlexibleLeftMargin | FlexibleRightMargin | FlexibleTopMargin);
    setAccessibilityIdentifier(clear, QStringLiteral("clearButton"));
    std::weak_ptr<kit::ViewController> weak = picker.weak_from_this();
    QObject::connect(clear, &QPushButton::clicked, clear, [weak] {
        if (auto self = std::dynamic_pointer_cast<ZLSignaturePickerViewController>(weak.lock()))
            self->clearPressed();
    });
    controller.setView(root);
    picker.setSignatureDrawView(area);
    picker.setClearButton(clear);
}

// The survey QR picker: the bar, the camera area with its disabled view over it, and beneath
// them the torch, the result field and Clear.
void buildSurveyQRPicker(kit::ViewController &controller)
{
    using namespace kit::view;
    auto &picker = dynamic_cast<ZLQRPickerViewController &>(controller);
    auto *root = new QWidget;
    root->resize(768, 1024);
    setBackgroundColor(root, Qt::white);
    buildTopBar(root, picker);
    const int top = kStatusBarHeight + kTopBarHeight;
    // Camera area, disabled view and notice share this height. For the initial size it is 1024 -
    // 64 - 56 = 904.
    const int areaHeight = root->height() - top - kBottomRowHeight;
    auto *video = new QWidget(root);
    video->setGeometry(0, top, root->width(), areaHeight);
    setBackgroundColor(video, Qt::black);
    setAutoresizingMask(video, FlexibleWidth | FlexibleHeight);
    setAccessibilityIdentifier(video, QStringLiteral("captureVideoView"));
    // Created after the video view, so it is stacked above it. It takes the same rectangle and the
    // same mask, which keeps the camera area fully covered after a resize too.
    auto *disabled = new QWidget(root);
    disabled->setGeometry(video->geometry());
    setBackgroundColor(disabled, SkinHalper::Colors::ZLBackgroundColor());
    setAutoresizingMask(disabled, FlexibleWidth | FlexibleHeight);
    setAccessibilityIdentifier(disabled, QStringLiteral("scanDisabledView"));
    // The notice is a child of the disabled view, so it appears and disappears with that view and
    // needs no handling of its own.
    auto *notice = new kit::Label(QStringLiteral("The camera is not available"), disabled);
    notice->setGeometry(24, 0, root->width() - 48, areaHeight);
    notice->setTextAlignment(Qt::AlignCenter);
    setAutoresizingMask(notice, FlexibleWidth | FlexibleHeight);

    const int rowTop = root->height() - kBottomRowHeight;
    auto *flash = new QPushButton(QString(QChar(0x26A1)), root);
    flash->setFlat(true);
    // Without keyboard focus, a click on the torch leaves the cursor in the result field, so
    // typing can go on. Clear is set up the same way.
    flash->setFocusPolicy(Qt::NoFocus);
    flash->setGeometry(8, rowTop + 8, 40, kBottomRowHeight - 16);
    setAutoresizingMask(flash, FlexibleTopMargin | FlexibleRightMargin);
    setAccessibilityIdentifier(flash, QStringLiteral("flashButton"));
    auto *field = new kit::TextField(root);
    // The field fits between the two buttons with gaps of 8: the torch ends at 48, the field runs
    // from 56 to 672 at width 768, and Clear starts at 680. Only the field is flexible in width,
    // so extra room goes to it while the buttons stay at their edges.
    field->setGeometry(56, rowTop + 10, root->width() - 56 - 96, kBottomRowHeight - 20);
    field->setPlaceholderText(QStringLiteral("Scan or type the code"));
    setAutoresizingMask(field, FlexibleWidth | FlexibleTopMargin);
    setAccessibilityIdentifier(field, QStringLiteral("qrResultTextField"));
    // A text of any length is shown and sent whole (a line edit keeps 32,767 characters unless told).
    field->setMaxLength(std::numeric_limits<int>::max());
    auto *clear = new QPushButton(QStringLiteral("Clear"), root);
    clear->setFlat(true);
    clear->setFocusPolicy(Qt::NoFocus);
    clear->setGeometry(root->width() - 88, rowTop + 8, 80, kBottomRowHeight - 16);
    setAutoresizingMask(clear, FlexibleLeftMargin | FlexibleTopMargin);
    setAccessibilityIdentifier(clear, QStringLiteral("clearButton"));
    // Same weak pattern as in buildTopBar, with the cast going to the concrete picker because
    // clearPressed and flashPressed are called through that type.
    std::weak_ptr<kit::ViewController> weak = picker.weak_from_this();
    QObject::connect(clear, &QPushButton::clicked, clear, [weak] {
        if (auto self = std::dynamic_pointer_cast<ZLQRPickerViewController>(weak.lock()))
            self->clearPressed();
    });
    QObject::connect(flash, &QPushButton::clicked, flash, [weak] {
        if (auto self = std::dynamic_pointer_cast<ZLQRPickerViewController>(weak.lock()))
            self->flashPressed();
    });
    controller.setView(root);
    picker.setCaptureVideoView(video);
    picker.setScanDisabledView(disabled);
    picker.setQrResultTextField(field);
    picker.setFlashButton(flash);
}

// These heights are stacked upward from the bottom edge: first the toolbar, then the strip. The
// delete width is taken from the strip's right end.
constexpr int kPhotoToolbarHeight = 68;
constexpr int kPhotoStripHeight = 95;
constexpr int kPhotoDeleteWidth = 64;

// The photo picker: the preview with the empty-state glyph over it, the strip of thumbnails with
// the delete button (the bottom container, hidden until there are photos), and beneath them the
// limit notice with the camera and library buttons.
void buildPhotoPicker(kit::ViewController &controller)
{
    using namespace kit::view;
    auto &picker = dynamic_cast<ZLPhotoPickerViewController &>(controller);
    auto *root = new QWidget;
    root->resize(768, 1024);
    setBackgroundColor(root, Qt::white);
    buildTopBar(root, picker);
    const int width = root->width();
    const int height = root->height();
    const int top = kStatusBarHeight + kTopBarHeight;
    // Worked from the bottom up: 1024 - 68 puts the toolbar at 956, and 956 - 95 puts the strip at
    // 861. The preview gets the rest, 861 - 64 = 797. This room for the strip is set aside even
    // though its container starts out hidden.
    const int toolbarTop = height - kPhotoToolbarHeight;
    const int stripTop = toolbarTop - kPhotoStripHeight;

    auto *preview = new ZLScaledImageView(root);
    preview->setGeometry(0, top, width, stripTop - top);
    preview->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    setAutoresizingMask(preview, FlexibleWidth | FlexibleHeight);
    setAccessibilityIdentifier(preview, QStringLiteral("previewImageView"));

    auto *empty = new kit::Label(QString(), root);
    // It has the preview's exact rectangle and is created later, so it lies over the preview. It
    // starts hidden, and this builder never shows it.
    empty->setGeometry(0, top, width, stripTop - top);
    empty->setTextAlignment(Qt::AlignCenter);
    empty->setHidden(true);
    setAutoresizingMask(empty, FlexibleWidth | FlexibleHeight);
    setAccessibilityIdentifier(empty, QStringLiteral("emptyStateLabel"));

    auto *container = new QWidget(root);
    container->setGeometry(0, stripTop, width, kPhotoStripHeight);
    container->setHidden(true);
    setAutoresizingMask(container, FlexibleWidth | FlexibleTopMargin);
    setAccessibilityIdentifier(container, QStringLiteral("bottomContainerView"));
    // The separator takes the container's first point, which is why the strip and the delete
    // button start at y = 1 and are one point lower than the container. No colour is set on it
    // here; the picker receives it through setSeparatorViews.
    auto *stripSeparator = new QWidget(container);
    stripSeparator->setGeometry(0, 0, width, 1);
    setAutoresizingMask(stripSeparator, FlexibleWidth);
    auto layout = std::make_shared<kit::FlowLayout>();
    layout->setScrollDirection(kit::FlowLayout::ScrollDirection::Horizontal);
    layout->setMinimumLineSpacing(8);
    layout->setMinimumInteritemSpacing(8);
    // The top inset of 9 leaves 85 of the strip's 94 points for a single row of thumbnails. A
    // taller cell would not fit the strip without changing kPhotoStripHeight.
    layout->setSectionInset(QMargins(8, 9, 8, 0));
    auto *strip = new kit::CollectionView(layout, container);
    // The strip ends where the delete button begins, at 704 for a width of 768. When the container
    // widens, the strip grows and the button keeps its 64 points at the right.
    strip->setGeometry(0, 1, width - kPhotoDeleteWidth, kPhotoStripHeight - 1);
    setBackgroundColor(strip, Qt::transparent);
    setAutoresizingMask(strip, FlexibleWidth);
    setAccessibilityIdentifier(strip, QStringLiteral("imagesCollectionView"));
    // The cell class has to be known under its reuse identifier before the strip asks for a cell,
    // so it is registered while the scene is built. The factory builds a new cell on each call.
    strip->registerCellClass(ZLPhotoPickerCollectionViewCell::ReuseIdentifier, [] { return ZLPhotoPickerCollectionViewCell::build(); });
    auto *trash = new QPushButton(container);
    trash->setFlat(true);
    trash->setGeometry(width - kPhotoDeleteWidth, 1, kPhotoDeleteWidth, kPhotoStripHeight - 1);
    // Hidden on its own account as well as through the container. Qt keeps an explicitly hidden
    // child hidden when its parent is shown, so showing the container does not bring up the delete
    // button.
    trash->setHidden(true);
    setAutoresizingMask(trash, FlexibleLeftMargin);
    setAccessibilityIdentifier(trash, QStringLiteral("deleteButton"));

    auto *toolbar = new QWidget(root);
    toolbar->setGeometry(0, toolbarTop, width, kPhotoToolbarHeight);
    setBackgroundColor(toolbar, Qt::white);
    setAutoresizingMask(toolbar, FlexibleWidth | FlexibleTopMargin);
    auto *toolbarSeparator = new QWidget(toolbar);
    toolbarSeparator->setGeometry(0, 0, width, 1);
    setAutoresizingMask(toolbarSeparator, FlexibleWidth);
    auto *notice = new kit::Label(QString(), toolbar);
    notice->setGeometry(16, 1, width / 2, kPhotoToolbarHeight - 1);
    notice->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setAccessibilityIdentifier(notice, QStringLiteral("notificationLabel"));
    auto *gallery = new QPushButton(toolbar);
    gallery->setFlat(true);
    // The two buttons are placed from the right edge with a gap of 8: at width 768 the library
    // button spans 696 to 760 and the camera button 624 to 688. The notice ends at 400, well to
    // the left of both.
    gallery->setGeometry(width - 72, 1, 64, kPhotoToolbarHeight - 1);
    setAutoresizingMask(gallery, FlexibleLeftMargin);
    setAccessibilityIdentifier(gallery, QStringLiteral("galleryButton"));
    auto *camera = new QPushButton(toolbar);
    camera->setFlat(true);
    camera->setGeometry(width - 144, 1, 64, kPhotoToolbarHeight - 1);
    setAutoresizingMask(camera, FlexibleLeftMargin);
    setAccessibilityIdentifier(camera, QStringLiteral("cameraButton"));

    picker.setPreviewImageView(preview);
    picker.setEmptyStateLabel(empty);
    // Both hairlines go over as one list, so the picker can treat them alike although they sit in
    // different parents.
    picker.setSeparatorViews({stripSeparator, toolbarSeparator});
    picker.setNotificationLabel(notice);
    picker.setBottomContainerView(container);
    picker.setCameraButton(camera);
    picker.setGalleryButton(gallery);
    picker.setImagesCollectionView(strip);
    picker.setDeleteButton(trash);

    std::weak_ptr<kit::ViewController> weak = picker.weak_from_this();
    // A small helper that binds a button to a member function of the picker, so that the weak
    // lookup is written once. It accepts only members that take no arguments and return nothing.
    // Inside this function its name hides QWidget-style connect calls, hence the explicit
    // QObject::connect in its body.
    auto connect = [weak](QPushButton *button, void (ZLPhotoPickerViewController::*action)()) {
        QObject::connect(button, &QPushButton::clicked, button, [weak, action] {
            if (auto self = std::dynamic_pointer_cast<ZLPhotoPickerViewController>(weak.lock()))
                ((*self).*action)();
        });
    };
    connect(camera, &ZLPhotoPickerViewController::cameraPressed);
    connect(gallery, &ZLPhotoPickerViewController::galleryPressed);
    connect(trash, &ZLPhotoPickerViewController::deletePressed);
    // The view is handed over last, when the widgets are already known to the picker and their
    // clicks are connected.
    controller.setView(root);
}

// Used twice: as the starting constant of the constraint in buildListPicker and as the fallback
// passed to constant() during layout. One name keeps the two equal.
constexpr int kSelectionBarHeight = 44;

// The list picker's scene below the top bar: the selection bar with its two buttons and their
// divider, the hairline under it and the list, stacked by the two height constraints.
class ListPickerRootView : public kit::LayoutView
{
public:
    // buildListPicker fills these six pointers, and layoutSubviews uses them without a null check,
    // so they must be set before the first layout pass. The widgets are descendants of this view,
    // which deletes them; the pointers own nothing.
    QWidget *selectionBar = nullptr;
    QPushButton *selectAll = nullptr;
    QPushButton *clearAll = nullptr;
    QWidget *buttonsDivider = nullptr;
    QWidget *separator = nullptr;
    QWidget *list = nullptr;

protected:
    void layoutSubviews() override
    {
        // Places the content from top to bottom with a running y that starts at 64. The top bar is
        // not touched here; its autoresizing masks keep it in place.
        const int width = this->width();
        int y = kStatusBarHeight + kTopBarHeight;
        // The constraint is looked up by name, so the string must match the identifier used in
        // buildListPicker. The cast to int drops any fraction.
        const int barHeight = int(constant(QStringLiteral("selectionBarHeight"), kSelectionBarHeight));
        selectionBar->setGeometry(0, y, width, barHeight);
        // The halves leave one column for the divider. At width 768, Select All covers 0 to 384,
        // the divider sits at 384 and Clear All takes the remaining 383. At 769 both buttons are
        // 384 wide, so an odd width leaves no gap.
        selectAll->setGeometry(0, 0, width / 2, barHeight);
        clearAll->setGeometry(width / 2 + 1, 0, width - width / 2 - 1, barHeight);
        // The divider is inset by 8 at both ends, 28 high in a bar of 44. The lower bound matters
        // when the bar is collapsed: a height of 0 would otherwise give -16.
        buttonsDivider->setGeometry(width / 2, 8, 1, std::max(0, barHeight - 16));
        y += barHeight;
        const double hairline = constant(QStringLiteral("separatorViewHeight"), 1);
        // Rounded up and kept at 1 or more, because widget geometry is in whole units: a constant
        // of 0.5 would otherwise become 0 and the line would vanish. A constant of 0 therefore
        // still gives a line of 1; to remove it, the separator must be hidden.
        separator->setGeometry(0, y, width, std::max(1, int(std::ceil(hairline))));
        // A hidden separator gives its room to the list. isHidden asks whether the widget itself
        // was hidden, whereas isVisible would also be false while the window is not yet on screen.
        if (!separator->isHidden())
            y += separator->height();
        // The list takes the rest: with a bar of 44 and a line of 1 it starts at 109 and is 915
        // high in a root of 1024. A root shorter than the parts above gives a height of 0, not a
        // negative one.
        list->setGeometry(0, y, width, std::max(0, height() - y));
    }
};

void buildListPicker(kit::ViewController &controller)
{
    auto &picker = dynamic_cast<ZLListPickerViewController &>(controller);
    auto *root = new ListPickerRootView;
    root->resize(768, 1024);
    kit::view::setBackgroundColor(root, Qt::white);
    buildTopBar(root, picker);

    root->selectionBar = new QWidget(root);
    kit::view::setAccessibilityIdentifier(root->selectionBar, QStringLiteral("selectionBarView"));
    root->selectAll = new QPushButton(QStringLiteral("Select All"), root->selectionBar);
    root->selectAll->setFlat(true);
    kit::view::setAccessibilityIdentifier(root->selectAll, QStringLiteral("selectAllButton"));
    root->clearAll = new QPushButton(QStringLiteral("Clear All"), root->selectionBar);
    root->clearAll->setFlat(true);
    kit::view::setAccessibilityIdentifier(root->clearAll, QStringLiteral("clearAllButton"));
    root->buttonsDivider = new QWidget(root->selectionBar);
    root->separator = new QWidget(root);
    kit::view::setAccessibilityIdentifier(root->separator, QStringLiteral("separatorView"));
    auto *table = new kit::TableView(kit::TableView::Style::Plain, root);
    kit::view::setAccessibilityIdentifier(table, QStringLiteral("listTableView"));
    root->list = table;

    // The root and the picker receive the same constraint objects. A constant changed through the
    // picker is thus the one layoutSubviews reads on its next pass, which is how the bar can be
    // collapsed without the picker knowing the geometry.
    auto barHeight = std::make_shared<kit::LayoutConstraint>(QStringLiteral("selectionBarHeight"), kSelectionBarHeight);
    auto hairline = std::make_shared<kit::LayoutConstraint>(QStringLiteral("separatorViewHeight"), 1);
    root->addConstraint(barHeight);
    root->addConstraint(hairline);

    picker.setSeparatorView(root->separator);
    picker.setSeparatorViewHeight(hairline);
    picker.setButtonsSeperator(root->buttonsDivider);
    picker.setClearAllButton(root->clearAll);
    picker.setSelectAllButton(root->selectAll);
    picker.setSelectionBarView(root->selectionBar);
    picker.setSelectionBarHeight(barHeight);
    picker.setListTableView(table);

    std::weak_ptr<kit::ViewController> weak = picker.weak_from_this();
    // Returns a slot for a given member function, so both buttons share the weak lookup. The outer
    // lambda copies the weak pointer into each slot, which keeps the slots valid after this
    // function returns.
    auto action = [weak](void (ZLListPickerViewController::*member)()) {
        return [weak, member] {
            if (auto self = std::dynamic_pointer_cast<ZLListPickerViewController>(weak.lock()))
                ((*self).*member)();
        };
    };
    QObject::connect(root->selectAll, &QPushButton::clicked, root->selectAll, action(&ZLListPickerViewController::selectAllPressed));
    QObject::connect(root->clearAll, &QPushButton::clicked, root->clearAll, action(&ZLListPickerViewController::clearAllPressed));
    // The widgets of the selection bar, the separator and the list were given no geometry above,
    // so they depend on a layout pass to get their places.
    root->setNeedsLayout();
    controller.setView(root);
}

// The table picker: the list filling the screen under its navigation bar; Done on the bar's right,
// made with the screen so that a single-select parameter can take it away before the view loads.
kit::Ref<kit::ViewController> makeTablePicker()
{
    // The picker must be owned by a shared_ptr before Done is added, because the button's handler
    // keeps a weak pointer made from it.
    auto picker = std::make_shared<TablePickerViewController>();
    addPickerDoneButton(picker);
    return picker;
}

void buildTablePicker(kit::ViewController &controller)
{
    auto &picker = dynamic_cast<TablePickerViewController &>(controller);
    auto *root = new QWidget;
    root->resize(TablePickerViewController::PreferredWidth, 480);
    auto *table = new kit::TableView(kit::TableView::Style::Plain, root);
    table->setGeometry(root->rect());
    // The value rows carry a line of their own, PickerTableViewCell's separator view, so the
    // table's lines would come on top of those.
    table->setSeparatorStyleNone(true);
    kit::view::setAutoresizingMask(table, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    kit::view::setAccessibilityIdentifier(table, QStringLiteral("tablePicker.table"));
    controller.setView(root);
    picker.setTableView(table);
}

} // namespace

void registerPickersInterfaceFiles()
{
    // This stands before the guard and so runs on each call; it has to cope with repeated calls by
    // itself.
    registerUiInterfaceFiles();
    // One nib name stands for the whole set: once it is registered, everything below counts as
    // done. It must therefore stay the first registration after this check, and the name must not
    // be registered elsewhere beforehand, or the scenes would be skipped.
    if (kit::Nib::isRegistered(ZLListOtherTableViewCell::NibName))
        return;
    // The factories run when a nib is loaded, not here, and build a new widget each time, so rows
    // never share an instance.
    kit::Nib::registerNib(ZLListOtherTableViewCell::NibName,
                          [](const kit::NibOwner &) { return QList<QWidget *>{ZLListOtherTableViewCell::build()}; });
    kit::Nib::registerNib(ZLListPickerTableViewCell::NibName,
                          [](const kit::NibOwner &) { return QList<QWidget *>{ZLListPickerTableViewCell::build()}; });
    kit::Nib::registerNib(CollectionPickerCell::NibName,
                          [](const kit::NibOwner &) { return QList<QWidget *>{CollectionPickerCell::build()}; });

    // A spec ties an identifier to its two steps, and create and buildView must name the same
    // controller type because the builder casts to it. Each spec is moved into the storyboard and
    // must not be used afterwards. The five survey scenes share one storyboard name and are told
    // apart by identifier.
    kit::SceneSpec text;
    text.identifier = ZLTextPickerViewController::Identifier;
    text.create = [] { return std::make_shared<ZLTextPickerViewController>(); };
    text.buildView = buildTextPicker;
    kit::Storyboard::registerScene(ZLSurveyPickerViewController::StoryboardName, std::move(text));

    kit::SceneSpec photo;
    photo.identifier = ZLPhotoPickerViewController::Identifier;
    photo.create = [] { return std::make_shared<ZLPhotoPickerViewController>(); };
    photo.buildView = buildPhotoPicker;
    kit::Storyboard::registerScene(ZLSurveyPickerViewController::StoryboardName, std::move(photo));
    kit::SceneSpec signature;
    signature.identifier = ZLSignaturePickerViewController::Identifier;
    signature.create = [] { return std::make_shared<ZLSignaturePickerViewController>(); };
    signature.buildView = buildSignaturePicker;
    kit::Storyboard::registerScene(ZLSurveyPickerViewController::StoryboardName, std::move(signature));
    kit::SceneSpec qr;
    qr.identifier = ZLQRPickerViewController::Identifier;
    qr.create = [] { return std::make_shared<ZLQRPickerViewController>(); };
    qr.buildView = buildSurveyQRPicker;
    kit::Storyboard::registerScene(ZLSurveyPickerViewController::StoryboardName, std::move(qr));
    kit::SceneSpec list;
    list.identifier = ZLListPickerViewController::Identifier;
    list.create = [] { return std::make_shared<ZLListPickerViewController>(); };
    list.buildView = buildListPicker;
    kit::Storyboard::registerScene(ZLSurveyPickerViewController::StoryboardName, std::move(list));

    kit::Nib::registerNib(PickerTableHeaderView::NibName,
                          [](const kit::NibOwner &) { return QList<QWidget *>{PickerTableHeaderView::build()}; });
    kit::SceneSpec table;
    // From here on the scenes go into the parameter pickers' storyboard. create is the named
    // function instead of a plain make_shared, so that the picker leaves it with Done already in
    // place.
    table.identifier = TablePickerViewController::Identifier;
    table.create = makeTablePicker;
    table.buildView = buildTablePicker;
    kit::Storyboard::registerScene(PickerBaseViewController::StoryboardName, std::move(table));
    // Wraps the table scene in a navigation scene under a second identifier, taken from
    // PickerViewType. The last argument has to be the identifier registered just above, since it
    // names the scene inside.
    kit::Storyboard::registerNavigationScene(PickerBaseViewController::StoryboardName,
                                             PickerViewType(PickerViewType::table).sceneIdentifier(), TablePickerViewController::Identifier);
    SearchPickerViewController::registerScene();
    registerValuePickerScenes();
}

void addPickerDoneButton(const kit::Ref<PickerBaseViewController> &picker)
{
    // The item ends up in the picker's own navigation item, so a strong pointer in its handler
    // would close a cycle and the picker would never be freed.
    std::weak_ptr<kit::ViewController> weak = picker;
    auto done = kit::BarButtonItem::withSystemItem(kit::BarButtonItem::SystemItem::Done, [weak](kit::BarButtonItem &item) {
        // The handler passes the pressed item on to done() as a shared pointer, and does nothing
        // when the picker has already gone.
        if (auto self = std::dynamic_pointer_cast<PickerBaseViewController>(weak.lock()))
            self->done(item.shared_from_this());
    });
    done->setAccessibilityIdentifier(QStringLiteral("picker.done"));
    picker->navigationItem().setRightBarButtonItem(done);
}
