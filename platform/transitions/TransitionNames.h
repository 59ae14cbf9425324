// The names of the 169 picture-to-picture transitions. A transition's
// number (1 to 169) is its place in this table plus one; the settings files
// store these numbers, so the order is fixed.
#pragma once

#include <array>
#include <string>

inline constexpr int kTransitionCount = 169;

// TransitionNames[0] is effect 1, TransitionNames[168] effect 169.
extern const std::array<const char*, kTransitionCount> TransitionNames;

// The number of the effect with this name (letter case as in the table);
// 0 when no effect has it.
int TransitionNumberOf(const std::string& name);

// Every effect number from 1 to 169 in ascending order, separated by commas
// (no trailing comma): the default list of the effects to choose from.
std::string AllTransitionNumbers();
