#pragma once

#include "platform/kit/Nib.h"

#include <QPointer>
#include <QWidget>

#include <QPushButton>

namespace kit {
class ImageView;
}

// The header's button: its title is server text, drawn as it reads (no mnemonic, no markup),
// cut with "…" when it does not fit.
class ChartHeaderButton : public QPushButton
{
public:
    explicit ChartHeaderButton(QWidget *parent = nullptr);
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    // The title's width in `font`, as drawn.
    double titleWidth(const QFont &font) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
};

// The bar across the top of a chart page: the selected category on a button, an arrow when the
// chart navigates, and a decorative chart icon on the left. Built from the file "ChartHeaderView".
class ChartHeaderView : public QWidget, public kit::Awakable
{
public:
    static inline const QString NibName = QStringLiteral("ChartHeaderView");
    static inline const QString NavigationAccessibilityIdentifier = QStringLiteral("Icon_BarChart_Navigation");

    explicit ChartHeaderView(QWidget *parent = nullptr);

    ChartHeaderButton *TextButton() const { return m_textButton; }
    void setTextButton(ChartHeaderButton *button) { m_textButton = button; }
    kit::ImageView *navigationImageView() const { return m_navigationImageView; }
    void setNavigationImageView(kit::ImageView *view) { m_navigationImageView = view; }
    kit::ImageView *leftImageView() const { return m_leftImageView; }
    void setLeftImageView(kit::ImageView *view) { m_leftImageView = view; }

    void awakeFromNib() override;
    // The interface file's views, placed in the header.
    static ChartHeaderView *build();
    // Places the icon, the title and the arrow (the title gives the arrow its room when shown).
    void layoutViews();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:

    QPointer<ChartHeaderButton> m_textButton;
    QPointer<kit::ImageView> m_navigationImageView;
    QPointer<kit::ImageView> m_leftImageView;
};
