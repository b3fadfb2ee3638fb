#include "pickers/PickersRegistration.h"

#include "pickers/DatePickerViewController.h"
#include "pickers/TextPickerViewController.h"

#include "ui/ZLModalViewController.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/DatePicker.h"
#include "platform/kit/Label.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/TextView.h"
#include "platform/kit/View.h"

#include <QFont>
#include <QPushButton>

namespace {

constexpr int kSheetBarHeight = 44;
constexpr int kSheetWheelHeight = 216;

// Done on the navigation bar's right, made with the screen, as the table picker has it.
template <class Picker>
kit::Ref<kit::ViewController> makeWithDone()
{
    auto picker = std::make_shared<Picker>();
    std::weak_ptr<kit::ViewController> weak = picker;
    auto done = kit::BarButtonItem::withSystemItem(kit::BarButtonItem::SystemItem::Done, [weak](kit::BarButtonItem &item) {
        if (auto self = std::dynamic_pointer_cast<PickerBaseViewController>(weak.lock()))
            self->done(item.shared_from_this());
    });
    done->setAccessibilityIdentifier(QStringLiteral("picker.done"));
    picker->navigationItem().setRightBarButtonItem(done);
    return picker;
}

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
    root->resize(768, 1024);
    const int panelHeight = kSheetBarHeight + kSheetWheelHeight;
    auto *panel = new QWidget(root);
    panel->setGeometry(0, root->height() - panelHeight, root->width(), panelHeight);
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
    done->setGeometry(bar->width() - 88, 0, 80, kSheetBarHeight);
    setAutoresizingMask(done, FlexibleLeftMargin);
    setAccessibilityIdentifier(done, QStringLiteral("picker.done"));
    auto *title = new kit::Label(QString(), bar);
    title->setGeometry(96, 0, bar->width() - 192, kSheetBarHeight);
    title->setTextAlignment(Qt::AlignCenter);
    setAutoresizingMask(title, FlexibleWidth);
    setAccessibilityIdentifier(title, QStringLiteral("picker.title"));
    auto *separator = new QWidget(panel);
    separator->setGeometry(0, kSheetBarHeight, panel->width(), 1);
    setBackgroundColor(separator, QColor(215, 215, 215));
    setAutoresizingMask(separator, FlexibleWidth);
    auto *wheel = new kit::DatePicker(panel);
    wheel->setGeometry(0, kSheetBarHeight + 1, panel->width(), kSheetWheelHeight - 1);
    setAutoresizingMask(wheel, FlexibleWidth);
    setAccessibilityIdentifier(wheel, QStringLiteral("picker.wheel"));

    std::weak_ptr<kit::ViewController> weak = picker.weak_from_this();
    QObject::connect(cancel, &QPushButton::clicked, cancel, [weak] {
        if (auto self = std::dynamic_pointer_cast<Picker>(weak.lock()))
            self->dismiss();
    });
    QObject::connect(done, &QPushButton::clicked, done, [weak] {
        if (auto self = std::dynamic_pointer_cast<Picker>(weak.lock()))
            self->done();
    });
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
    picker.setActionDatePicker(sheet.wheel);
}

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
    root->resize(TextPickerViewController::PreferredWidth, TextPickerViewController::TextHeight);
    auto *text = new kit::TextView(root);
    text->setGeometry(root->rect());
    text->setFrameShape(QFrame::NoFrame);
    kit::view::setAutoresizingMask(text, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    kit::view::setAccessibilityIdentifier(text, QStringLiteral("textPicker.text"));
    controller.setView(root);
    picker.setActionTextView(text);
}

kit::Ref<kit::NavigationController> makeSheetContainer()
{
    auto sheet = std::make_shared<ZLModalViewController>();
    sheet->setNavigationBarHidden(true);
    return sheet;
}

template <class Picker>
void registerPicker(PickerViewType type, std::function<kit::Ref<kit::ViewController>()> create,
                    std::function<void(kit::ViewController &)> build, std::function<kit::Ref<kit::NavigationController>()> container = {})
{
    kit::SceneSpec scene;
    scene.identifier = Picker::Identifier;
    scene.create = std::move(create);
    scene.buildView = std::move(build);
    kit::Storyboard::registerScene(PickerBaseViewController::StoryboardName, std::move(scene));
    kit::Storyboard::registerNavigationScene(PickerBaseViewController::StoryboardName, type.sceneIdentifier(), Picker::Identifier,
                                             std::move(container));
}

} // namespace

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
    registerPicker<TextPickerViewController>(PickerViewType::text, [] { return std::make_shared<TextPickerViewController>(); },
                                             buildTextPicker);
}
