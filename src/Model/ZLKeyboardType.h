#pragma once

// The keyboard a text field asks for; the values are those the form and parameter screens
// store and compare.
enum class ZLKeyboardType : int {
    Default = 0,
    NumberPad = 4,
    DecimalPad = 8,
};
