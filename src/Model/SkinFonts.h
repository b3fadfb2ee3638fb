#pragma once

#include "Model/ZLFont.h"

#include <QFont>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class AppearancePlistHandler;

// Skin fonts read from the "Fonts" section of the appearance lists: getter, setter, key, and
// the size the font takes on a tablet (0: the entry's size everywhere).
#define ZL_SKIN_FONTS(X)                                                               \
    X(generalCellTitle, setGeneralCellTitle, "GeneralCellTitle", 0)                    \
    X(generalCellSubtitle, setGeneralCellSubtitle, "GeneralCellSubtitle", 0)           \
    X(templatesCellTitle, setTemplatesCellTitle, "TemplatesCellTitle", 0)              \
    X(templatesCellSubtitle, setTemplatesCellSubtitle, "TemplatesCellSubtitle", 0)     \
    X(actionBarText, setActionBarText, "ActionBarText", 0)                             \
    X(parametersListSelectBtn, setParametersListSelectBtn, "ParametersListSelectBtn", 0) \
    X(listHeaderTitle, setListHeaderTitle, "ListHeaderTitle", 0)                       \
    X(loginGeneralText, setLoginGeneralText, "LoginGeneralText", 0)                    \
    X(loginButtonText, setLoginButtonText, "LoginButtonText", 0)                       \
    X(loginDetails, setLoginDetails, "LoginDetails", 0)                                \
    X(loginSampleAccount, setLoginSampleAccount, "LoginSampleAccount", 0)              \
    X(loginSignningIn, setLoginSignningIn, "LoginSignningIn", 0)                       \
    X(navigationBarTitle, setNavigationBarTitle, "NavigationBarTitle", 0)              \
    X(navigationBarButton, setNavigationBarButton, "NavigationBarButton", 0)           \
    X(folderName, setFolderName, "FolderName", 19)                                     \
    X(reportName, setReportName, "ReportName", 17)                                     \
    X(applicationsHeadline, setApplicationsHeadline, "ApplicationsHeadline", 0)        \
    X(applicationsName, setApplicationsName, "ApplicationsName", 0)                    \
    X(applicationsNameSelected, setApplicationsNameSelected, "ApplicationsNameSelected", 0) \
    X(employeeJobtitle, setEmployeeJobtitle, "EmployeeJobTitle", 0)                    \
    X(employeeDepartment, setEmployeeDepartment, "EmployeeDepartment", 0)              \
    X(employeeSectionHeader, setEmployeeSectionHeader, "EmployeeSectionHeader", 0)     \
    X(employeeNameHeadline, setEmployeeNameHeadline, "EmployeeNameHeadline", 0)        \
    X(employeeJobHeadline, setEmployeeJobHeadline, "EmployeeJobHeadline", 0)           \
    X(employeeDepartmentHeadline, setEmployeeDepartmentHeadline, "EmployeeDepartmentHeadline", 0) \
    X(dashboardCellTitle, setDashboardCellTitle, "DashboardCellTitle", 18)             \
    X(dashboardCellValue, setDashboardCellValue, "DashboardCellValue", 0)              \
    X(dashboardMiniChart, setDashboardMiniChart, "DashboardMiniChart", 0)              \
    X(dashboardHeaderTitle, setDashboardHeaderTitle, "DashboardHeaderTitle", 0)        \
    X(coverFlowHeadline, setCoverFlowHeadline, "CoverFlowHeadline", 0)                 \
    X(chartText, setChartText, "ChartText", 0)                                         \
    X(chartBarMeasureName, setChartBarMeasureName, "ChartBarMeasureName", 16)          \
    X(chartMeasureValue, setChartMeasureValue, "ChartMeasureValue", 19)                \
    X(chartSelectedValue, setChartSelectedValue, "ChartSelectedValue", 55)             \
    X(chartSelectedPrecentageValue, setChartSelectedPrecentageValue, "ChartSelectedPrecentageValue", 35) \
    X(chartMeasure, setChartMeasure, "ChartMeasure", 19)                               \
    X(gridText, setGridText, "GridText", 0)                                            \
    X(mapHeaderAddress, setMapHeaderAddress, "MapHeaderAddress", 18)                   \
    X(mapCellTitle, setMapCellTitle, "MapCellTitle", 0)                                \
    X(mapCellSubtitle, setMapCellSubtitle, "MapCellSubtitle", 0)                       \
    X(mapDetailedText, setMapDetailedText, "MapDetailedText", 0)                       \
    X(formHeadline, setFormHeadline, "FormHeadline", 0)                                \
    X(formDescription, setFormDescription, "FormDescription", 0)                       \
    X(formButtonsText, setFormButtonsText, "FormButtonsText", 0)                       \
    X(formHeaderText, setFormHeaderText, "FormHeaderText", 0)                          \
    X(formSectionHeaderText, setFormSectionHeaderText, "FormSectionHeaderText", 0)     \
    X(formIndicatorsText, setFormIndicatorsText, "FormIndicatorsText", 0)              \
    X(formGeneralText, setFormGeneralText, "FormGeneralText", 0)                       \
    X(formPlaceholderText, setFormPlaceholderText, "FormPlaceholderText", 0)           \
    X(formPickerHeaderText, setFormPickerHeaderText, "FormPickerHeaderText", 0)        \
    X(formPickerText, setFormPickerText, "FormPickerText", 0)                          \
    X(formPickerSelectionButtonText, setFormPickerSelectionButtonText, "FormPickerSelectionButtonText", 0) \
    X(actionDispatchName, setActionDispatchName, "ActionDispatchName", 0)              \
    X(actionDispatchCellTitle, setActionDispatchCellTitle, "ActionDispatchCellTitle", 0) \
    X(actionDispatchGeneralText, setActionDispatchGeneralText, "ActionDispatchGeneralText", 0)

