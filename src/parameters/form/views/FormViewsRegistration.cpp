/*
 * Builds the form's rows and picker pages in code and registers the builders under their nib names
 * and scene identifiers. A row builder creates the cell, parents its parts to the content view and
 * hands each one to the cell's setter. A scene pairs a function that makes the controller with one
 * that builds its page. The pages place their children by hand on every resize, through pointers
 * that the builders fill in.
 */
#include "parameters/form/views/FormViewsRegistration.h"

#include "parameters/form/views/FormDateOpenCell.h"
#include "parameters/form/views/FormListCell.h"
#include "parameters/form/views/FormLooks.h"
#include "parameters/form/views/FormListPickerViewController.h"
#include "parameters/form/views/FormPhotoPickerViewController.h"
#include "parameters/form/views/FormPhotosCell.h"
#include "parameters/form/views/FormQRCell.h"
#include "parameters/form/views/FormQRPickerViewController.h"
#include "parameters/form/views/FormSearchPickerViewController.h"
#include "parameters/form/views/FormSignatureCell.h"
#include "parameters/form/views/FormSignaturePickerViewController.h"
#include "parameters/form/views/FormTableComposeCell.h"
#include "parameters/form/views/FormTextCell.h"
#include "parameters/form/views/FormTextPickerViewController.h"
#include "parameters/form/views/ListSelectableCell.h"
#include "parameters/form/views/ZLTopBarSearchBar.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/ActivityIndicatorView.h"
#include "platform/kit/GestureRecognizer.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/Layout.h"
#include "platform/kit/Nib.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/TableView.h"
#include "platform/kit/View.h"

#include <QPushButton>
#include <QResizeEvent>

#include <cmath>

