// Link names: their layers and the helpers link execution and the pointer share.
#pragma once

#include <string>
#include <string_view>

#include "platform/keys.h"
#include "platform/types.h"

namespace kiv {

class TXPage;

constexpr char kCommandMark = '\xA7';  // "§": the link is a command
constexpr char kRightMark = '\xB0';    // "°": what follows is the right-click target

// Splits at the first occurrence of `mark`: before and after (after empty when absent).
void SplitAt(std::string_view name, char mark, std::string& before, std::string& after);

// The file extension of a link name: from the last "." of its last path component
// (after the last "\", "/" or ":"), with the "."; empty when there is none.
std::string LinkExtension(std::string_view name);

// A target part that the pointer treats as no real link for anchor changes and hover
// sounds: it begins with "@", is "+", "%", "-" or "ex", or begins with "EX".
bool IsSpecialTarget(std::string_view target);

// A check-box link: "+" and the box's name ("+" alone is an exercise series' continue link).
bool IsCheckBoxLink(std::string_view name);

// Link names whose "#" alias has to be looked up: the alias value, or the name unchanged
// when the page has no aliases.
std::string AliasValue(TXPage& page, const std::string& name);

// Follows the target part of a link (before any "@") as a click with that button does: a
// "#" alias is looked up, the left button takes the part before "°", the right the part
// after it. `rect` is the link's rectangle in document coordinates.
void ClickLink(TXPage& page, std::string target, const Rect& rect, MouseButton button);

// The exercise series link ("EX PICK=n FILE=name.kiv WEITER=page").
void ExecuteSeriesLink(TXPage& page, const std::string& name);

}  // namespace kiv
