/*
 * Shows one data entry row and lets its value be edited in place. setModel() binds a DataCellModel
 * and drawCell() fills the views from it, adding a date picker or a text field by the model's
 * input type. Edits are written to the model's ZLParameter, and date changes are also reported to
 * the model's delegate. clearCell() returns the row to a blank state before it serves another
 * model. Geometry is computed in layoutSubviews(), so code that changes a text, a width or a
 * visibility calls it afterwards.
 */
#include "parameters/ZLDataEntryTableViewCell.h"

#include "parameters/DataCellModel.h"
#include "pickers/ZLParametersHelper.h"
#include "Model/ZLTypedNumber.h"

#include "Model/CoreData/ZLParameter.h"
#include "Model/SkinColors.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLDateFormatter.h"
#include "Model/ZLFormats.h"
#include "ui/MorphingLabel.h"
#include "ui/ZLSpinnerView.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/Label.h"
#include "platform/kit/View.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

using platform::store::Ref;

namespace {

// Matched against the model's inputType() in drawCell(); a value not listed here gets just the
// title, value and image common to all rows.
enum CellKind {
    DateKind = 0,
    TextKind = 3,
    TableKind = 5,
    SignatureKind = 6,
    PhotosKind = 7,
};

constexpr double kRightImageShownWidth = 32;
// Negative moves the star up: it is added to the star's top in layoutSubviews().
constexpr double kMandatoryOffsetWithField = -13;
constexpr int kAccessoryHeight = 44;
constexpr int kPickerHeight = 216;
// The picker starts this far above the bottom of the row's upper part.
constexpr int kPickerOverlap = 10;
constexpr double kPickerFadeDuration = 0.4;

// DateChanged() writes the first two formats, by picker mode. The third, with seconds, is only
// tried when reading a value that the mode's own format did not fit.
const QString kDayFormat = QStringLiteral("MMM-dd-yyyy");
const QString kDayAndTimeFormat = QStringLiteral("MMM-dd-yyyy HH:mm");
const QString kStoredFormat = QStringLiteral("MMM-dd-yyyy HH:mm:ss");

SkinColors &entryColors()
{
    return SkinManager::defaultManager().colors();
}

// An empty result means the skin has no such font, and callers then leave the view's font alone.
std::optional<QFont> entryFont(bool title)
{
    SkinFonts &fonts = SkinManager::defaultManager().fonts();
    return title ? fonts.generalCellTitle() : fonts.generalCellSubtitle();
}

void setEntryLook(QWidget *view)
{
    if (!view)
        return;
    if (const std::optional<QFont> f = entryFont(true))
        view->setFont(*f);
    // The palette is copied, changed in one role and set back, so the view's other colours
    // survive.
    QPalette palette = view->palette();
    palette.setColor(QPalette::Text, entryColors().cellSelectedValueColor());
    view->setPalette(palette);
}

// The first format that reads the whole text, else now.
QDateTime parsedOrNow(const QString &value, const QString &first, const QString &second)
{
    if (value.isEmpty())
        return QDateTime::currentDateTime();
    ZLDateFormatter &formatter = ZLFormats::defaultDateFormatter();
    for (const QString &format : {first, second}) {
        // The formatter is shared, so its format is set before each use rather than assumed from
        // the last one.
        formatter.setDateFormat(format);
        const QDateTime date = formatter.dateFromString(value);
        if (date.isValid())
            return date;
    }
    return QDateTime::currentDateTime();
}

} // namespace

ZLDataEntryTableViewCell::ZLDataEntryTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : kit::TableViewCell(kit::TableViewCell::Style::Default, reuseIdentifier, parent)
{
}

ZLDataEntryTableViewCell::~ZLDataEntryTableViewCell() = default;

// The order matters: a label style is an index into this list, and each identifier also completes
// a nib name.
QStringList ZLDataEntryTableViewCell::reuseIdentifiersArray()
{
    return {QStringLiteral("Default"), QStringLiteral("RightDetail"), QStringLiteral("TitleSubtitle"), QStringLiteral("Signature"),
            QStringLiteral("Gallery")};
}