namespace {

// Tags a view as cell, dot, part, for example "FormTextCell.title". It returns the view with its
// own type, so a part can be created, tagged and passed to a setter in one expression.
template <class T>
T *named(T *view, const QString &cell, const char *part)
{
    kit::view::setAccessibilityIdentifier(view, cell + QLatin1Char('.') + QLatin1String(part));
    return view;
}

// The label starts with no text and belongs to its Qt parent, so callers never delete it.
kit::Label *label(QWidget *parent, const QString &cell, const char *part)
{
    auto *made = new kit::Label({}, parent);
    return named(made, cell, part);
}

// Only the size and the tag are set here; the dot has no position or colour yet when
// setMandatoryView receives it.
QWidget *marker(QWidget *parent, const QString &cell)
{
    auto *dot = new QWidget(parent);
    dot->resize(8, 8);
    return named(dot, cell, "mandatory");
}

// Makes a new constraint on each call. A shared one would let a change of height in one row reach
// the others.
std::shared_ptr<kit::LayoutConstraint> separatorHeight()
{
    return std::make_shared<kit::LayoutConstraint>(QStringLiteral("sepHeight"), 1);
}

// The rows with a name on top (FormTitleValueCell): marker, separator and name; the caller adds
// what goes under the name.
template <class Cell>
Cell *buildTitledCell(int height)
{
    auto *cell = new Cell();
    // A starting size only: the labels are placed from the content view in layoutSubviews.
    cell->resize(320, height);
    QWidget *content = cell->contentView();
    const QString name = Cell::Name;
    cell->setMandatoryView(marker(content, name));
    // The setters of FormTitleValueCell style the constraint, the separator and the title, so no
    // colours are set in this builder.
    cell->setSepHeight(separatorHeight());
    cell->setSeparatorView(named(new QWidget(content), name, "separator"));
    cell->setTitleLabel(label(content, name, "title"));
    return cell;
}

// The name and value rows: marker, name, value, separator.
template <class Cell>
QList<QWidget *> buildTitleValueCell(int height, void (Cell::*setValue)(kit::Label *), const char *valuePart)
{
    // The value label goes in through a member pointer because setValueLabel is protected; each
    // row exposes it under its own name, such as setSubtitleLabel or setItemsLabel.
    Cell *cell = buildTitledCell<Cell>(height);
    (cell->*setValue)(label(cell->contentView(), Cell::Name, valuePart));
    return {cell};
}

QList<QWidget *> buildListCell(const kit::NibOwner &)
{
    QList<QWidget *> views = buildTitleValueCell<FormListCell>(70, &FormListCell::setSubtitleLabel, "subtitle");
    // The cast holds because buildTitleValueCell<FormListCell> returns a list whose only element
    // is the FormListCell it has just made.
    auto *cell = static_cast<FormListCell *>(views.first());
    auto *spinner = new kit::ActivityIndicatorView(kit::ActivityIndicatorView::Style::Gray, cell->contentView());
    spinner->setHidesWhenStopped(true);
    cell->setRequestIndicator(named(spinner, FormListCell::Name, "spinner"));
    // The spinner has not been started yet, so it is hidden by hand to keep a new row from opening
    // with it on show.
    spinner->hide();
    return views;
}

QList<QWidget *> buildSignatureCell(const kit::NibOwner &)
{
    auto *cell = buildTitledCell<FormSignatureCell>(200);
    auto *image = new kit::ImageView({}, cell->contentView());
    // Fit keeps the whole signature in view and in proportion, even if that leaves margins.
    image->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    cell->setSignatureImageView(named(image, FormSignatureCell::Name, "signature"));
    return {cell};
}

QList<QWidget *> buildPhotosCell(const kit::NibOwner &)
{
    auto *cell = buildTitledCell<FormPhotosCell>(200);
    QWidget *content = cell->contentView();
    const QString name = FormPhotosCell::Name;
    // The captures are references to locals, so the lambda must not outlive this function. Fill
    // covers the whole thumbnail and crops what sticks out, unlike the Fit used for a signature.
    auto thumbnail = [&](const char *part) {
        auto *view = new kit::ImageView({}, content);
        view->setContentMode(kit::ImageView::ContentMode::ScaleAspectFill);
        return named(view, name, part);
    };
    cell->setLeftImageView(thumbnail("left"));
    cell->setCenterImageView(thumbnail("center"));
    cell->setRightImageView(thumbnail("right"));
    return {cell};
}

// The closed and the open date row get the same three parts. This is a template because the tags
// need each row's own Name and the setters are called on the concrete type.
template <class Cell>
void buildDateLabels(Cell *cell)
{
    QWidget *content = cell->contentView();
    cell->setMandatoryView(marker(content, Cell::Name));
    cell->setTitleLabel(label(content, Cell::Name, "title"));
    cell->setDateLabel(label(content, Cell::Name, "date"));
}

QList<QWidget *> buildDateClosedCell(const kit::NibOwner &)
{
    auto *cell = new FormDateClosedCell();
    cell->resize(320, 55);
    buildDateLabels(cell);
    return {cell};
}

QList<QWidget *> buildDateOpenCell(const kit::NibOwner &)
{
    auto *cell = new FormDateOpenCell();
    // The open row also holds the date picker, hence 270 against the closed row's 55.
    cell->resize(320, 270);
    buildDateLabels(cell);
    QWidget *content = cell->contentView();
    cell->setSeparatorViews({named(new QWidget(content), FormDateOpenCell::Name, "separator0"),
                             named(new QWidget(content), FormDateOpenCell::Name, "separator1")});
    // Two separate constraints, so the height of one separator can change without the other.
    cell->setSeperatorHeights({separatorHeight(), separatorHeight()});
    auto *picker = new kit::DatePicker(content);
    picker->setDatePickerMode(kit::DatePicker::Mode::Date);
    cell->setCellDatePicker(named(picker, FormDateOpenCell::Name, "picker"));
    return {cell};
}

QList<QWidget *> buildListSelectableCell(const kit::NibOwner &)
{
    auto *cell = new ListSelectableCell();
    cell->resize(320, 45);
    QWidget *content = cell->contentView();
    const QString name = ListSelectableCell::nibName();
    cell->setValueLabel(label(content, name, "value"));
    auto *mark = new kit::ImageView({}, content);
    mark->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    cell->setSelectionMarkImageView(named(mark, name, "mark"));
    // The 0 does not last: setImageViewTop and setImageViewBottom overwrite it at once with the
    // inset worked out from the skin's row height.
    cell->setImageViewTop(std::make_shared<kit::LayoutConstraint>(QStringLiteral("imageViewTop"), 0));
    cell->setImageViewBottom(std::make_shared<kit::LayoutConstraint>(QStringLiteral("imageViewBottom"), 0));
    return {cell};
}

// The pickers' page: the top bar (close glyph on the left, the title, "Save" on the right, a
// line under it) over an empty body.
class PickerPage : public QWidget
{
public:
    // Has to stay equal to status + bar in resizeEvent (20 + 50), because ListPickerPage starts
    // its own content at this height.
    static constexpr int TopBarBottom = 70;
    using QWidget::QWidget;
    // Qt's parent link owns the children. These pointers only tell resizeEvent what to place, and
    // they are null until buildTopBar sets them.
    QWidget *topView = nullptr, *backView = nullptr, *line = nullptr;
    QWidget *close = nullptr, *title = nullptr, *save = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // A resize may come before the builder has set the children, so nothing is placed until
        // all six are there.
        if (!topView || !backView || !line || !close || !title || !save)
            return;
        const int w = width();
        const int status = 20, bar = 50;
        topView->setGeometry(0, 0, w, status);
        backView->setGeometry(0, status, w, bar);
        line->setGeometry(0, status + bar - 1, w, 1);
        close->setGeometry(8, status + 5, 40, 40);
        save->setGeometry(w - 88, status + 8, 80, 34);
        // On a page 320 wide the title runs from 56 to 224 and ends 8 before the Save button at
        // 232. The 152 is the 56 on the left plus 96 on the right; on a page narrower than that
        // the width stays at 0.
        title->setGeometry(56, status, std::max(0, w - 152), bar);
    }
};

