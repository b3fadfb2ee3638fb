#pragma once

#include <QGraphicsDropShadowEffect>

// The drop shadow of a card cell. It draws exactly what the stock drop shadow draws, but keeps
// the blurred shadow of each card outline: the shadow depends only on which pixels of the card
// are covered, and a scroll repaints every card on screen, where blurring them again took about
// three quarters of a frame (most of it at a display scaled twice). A card whose outline has
// partly covered pixels (no background of its own), or that does not fall on whole pixels of a
// scaled display, draws as the stock effect does.
class CardShadowEffect : public QGraphicsDropShadowEffect
{
public:
    explicit CardShadowEffect(QObject *parent = nullptr);

    // How many shadows have been blurred, for the benchmark and tests; main thread only.
    static int blurCount();
    // Forgets the kept shadows (tests).
    static void clearKeptShadows();

protected:
    void draw(QPainter *painter) override;
};