std::optional<QString> ZLDataEntryTableViewCell::reuseIdentifierForType(int labelStyle)
{
    const QStringList identifiers = reuseIdentifiersArray();
    // Style 3 gives "Signature"; -1 or 5 lies outside the five entries and gives no identifier.
    if (labelStyle < 0 || labelStyle >= identifiers.size())
        return std::nullopt;
    return identifiers.at(labelStyle);
}

void ZLDataEntryTableViewCell::registerAllCellsForTable(kit::TableView *table)
{
    if (!table)
        return;
    for (const QString &identifier : reuseIdentifiersArray()) {
        const QString nib = NibNameFormat.arg(identifier);
        // A style whose nib is not registered is skipped, leaving the table without a cell for
        // that identifier.
        if (kit::Nib::isRegistered(nib))
            table->registerNib(nib, identifier);
    }
}

// --- Styling and reset ---

void ZLDataEntryTableViewCell::awakeFromNib()
{
    setAttribute(Qt::WA_NoSystemBackground, false);
    if (m_title) {
        if (const std::optional<QFont> f = entryFont(true))
            m_title->setFont(*f);
        m_title->setTextColor(entryColors().cellGeneralTitleColor());
        kit::view::setBackgroundColor(m_title, Qt::transparent);
    }
    if (m_subTitle) {
        if (const std::optional<QFont> f = entryFont(false))
            m_subTitle->setFont(*f);
        m_subTitle->setTextColor(entryColors().cellGeneralTitleColor());
        kit::view::setBackgroundColor(m_subTitle, Qt::transparent);
        // Morphing stays off except while DateChanged() puts in a new value, so binding and
        // scrolling do not animate texts.
        m_subTitle->setMorphingEnabled(false);
    }
    setEntryLook(m_inlineTextView);
    setEntryLook(m_inlineTexField);
    setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    kit::view::setBackgroundColor(contentView(), entryColors().cellBackgroundColor());
    // A freshly loaded cell starts from the same blank state as a reused one.
    clearCell();
}

void ZLDataEntryTableViewCell::prepareForReuse()
{
    kit::TableViewCell::prepareForReuse();
    clearCell();
}

// Blanks every optional part, since the nibs need not have them all. The next drawCell() relies on
// this: it shows the right image's space when there is an image but does not take it away, and it
// does not bring back a title hidden for inline text.
void ZLDataEntryTableViewCell::clearCell()
{
    if (m_title) {
        m_title->setText(QStringLiteral(""));
        m_title->show();
    }
    if (m_subTitle) {
        // Switched off before the text is blanked, so the old value does not fade out in a
        // recycled row.
        m_subTitle->setMorphingEnabled(false);
        m_subTitle->setText(QStringLiteral(""));
        m_subTitle->show();
    }
    collapseRightImage();
    if (m_rightImage)
        m_rightImage->setImage(QImage());
    if (m_inlineTextView) {
        m_inlineTextView->hide();
        m_inlineTextView->setPlainText(QString());
    }
    if (m_inlineTexField) {
        m_inlineTexField->hide();
        // The delegate and handler go before the text does. Otherwise blanking the field could run
        // textFieldDidChange() and empty the selected value of the parameter m_model still holds.
        m_inlineTexField->setDelegate(static_cast<kit::TextFieldDelegate *>(nullptr));
        m_inlineTexField->setEditingChangedHandler({});
        m_inlineTexField->setText(QString());
    }
    if (m_inlineDatePicker) {
        // Deleted at once, with no fade as in collapseDatePicker(), because the row is about to
        // show something else.
        delete m_inlineDatePicker.data();
        m_inlineDatePicker = nullptr;
    }
    if (m_activityIndicator) {
        m_activityIndicator->stopRotationAnimation();
        m_activityIndicator->hide();
    }
    if (m_mandatoryLaabel)
        m_mandatoryLaabel->hide();
    if (m_signatureImageView)
        m_signatureImageView->setImage(QImage());
    for (const QPointer<kit::ImageView> &photo : m_photos)
        if (photo)
            photo->setImage(QImage());
    // layoutSubviews() takes the height of the upper part from this constant, so it has to be
    // right before the layout below.
    if (m_upperViewHeight)
        m_upperViewHeight->setConstant(SkinManager::defaultManager().dimensions().generalRowHeight());
    m_isExpanded = false;
    layoutSubviews();
}

