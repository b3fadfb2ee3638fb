#pragma once

#include "actions/log/ActionDispatchTableViewCellDelegate.h"
#include "actions/log/BorderedView.h"

#include "platform/kit/ActivityIndicatorView.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Nib.h"
#include "platform/kit/Ref.h"
#include "platform/kit/TableView.h"

#include <QList>
#include <QPointer>

class QLabel;
class QPushButton;

// A row of the activity log: one kept action's name, dispatch time and status, with its resend,
// discard and details buttons. It holds no record: the log fills it and hears its taps.
class ActionDispatchTableViewCell : public kit::TableViewCell, public kit::Awakable
{
public:
    static inline const QString NibName = QStringLiteral("ActionDispatchTableViewCell");

    explicit ActionDispatchTableViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    ActionDispatchTableViewCellDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(ActionDispatchTableViewCellDelegate *delegate) { m_delegate.set(delegate); }
    // The row's index in the log's list, passed with every tap.
    int tag() const;
    void setTag(int tag);

    // Outlets: each setter styles its view as it is connected.
    const QList<QLabel *> &actionLabels() const { return m_actionLabels; }
    void setActionLabels(const QList<QLabel *> &labels) { m_actionLabels = labels; }
    kit::ImageView *infoIcon() const { return m_infoIcon; }
    void setInfoIcon(kit::ImageView *view);
    BorderedView *deleteView() const { return m_deleteView; }
    void setDeleteView(BorderedView *view);
    BorderedView *resendView() const { return m_resendView; }
    void setResendView(BorderedView *view);
    QLabel *actionNameTitle() const { return m_actionNameTitle; }
    void setActionNameTitle(QLabel *label);
    QLabel *submittedOnTitle() const { return m_submittedOnTitle; }
    void setSubmittedOnTitle(QLabel *label);
    QLabel *discardLabel() const { return m_discardLabel; }
    void setDiscardLabel(QLabel *label);
    QLabel *resendLabel() const { return m_resendLabel; }
    void setResendLabel(QLabel *label);
    QLabel *actionNameLabel() const { return m_actionNameLabel; }
    void setActionNameLabel(QLabel *label);
    QLabel *dispatchDateLabel() const { return m_dispatchDateLabel; }
    void setDispatchDateLabel(QLabel *label);
    QLabel *statusLabel() const { return m_statusLabel; }
    void setStatusLabel(QLabel *label) { m_statusLabel = label; }
    QPushButton *reSubmitButton() const { return m_reSubmitButton; }
    void setReSubmitButton(QPushButton *button);
    QPushButton *deleteButton() const { return m_deleteButton; }
    void setDeleteButton(QPushButton *button);
    QPushButton *detailsButton() const { return m_detailsButton; }
    void setDetailsButton(QPushButton *button);
    kit::ActivityIndicatorView *indicatorView() const { return m_indicatorView; }
    void setIndicatorView(kit::ActivityIndicatorView *view) { m_indicatorView = view; }

    void clearViews();
    // Whether the three buttons take touches, with the look that goes with it. A row that
    // ignores them is drawn in the disabled colour and spins its indicator; the buttons keep
    // their enabled state, so the platform adds no disabled look of its own.
    void setActionsEnabled(bool enabled);
    // The buttons' actions.
    void showDetails();
    void ReSubmit();
    void deleteAction();

    void awakeFromNib() override;
    void prepareForReuse() override;
    int heightForWidth(int width) const override;

    static ActionDispatchTableViewCell *build();
    static void registerInterfaceFile();

protected:
    void layoutSubviews() override;

private:
    kit::DelegateRef<ActionDispatchTableViewCellDelegate> m_delegate;
    QList<QLabel *> m_actionLabels;
    QPointer<kit::ImageView> m_infoIcon;
    QPointer<BorderedView> m_deleteView;
    QPointer<BorderedView> m_resendView;
    QPointer<QLabel> m_actionNameTitle;
    QPointer<QLabel> m_submittedOnTitle;
    QPointer<QLabel> m_discardLabel;
    QPointer<QLabel> m_resendLabel;
    QPointer<QLabel> m_actionNameLabel;
    QPointer<QLabel> m_dispatchDateLabel;
    QPointer<QLabel> m_statusLabel;
    QPointer<QPushButton> m_reSubmitButton;
    QPointer<QPushButton> m_deleteButton;
    QPointer<QPushButton> m_detailsButton;
    QPointer<kit::ActivityIndicatorView> m_indicatorView;
};
