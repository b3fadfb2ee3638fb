/*
 * Registers the storyboard scenes of the date, time, compact date, compact time, QR and text
 * pickers, and builds their views in code. Each registration joins a function that makes the
 * controller with one that later fills it with widgets, plus a navigation scene around it. The
 * build functions share one order: make the widget tree under a parentless root, give the root to
 * the controller, then assign the outlets, whose setters may do further setup. Buttons and taps
 * reach their picker through weak pointers.
 */
#include "pickers/PickersRegistration.h"
#include "pickers/PickerDoneButton_p.h"

#include "pickers/DatePickerViewController.h"
#include "pickers/QRPickerViewController.h"
#include "pickers/TextPickerViewController.h"

#include "ui/ZLModalViewController.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/DatePicker.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/TextField.h"
#include "platform/kit/TextView.h"
#include "platform/kit/View.h"

#include <QFont>
#include <QPainter>
#include <QPushButton>

#include <limits>

namespace {

constexpr int kSheetBarHeight = 44;
constexpr int kSheetWheelHeight = 216;

// Done on the navigation bar's right, made with the screen, as the table picker has it.
template <class Picker>
kit::Ref<kit::ViewController> makeWithDone()
{
    // Used for the date, time and QR pickers. The compact ones have Done in their sheet's bar and
    // the text picker has it above the keyboard, so those are made without this button.
    auto picker = std::make_shared<Picker>();
    addPickerDoneButton(picker);
    return picker;
}

// Reads the root's size at the moment of the call, so the root must be resized first. From then on
// the autoresizing mask keeps the wheel filling it.
kit::DatePicker *fillingWheel(QWidget *root)
{
    auto *wheel = new kit::DatePicker(root);
    wheel->setGeometry(root->rect());
    kit::view::setAutoresizingMask(wheel, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    kit::view::setAccessibilityIdentifier(wheel, QStringLiteral("picker.wheel"));
    return wheel;
}

void buildDatePicker(kit::ViewController &controller)
{
    // A cast to a reference throws std::bad_cast on a mismatch, so a builder must be registered
    // with the picker class it names.
    auto &picker = dynamic_cast<DatePickerViewController &>(controller);
    auto *root = new QWidget;
    root->resize(320, 162);
    kit::DatePicker *wheel = fillingWheel(root);
    controller.setView(root);
    picker.setActionDatePicker(wheel);
}

void buildTimePicker(kit::ViewController &controller)
{
    auto &picker = dynamic_cast<TimePickerViewController &>(controller);
    auto *root = new QWidget;
    root->resize(320, 162);
    kit::DatePicker *wheel = fillingWheel(root);
    controller.setView(root);
    picker.setActionTimePicker(wheel);
}

// The parts of a built sheet, as plain pointers that own nothing. All but root are descendants of
// root and die with it; root itself has no parent yet, so the caller must hand it to setView.
struct Sheet
{
    QWidget *root;
    QWidget *panel;
    QWidget *bar;
    kit::Label *title;
    kit::DatePicker *wheel;
};

// The compact sheets: a panel at the foot of the screen, its bar (Cancel, the title, Done) over
// the wheel; the rest of the screen shows the dimmed screen beneath.
template <class Picker>
Sheet buildSheet(Picker &picker)
{
    using namespace kit::view;
    auto *root = new QWidget;
    // Only a size to lay out against; the masks below carry the layout over to the real one. The
    // panel is 44 + 216 = 260 high, so here it starts at 1024 - 260 = 764.
    root->resize(768, 1024);
    const int panelHeight = kSheetBarHeight + kSheetWheelHeight;
    auto *panel = new QWidget(root);
    panel->setGeometry(0, root->height() - panelHeight, root->width(), panelHeight);
    // The height stays fixed and the top margin takes up the change, which keeps the panel at the
    // foot when the root is resized.
    setAutoresizingMask(panel, FlexibleWidth | FlexibleTopMargin);
    setAccessibilityIdentifier(panel, QStringLiteral("picker.sheet"));
    auto *bar = new QWidget(panel);
    bar->setGeometry(0, 0, panel->width(), kSheetBarHeight);
    setAutoresizingMask(bar, FlexibleWidth);
    setAccessibilityIdentifier(bar, QStringLiteral("picker.sheetBar"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), bar);
    cancel->setFlat(true);
    cancel->setGeometry(8, 0, 80, kSheetBarHeight);
    setAccessibilityIdentifier(cancel, QStringLiteral("picker.cancel"));
    auto *done = new QPushButton(QStringLiteral("Done"), bar);
    done->setFlat(true);
    QFont bold = done->font();
    bold.setBold(true);
    done->setFont(bold);
    // 80 wide with 8 left at the right edge, mirroring Cancel. In a bar of 768 it spans 680 to
    // 760, and its flexible left margin keeps it at that edge.
    done->setGeometry(bar->width() - 88, 0, 80, kSheetBarHeight);
    setAutoresizingMask(done, FlexibleLeftMargin);
    setAccessibilityIdentifier(done, QStringLiteral("picker.done"));
    auto *title = new kit::Label(QString(), bar);
    // The same 96 is left free on both sides, so the title is centred in the bar and clear of the
    // buttons, which take up the outer 88.
    title->setGeometry(96, 0, bar->width() - 192, kSheetBarHeight);
    title->setTextAlignment(Qt::AlignCenter);
    setAutoresizingMask(title, FlexibleWidth);
    setAccessibilityIdentifier(title, QStringLiteral("picker.title"));
    auto *separator = new QWidget(panel);
    separator->setGeometry(0, kSheetBarHeight, panel->width(), 1);
    setBackgroundColor(separator, QColor(215, 215, 215));
    setAutoresizingMask(separator, FlexibleWidth);
    auto *wheel = new kit::DatePicker(panel);
    // Starts below the one-pixel separator and gives that pixel up in height: 45 + 215 = 260,
    // exactly the panel's foot.
    wheel->setGeometry(0, kSheetBarHeight + 1, panel->width(), kSheetWheelHeight - 1);
    setAutoresizingMask(wheel, FlexibleWidth);
    setAccessibilityIdentifier(wheel, QStringLiteral("picker.wheel"));

    // The picker must already be owned by a shared_ptr; otherwise this pointer is empty and the
    // buttons do nothing. A strong pointer in the handlers would let the picker's own view keep
    // the picker alive.
    std::weak_ptr<kit::ViewController> weak = picker.weak_from_this();
    QObject::connect(cancel, &QPushButton::clicked, cancel, [weak] {
        if (auto self = std::dynamic_pointer_cast<Picker>(weak.lock()))
            self->dismiss();
    });
    QObject::connect(done, &QPushButton::clicked, done, [weak] {
        if (auto self = std::dynamic_pointer_cast<Picker>(weak.lock()))
            self->done();
    });
    // The sheet's view covers the dimmed screen above the panel: a tap there is Cancel.
    kit::addGestureRecognizer(root, std::make_shared<kit::TapGestureRecognizer>([weak, panel = QPointer<QWidget>(panel)](kit::GestureRecognizer &tap) {
        // The recognizer sits on the root, which also contains the panel, so the position is
        // tested in the panel's coordinates. At the initial size a tap at height 700 becomes 700 -
        // 764 = -64, outside, and dismisses; one at 800 becomes 36, inside, and is ignored.
        auto self = std::dynamic_pointer_cast<Picker>(weak.lock());
        if (self && panel && !panel->rect().contains(tap.locationInView(panel).toPoint()))
            self->dismiss();
    }));
    return {root, panel, bar, title, wheel};
}

void buildCompactDatePicker(kit::ViewController &controller)
{
    auto &picker = dynamic_cast<CompactDatePickerViewController &>(controller);
    const Sheet sheet = buildSheet(picker);
    controller.setView(sheet.root);
    picker.setBackView(sheet.panel);
    picker.setTitleLabel(sheet.title);
    picker.setToolBar(sheet.bar);
    // The wheel is assigned last, when the panel, title and bar are already in place.
    picker.setActionDatePicker(sheet.wheel);
}

// Same steps as the compact date picker; only the controller class and the wheel's outlet differ.
// A change to the shared look belongs in buildSheet.
void buildCompactTimePicker(kit::ViewController &controller)
{
    auto &picker = dynamic_cast<CompactTimePickerViewController &>(controller);
    const Sheet sheet = buildSheet(picker);
    controller.setView(sheet.root);
    picker.setBackView(sheet.panel);
    picker.setTitleLabel(sheet.title);
    picker.setToolBar(sheet.bar);
    picker.setActionTimePicker(sheet.wheel);
}

void buildTextPicker(kit::ViewController &controller)
{
    auto &picker = dynamic_cast<TextPickerViewController &>(controller);
    auto *root = new QWidget;
    // The starting size is that of a non-numeric text. A numeric parameter prefers a height of 40,
    // and the mask lets the text view follow whatever size the root gets.
    root->resize(TextPickerViewController::PreferredWidth, TextPickerViewController::TextHeight);
    auto *text = new kit::TextView(root);
    text->setGeometry(root->rect());
    text->setFrameShape(QFrame::NoFrame);
    kit::view::setAutoresizingMask(text, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    kit::view::setAccessibilityIdentifier(text, QStringLiteral("textPicker.text"));
    controller.setView(root);
    // This setter applies the font, colour, keyboard and starting text, so values for those set
    // earlier in this function could be overwritten.
    picker.setActionTextView(text);
}

// The QR icon beside the result field: three finder squares and a few modules, in one colour,
// so that recolouring it keeps its shape.
QImage qrIcon()
{
    // Seven modules of 4 * 2 = 8 pixels make an image of 56 by 56. With a pixel ratio of 2 it
    // measures 28 by 28, the size buildQRPicker gives the icon view.
    constexpr int kModules = 7;
    constexpr int kScale = 2;
    constexpr int kModule = 4 * kScale;
    QImage icon(kModules * kModule, kModules * kModule, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // Draws a 24-pixel square, cuts a 16-pixel hole 4 pixels in, then puts an 8-pixel square in
    // the middle. For column 4 the square spans 32 to 56, the hole 36 to 52 and the centre 40 to
    // 48.
    auto finder = [&](int column, int row) {
        painter.drawRect(column * kModule, row * kModule, 3 * kModule, 3 * kModule);
        // Clear makes the hole transparent instead of painting it, so recolouring the opaque
        // pixels leaves it open. SourceOver must come back afterwards, or the centre and later
        // shapes would erase too.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.drawRect(column * kModule + kModule / 2, row * kModule + kModule / 2, 2 * kModule, 2 * kModule);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawRect(column * kModule + kModule, row * kModule + kModule, kModule, kModule);
    };
    finder(0, 0);
    finder(4, 0);
    finder(0, 4);
    // The finders cover columns and rows 0 to 2 and 4 to 6 in three corners. These modules lie in
    // the free fourth corner, with one more at the centre (3, 3), so none touches a finder's area.
    for (const QPoint &module : {QPoint(4, 4), QPoint(6, 4), QPoint(5, 5), QPoint(4, 6), QPoint(6, 6), QPoint(3, 3)})
        painter.drawRect(module.x() * kModule, module.y() * kModule, kModule, kModule);
    painter.end();
    // Set only after painting: a painter opened on an image with ratio 2 would scale the
    // coordinates, and the shapes above are given in raw pixels.
    icon.setDevicePixelRatio(kScale);
    return icon;
}

// The camera picture over most of the screen (the disabled view in the same place, above it),
// and beneath it one row: the QR icon, the result field and Clear.
void buildQRPicker(kit::ViewController &controller)
{
    using namespace kit::view;
    auto &picker = dynamic_cast<QRPickerViewController &>(controller);
    constexpr int kWidth = QRPickerViewController::PreferredWidth;
    constexpr int kHeight = QRPickerViewController::PreferredHeight;
    // The height of the bottom row. Everything above it belongs to the scan area, and the row's
    // widgets are placed from kHeight - kRow with a flexible top margin, so they stay at the foot.
    constexpr int kRow = 56;
    auto *root = new QWidget;
    root->resize(kWidth, kHeight);

    auto *scanArea = new QWidget(root);
    scanArea->setGeometry(0, 0, kWidth, kHeight - kRow);
    setBackgroundColor(scanArea, Qt::black);
    setAutoresizingMask(scanArea, FlexibleWidth | FlexibleHeight);
    setAccessibilityIdentifier(scanArea, QStringLiteral("qrPicker.scanArea"));

    // Qt stacks later siblings on top, so this view must be created after the scan area to cover
    // it. Both have the same geometry and mask and so keep covering each other through a resize.
    auto *disabled = new QWidget(root);
    disabled->setGeometry(scanArea->geometry());
    setAutoresizingMask(disabled, FlexibleWidth | FlexibleHeight);
    setAccessibilityIdentifier(disabled, QStringLiteral("qrPicker.disabled"));
    auto *label = new kit::Label(QString(), disabled);
    label->setGeometry(24, 0, kWidth - 48, kHeight - kRow);
    label->setNumberOfLines(0);
    label->setTextAlignment(Qt::AlignCenter);
    setAutoresizingMask(label, FlexibleWidth | FlexibleHeight);
    setAccessibilityIdentifier(label, QStringLiteral("qrPicker.disabledText"));
    // The interface shows it until the session first runs.
    disabled->show();

    auto *icon = new kit::ImageView(qrIcon(), root);
    // Centred in the row: 14 above, 28 of icon, 14 below.
    icon->setGeometry(12, kHeight - kRow + 14, 28, 28);
    icon->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    setAutoresizingMask(icon, FlexibleTopMargin | FlexibleRightMargin);
    setAccessibilityIdentifier(icon, QStringLiteral("qrPicker.icon"));

    auto *field = new kit::TextField(root);
    // Runs from 50, right of the icon's end at 40, to 80 before the right edge. Clear begins 76
    // before that edge, which leaves a gap of 4. Changing one of these numbers means adjusting its
    // neighbours.
    field->setGeometry(50, kHeight - kRow + 10, kWidth - 50 - 80, kRow - 20);
    field->setPlaceholderText(QStringLiteral("Scan or type the code"));
    field->setFrame(false);
    // A text of any length is shown and sent whole (a line edit keeps 32,767 characters unless told).
    field->setMaxLength(std::numeric_limits<int>::max());
    setAutoresizingMask(field, FlexibleWidth | FlexibleTopMargin);
    setAccessibilityIdentifier(field, QStringLiteral("qrPicker.result"));

    auto *clear = new QPushButton(QStringLiteral("Clear"), root);
    clear->setFlat(true);
    // Without a focus policy a click on Clear doesn't take the focus, so a user typing in the
    // field can go on typing.
    clear->setFocusPolicy(Qt::NoFocus);
    clear->setGeometry(kWidth - 76, kHeight - kRow + 10, 68, kRow - 20);
    setAutoresizingMask(clear, FlexibleLeftMargin | FlexibleTopMargin);
    setAccessibilityIdentifier(clear, QStringLiteral("qrPicker.clear"));
    std::weak_ptr<kit::ViewController> weak = picker.weak_from_this();
    QObject::connect(clear, &QPushButton::clicked, clear, [weak] {
        if (auto self = std::dynamic_pointer_cast<QRPickerViewController>(weak.lock()))
            self->clearResult();
    });

    auto *separator = new QWidget(root);
    // Takes the row's top pixel line, directly beneath the scan area, which ends at the same
    // height.
    separator->setGeometry(0, kHeight - kRow, kWidth, 1);
    setBackgroundColor(separator, QColor(215, 215, 215));
    setAutoresizingMask(separator, FlexibleWidth | FlexibleTopMargin);

    controller.setView(root);
    picker.setScanAreaView(scanArea);
    picker.setDisabledView(disabled);
    picker.setDisabledContentLabel(label);
    picker.setResultTextField(field);
    picker.setClearButton(clear);
    picker.setQrIconImageView(icon);
}

kit::Ref<kit::NavigationController> makeSheetContainer()
{
    auto sheet = std::make_shared<ZLModalViewController>();
    // The sheet draws its own bar with Cancel, title and Done, so a visible navigation bar would
    // be a second one.
    sheet->setNavigationBarHidden(true);
    return sheet;
}

template <class Picker>
void registerPicker(PickerViewType type, std::function<kit::Ref<kit::ViewController>()> create,
                    std::function<void(kit::ViewController &)> build, std::function<kit::Ref<kit::NavigationController>()> container = {})
{
    // Two entries joined by Picker::Identifier: the picker's own scene, and a navigation scene
    // under the type's identifier that refers to it. Both need the same identifier, or the
    // navigation scene would not lead to this picker.
    kit::SceneSpec scene;
    scene.identifier = Picker::Identifier;
    scene.create = std::move(create);
    scene.buildView = std::move(build);
    kit::Storyboard::registerScene(PickerBaseViewController::StoryboardName, std::move(scene));
    kit::Storyboard::registerNavigationScene(PickerBaseViewController::StoryboardName, type.sceneIdentifier(), Picker::Identifier,
                                             std::move(container));
}

} // namespace

// Only the two compact pickers pass a container of their own; the others leave that argument as an
// empty function. A new picker needs a type, a create function and a builder that casts to the
// same class.
void registerValuePickerScenes()
{
    registerPicker<DatePickerViewController>(PickerViewType::date, makeWithDone<DatePickerViewController>, buildDatePicker);
    registerPicker<TimePickerViewController>(PickerViewType::time, makeWithDone<TimePickerViewController>, buildTimePicker);
    registerPicker<CompactDatePickerViewController>(
        PickerViewType::compactDate, [] { return std::make_shared<CompactDatePickerViewController>(); }, buildCompactDatePicker,
        makeSheetContainer);
    registerPicker<CompactTimePickerViewController>(
        PickerViewType::compactTime, [] { return std::make_shared<CompactTimePickerViewController>(); }, buildCompactTimePicker,
        makeSheetContainer);
    registerPicker<QRPickerViewController>(PickerViewType::qr, makeWithDone<QRPickerViewController>, buildQRPicker);
    registerPicker<TextPickerViewController>(PickerViewType::text, [] { return std::make_shared<TextPickerViewController>(); },
                                             buildTextPicker);
}