// --- Right image ---

void ZLDataEntryTableViewCell::expandRightImage()
{
    // The constraint's constant is the only record of whether the image is shown: 32 or 0. Testing
    // it first avoids a needless layout on repeated calls.
    if (m_rightImageWidth && isRightImageCollapsed()) {
        m_rightImageWidth->setConstant(kRightImageShownWidth);
        layoutSubviews();
    }
}

void ZLDataEntryTableViewCell::collapseRightImage()
{
    if (m_rightImageWidth && !isRightImageCollapsed()) {
        m_rightImageWidth->setConstant(0);
        layoutSubviews();
    }
}

bool ZLDataEntryTableViewCell::isRightImageCollapsed() const
{
    // Without a width constraint the answer is false, and layoutSubviews() gives the image no
    // width.
    return m_rightImageWidth && m_rightImageWidth->constant() == 0;
}

// --- Binding and drawing ---

void ZLDataEntryTableViewCell::setModel(const kit::Ref<DataCellModel> &model)
{
    // A null model is ignored and the cell keeps its present binding.
    if (!model)
        return;
    m_model = model;
    // Drawn before the new connections are made, so a signal raised by drawing does not reach the
    // handlers below.
    drawCell();
    // This object is the context of both connections. Replacing it destroys the previous one, and
    // Qt then drops the connections to the model bound before, so that model can no longer write
    // into this cell.
    m_controller = std::make_unique<QObject>();
    DataCellModel *watched = model.get();
    QObject::connect(watched, &DataCellModel::subTitleChanged, m_controller.get(), [this, watched] {
        if (m_subTitle)
            m_subTitle->setText(watched->subTitle());
        layoutSubviews();
    });
    // Only collapsing is handled here. The picker of an expanding row is made by drawCell(),
    // through configureRowForDatePicker().
    QObject::connect(watched, &DataCellModel::expandChanged, m_controller.get(), [this, watched] {
        if (!watched->expand())
            collapseDatePicker();
    });
}

// The picker goes at once from the cell's state and fades out where it stands.
void ZLDataEntryTableViewCell::collapseDatePicker()
{
    QPointer<kit::DatePicker> picker = m_inlineDatePicker;
    if (!picker)
        return;
    // Forgotten before the fade starts, so that clearCell(), addDatePickerWithMode() and
    // layoutSubviews() leave the fading picker alone. The callbacks hold it by QPointer, which
    // turns null if the parent view is destroyed midway.
    m_inlineDatePicker = nullptr;
    kit::animate(
        kPickerFadeDuration, 0, kit::AnimationOptionBeginFromCurrentState,
        [picker] {
            if (picker)
                kit::view::setAlpha(picker, 0);
        },
        [picker](bool) {
            if (picker) {
                kit::view::removeFromSuperview(picker);
                picker->deleteLater();
            }
        });
}