// The list picker's page: under the top bar the search field, the select-all bar (its two
// buttons with a line between them, a separator under it) and the values.
class ListPickerPage : public PickerPage
{
public:
    using PickerPage::PickerPage;
    ZLTopBarSearchBar *search = nullptr;
    QWidget *searchBack = nullptr;
    QWidget *selectAll = nullptr, *bottomLine = nullptr, *body = nullptr;
    QPushButton *selectButton = nullptr, *clearButton = nullptr;
    QWidget *middleLine = nullptr;
    // buildListPickerView passes these same objects to the picker, so a constant changed through
    // them is what the next resize reads.
    std::shared_ptr<kit::LayoutConstraint> selectAllHeight, lineHeight;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        PickerPage::resizeEvent(event);
        if (!search || !searchBack || !selectAll || !bottomLine || !body || !selectButton || !clearButton || !middleLine)
            return;
        const int w = width();
        // y is the top of the next free strip, and each block moves it down by its own height.
        // With a search field 50 high the select-all bar starts at 120, the line at 164 and the
        // values at 165, which leaves them 315 on a page 480 high.
        int y = TopBarBottom;
        const int searchHeight = search->sizeHint().height();
        searchBack->setGeometry(0, y, w, searchHeight);
        search->setGeometry(0, 0, w, searchHeight);
        y += searchHeight;
        // isHidden looks at the bar's own flag, not at whether the page is on screen, so a page
        // that has yet to be shown still reserves the room. A hidden bar takes no height and the
        // values move up.
        const int barHeight = selectAll->isHidden() ? 0 : int(selectAllHeight ? selectAllHeight->constant() : 44);
        selectAll->setGeometry(0, y, w, barHeight);
        selectButton->setGeometry(0, 0, w / 2, barHeight);
        // The two buttons and the 1 wide line between them add up to the full width, odd or even:
        // 160 + 1 + 159 for 320, and 160 + 1 + 160 for 321.
        clearButton->setGeometry(w / 2 + 1, 0, w - w / 2 - 1, barHeight);
        middleLine->setGeometry(w / 2, 8, 1, std::max(0, barHeight - 16));
        y += barHeight;
        // A constant below 1 would round to nothing, as 0.3 does, so a visible line is kept at
        // least 1 high.
        const int line = bottomLine->isHidden() ? 0 : std::max(1, int(std::lround(lineHeight ? lineHeight->constant() : 1)));
        bottomLine->setGeometry(0, y, w, line);
        y += line;
        body->setGeometry(0, y, w, std::max(0, height() - y));
    }
};

