#pragma once

#include "forms/base/FormCardView.h"
#include "forms/base/FormViewModel.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/Layout.h"
#include "platform/kit/Nib.h"
#include "platform/kit/Ref.h"
#include "platform/kit/TableView.h"

#include <QPointer>
#include <QRect>

class QPushButton;
class ZLDateFormatter;

// The base of every survey question cell: the bordered card with its separator, the mandatory
// patch, up to three photo thumbnails and the mandatory highlight with the card's shadow. It
// holds the question's view model and redraws whenever the model is assigned.
//
// A question cell's interface file builds its views and connects the outlets below (each is
// styled as it is connected), then adds its own controls into cardContentView() and lays them out
// in layoutCardContent(). Its draw() calls the base's first; its awakeFromNib() and
// prepareForReuse() run the base's first.
class BaseFormTableViewCell : public kit::TableViewCell, public kit::Awakable
{
public:
    static constexpr double HighlightDuration = 0.2;
    static constexpr double ShadowOpacity = 0.1;
    static constexpr int ThumbnailAreaHeight = 100;
    static constexpr int TopSpacing = 12;
    static constexpr int FirstQuestionTopSpacing = 14;
    static inline const QString MandatoryPatchImage = QStringLiteral("mandatory_patch");

    explicit BaseFormTableViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);
    ~BaseFormTableViewCell() override;

    // --- Outlets (not owned; absent when the file does not connect them) ---
    FormCardView *borderView() const { return m_borderView; }
    void setBorderView(FormCardView *view);
    QWidget *seperatorView() const { return m_seperatorView; }
    void setSeperatorView(QWidget *view);
    kit::ImageView *mandatoryImage() const { return m_mandatoryImage; }
    void setMandatoryImage(kit::ImageView *view);
    kit::Label *addImageIconLabel() const { return m_addImageIconLabel; }
    void setAddImageIconLabel(kit::Label *label);
    kit::ImageView *imageView1() const { return m_imageView1; }
    void setImageView1(kit::ImageView *view) { m_imageView1 = view; }
    kit::ImageView *imageView2() const { return m_imageView2; }
    void setImageView2(kit::ImageView *view) { m_imageView2 = view; }
    kit::ImageView *imageView3() const { return m_imageView3; }
    void setImageView3(kit::ImageView *view) { m_imageView3 = view; }
    kit::LayoutConstraint *imageContainerHeight() const { return m_imageContainerHeight.get(); }
    void setImageContainerHeight(const kit::Ref<kit::LayoutConstraint> &constraint);
    kit::LayoutConstraint *topConstraint() const { return m_topConstraint.get(); }
    void setTopConstraint(const kit::Ref<kit::LayoutConstraint> &constraint);
    QWidget *highLightView() const { return m_highLightView; }
    void setHighLightView(QWidget *view);
    // Where a question cell puts its own controls: inside the card, above the thumbnails.
    QWidget *cardContentView() const { return m_cardContentView; }
    void setCardContentView(QWidget *view) { m_cardContentView = view; }
    // The thumbnails' row, at the card's bottom.
    QWidget *imageContainerView() const { return m_imageContainerView; }
    void setImageContainerView(QWidget *view) { m_imageContainerView = view; }

    // The attachment button of the cells that take photos; none for the others.
    virtual QPushButton *addImages() const { return nullptr; }

    const FormViewModelRef &model() const { return m_model; }
    // Stores the model, then draws.
    void setModel(const FormViewModelRef &model);

    // Refreshes the shared parts from the model: the patch, the highlight without animation,
    // the thumbnails and the top spacing.
    virtual void draw();
    // The highlight fades in or out (0.2 s when animated) and the card gets or loses its shadow.
    virtual void showMandatoryHighlight(bool show, bool animated);
    // No clipping, 1.5 points down, radius 2, the given opacity.
    virtual void dropShadow(FormCardView *view, double opacity);

    // "MMM-dd-yyyy", locale "en", the device's time zone; one for the whole process.
    static const ZLDateFormatter &cellDateFormatter();

    void awakeFromNib() override;
    void prepareForReuse() override;
    int heightForWidth(int width) const override;

protected:
    void layoutSubviews() override;
    // The height of the question cell's own controls at the card's inner width.
    virtual int cardContentHeightForWidth(int width) const;
    // Places the question cell's own controls inside cardContentView().
    virtual void layoutCardContent(const QRect &bounds);

private:
    void relayout();

    QPointer<FormCardView> m_borderView;
    QPointer<QWidget> m_seperatorView;
    QPointer<kit::ImageView> m_mandatoryImage;
    QPointer<kit::Label> m_addImageIconLabel;
    QPointer<kit::ImageView> m_imageView1;
    QPointer<kit::ImageView> m_imageView2;
    QPointer<kit::ImageView> m_imageView3;
    kit::Ref<kit::LayoutConstraint> m_imageContainerHeight;
    kit::Ref<kit::LayoutConstraint> m_topConstraint;
    QPointer<QWidget> m_highLightView;
    QPointer<QWidget> m_cardContentView;
    QPointer<QWidget> m_imageContainerView;
    FormViewModelRef m_model;
};