// Fills the cell from the model. The order counts: the expanded state is read before the date
// picker is considered, colours are set before updateMandatory() may override the title's, and
// layout comes last because it measures the texts and checks the spinner.
void ZLDataEntryTableViewCell::drawCell()
{
    if (!m_model)
        return;
    const Ref<ZLParameter> parameter = m_model->parameter();
    if (parameter) {
        // The model is told about the parameter's values before any text is read from it.
        m_model->parameterValuesChanged();
        updateKeyboard();
    }
    m_isExpanded = m_model->isExpanded();
    if (m_title)
        m_title->setText(m_model->title());
    if (m_subTitle)
        m_subTitle->setText(m_model->subTitle());
    if (!m_model->rightImage().isNull()) {
        expandRightImage();
        if (m_rightImage)
            m_rightImage->setImage(ZLFormats::maskedIcon(m_model->rightImage(), entryColors().cellGeneralActionColor()));
    }
    switch (m_model->inputType()) {
    case DateKind:
        configureRowForDatePicker();
        break;
    case TextKind:
        configureRowForTextField();
        break;
    case TableKind:
        // A multiple choice shows how many values are set instead of their names: three values
        // give "3". With none, the model's own subtitle stays.
        if (parameter && parameter->isMultiSelect() && parameter->parameterValuesCount() > 0 && m_subTitle)
            m_subTitle->setText(QString::number(parameter->parameterValuesCount()));
        break;
    case SignatureKind:
        if (m_signatureImageView)
            m_signatureImageView->setImage(m_model->sigImage());
        break;
    case PhotosKind: {
        const QList<QImage> photos = m_model->galleryPhotos();
        // Runs over the image views, not the photos: with three views and two photos the third
        // view is emptied, and photos beyond the last view are not shown.
        for (qsizetype i = 0; i < m_photos.size(); ++i)
            if (m_photos.at(i))
                m_photos.at(i)->setImage(i < photos.size() ? photos.at(i) : QImage());
        break;
    }
    default:
        break;
    }
    // Two getters that differ by one capital: subtitleColor() applies to every row, then
    // subTitleColor() replaces it when the model is enabled.
    if (m_subTitle)
        m_subTitle->setTextColor(m_model->subtitleColor());
    if (m_title)
        m_title->setTextColor(m_model->titleColor());
    if (m_model->isEnabled() && m_subTitle)
        m_subTitle->setTextColor(m_model->subTitleColor());
    if (m_activityIndicator) {
        // Settled before the layout at the end, where a visible spinner takes 34 from the width of
        // the texts.
        if (m_model->isWaiting()) {
            m_activityIndicator->show();
            m_activityIndicator->startRotationAnimation();
        } else {
            m_activityIndicator->stopRotationAnimation();
            m_activityIndicator->hide();
        }
    }
    updateMandatory();
    layoutSubviews();
}

// The text is the parameter's own placeholder if it has one, else the model's title. That keeps an
// inline text row recognisable, as its title label is hidden.
void ZLDataEntryTableViewCell::setPlaceholder(const QColor &color)
{
    const Ref<ZLParameter> parameter = m_model ? m_model->parameter() : nullptr;
    const QString placeholder =
        parameter && !parameter->placeHolder().isEmpty() ? parameter->placeHolder() : (m_model ? m_model->title() : QString());
    // The two editors share no setter for placeholder text, so each call passes its own; palette
    // and font go through QWidget.
    auto apply = [&](QWidget *view, auto setText) {
        if (!view)
            return;
        setText(placeholder);
        QPalette palette = view->palette();
        palette.setColor(QPalette::PlaceholderText, color);
        view->setPalette(palette);
        if (const std::optional<QFont> f = entryFont(true))
            view->setFont(*f);
    };
    apply(m_inlineTextView, [this](const QString &text) { m_inlineTextView->setPlaceholderText(text); });
    apply(m_inlineTexField, [this](const QString &text) { m_inlineTexField->setPlaceholderText(text); });
}

// Brings the star, title and placeholder in line with the current value. It runs at the end of
// drawCell() and again after a date change, so a demanded row loses its warning colour as soon as
// a date is picked.
void ZLDataEntryTableViewCell::updateMandatory()
{
    if (!m_model)
        return;
    if (!m_model->isMandatory()) {
        if (m_mandatoryLaabel)
            m_mandatoryLaabel->hide();
        if (m_title)
            m_title->setTextColor(m_model->titleColor());
        return;
    }
    if (m_mandatoryLaabel)
        m_mandatoryLaabel->show();
    // With an inline editor present the star moves up 13 from the middle of the row.
    if ((m_inlineTextView || m_inlineTexField) && m_mandatoryCenterY)
        m_mandatoryCenterY->setConstant(kMandatoryOffsetWithField);
    setPlaceholder(entryColors().cellPlaceholderColor());
    const Ref<ZLParameter> parameter = m_model->parameter();
    // A row without a parameter counts as empty.
    const bool empty = !parameter || parameter->selectedValue().isEmpty();
    if (empty) {
        // An empty mandatory row looks normal until a value has been demanded; then both title and
        // placeholder take the mandatory colour, since either may be the one on view.
        if (m_model->demandRequired()) {
            if (m_title)
                m_title->setTextColor(entryColors().mandatoryBackground());
            setPlaceholder(entryColors().mandatoryBackground());
        } else if (m_title) {
            m_title->setTextColor(m_model->titleColor());
        }
        return;
    }
    // A value meets the demand, so the flag is cleared in the model. Emptying the row later does
    // not colour it again until the flag is set anew.
    m_model->setDemandRequired(false);
    if (m_title)
        m_title->setTextColor(m_model->titleColor());
}

