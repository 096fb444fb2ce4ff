#pragma once

#include <QString>
#include <optional>

// Whole numbers held as text in the options dialog: key codes and idle delays.
//
// A text is a whole number when, blanks at either end aside, it is an optional sign and
// decimal digits whose value fits 16 bits; anything else ("3.5", "abc", "", "99999") is not,
// and has no value. Leading zeros are allowed ("032" is 32).
std::optional<int> wholeNumber16(const QString& text);
