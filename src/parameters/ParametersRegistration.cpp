#include "parameters/ParametersRegistration.h"
#include "pickers/PickersRegistration.h"
#include "pickers/SignatureViewController.h"

#include "parameters/FilterDetailedTableViewCell.h"
#include "parameters/ParametrizedScreenViewController.h"
#include "parameters/ZLDataEntryHeaderView.h"
#include "parameters/ZLDataListTableViewCell.h"
#include "parameters/ZLDataEntryTableViewCell.h"
#include "parameters/ZLFilterDetailedViewController.h"
#include "parameters/ZLFilterViewController.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "ui/MorphingLabel.h"
#include "ui/ZLSpinnerView.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/DatePicker.h"
#include "platform/kit/Label.h"
#include "platform/kit/TextField.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Nib.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace {

void buildFilterList(kit::ViewController &controller)
{
    auto &list = static_cast<ZLFilterViewController &>(controller);
    auto *table = new kit::TableView(kit::TableView::Style::Grouped);
    table->resize(320, 480);
    kit::view::setAccessibilityIdentifier(table, QStringLiteral("filterList.table"));
    table->registerCellClass(ZLFilterViewController::CellIdentifier, [] {
        return new kit::TableViewCell(kit::TableViewCell::Style::Value1, ZLFilterViewController::CellIdentifier);
    });
    list.setFilterTableView(table);
    controller.setView(table);
    std::weak_ptr<ZLFilterViewController> weak = std::static_pointer_cast<ZLFilterViewController>(list.shared_from_this());
    kit::Ref<kit::BarButtonItem> clear =
        kit::BarButtonItem::withTitle(QStringLiteral("Clear"), kit::BarButtonItem::Style::Plain, [weak](kit::BarButtonItem &item) {
            if (auto screen = weak.lock())
                screen->Clear(&item);
        });
    clear->setAccessibilityIdentifier(QStringLiteral("filterList.clear"));
    list.navigationItem().setLeftBarButtonItem(clear);
}

void buildFilterValues(kit::ViewController &controller)
{
    auto &values = static_cast<ZLFilterDetailedViewController &>(controller);
    auto *table = new kit::TableView(kit::TableView::Style::Plain);
    table->resize(320, 480);
    kit::view::setAccessibilityIdentifier(table, QStringLiteral("filterValues.table"));
    table->registerNib(FilterDetailedTableViewCell::NibName, ZLFilterDetailedViewController::CellIdentifier);
    values.setTableView(table);
    controller.setView(table);
    std::weak_ptr<ZLFilterDetailedViewController> weak =
        std::static_pointer_cast<ZLFilterDetailedViewController>(values.shared_from_this());
    kit::Ref<kit::BarButtonItem> selectAll = kit::BarButtonItem::withTitle(
        ZLFilterDetailedViewController::SelectAllTitle, kit::BarButtonItem::Style::Plain, [weak](kit::BarButtonItem &item) {
            if (auto screen = weak.lock())
                screen->SelectAll(&item);
        });
    selectAll->setAccessibilityIdentifier(QStringLiteral("filterValues.selectAll"));
    values.navigationItem().setRightBarButtonItem(selectAll);
}

// The mark on the left, the value, the count on the right; 21 points of content between the
// spaces above and below.
QList<QWidget *> buildFilterValueCell(const kit::NibOwner &)
{
    auto *cell = new FilterDetailedTableViewCell(ZLFilterDetailedViewController::CellIdentifier);
    cell->resize(320, 45);
    QWidget *content = cell->contentView();
    auto *mark = new kit::ImageView({}, content);
    mark->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    kit::view::setAccessibilityIdentifier(mark, QStringLiteral("filterValues.mark"));
    auto *value = new QLabel(content);
    kit::view::setAccessibilityIdentifier(value, QStringLiteral("filterValues.value"));
    auto *count = new QLabel(content);
    kit::view::setAccessibilityIdentifier(count, QStringLiteral("filterValues.count"));
    cell->setTop(std::make_shared<kit::LayoutConstraint>(QStringLiteral("top"), 0));
    cell->setBottom(std::make_shared<kit::LayoutConstraint>(QStringLiteral("bottom"), 0));
    cell->setSelectionImageView(mark);
    cell->setValueLabel(value);
    cell->setCountLabel(count);
    // A new row starts as a reused one does.
    cell->prepareForReuse();
    return {cell};
}