// --- Inline date ---

void ZLDataEntryTableViewCell::configureRowForDatePicker()
{
    // m_isExpanded must already be taken from the model, which drawCell() does before its switch.
    if (!m_model || !m_model->displayDataEntryInline() || !m_isExpanded)
        return;
    const Ref<ZLParameter> parameter = m_model->parameter();
    // Only the exact text "DateAndTime" adds the time; any other visualization, or no parameter,
    // picks a day alone.
    const bool withTime = parameter && parameter->visualization() == QLatin1String("DateAndTime");
    addDatePickerWithMode(withTime ? kit::DatePicker::Mode::DateAndTime : kit::DatePicker::Mode::Date);
}

void ZLDataEntryTableViewCell::addDatePickerWithMode(kit::DatePicker::Mode mode)
{
    if (!m_expandingView || !m_model)
        return;
    // Drawing an expanded row again comes through here, so the earlier picker is removed first and
    // pickers do not pile up. Deleting null does nothing.
    delete m_inlineDatePicker.data();
    auto *picker = new kit::DatePicker(m_expandingView);
    kit::view::setAccessibilityIdentifier(picker, QStringLiteral("dataEntry.datePicker"));
    picker->setValueChangedHandler([this](kit::DatePicker &changed) { DateChanged(&changed); });
    picker->setDatePickerMode(mode);
    picker->setLocaleIdentifier(QStringLiteral("en"));
    const Ref<ZLParameter> parameter = m_model->parameter();
    picker->setDate(mode == kit::DatePicker::Mode::DateAndTime ? dateForTimeParameter(parameter) : dateForDateParameter(parameter),
                    false);
    m_inlineDatePicker = picker;
    picker->show();
    layoutSubviews();
}

QDateTime ZLDataEntryTableViewCell::dateForDateParameter(const Ref<ZLParameter> &parameter)
{
    // "Mar-05-2024" is read by the day format. "Mar-05-2024 14:30:00" does not fit that as a whole
    // and is read by the stored format. Empty or unreadable text starts the picker at the current
    // time.
    return parsedOrNow(parameter ? parameter->selectedValue() : QString(), kDayFormat, kStoredFormat);
}

QDateTime ZLDataEntryTableViewCell::dateForTimeParameter(const Ref<ZLParameter> &parameter)
{
    return parsedOrNow(parameter ? parameter->selectedValue() : QString(), kDayAndTimeFormat, kStoredFormat);
}

// Carries a picked date through the parameter, the subtitle, the delegate and the mandatory state,
// in that order, so the delegate already finds the new value in the parameter.
void ZLDataEntryTableViewCell::DateChanged(kit::DatePicker *picker)
{
    if (!picker || !m_model)
        return;
    const Ref<ZLParameter> parameter = m_model->parameter();
    if (!parameter)
        return;
    ZLDateFormatter &formatter = ZLFormats::defaultDateFormatter();
    // The same format that dateForTimeParameter() or dateForDateParameter() tries first, so the
    // text written here can be read back when the row is next expanded.
    formatter.setDateFormat(picker->datePickerMode() == kit::DatePicker::Mode::DateAndTime ? kDayAndTimeFormat : kDayFormat);
    const QString value = formatter.stringFromDate(picker->date());
    parameter->setSelectedValue(value);
    if (m_subTitle) {
        // Has to be on before the text changes for the change to morph.
        m_subTitle->setMorphingEnabled(true);
        m_subTitle->setText(value);
        layoutSubviews();
        // The completion holds the label by QPointer rather than the cell, as both may be gone
        // when it runs.
        QPointer<MorphingLabel> label = m_subTitle;
        // The morph is a cross-fade of the kit's: it has ended once the kit's queue turns.
        kit::animate(0, [] {}, [label](bool) {
            if (label)
                label->setMorphingEnabled(false);
        });
    }
    // A local reference keeps the model alive through the delegate call, even if the delegate
    // binds this cell to another one.
    kit::Ref<DataCellModel> model = m_model;
    if (auto delegate = model->delegate().lock())
        delegate->dataCellModel(model.get(), parameter);
    updateMandatory();
}

