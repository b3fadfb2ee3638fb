#include "pickers/PickersRegistration.h"

#include "pickers/ZLListOtherTableViewCell.h"
#include "pickers/ZLListPickerTableViewCell.h"
#include "pickers/ZLPickerTextView.h"
#include "pickers/ZLTextPickerViewController.h"

#include "ui/UiRegistration.h"

#include "platform/kit/Label.h"
#include "platform/kit/Nib.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kStatusBarHeight = 20;
constexpr int kTopBarHeight = 44;

// The bar every survey picker's scene carries: status-bar mask, bar, cancel, title and done.
void buildTopBar(QWidget *root, ZLSurveyPickerViewController &picker)
{
    using namespace kit::view;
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
    setAutoresizingMask(done, FlexibleLeftMargin);
    setAccessibilityIdentifier(done, QStringLiteral("doneButton"));

    picker.setStatusBarMaskView(mask);
    picker.setTopBarView(bar);
    picker.setTopBarTitleLabel(title);
    picker.setCancelButton(cancel);
    picker.setDoneButton(done);
    std::weak_ptr<kit::ViewController> weak = picker.weak_from_this();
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
    auto &picker = dynamic_cast<ZLTextPickerViewController &>(controller);
    auto *root = new QWidget;
    root->resize(768, 1024);
    kit::view::setBackgroundColor(root, Qt::white);
    buildTopBar(root, picker);
    auto *text = new ZLPickerTextView(root);
    text->setGeometry(0, kStatusBarHeight + kTopBarHeight, root->width(), root->height() - kStatusBarHeight - kTopBarHeight);
    kit::view::setAutoresizingMask(text, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    kit::view::setAccessibilityIdentifier(text, QStringLiteral("valueTextView"));
    picker.setValueTextView(text);
    controller.setView(root);
}

} // namespace

void registerPickersInterfaceFiles()
{
    registerUiInterfaceFiles();
    if (kit::Nib::isRegistered(ZLListOtherTableViewCell::NibName))
        return;
    kit::Nib::registerNib(ZLListOtherTableViewCell::NibName,
                          [](const kit::NibOwner &) { return QList<QWidget *>{ZLListOtherTableViewCell::build()}; });
    kit::Nib::registerNib(ZLListPickerTableViewCell::NibName,
                          [](const kit::NibOwner &) { return QList<QWidget *>{ZLListPickerTableViewCell::build()}; });

    kit::SceneSpec text;
    text.identifier = ZLTextPickerViewController::Identifier;
    text.create = [] { return std::make_shared<ZLTextPickerViewController>(); };
    text.buildView = buildTextPicker;
    kit::Storyboard::registerScene(ZLSurveyPickerViewController::StoryboardName, std::move(text));
}
