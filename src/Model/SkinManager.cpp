#include "Model/SkinManager.h"

#include "Model/AppearancePlistHandler.h"
#include "Model/SkinColors.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinFonts.h"
#include "Model/SkinImages.h"
#include "Model/SkinUrls.h"
#include "Model/ZLFormats.h"
#include "platform/foundation/Bundle.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/SearchBar.h"
#include "platform/kit/TabBarController.h"
#include "platform/kit/Toolbar.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex &appearanceMutex()
{
    static QMutex mutex;
    return mutex;
}

SkinBarAppearance &currentAppearance()
{
    static SkinBarAppearance appearance;
    return appearance;
}

QImage packageImage(const QString &name)
{
    const QString path = platform::Bundle::main().pathForResource(name, QStringLiteral("png"));
    return path.isEmpty() ? QImage() : QImage(path);
}

} // namespace

SkinManager &SkinManager::defaultManager()
{
    static SkinManager manager;
    return manager;
}

SkinColors &SkinManager::colors() const
{
    return SkinColors::defaultHandler();
}

SkinFonts &SkinManager::fonts() const
{
    return SkinFonts::defaultHandler();
}

SkinDimensions &SkinManager::dimensions() const
{
    return SkinDimensions::defaultHandler();
}

SkinImages &SkinManager::images() const
{
    return SkinImages::defaultHandler();
}

SkinUrls &SkinManager::urls() const
{
    return SkinUrls::defaultHandler();
}

void SkinManager::updateUIAppearance()
{
    SkinManager &skin = defaultManager();
    SkinBarAppearance appearance = barAppearance(skin.colors(), skin.fonts());

    // Every navigation bar, also those of screens made before this call, takes these.
    kit::NavigationBarAppearance bar;
    bar.barTintColor = appearance.navigationBarBarTintColor;
    bar.tintColor = appearance.navigationBarTintColor;
    bar.titleColor = appearance.navigationBarTitleTextAttributes.foregroundColor;
    bar.titleFont = appearance.navigationBarTitleTextAttributes.font;
    bar.buttonTitleColor = appearance.barButtonTitleTextAttributes.foregroundColor;
    bar.buttonFont = appearance.barButtonTitleTextAttributes.font;
    bar.translucent = appearance.navigationBarTranslucent;
    bar.backgroundImage = appearance.navigationBarBackgroundImage;
    bar.shadowImage = appearance.navigationBarShadowImage;
    bar.backIndicatorImage = appearance.backIndicatorImage;
    kit::NavigationBar::setAppearance(bar);

    // Tab bars, toolbars and search bars take theirs as they are made: the app applies the skin
    // before its first screen.
    kit::TabBar::setAppearance({appearance.tabBarTintColor});
    kit::toolbar::setAppearance({appearance.toolBarTintColor, appearance.toolBarBarTintColor});
    kit::SearchBar::setAppearance({appearance.searchBarButtonTintColor});

    QMutexLocker lock(&appearanceMutex());
    currentAppearance() = std::move(appearance);
}

SkinBarAppearance SkinManager::barAppearance(SkinColors &colors, SkinFonts &fonts)
{
    SkinBarAppearance appearance;

    appearance.navigationBarBarTintColor = colors.navigationBarBackgroundColor();
    appearance.navigationBarTintColor = colors.navigationBarButtonColor();
    appearance.barButtonTitleTextAttributes = {colors.navigationBarButtonColor(), fonts.navigationBarButton()};
    appearance.navigationBarTitleTextAttributes = {colors.navigationBarTitleColor(), fonts.navigationBarTitle()};
    if (!colors.showsNavSeparator()) {
        QImage blank = packageImage(QStringLiteral("blank_solid"));
        if (blank.isNull()) {
            // The drawing is a plain opaque tile: make one when the package lacks it.
            blank = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
            blank.fill(Qt::white);
        }
        appearance.navigationBarBackgroundImage = ZLFormats::maskedIcon(blank, colors.navigationBarBackgroundColor());
    }
    appearance.navigationBarShadowImage = QImage();
    appearance.navigationBarTranslucent = false;

    // The package has it only at twice the size: looked up with its scale variants.
    const QImage back = ZLFormats::imageNamed(QStringLiteral("back_nav"));
    appearance.backIndicatorImage = back;
    appearance.backIndicatorTransitionMaskImage = back;

    appearance.tabBarTintColor = colors.cellSelectedColor();
    appearance.toolBarTintColor = colors.cellSelectedColor();
    appearance.toolBarBarTintColor = colors.containerBackgroundColor();

    appearance.searchBarButtonTintColor = colors.cellSelectedColor();
    appearance.topBarSearchBarButtonTintColor = colors.topBarTextColor();
    appearance.topBarSearchFieldTextAttributes = {colors.topBarTextColor(), SkinFonts::systemFontOfSize(15.0)};
    return appearance;
}

SkinBarAppearance SkinManager::appearance()
{
    QMutexLocker lock(&appearanceMutex());
    return currentAppearance();
}

SkinTextAttributes SkinManager::textBarButtonAppearance()
{
    SkinManager &skin = defaultManager();
    return {skin.colors().navigationBarButtonColor(), skin.fonts().navigationBarButton()};
}

void SkinManager::resetColors()
{
    colors().resetColors();
}

void SkinManager::updateValues()
{
    AppearancePlistHandler::defaultHandler().refreshValuesDict();
    colors().resetColors();
}
