#include "parameters/form/views/BaseFormPickerViewController.h"

#include "parameters/form/views/FormLooks.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/Storyboard.h"

#include <QPalette>

BaseFormPickerViewController::BaseFormPickerViewController() = default;
BaseFormPickerViewController::~BaseFormPickerViewController() = default;

kit::Ref<BaseFormPickerViewController> BaseFormPickerViewController::pickerControllerForParameterModel(const ParameterViewModel::Ref &model)
{
    if (!model)
        return nullptr;
    QString identifier;
    switch (model->pickerType()) {
    case ParameterPickerType::tableViewList:
        identifier = QStringLiteral("FormListPickerViewController");
        break;
    case ParameterPickerType::qr:
        identifier = QStringLiteral("FormQRPickerViewController");
        break;
    case ParameterPickerType::text:
        identifier = QStringLiteral("FormTextPickerViewController");
        break;
    case ParameterPickerType::signature:
        identifier = QStringLiteral("FormSignaturePickerViewController");
        break;
    case ParameterPickerType::photos:
        identifier = QStringLiteral("FormPhotoPickerViewController");
        break;
    case ParameterPickerType::parameterizedSearch:
        identifier = QStringLiteral("FormSearchPickerViewController");
        break;
    default:
        return nullptr;
    }
    const kit::Ref<kit::Storyboard> storyboard = kit::Storyboard::storyboardWithName(StoryboardName);
    kit::Ref<BaseFormPickerViewController> picker =
        storyboard ? storyboard->instantiate<BaseFormPickerViewController>(identifier) : nullptr;
    if (picker)
        picker->setModel(model);
    return picker;
}

BaseFormPickerViewControllerDelegate *BaseFormPickerViewController::delegate() const
{
    return m_delegate.lock().get();
}

void BaseFormPickerViewController::close()
{
    if (auto delegate = m_delegate.lock())
        delegate->formPickerDidCancel(this);
}

void BaseFormPickerViewController::setCloseLabel(kit::Label *label)
{
    m_closeLabel = label;
    if (!label)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    label->setTextColor(skin.colors().topBarTextColor());
    const ZLSymbolsFont &symbols = skin.fonts().ZLSymbols();
    if (const std::optional<QFont> font = SkinFonts::fontWithName(symbols.fontName(), CloseGlyphPointSize))
        label->setFont(*font);
    label->setText(symbols.closeX());
}

void BaseFormPickerViewController::setSaveButton(QPushButton *button)
{
    if (m_saveButton)
        QObject::disconnect(m_saveButton, &QPushButton::clicked, m_saveButton, nullptr);
    m_saveButton = button;
    if (!button)
        return;
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, SkinManager::defaultManager().colors().topBarTextColor());
    button->setPalette(palette);
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    QObject::connect(button, &QPushButton::clicked, button, [weak] {
        if (auto self = std::dynamic_pointer_cast<BaseFormPickerViewController>(weak.lock()))
            self->saveButtonPressed();
    });
}

void BaseFormPickerViewController::setTitleLabel(kit::Label *label)
{
    m_titleLabel = label;
    if (label)
        label->setTextColor(SkinManager::defaultManager().colors().topBarTextColor());
}

void BaseFormPickerViewController::setSepBarView(QWidget *view)
{
    m_sepBarView = view;
    formlooks::setBackground(view, SkinManager::defaultManager().colors().topBarTextColor());
}

void BaseFormPickerViewController::setTopBarBackView(QWidget *view)
{
    m_topBarBackView = view;
    formlooks::setBackground(view, SkinManager::defaultManager().colors().topBarColor());
}

void BaseFormPickerViewController::setTopBarTopView(QWidget *view)
{
    m_topBarTopView = view;
    formlooks::setBackground(view, SkinManager::defaultManager().colors().topBarColor());
}

void BaseFormPickerViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    if (m_model && m_titleLabel)
        m_titleLabel->setText(m_model->parameterName());
    setup();
}