// Creates the bar's children, stores them in the page for layout and hands the same ones to the
// picker as its outlets. It returns the page it was given, so the caller can pass it straight to
// setView.
PickerPage *buildTopBar(kit::ViewController &controller, PickerPage *page)
{
    // The static_cast is unchecked: this builder may only be registered for controllers derived
    // from BaseFormPickerViewController.
    auto &picker = static_cast<BaseFormPickerViewController &>(controller);
    page->resize(320, 480);
    kit::view::setBackgroundColor(page, QColor(Qt::white));
    page->topView = named(new QWidget(page), QStringLiteral("formPicker"), "topBarTop");
    page->backView = named(new QWidget(page), QStringLiteral("formPicker"), "topBarBack");
    page->line = named(new QWidget(page), QStringLiteral("formPicker"), "sepBar");
    auto *close = label(page, QStringLiteral("formPicker"), "close");
    close->setTextAlignment(Qt::AlignCenter);
    auto *title = label(page, QStringLiteral("formPicker"), "title");
    title->setTextAlignment(Qt::AlignCenter);
    auto *save = named(new QPushButton(QStringLiteral("Save"), page), QStringLiteral("formPicker"), "save");
    save->setFlat(true);
    page->close = close;
    page->title = title;
    page->save = save;
    picker.setTopBarTopView(page->topView);
    picker.setTopBarBackView(page->backView);
    picker.setSepBarView(page->line);
    picker.setCloseLabel(close);
    picker.setTitleLabel(title);
    picker.setSaveButton(save);
    // The close glyph is bound here, as the interface file binds it.
    std::weak_ptr<kit::ViewController> weak = picker.weak_from_this();
    // The label's recognizer holds the controller weakly, so the page does not keep its own
    // controller alive, and a tap after the controller is gone does nothing. While close() runs,
    // self keeps the controller alive. The cast is needed because the weak pointer has the general
    // controller type. The controller must already be owned by a shared_ptr here, or
    // weak_from_this gives an empty pointer.
    kit::addGestureRecognizer(close, std::make_shared<kit::TapGestureRecognizer>([weak](kit::GestureRecognizer &) {
                                  if (auto self = std::dynamic_pointer_cast<BaseFormPickerViewController>(weak.lock()))
                                      self->close();
                              }));
    return page;
}

void buildPickerView(kit::ViewController &controller)
{
    controller.setView(buildTopBar(controller, new PickerPage()));
}

