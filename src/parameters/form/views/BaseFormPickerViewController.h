#pragma once

#include "parameters/form/ParameterViewModel.h"

#include "platform/kit/Label.h"
#include "platform/kit/Ref.h"
#include "platform/kit/ViewController.h"

#include <QList>
#include <QPointer>
#include <QPushButton>

class BaseFormPickerViewController;

// Hears the parameters form's pickers; the opener adopts it and dismisses the picker.
class BaseFormPickerViewControllerDelegate
{
public:
    virtual ~BaseFormPickerViewControllerDelegate() = default;
    virtual void formPicker(BaseFormPickerViewController *picker, const QString &didSelectText, const ParameterViewModel::Ref &formParameterModel) = 0;
    virtual void formPicker(BaseFormPickerViewController *picker, const QList<qint64> &didSelectIndexes,
                            const ParameterViewModel::Ref &formParameterModel) = 0;
    virtual void formPickerDidCancel(BaseFormPickerViewController *picker) = 0;
};

// The base of the parameters form's pickers: the top bar (close, title, save), the model being
// picked for, and the delegate it reports to. A picker never dismisses itself and never
// changes the model; its members report a cancel or a result.
class BaseFormPickerViewController : public kit::ViewController
{
public:
    static inline const QString StoryboardName = QStringLiteral("Parameters");
    static constexpr int CloseGlyphPointSize = 40;

    BaseFormPickerViewController();
    ~BaseFormPickerViewController() override;

    // The picker of the model's kind from the "Parameters" storyboard, its model set; none for
    // `none`, `date`, `time`, `parametersCompose` and `collectionViewList`, or a null model.
    static kit::Ref<BaseFormPickerViewController> pickerControllerForParameterModel(const ParameterViewModel::Ref &model);

    BaseFormPickerViewControllerDelegate *delegate() const;
    void setDelegate(BaseFormPickerViewControllerDelegate *delegate) { m_delegate.set(delegate); }
    void setDelegate(const kit::Ref<BaseFormPickerViewControllerDelegate> &delegate) { m_delegate.set(delegate); }
    const ParameterViewModel::Ref &model() const { return m_model; }
    void setModel(const ParameterViewModel::Ref &model) { m_model = model; }

    // The close control's action: tells the delegate of the cancel.
    virtual void close();

    kit::Label *closeLabel() const { return m_closeLabel; }
    void setCloseLabel(kit::Label *label);
    QPushButton *saveButton() const { return m_saveButton; }
    void setSaveButton(QPushButton *button);
    kit::Label *titleLabel() const { return m_titleLabel; }
    void setTitleLabel(kit::Label *label);
    QWidget *sepBarView() const { return m_sepBarView; }
    void setSepBarView(QWidget *view);
    QWidget *topBarBackView() const { return m_topBarBackView; }
    void setTopBarBackView(QWidget *view);
    QWidget *topBarTopView() const { return m_topBarTopView; }
    void setTopBarTopView(QWidget *view);

    // Empty here; members that return a value send it to the delegate.
    virtual void saveButtonPressed() {}
    // Run at the end of viewDidLoad; empty here.
    virtual void setup() {}

    void viewDidLoad() override;

private:
    kit::DelegateRef<BaseFormPickerViewControllerDelegate> m_delegate;
    ParameterViewModel::Ref m_model;
    QPointer<kit::Label> m_closeLabel;
    QPointer<QPushButton> m_saveButton;
    QPointer<kit::Label> m_titleLabel;
    QPointer<QWidget> m_sepBarView;
    QPointer<QWidget> m_topBarBackView;
    QPointer<QWidget> m_topBarTopView;
};
