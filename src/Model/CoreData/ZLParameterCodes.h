#pragma once

// The small codes derived once per parameter at import and stored on it (typePriority,
// disclosureType, inputType, labelStyle, imageSize); the parameter screens and the request
// encodings work from them. Report and action parameters share them.

// The order in which the parameter screen fills default values (ascending).
enum class ParameterTypePriority : int {
    simple = 0,
    dataItemList = 1,
    dynamicCollection = 2,
    parameterizedList = 3,
};

// Which picker serves the parameter.
enum class ParameterDisclosureType : int {
    date = 0,
    time = 1,
    tableViewList = 2,
    text = 3,
    qr = 4,
    parametersCompose = 5,
    signature = 6,
    photos = 7,
    parameterizedSearch = 8,
};

enum class ParameterInputType : unsigned {
    inline_ = 0, // edited in the parameter's own row
    popup = 1,
    alwaysPopup = 2, // signature and photo rows are drawn at double height
};

// The row layout.
enum class ParameterLabelStyle : unsigned {
    regular = 0,
    detail = 1,
    subtitle = 2,
    signature = 3,
    gallery = 4,
};

// The square a sent photo is fitted into: 100, 200 or 300 points.
enum class ParameterImageSize : int {
    small = 1,
    medium = 2,
    large = 3,
};
