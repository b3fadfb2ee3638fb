#pragma once

#include "ui/ZLSocialNetworkType.h"

#include "platform/kit/Label.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QPushButton;

// The rounded pill behind a social glyph: its background colour (kit::view) fills a rounded
// rectangle, and its children are clipped to it.
class SocialPillView : public QWidget
{
public:
    explicit SocialPillView(QWidget *parent = nullptr);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    bool masksToBounds() const { return m_masksToBounds; }
    void setMasksToBounds(bool masks);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateMask();
    double m_cornerRadius = 0;
    bool m_masksToBounds = false;
};

// One button of the social links row, 68 × 40, from the interface file "SocialView": the
// network's glyph on a pill, and a button over both that takes the taps.
class SocialView : public QWidget
{
public:
    static inline const QString NibName = QStringLiteral("SocialView");
    static constexpr int Width = 68;
    static constexpr int Height = 40;
    static constexpr double PillCornerRadius = 14;
    static constexpr int GlyphPointSize = 21;

    explicit SocialView(QWidget *parent = nullptr);

    QPushButton *actionButton() const { return m_actionButton; }
    void setActionButton(QPushButton *button) { m_actionButton = button; }
    SocialPillView *labelContainer() const { return m_labelContainer; }
    // Rounds the pill and clips what it holds.
    void setLabelContainer(SocialPillView *container);
    kit::Label *socialLabel() const { return m_socialLabel; }
    void setSocialLabel(kit::Label *label) { m_socialLabel = label; }

    std::optional<ZLSocialNetworkType> type() const { return m_type; }
    // Shows the network's glyph and names the view after it; none shows Facebook.
    void setType(std::optional<ZLSocialNetworkType> type);

    void setElementIDForType(ZLSocialNetworkType type);
    void adjustForType(ZLSocialNetworkType type);

    static SocialView *build();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QPushButton> m_actionButton;
    QPointer<SocialPillView> m_labelContainer;
    QPointer<kit::Label> m_socialLabel;
    std::optional<ZLSocialNetworkType> m_type;
};
