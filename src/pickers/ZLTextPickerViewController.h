#pragma once

#include "pickers/ZLPickerTextView.h"
#include "pickers/ZLSurveyPickerViewController.h"

#include "platform/kit/Ref.h"

class ZLTextPickerViewController;

// Who hears the text picker: cancel, done with the typed text (null only when the picker has no
// editor), and, optionally, the top bar's look.
class ZLTextPickerViewControllerDelegate
{
public:
    virtual ~ZLTextPickerViewControllerDelegate() = default;
    virtual void textPickerViewControllerDidCancel(ZLTextPickerViewController *picker) = 0;
    virtual void textPickerViewController(ZLTextPickerViewController *picker, const QString &didSelectStrings) = 0;
    virtual std::optional<ZLBarAppearanceConfiguration> textPickerViewControllerAppearanceConfiguration(ZLTextPickerViewController *)
    {
        return std::nullopt;
    }
};

// A full-screen picker of one free text under the survey picker bar. It hands the text back as
// the editor holds it (no trimming, no limit) and never dismisses itself.
class ZLTextPickerViewController : public ZLSurveyPickerViewController
{
public:
    static inline const QString Identifier = QStringLiteral("ZLTextPickerViewController");
    static constexpr int TextInset = 14;

    // From the scene of "ZLPickers"; unpresented, view not loaded. A null text counts as empty.
    static kit::Ref<ZLTextPickerViewController> textPickerWithDelegate(const kit::Ref<ZLTextPickerViewControllerDelegate> &delegate,
                                                                       const QString &text = QString());
    static kit::Ref<ZLTextPickerViewController> textPickerWithDelegate(ZLTextPickerViewControllerDelegate *delegate,
                                                                       const QString &text = QString());

    ZLTextPickerViewController();

    ZLPickerTextView *valueTextView() const { return m_valueTextView; }
    void setValueTextView(ZLPickerTextView *view);
    ZLTextPickerViewControllerDelegate *delegate() const { return m_delegate.lock().get(); }
    void setDelegate(const kit::Ref<ZLTextPickerViewControllerDelegate> &delegate) { m_delegate.set(delegate); }
    void setDelegate(ZLTextPickerViewControllerDelegate *delegate) { m_delegate.set(delegate); }
    QString initialText() const { return m_initialText; }

    void cancelPressed() override;
    void donePressed() override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    std::optional<ZLBarAppearanceConfiguration> delegateAppearanceConfiguration() override;
    void setKeyboardContentInset(const QMargins &inset) override;

private:
    static kit::Ref<ZLTextPickerViewController> instantiate();

    QString m_initialText = QStringLiteral("");
    QPointer<ZLPickerTextView> m_valueTextView;
    kit::DelegateRef<ZLTextPickerViewControllerDelegate> m_delegate;
    bool m_firstAppearance = true;
};
