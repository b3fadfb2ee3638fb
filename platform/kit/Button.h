#pragma once

#include <QMargins>
#include <QPointer>
#include <QPushButton>

namespace kit {

// A custom button: it draws its title only, in its font and its palette's button-text colour,
// at the title's own size centred in its bounds less the title edge insets. Insets move the
// title (left 11 with right -11 moves it 11 points right) or widen its room (a negative side
// reaches past the bounds). A button does not clip what it draws to its bounds: a title that
// reaches past them is drawn over the parent there, and takes no touches outside the bounds.
class Button : public QPushButton
{
public:
    explicit Button(const QString &title = QString(), QWidget *parent = nullptr);
    ~Button() override;

    // Sets the text and places the title anew (QPushButton::setText leaves a title that reaches
    // past the bounds where it was).
    void setTitle(const QString &title);
    QMargins titleEdgeInsets() const { return m_titleEdgeInsets; }
    void setTitleEdgeInsets(const QMargins &insets);
    // Where the title is drawn, in the button's own coordinates.
    QRect titleRect() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void placeOverflow();

    QMargins m_titleEdgeInsets;
    QPointer<QWidget> m_overflow;
    friend class ButtonTitleOverflow;
};

} // namespace kit