void buildListPickerView(kit::ViewController &controller)
{
    // Unchecked as well, so this builder serves the FormListPickerViewController scene alone.
    auto &picker = static_cast<FormListPickerViewController &>(controller);
    auto *page = new ListPickerPage();
    // Fills the pointers that ListPickerPage inherits; its resizeEvent places the rest only once
    // the fields below are set too.
    buildTopBar(controller, page);
    const QString name = QStringLiteral("formListPicker");
    // The field is minimal, so the top bar's colour behind it is the page's.
    page->searchBack = named(new QWidget(page), name, "searchBack");
    formlooks::setBackground(page->searchBack, SkinManager::defaultManager().colors().topBarColor());
    auto *search = named(new ZLTopBarSearchBar(page->searchBack), name, "search");
    // Called by hand because the field is created directly here and its constructor does not apply
    // the minimal look.
    search->awakeFromNib();
    page->search = search;
    page->selectAll = named(new QWidget(page), name, "selectAllBar");
    // The buttons and the line between them are children of the bar, so they hide with it and
    // their positions are relative to it.
    page->selectButton = named(new QPushButton(QStringLiteral("Select all"), page->selectAll), name, "selectAll");
    page->clearButton = named(new QPushButton(QStringLiteral("Clear all"), page->selectAll), name, "clearAll");
    page->selectButton->setFlat(true);
    page->clearButton->setFlat(true);
    page->middleLine = named(new QWidget(page->selectAll), name, "selectAllSep");
    page->bottomLine = named(new QWidget(page), name, "selectAllBottomSep");
    auto *table = new kit::TableView(kit::TableView::Style::Plain, page);
    page->body = named(table, name, "table");
    page->selectAllHeight = std::make_shared<kit::LayoutConstraint>(QStringLiteral("selectAllHeight"), 44);
    page->lineHeight = std::make_shared<kit::LayoutConstraint>(QStringLiteral("sepHeight"), 1);
    picker.setSearchBar(search);
    picker.setValuesTableView(table);
    picker.setSelectAllView(page->selectAll);
    picker.setSelectAllBottomSep(page->bottomLine);
    picker.setSepHeight(page->lineHeight);
    picker.setSelectAllHeight(page->selectAllHeight);
    picker.setSelectAllButton(page->selectButton);
    picker.setClearAllButton(page->clearButton);
    picker.setSelectAllSep(page->middleLine);
    std::weak_ptr<kit::ViewController> weak = picker.weak_from_this();
    // The button is also the connection's context object, so the connection ends with the button.
    // The weak pointer covers the opposite case, a controller that goes before its page.
    QObject::connect(page->selectButton, &QPushButton::clicked, page->selectButton, [weak] {
        if (auto self = std::dynamic_pointer_cast<FormListPickerViewController>(weak.lock()))
            self->selectAll();
    });
    QObject::connect(page->clearButton, &QPushButton::clicked, page->clearButton, [weak] {
        if (auto self = std::dynamic_pointer_cast<FormListPickerViewController>(weak.lock()))
            self->selectNone();
    });
    // The view is handed over last, when every outlet of the picker has been set.
    controller.setView(page);
}

// Registers a picker that has nothing but the top bar. The scenes share one storyboard name, so
// each picker needs an Identifier of its own.
template <class Picker>
void registerPicker()
{
    // make_shared matters here: the tap handler built in buildTopBar relies on weak_from_this,
    // which needs a controller owned by a shared_ptr.
    kit::Storyboard::registerScene(BaseFormPickerViewController::StoryboardName,
                                   kit::SceneSpec{Picker::Identifier, [] { return std::make_shared<Picker>(); }, buildPickerView, {}});
}

} // namespace

void registerParametersFormViews()
{
    // The lambdas supply the height, the setter and the tag that the shared builder needs; rows
    // with a builder of their own are registered directly.
    kit::Nib::registerNib(FormTextCell::Name, [](const kit::NibOwner &) {
        return buildTitleValueCell<FormTextCell>(70, &FormTextCell::setSubtitleLabel, "subtitle");
    });
    kit::Nib::registerNib(FormQRCell::Name, [](const kit::NibOwner &) {
        return buildTitleValueCell<FormQRCell>(70, &FormQRCell::setQrValueLabel, "value");
    });
    kit::Nib::registerNib(FormTableComposeCell::Name, [](const kit::NibOwner &) {
        return buildTitleValueCell<FormTableComposeCell>(70, &FormTableComposeCell::setItemsLabel, "items");
    });
    kit::Nib::registerNib(FormListCell::Name, buildListCell);
    kit::Nib::registerNib(FormSignatureCell::Name, buildSignatureCell);
    kit::Nib::registerNib(FormPhotosCell::Name, buildPhotosCell);
    kit::Nib::registerNib(FormDateClosedCell::Name, buildDateClosedCell);
    kit::Nib::registerNib(FormDateOpenCell::Name, buildDateOpenCell);
    kit::Nib::registerNib(ListSelectableCell::nibName(), buildListSelectableCell);
    registerPicker<FormTextPickerViewController>();
    registerPicker<FormQRPickerViewController>();
    registerPicker<FormSignaturePickerViewController>();
    registerPicker<FormSearchPickerViewController>();
    registerPicker<FormPhotoPickerViewController>();
    // Registered by hand because registerPicker always uses buildPickerView, while this scene
    // needs the page with the search field and the table.
    kit::Storyboard::registerScene(BaseFormPickerViewController::StoryboardName,
                                   kit::SceneSpec{FormListPickerViewController::Identifier,
                                                  [] { return std::make_shared<FormListPickerViewController>(); },
                                                  buildListPickerView, {}});
}
