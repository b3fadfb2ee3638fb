#pragma once

#include "ui/MorphingLabel.h"
#include "ui/ZLSpinnerView.h"

#include "platform/kit/DatePicker.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/Layout.h"
#include "platform/kit/Nib.h"
#include "platform/kit/Ref.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TextField.h"
#include "platform/store/Ref.h"

#include <QDateTime>
#include <QList>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRect>
#include <QStringList>

#include <memory>
#include <optional>

class DataCellModel;
class ZLParameter;

// The row of one parameter on the parameter screen and the action form, drawn from its row
// model: value, count or placeholder, signature and photos, the mandatory mark and the spinner of
// a list that waits for its values. A date is chosen in a picker inside the expanded row and free
// text typed inside the row, each written at once into the parameter's selectedValue.
// The cell watches its model's `expand` and `subTitle`; binding another model drops the old
// watch. Each label style has its own layout file ("ZLDataEntryCell" + reuse identifier); a
// layout may lack any outlet.
class ZLDataEntryTableViewCell : public kit::TableViewCell, public kit::Awakable, public kit::TextFieldDelegate
{
public:
    static inline const QString NibNameFormat = QStringLiteral("ZLDataEntryCell%1");

    explicit ZLDataEntryTableViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);
    ~ZLDataEntryTableViewCell() override;

    // "Default", "RightDetail", "TitleSubtitle", "Signature", "Gallery", in label style order.
    static QStringList reuseIdentifiersArray();
    // Nothing for a style outside 0 to 4.
    static std::optional<QString> reuseIdentifierForType(int labelStyle);
    // Registers every layout file the build has under its identifier; a missing one is skipped.
    static void registerAllCellsForTable(kit::TableView *table);

    // A missing model changes nothing.
    void setModel(const kit::Ref<DataCellModel> &model);
    kit::Ref<DataCellModel> model() const { return m_model; }
    // Where a picker's popover is anchored: the subtitle's frame in its container.
    QRect frameForPickerPopup() const;

    void drawCell();
    void updateMandatory();
    void clearCell();
    void configureRowForDatePicker();
    void configureRowForTextField();
    void addDatePickerWithMode(kit::DatePicker::Mode mode);
    // The stored value as a date ("MMM-dd-yyyy", else "MMM-dd-yyyy HH:mm:ss"), else now.
    static QDateTime dateForDateParameter(const platform::store::Ref<ZLParameter> &parameter);
    // The same for date-and-time values ("MMM-dd-yyyy HH:mm", else "MMM-dd-yyyy HH:mm:ss").
    static QDateTime dateForTimeParameter(const platform::store::Ref<ZLParameter> &parameter);
    void DateChanged(kit::DatePicker *picker);
    void showInlineTextField();
    void updateKeyboard();
    void addKeyboardAccesories();
    void addKeyboardNumericAccesoriesIsTextView(bool isTextView);
    void toogleMinusPlusTextField();
    void dismissKeyboard();
    void expandRightImage();
    void collapseRightImage();
    bool isRightImageCollapsed() const;
    void textFieldDidChange(kit::TextField *field);

    // Every edit of the inline field is tested as the whole text it would leave.
    bool shouldChangeCharactersInRange(kit::TextField *field, kit::TextRange range, const QString &replacement) override;

    void awakeFromNib() override;
    void prepareForReuse() override;

    // Outlets, set by the layout files.
    kit::Label *title() const { return m_title; }
    void setTitle(kit::Label *label) { m_title = label; }
    MorphingLabel *subTitle() const { return m_subTitle; }
    void setSubTitle(MorphingLabel *label) { m_subTitle = label; }
    kit::ImageView *rightImage() const { return m_rightImage; }
    void setRightImage(kit::ImageView *view) { m_rightImage = view; }
    kit::LayoutConstraint *rightImageWidth() const { return m_rightImageWidth.get(); }
    void setRightImageWidth(const kit::Ref<kit::LayoutConstraint> &constraint) { m_rightImageWidth = constraint; }
    kit::LayoutConstraint *upperViewHeight() const { return m_upperViewHeight.get(); }
    void setUpperViewHeight(const kit::Ref<kit::LayoutConstraint> &constraint) { m_upperViewHeight = constraint; }
    kit::TextField *inlineTexField() const { return m_inlineTexField; }
    void setInlineTexField(kit::TextField *field) { m_inlineTexField = field; }
    QPlainTextEdit *inlineTextView() const { return m_inlineTextView; }
    void setInlineTextView(QPlainTextEdit *view) { m_inlineTextView = view; }
    ZLSpinnerView *activityIndicator() const { return m_activityIndicator; }
    void setActivityIndicator(ZLSpinnerView *view) { m_activityIndicator = view; }
    kit::ImageView *SignatureImageView() const { return m_signatureImageView; }
    void setSignatureImageView(kit::ImageView *view) { m_signatureImageView = view; }
    QList<QPointer<kit::ImageView>> photosOutletCollection() const { return m_photos; }
    void setPhotosOutletCollection(const QList<QPointer<kit::ImageView>> &views) { m_photos = views; }
    kit::Label *mandatoryLaabel() const { return m_mandatoryLaabel; }
    void setMandatoryLaabel(kit::Label *label) { m_mandatoryLaabel = label; }
    QWidget *expandingView() const { return m_expandingView; }
    void setExpandingView(QWidget *view) { m_expandingView = view; }
    kit::LayoutConstraint *mandatoryCenterY() const { return m_mandatoryCenterY.get(); }
    void setMandatoryCenterY(const kit::Ref<kit::LayoutConstraint> &constraint) { m_mandatoryCenterY = constraint; }

    kit::DatePicker *inlineDatePicker() const { return m_inlineDatePicker; }
    bool isExpanded() const { return m_isExpanded; }
    int heightForWidth(int width) const override;

protected:
    void layoutSubviews() override;
    // touchesBegan: a row that shows its field opens the keyboard; any other keeps the press.
    void mousePressEvent(QMouseEvent *event) override;

private:
    void collapseDatePicker();
    void setPlaceholder(const QColor &color);
    QWidget *makeAccessoryBar(bool withSign);

    kit::Ref<DataCellModel> m_model;
    std::unique_ptr<QObject> m_controller;
    QPointer<kit::DatePicker> m_inlineDatePicker;
    bool m_isExpanded = false;

    QPointer<kit::Label> m_title;
    QPointer<MorphingLabel> m_subTitle;
    QPointer<kit::ImageView> m_rightImage;
    kit::Ref<kit::LayoutConstraint> m_rightImageWidth;
    kit::Ref<kit::LayoutConstraint> m_upperViewHeight;
    QPointer<kit::TextField> m_inlineTexField;
    QPointer<QPlainTextEdit> m_inlineTextView;
    QPointer<ZLSpinnerView> m_activityIndicator;
    QPointer<kit::ImageView> m_signatureImageView;
    QList<QPointer<kit::ImageView>> m_photos;
    QPointer<kit::Label> m_mandatoryLaabel;
    QPointer<QWidget> m_expandingView;
    kit::Ref<kit::LayoutConstraint> m_mandatoryCenterY;
};
