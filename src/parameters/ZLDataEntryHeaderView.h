#pragma once

#include "ui/ZLSpinnerView.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/Nib.h"
#include "platform/kit/TableView.h"

#include <QPointer>


// The section header above an inline list, a signature or photos: the parameter's name, a star
// for a mandatory one and a spinner while its values load. The screens set the text, the star,
// the label colour and when the spinner runs; every reuse starts with neither star nor spinner.
class ZLDataEntryHeaderView : public kit::TableViewHeaderFooterView, public kit::Awakable
{
public:
    static inline const QString NibName = QStringLiteral("ZLDataEntryHeaderView");
    static inline const QString ReuseIdentifier = QStringLiteral("headerCell");

    explicit ZLDataEntryHeaderView(const QString &reuseIdentifier = ReuseIdentifier, QWidget *parent = nullptr);

    void awakeFromNib() override;
    void prepareForReuse() override;
    void animateWaiting();
    void endAnimateWaiting();

    kit::Label *headerLabel() const { return m_headerLabel; }
    void setHeaderLabel(kit::Label *label) { m_headerLabel = label; }
    ZLSpinnerView *spinnerImageView() const { return m_spinnerImageView; }
    void setSpinnerImageView(ZLSpinnerView *view) { m_spinnerImageView = view; }
    kit::Label *mandatoryStarLabel() const { return m_mandatoryStarLabel; }
    void setMandatoryStarLabel(kit::Label *label) { m_mandatoryStarLabel = label; }
    QWidget *backGroundMaskView() const { return m_backGroundMaskView; }
    void setBackGroundMaskView(QWidget *view) { m_backGroundMaskView = view; }
    kit::ImageView *closeIndicatiorImageView() const { return m_closeIndicatiorImageView; }
    void setCloseIndicatiorImageView(kit::ImageView *view) { m_closeIndicatiorImageView = view; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutParts();

    QPointer<kit::Label> m_headerLabel;
    QPointer<ZLSpinnerView> m_spinnerImageView;
    QPointer<kit::Label> m_mandatoryStarLabel;
    QPointer<QWidget> m_backGroundMaskView;
    QPointer<kit::ImageView> m_closeIndicatiorImageView;
};