// Fonts that ignore the lists: getter, setter, font name, size.
#define ZL_SKIN_FIXED_FONTS(X)                                                   \
    X(menuCell, setMenuCell, "HelveticaNeue", 16)                                \
    X(menuHeader, setMenuHeader, "HelveticaNeue", 14)                            \
    X(cellTitle, setCellTitle, "HelveticaNeue", 13)                              \
    X(cellSubTitle, setCellSubTitle, "HelveticaNeue", 15)                        \
    X(collectionSection, setCollectionSection, "HelveticaNeue-Light", 24)        \
    X(questionText, setQuestionText, "HelveticaNeue-Light", 17)                  \
    X(popupButtonText, setPopupButtonText, "HelveticaNeue", 18)                  \
    X(popupSmallText, setPopupSmallText, "HelveticaNeue", 18)                    \
    X(searchBox, setSearchBox, "HelveticaNeue-Medium", 15)                       \
    X(cellMedium, setCellMedium, "HelveticaNeue", 14)                            \
    X(cellSmall, setCellSmall, "HelveticaNeue", 11)                              \
    X(cellBig, setCellBig, "HelveticaNeue-UltraLight", 42)                       \
    X(feedSmall, setFeedSmall, "HelveticaNeue", 13)                              \
    X(feedBig, setFeedBig, "HelveticaNeue-Light", 20)

// Glyphs of the symbol font: getter, code point.
#define ZL_SYMBOL_GLYPHS(X)                                                      \
    X(info, "e917") X(settings, "e904") X(refresh, "e906") X(bulb, "e908")       \
    X(list, "e92d") X(circleArrowRight, "e910") X(moreFull, "e913")              \
    X(goToSquare, "e959") X(home, "e923") X(filterEmpty, "e924") X(menu, "e928") \
    X(share, "e94e") X(appleMapsPinFull, "e964") X(googleMapsPinFull, "e967")    \
    X(wazeFull, "e968") X(phoneLandlineFull, "e96b")                             \
    X(phoneCellularlineFull, "e962") X(smsFull, "e969") X(appsEmpty, "e957")     \
    X(filterFull, "e95d") X(cameraFull, "e95f") X(folderFull, "e960")            \
    X(gallery, "e956") X(shrink, "e930") X(closeX, "e903") X(cameraNew, "e96f")  \
    X(galleryNew, "e970") X(survey, "e971") X(addImage, "e972")                  \
    X(uncheckedStar, "e973") X(checkedStar, "e974") X(addFromCamera, "e975")     \
    X(addFromGallery, "e976") X(addImageNew, "e977")

