// The order of a playing window's music list: a list order (ListOrder.h)
// over the tracks.
#pragma once

#include "ListOrder.h"

using TMusicOrder = TListOrder;