// --- Inline text ---

void ZLDataEntryTableViewCell::configureRowForTextField()
{
    if (m_model && m_model->displayDataEntryInline())
        showInlineTextField();
}

void ZLDataEntryTableViewCell::showInlineTextField()
{
    if (!m_model)
        return;
    // The field takes the place of both labels; clearCell() is what shows them again.
    if (m_title)
        m_title->hide();
    if (m_subTitle)
        m_subTitle->hide();
    if (!m_inlineTexField)
        return;
    m_inlineTexField->show();
    setPlaceholder(entryColors().cellPlaceholderColor());
    setEntryLook(m_inlineTexField);
    // On a cleared cell the text goes in before the delegate and handler are attached, so showing
    // a value does not count as an edit.
    m_inlineTexField->setText(m_model->subTitle());
    m_inlineTexField->setDelegate(static_cast<kit::TextFieldDelegate *>(this));
    m_inlineTexField->setEditingChangedHandler([this](kit::TextField &field) { textFieldDidChange(&field); });
    layoutSubviews();
}

void ZLDataEntryTableViewCell::textFieldDidChange(kit::TextField *field)
{
    const Ref<ZLParameter> parameter = m_model ? m_model->parameter() : nullptr;
    // Every edit is stored as typed, so the parameter is current without waiting for the keyboard
    // to close.
    if (field && parameter)
        parameter->setSelectedValue(field->text());
}

bool ZLDataEntryTableViewCell::shouldChangeCharactersInRange(kit::TextField *field, kit::TextRange range, const QString &replacement)
{
    if (!field)
        return true;
    // The whole text as it would become is judged, not just the typed part: replacing one
    // character at 1 in "12" with "5" tests "15". This lets a rule depend on what is already
    // there.
    QString candidate = field->text();
    candidate.replace(range.location, range.length, replacement);
    return ZLTypedNumber::acceptsText(candidate, ZLKeyboardType(int(field->keyboardType())));
}

void ZLDataEntryTableViewCell::mousePressEvent(QMouseEvent *event)
{
    // A press anywhere on the row opens the keyboard for its inline field. In other rows the event
    // is accepted here, so Qt does not pass it on to the parent widget.
    if (m_inlineTexField && m_inlineTexField->isVisible()) {
        kit::keyboard::becomeFirstResponder(m_inlineTexField);
        kit::TableViewCell::mousePressEvent(event);
        return;
    }
    event->accept();
}

// --- Keyboard ---

QWidget *ZLDataEntryTableViewCell::makeAccessoryBar(bool withSign)
{
    auto *bar = new QWidget;
    // At least 1 wide, for a cell that has not been given a size yet.
    bar->resize(std::max(width(), 1), kAccessoryHeight);
    kit::view::setBackgroundColor(bar, entryColors().zenlarkExtraLightGrey());
    // The bar is light whatever it is shown in: its titles take the accent, not an inherited white.
    QPalette titles = bar->palette();
    titles.setColor(QPalette::ButtonText, entryColors().cellSelectedColor());
    bar->setPalette(titles);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 0, 12, 0);
    if (withSign) {
        auto *sign = new QPushButton(QStringLiteral("+/-"), bar);
        sign->setFlat(true);
        kit::view::setAccessibilityIdentifier(sign, QStringLiteral("dataEntry.sign"));
        QObject::connect(sign, &QPushButton::clicked, bar, [this] { toogleMinusPlusTextField(); });
        row->addWidget(sign);
    }
    // The stretch keeps Done at the right edge, with or without the sign button on the left.
    row->addStretch(1);
    auto *done = new QPushButton(QStringLiteral("Done"), bar);
    done->setFlat(true);
    kit::view::setAccessibilityIdentifier(done, QStringLiteral("dataEntry.done"));
    QObject::connect(done, &QPushButton::clicked, bar, [this] { dismissKeyboard(); });
    row->addWidget(done);
    return bar;
}

void ZLDataEntryTableViewCell::addKeyboardAccesories()
{
    if (m_inlineTexField)
        m_inlineTexField->setInputAccessoryView(makeAccessoryBar(false));
}