// The program's own symbol font and the one-character text of each of its glyphs.
class ZLSymbolsFont
{
public:
    static inline const QString kFontName = QStringLiteral("ZLSymbols_New");

    // The family name, once the package's fonts are in the font database.
    QString fontName() const;

#define ZL_DECLARE_GLYPH(getter, code) QString getter() const;
    ZL_SYMBOL_GLYPHS(ZL_DECLARE_GLYPH)
#undef ZL_DECLARE_GLYPH
};

// Every screen's fonts by name.
//
// A keyed font is built once from its entry in the "Fonts" section of the chosen appearance list,
// else of the default list ("name", "size", "type" "custom" or "system", "weight") and kept; a key
// that names no usable font gives nullopt, and is resolved again at the next read. Sizes are
// screen points, the unit of the layout (kit::setFontSize), as the kit's own fonts take them; a
// size of 0 leaves the platform's default size.
class SkinFonts
{
public:
    static SkinFonts &defaultHandler();

    explicit SkinFonts(AppearancePlistHandler &appearance);

    // Registers the package's symbol and icon fonts with the font database, once; the app calls
    // it at start-up, and every lookup of those fonts below calls it first, so a screen built
    // before the start-up's call finds them too. Answers whether all are available.
    static bool registerFonts();
    // The font database's families, the package's fonts among them.
    static QStringList installedFamilies();
    // Whether the font database holds the family named exactly `family`, the package's fonts
    // among them: a family it does not know would silently fall back to another one.
    static bool isInstalledFamily(const QString &family);

    // The weight of a system font for a weight word ("light", "medium", "regular", "bold",
    // "semi-bold", any case); regular for any other word.
    static QFont::Weight weightForFontWeightString(const QString &weight);

    // The installed font whose name is `name` (a family, or a family and style such as
    // "Roboto-Bold"; case and spaces do not count), at `size`; nullopt when none is installed.
    static std::optional<QFont> fontWithName(const QString &name, qreal size);
    // The platform's system font at `size` and `weight`.
    static QFont systemFontOfSize(qreal size, QFont::Weight weight = QFont::Normal);

    // Whether the device is a tablet, asked by the tablet-sized fonts at each read; without a
    // provider the device counts as a phone. The shared instance asks the device profile of the
    // application window.
    void setUserInterfaceIdiomIsPad(std::function<bool()> isPad);

#define ZL_DECLARE_FONT(getter, setter, ...) \
    std::optional<QFont> getter();           \
    void setter(std::optional<QFont> font);
    ZL_SKIN_FONTS(ZL_DECLARE_FONT)
    ZL_SKIN_FIXED_FONTS(ZL_DECLARE_FONT)
#undef ZL_DECLARE_FONT

    // The icon font's description ("IcoMoon-Free").
    ZLFont icoMoonFont();
    void setIcoMoonFont(const ZLFont &font);

    const ZLSymbolsFont &ZLSymbols() const { return m_symbols; }

    // The font of a "Fonts" key by the resolution above, without caching or tablet sizes.
    std::optional<QFont> resolveFont(const QString &key);

private:
    enum Slot {
#define ZL_DECLARE_SLOT(getter, ...) Slot_##getter,
        ZL_SKIN_FONTS(ZL_DECLARE_SLOT)
        ZL_SKIN_FIXED_FONTS(ZL_DECLARE_SLOT)
#undef ZL_DECLARE_SLOT
        SlotCount
    };

    std::optional<QFont> skinFont(Slot slot, const char *key, int padSize);
    std::optional<QFont> fixedFont(Slot slot, const char *name, int size);
    void store(Slot slot, std::optional<QFont> font);
    bool isPad() const;

    AppearancePlistHandler &m_appearance;
    ZLSymbolsFont m_symbols;
    QMutex m_mutex;
    std::array<std::optional<QFont>, SlotCount> m_slots;
    std::optional<ZLFont> m_icoMoonFont;
    std::function<bool()> m_isPad;
};
