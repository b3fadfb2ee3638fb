#include "parameters/form/views/FormViewsRegistration.h"

#include "parameters/form/views/FormDateOpenCell.h"
#include "parameters/form/views/FormListCell.h"
#include "parameters/form/views/FormPhotosCell.h"
#include "parameters/form/views/FormQRCell.h"
#include "parameters/form/views/FormQRPickerViewController.h"
#include "parameters/form/views/FormSignatureCell.h"
#include "parameters/form/views/FormSignaturePickerViewController.h"
#include "parameters/form/views/FormTableComposeCell.h"
#include "parameters/form/views/FormTextCell.h"
#include "parameters/form/views/FormTextPickerViewController.h"
#include "parameters/form/views/ListSelectableCell.h"

#include "platform/kit/ActivityIndicatorView.h"
#include "platform/kit/GestureRecognizer.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/Layout.h"
#include "platform/kit/Nib.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"

#include <QPushButton>
#include <QResizeEvent>

namespace {

template <class T>
T *named(T *view, const QString &cell, const char *part)
{
    kit::view::setAccessibilityIdentifier(view, cell + QLatin1Char('.') + QLatin1String(part));
    return view;
}

kit::Label *label(QWidget *parent, const QString &cell, const char *part)
{
    auto *made = new kit::Label({}, parent);
    return named(made, cell, part);
}

QWidget *marker(QWidget *parent, const QString &cell)
{
    auto *dot = new QWidget(parent);
    dot->resize(8, 8);
    return named(dot, cell, "mandatory");
}

std::shared_ptr<kit::LayoutConstraint> separatorHeight()
{
    return std::make_shared<kit::LayoutConstraint>(QStringLiteral("sepHeight"), 1);
}

// The name and value rows: marker, name, value, separator.
template <class Cell>
QList<QWidget *> buildTitleValueCell(int height, void (Cell::*setValue)(kit::Label *), const char *valuePart)
{
    auto *cell = new Cell();
    cell->resize(320, height);
    QWidget *content = cell->contentView();
    const QString name = Cell::Name;
    cell->setMandatoryView(marker(content, name));
    cell->setSepHeight(separatorHeight());
    cell->setSeparatorView(named(new QWidget(content), name, "separator"));
    cell->setTitleLabel(label(content, name, "title"));
    (cell->*setValue)(label(content, name, valuePart));
    return {cell};
}

QList<QWidget *> buildListCell(const kit::NibOwner &)
{
    QList<QWidget *> views = buildTitleValueCell<FormListCell>(70, &FormListCell::setSubtitleLabel, "subtitle");
    auto *cell = static_cast<FormListCell *>(views.first());
    auto *spinner = new kit::ActivityIndicatorView(kit::ActivityIndicatorView::Style::Gray, cell->contentView());
    spinner->setHidesWhenStopped(true);
    cell->setRequestIndicator(named(spinner, FormListCell::Name, "spinner"));
    spinner->hide();
    return views;
}

QList<QWidget *> buildSignatureCell(const kit::NibOwner &)
{
    auto *cell = new FormSignatureCell();
    cell->resize(320, 200);
    QWidget *content = cell->contentView();
    cell->setMandatoryView(marker(content, FormSignatureCell::Name));
    cell->setSepHeight(separatorHeight());
    cell->setSeparatorView(named(new QWidget(content), FormSignatureCell::Name, "separator"));
    cell->setTitleLabel(label(content, FormSignatureCell::Name, "title"));
    auto *image = new kit::ImageView({}, content);
    image->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    cell->setSignatureImageView(named(image, FormSignatureCell::Name, "signature"));
    return {cell};
}

QList<QWidget *> buildPhotosCell(const kit::NibOwner &)
{
    auto *cell = new FormPhotosCell();
    cell->resize(320, 200);
    QWidget *content = cell->contentView();
    const QString name = FormPhotosCell::Name;
    cell->setMandatoryView(marker(content, name));
    cell->setSepHeight(separatorHeight());
    cell->setSeparatorView(named(new QWidget(content), name, "separator"));
    cell->setTitleLabel(label(content, name, "title"));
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
    cell->resize(320, 270);
    buildDateLabels(cell);
    QWidget *content = cell->contentView();
    cell->setSeparatorViews({named(new QWidget(content), FormDateOpenCell::Name, "separator0"),
                             named(new QWidget(content), FormDateOpenCell::Name, "separator1")});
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
    cell->setImageViewTop(std::make_shared<kit::LayoutConstraint>(QStringLiteral("imageViewTop"), 0));
    cell->setImageViewBottom(std::make_shared<kit::LayoutConstraint>(QStringLiteral("imageViewBottom"), 0));
    return {cell};
}

// The pickers' page: the top bar (close glyph on the left, the title, "Save" on the right, a
// line under it) over an empty body.
class PickerPage : public QWidget
{
public:
    using QWidget::QWidget;
    QWidget *topView = nullptr, *backView = nullptr, *line = nullptr;
    QWidget *close = nullptr, *title = nullptr, *save = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (!topView || !backView || !line || !close || !title || !save)
            return;
        const int w = width();
        const int status = 20, bar = 50;
        topView->setGeometry(0, 0, w, status);
        backView->setGeometry(0, status, w, bar);
        line->setGeometry(0, status + bar - 1, w, 1);
        close->setGeometry(8, status + 5, 40, 40);
        save->setGeometry(w - 88, status + 8, 80, 34);
        title->setGeometry(56, status, std::max(0, w - 152), bar);
    }
};

void buildPickerView(kit::ViewController &controller)
{
    auto &picker = static_cast<BaseFormPickerViewController &>(controller);
    auto *page = new PickerPage();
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
    kit::addGestureRecognizer(close, std::make_shared<kit::TapGestureRecognizer>([weak](kit::GestureRecognizer &) {
                                  if (auto self = std::dynamic_pointer_cast<BaseFormPickerViewController>(weak.lock()))
                                      self->close();
                              }));
    controller.setView(page);
}

template <class Picker>
void registerPicker()
{
    kit::Storyboard::registerScene(BaseFormPickerViewController::StoryboardName,
                                   kit::SceneSpec{Picker::Identifier, [] { return std::make_shared<Picker>(); }, buildPickerView, {}});
}

} // namespace

void registerParametersFormViews()
{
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
}
