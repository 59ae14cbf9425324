// The transitions a playing window chooses from: the effect numbers of a
// "TransitionEffects" text (the settings store's comma list, numbered 1 to
// 169 as the transitions module names them).
#pragma once

#include "Random.h"

#include <string>
#include <vector>

// The numbers of the list in their stored order. The list is a comma text:
// entries are separated by commas or blanks ("3 1" is two entries), and an
// entry in double quotes is one entry whatever it holds. An entry that is
// not a whole number 1 .. 169 (an optional "+" and digits) is dropped.
// Nothing is added.
std::vector<int> ParseTransitionNumbers(const std::string& commaText);

// The list a playing window draws from: ParseTransitionNumbers, or effect 1
// alone when nothing usable is left.
std::vector<int> TransitionListOf(const std::string& commaText);

// One effect drawn uniformly from the list (effect 1 from an empty list).
int PickTransition(const std::vector<int>& list, TRandom& random);