void ZLDataEntryTableViewCell::addKeyboardNumericAccesoriesIsTextView(bool isTextView)
{
    // The signed bar is for the text field alone; a call for the text view changes nothing.
    if (!isTextView && m_inlineTexField)
        m_inlineTexField->setInputAccessoryView(makeAccessoryBar(true));
}

void ZLDataEntryTableViewCell::updateKeyboard()
{
    const Ref<ZLParameter> parameter = m_model ? m_model->parameter() : nullptr;
    if (!parameter)
        return;
    // The plain bar is set for every type first, and a numeric type replaces it below. A cell that
    // goes from a number to a text thus loses its sign button.
    addKeyboardAccesories();
    const ZLKeyboardType type = ZLFormats::keyBoardTypeForDataType(parameter->dataType());
    if (m_inlineTexField) {
        // The keyboard types are converted by number, here and back again in
        // shouldChangeCharactersInRange(), so both enums must keep matching values.
        m_inlineTexField->setKeyboardType(kit::KeyboardType(int(type)));
        setEntryLook(m_inlineTexField);
    }
    if (m_inlineTextView) {
        // The text view is given Qt input hints instead. Starting from none clears a numeric hint
        // left by an earlier parameter.
        Qt::InputMethodHints hints = Qt::ImhNone;
        if (type == ZLKeyboardType::NumberPad)
            hints = Qt::ImhDigitsOnly;
        else if (type == ZLKeyboardType::DecimalPad)
            hints = Qt::ImhFormattedNumbersOnly;
        m_inlineTextView->setInputMethodHints(hints);
    }
    if (type == ZLKeyboardType::NumberPad || type == ZLKeyboardType::DecimalPad)
        addKeyboardNumericAccesoriesIsTextView(false);
}

void ZLDataEntryTableViewCell::toogleMinusPlusTextField()
{
    if (!m_inlineTexField || !m_model)
        return;
    const Ref<ZLParameter> parameter = m_model->parameter();
    QString text = m_inlineTexField->text();
    // "12" becomes "-12", an empty field becomes "-", and "-12" becomes "12". Going back, every
    // minus in the text is removed, not just the leading one.
    const QString result = text.isEmpty() || !text.startsWith(QLatin1Char('-')) ? QStringLiteral("-") + text
                                                                                : text.remove(QLatin1Char('-'));
    m_inlineTexField->setText(result);
    if (!m_model->isMandatory()) {
        if (parameter)
            parameter->setSelectedValue(result);
        return;
    }
    setEntryLook(m_inlineTexField);
    // For a mandatory row a lone "-" is stored as empty text, so updateMandatory() does not take
    // it for a value. The field itself still shows the sign.
    if (parameter)
        parameter->setSelectedValue(result == QLatin1String("-") ? QStringLiteral("") : result);
    const int end = m_inlineTexField->cursorPosition();
    if (end == 3 && result.size() == 3)
        m_inlineTexField->setCursorPosition(1);
    else
        m_inlineTexField->setCursorPosition(std::max(0, end - 2));
}

void ZLDataEntryTableViewCell::dismissKeyboard()
{
    kit::keyboard::resignFirstResponder(m_inlineTextView);
    kit::keyboard::resignFirstResponder(m_inlineTexField);
}

// --- Geometry ---

QRect ZLDataEntryTableViewCell::frameForPickerPopup() const
{
    // In the coordinates of the subtitle's parent; an empty rectangle when the style has no
    // subtitle.
    return m_subTitle ? m_subTitle->geometry() : QRect();
}

int ZLDataEntryTableViewCell::heightForWidth(int) const
{
    // The width plays no part, and neither does the expanded state: this is the height of a plain
    // row.
    return int(SkinManager::defaultManager().dimensions().generalRowHeight());
}