// One parameter row of a label style: the upper part with the mark, the texts, the spinner and
// the right image; the entry views over the texts; the area under it for the picker; and the
// signature or the photo thumbnails of those two styles.
QList<QWidget *> buildDataEntryCell(const QString &identifier)
{
    auto *cell = new ZLDataEntryTableViewCell(identifier);
    cell->resize(320, 70);
    QWidget *content = cell->contentView();
    auto named = [](QWidget *view, const char *part) {
        kit::view::setAccessibilityIdentifier(view, QStringLiteral("dataEntry.") + QLatin1String(part));
        return view;
    };
    auto *mark = new kit::Label(QStringLiteral("*"), content);
    mark->setTextColor(SkinManager::defaultManager().colors().mandatoryBackground());
    mark->setTextAlignment(Qt::AlignCenter);
    QFont markFont = mark->font();
    markFont.setPixelSize(20);
    markFont.setBold(true);
    mark->setFont(markFont);
    named(mark, "mandatory");
    auto *title = new kit::Label({}, content);
    named(title, "title");
    auto *subTitle = new MorphingLabel(content);
    named(subTitle, "subTitle");
    auto *right = new kit::ImageView({}, content);
    right->setContentMode(kit::ImageView::ContentMode::Center);
    named(right, "rightImage");
    auto *spinner = new ZLSpinnerView(content);
    named(spinner, "spinner");
    auto *field = new kit::TextField(content);
    field->setFrame(false);
    named(field, "field");
    auto *textView = new QPlainTextEdit(content);
    textView->setFrameShape(QFrame::NoFrame);
    named(textView, "textView");
    auto *expanding = new QWidget(content);
    named(expanding, "expanding");
    cell->setMandatoryLaabel(mark);
    cell->setTitle(title);
    cell->setSubTitle(subTitle);
    cell->setRightImage(right);
    cell->setRightImageWidth(std::make_shared<kit::LayoutConstraint>(QStringLiteral("rightImageWidth"), 32));
    cell->setUpperViewHeight(std::make_shared<kit::LayoutConstraint>(QStringLiteral("upperViewHeight"), 70));
    cell->setMandatoryCenterY(std::make_shared<kit::LayoutConstraint>(QStringLiteral("mandatoryCenterY"), 0));
    cell->setActivityIndicator(spinner);
    cell->setInlineTexField(field);
    cell->setInlineTextView(textView);
    cell->setExpandingView(expanding);
    if (identifier == QLatin1String("Signature")) {
        auto *signature = new kit::ImageView({}, content);
        signature->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
        named(signature, "signature");
        cell->setSignatureImageView(signature);
    } else if (identifier == QLatin1String("Gallery")) {
        QList<QPointer<kit::ImageView>> photos;
        for (int i = 0; i < 4; ++i) {
            auto *photo = new kit::ImageView({}, content);
            photo->setContentMode(kit::ImageView::ContentMode::ScaleAspectFill);
            kit::view::setAccessibilityIdentifier(photo, QStringLiteral("dataEntry.photo%1").arg(i));
            photos.append(photo);
        }
        cell->setPhotosOutletCollection(photos);
    }
    return {cell};
}

// The name, the star before it, the spinner and the indicator at the right edge, on a panel.
QList<QWidget *> buildDataEntryHeader(const kit::NibOwner &)
{
    auto *header = new ZLDataEntryHeaderView();
    header->resize(320, 40);
    QWidget *content = header->contentView();
    auto *panel = new QWidget(content);
    kit::view::setAccessibilityIdentifier(panel, QStringLiteral("dataEntryHeader.panel"));
    auto *label = new kit::Label({}, content);
    kit::view::setAccessibilityIdentifier(label, QStringLiteral("dataEntryHeader.label"));
    auto *star = new kit::Label(QStringLiteral("*"), content);
    star->setTextColor(SkinManager::defaultManager().colors().mandatoryBackground());
    star->setTextAlignment(Qt::AlignCenter);
    QFont starFont = star->font();
    starFont.setPixelSize(20);
    starFont.setBold(true);
    star->setFont(starFont);
    kit::view::setAccessibilityIdentifier(star, QStringLiteral("dataEntryHeader.star"));
    auto *spinner = new ZLSpinnerView(content);
    kit::view::setAccessibilityIdentifier(spinner, QStringLiteral("dataEntryHeader.spinner"));
    auto *indicator = new kit::ImageView({}, content);
    indicator->setContentMode(kit::ImageView::ContentMode::Center);
    kit::view::setAccessibilityIdentifier(indicator, QStringLiteral("dataEntryHeader.indicator"));
    header->setBackGroundMaskView(panel);
    header->setHeaderLabel(label);
    header->setMandatoryStarLabel(star);
    header->setSpinnerImageView(spinner);
    header->setCloseIndicatiorImageView(indicator);
    return {header};
}

