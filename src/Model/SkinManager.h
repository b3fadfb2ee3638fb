#pragma once

#include <QColor>
#include <QFont>
#include <QImage>

#include <optional>

class SkinColors;
class SkinDimensions;
class SkinFonts;
class SkinImages;
class SkinUrls;

// Text attributes of bar titles and fields: a colour and, where the skin has one, a font.
struct SkinTextAttributes
{
    QColor foregroundColor;
    std::optional<QFont> font;
};

// The system-wide look of bars that the skin applies: what the navigation, tab, tool and search
// bars take unless a screen sets its own.
struct SkinBarAppearance
{
    QColor navigationBarBarTintColor;
    QColor navigationBarTintColor;
    SkinTextAttributes barButtonTitleTextAttributes;
    SkinTextAttributes navigationBarTitleTextAttributes;
    // Set only while the separator is hidden: a plain image in the bar's background colour.
    QImage navigationBarBackgroundImage;
    // Empty: with a background image it hides the separator line.
    QImage navigationBarShadowImage;
    bool navigationBarTranslucent = true;
    // Drawn as a template, in the bar's tint colour.
    QImage backIndicatorImage;
    QImage backIndicatorTransitionMaskImage;
    QColor tabBarTintColor;
    QColor toolBarTintColor;
    QColor toolBarBarTintColor;
    QColor searchBarButtonTintColor;
    QColor topBarSearchBarButtonTintColor;
    SkinTextAttributes topBarSearchFieldTextAttributes;
};

// The one way in which screens reach the skin: colours, fonts, dimensions, images and server
// settings, and the bar appearance built from them.
class SkinManager
{
public:
    static SkinManager &defaultManager();

    SkinColors &colors() const;
    SkinFonts &fonts() const;
    SkinDimensions &dimensions() const;
    SkinImages &images() const;
    SkinUrls &urls() const;

    // Builds the bar appearance from the skin and makes it the one appearance() answers. The app
    // calls it at start-up, and the login screen again after taking in a change of managed
    // configuration (after resetting the colours).
    // Main thread only: it also restyles the navigation bars already shown.
    static void updateUIAppearance();
    // The bar appearance last applied (a default-constructed one before the first update).
    static SkinBarAppearance appearance();
    // The bar appearance that `colors` and `fonts` give.
    static SkinBarAppearance barAppearance(SkinColors &colors, SkinFonts &fonts);

    // Bar button titles: the navigation bar's button colour and font.
    static SkinTextAttributes textBarButtonAppearance();

    // Drops the colours' cached values.
    void resetColors();
    // Re-reads the appearance values and drops the cached colours.
    void updateValues();
};