// The upper part holds the texts; under it the expanded row's picker, or the signature or the
// photos of those styles.
void ZLDataEntryTableViewCell::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    const QString style = reuseIdentifier();
    const bool media = style == QLatin1String("Signature") || style == QLatin1String("Gallery");
    // Signature and gallery rows have a fixed text strip of 40; other rows follow the height
    // constraint, or 70 without one.
    const int upper = media ? 40 : int(m_upperViewHeight ? m_upperViewHeight->constant() : 70);
    const int rightWidth = int(m_rightImageWidth ? m_rightImageWidth->constant() : 0);
    const int left = 20;
    // In a row 320 wide with the image shown, right is 278 and the image covers 278 to 310. With
    // the image collapsed right is 310, and the texts gain the 32.
    int right = w - 10 - rightWidth;
    if (m_rightImage)
        m_rightImage->setGeometry(right, (std::min(upper, h) - 32) / 2, rightWidth, 32);
    if (m_activityIndicator) {
        m_activityIndicator->setGeometry(right - 30, (std::min(upper, h) - 24) / 2, 24, 24);
        // Asks whether the spinner is shown within the cell, which can be true before the cell
        // itself is on screen; isVisible() would then say no and the texts would run under it.
        if (m_activityIndicator->isVisibleTo(this))
            right -= 34;
    }
    // Centred in the upper part, so the texts stay in place when the row grows; a row shorter than
    // that part uses its own height.
    const int middle = std::min(upper, h) / 2;
    if (m_mandatoryLaabel)
        m_mandatoryLaabel->setGeometry(4, middle - 10 + int(m_mandatoryCenterY ? m_mandatoryCenterY->constant() : 0), 14, 20);
    const int textWidth = std::max(0, right - left - 5);
    // Title and value side by side: the value as wide as its text (at most two thirds), the
    // title the rest.
    auto sideBySide = [&](int top) {
        int valueWidth = 0;
        // With a textWidth of 285, a value 60 wide gets 68 and the title 217; a very long value
        // stops at 190 and leaves the title 95.
        if (m_subTitle && !m_subTitle->text().isEmpty())
            valueWidth = std::min(m_subTitle->fontMetrics().horizontalAdvance(m_subTitle->text()) + 8, textWidth * 2 / 3);
        const int titleWidth = textWidth - valueWidth;
        if (m_title)
            m_title->setGeometry(left, top, titleWidth, 24);
        if (m_subTitle) {
            m_subTitle->setGeometry(left + titleWidth, top, valueWidth, 24);
            m_subTitle->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    };
    if (style == QLatin1String("RightDetail")) {
        sideBySide(middle - 12);
    } else if (media) {
        sideBySide(8);
    } else {
        // Stacked styles meet at the middle: with an upper part of 70 the title covers 11 to 35
        // and the value starts at 35.
        if (m_title)
            m_title->setGeometry(left, middle - 24, textWidth, 24);
        if (m_subTitle) {
            m_subTitle->setGeometry(left, middle, textWidth, 22);
            m_subTitle->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    if (m_inlineTexField)
        m_inlineTexField->setGeometry(left, middle - 18, textWidth, 36);
    if (m_inlineTextView)
        m_inlineTextView->setGeometry(left, middle - 18, textWidth, 36);
    if (m_signatureImageView)
        m_signatureImageView->setGeometry(left, upper, std::max(0, w - 2 * left), std::max(0, h - upper - 8));
    if (!m_photos.isEmpty()) {
        // As tall as the space under the texts, narrower when the thumbnails would not fit across.
        const int count = int(m_photos.size());
        // Three photos in a row 320 by 120: across is (320 - 40 - 16) / 3 = 88 and the height left
        // is 120 - 40 - 8 = 72, so each side is 72 and they start at 20, 100 and 180. The
        // enclosing check also keeps count from being 0 here.
        const int across = (w - 2 * left - (count - 1) * 8) / count;
        const int side = std::max(0, std::min(h - upper - 8, across));
        for (qsizetype i = 0; i < m_photos.size(); ++i)
            if (m_photos.at(i))
                m_photos.at(i)->setGeometry(left + int(i) * (side + 8), upper, side, side);
    }
    if (m_expandingView && !media) {
        // With an upper part of 70 and a row of 286, the area starts at 60 and is 226 high, room
        // for the picker's fixed 216. The picker keeps its height while the row is shorter,
        // instead of being squeezed.
        m_expandingView->setGeometry(0, upper - kPickerOverlap, w, std::max(0, h - upper + kPickerOverlap));
        if (m_inlineDatePicker)
            m_inlineDatePicker->setGeometry(0, 0, w, kPickerHeight);
    }
}