// The value and the check image; a new row starts as a reused one does.
QList<QWidget *> buildDataListCell(const kit::NibOwner &)
{
    auto *cell = new ZLDataListTableViewCell(ParametrizedScreenViewController::ListCellIdentifier);
    cell->resize(320, 50);
    QWidget *content = cell->contentView();
    auto *value = new QLabel(content);
    kit::view::setAccessibilityIdentifier(value, QStringLiteral("dataList.value"));
    auto *mark = new kit::ImageView({}, content);
    mark->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    kit::view::setAccessibilityIdentifier(mark, QStringLiteral("dataList.mark"));
    cell->setValueLabel(value);
    cell->setCheckMarkImageView(mark);
    cell->awakeFromNib();
    cell->prepareForReuse();
    return {cell};
}

// The table with the submit item on the right and the cancel item on the left.
void buildParameterScreen(kit::ViewController &controller)
{
    auto &screen = static_cast<ParametrizedScreenViewController &>(controller);
    auto *table = new kit::TableView(kit::TableView::Style::Plain);
    table->resize(540, 620);
    kit::view::setAccessibilityIdentifier(table, QStringLiteral("parameters.table"));
    screen.setTableView(table);
    controller.setView(table);
    std::weak_ptr<ParametrizedScreenViewController> weak =
        std::static_pointer_cast<ParametrizedScreenViewController>(screen.shared_from_this());
    kit::Ref<kit::BarButtonItem> submit =
        kit::BarButtonItem::withTitle(QStringLiteral("Submit"), kit::BarButtonItem::Style::Done, [weak](kit::BarButtonItem &) {
            if (auto screen = weak.lock())
                screen->submitButtonPressed();
        });
    submit->setAccessibilityIdentifier(QStringLiteral("parameters.submit"));
    screen.navigationItem().setRightBarButtonItem(submit);
    kit::Ref<kit::BarButtonItem> cancel =
        kit::BarButtonItem::withTitle(QStringLiteral("Cancel"), kit::BarButtonItem::Style::Plain, [weak](kit::BarButtonItem &) {
            if (auto screen = weak.lock())
                screen->cancelButtonPressed();
        });
    cancel->setAccessibilityIdentifier(QStringLiteral("parameters.cancel"));
    screen.navigationItem().setLeftBarButtonItem(cancel);
}

} // namespace

void registerParameterScreen()
{
    registerParameterEntryViews();
    registerPickersInterfaceFiles();
    registerSignatureScreen();
    for (const QString &board : {ParametrizedScreenViewController::StoryboardName, ParametrizedScreenViewController::ParametersStoryboardName}) {
        if (kit::Storyboard::hasScene(board, ParametrizedScreenViewController::Identifier))
            continue;
        kit::SceneSpec scene;
        scene.identifier = ParametrizedScreenViewController::Identifier;
        scene.create = [] { return std::make_shared<ParametrizedScreenViewController>(); };
        scene.buildView = buildParameterScreen;
        kit::Storyboard::registerScene(board, std::move(scene));
    }
    if (!kit::Nib::isRegistered(ZLDataListTableViewCell::NibName))
        kit::Nib::registerNib(ZLDataListTableViewCell::NibName, buildDataListCell);
}

void registerFilterScreens()
{
    const QString board = ZLFilterViewController::StoryboardName;
    if (kit::Storyboard::hasScene(board, ZLFilterViewController::Identifier))
        return;

    kit::SceneSpec list;
    list.identifier = ZLFilterViewController::Identifier;
    list.create = [] { return std::make_shared<ZLFilterViewController>(); };
    list.buildView = buildFilterList;
    kit::SegueSpec detail;
    detail.identifier = ZLFilterViewController::DetailSegue;
    detail.destination = ZLFilterDetailedViewController::Identifier;
    detail.kind = kit::SegueKind::Show;
    list.segues.push_back(detail);
    kit::Storyboard::registerScene(board, std::move(list));
    kit::Storyboard::registerNavigationScene(board, ZLFilterViewController::NavigationIdentifier, ZLFilterViewController::Identifier);

    kit::SceneSpec values;
    values.identifier = ZLFilterDetailedViewController::Identifier;
    values.create = [] { return std::make_shared<ZLFilterDetailedViewController>(); };
    values.buildView = buildFilterValues;
    kit::Storyboard::registerScene(board, std::move(values));

    kit::Nib::registerNib(FilterDetailedTableViewCell::NibName, buildFilterValueCell);
}

void registerParameterEntryViews()
{
    for (const QString &identifier : ZLDataEntryTableViewCell::reuseIdentifiersArray()) {
        const QString nib = ZLDataEntryTableViewCell::NibNameFormat.arg(identifier);
        if (!kit::Nib::isRegistered(nib))
            kit::Nib::registerNib(nib, [identifier](const kit::NibOwner &) { return buildDataEntryCell(identifier); });
    }
    if (!kit::Nib::isRegistered(ZLDataEntryHeaderView::NibName))
        kit::Nib::registerNib(ZLDataEntryHeaderView::NibName, buildDataEntryHeader);
}
