/*
 * Turns transition names into numbers and lists the numbers that exist. The table holds the only
 * link between the two: a name's number is its position plus one, and nothing else records it.
 * TransitionNumberOf searches the table from the front, while AllTransitionNumbers counts up to
 * kTransitionCount without looking at a name. Neither function changes the table or keeps anything
 * between calls, so they give the same answers in whatever order they are called.
 */
#include "TransitionNames.h"

// The trailing numbers are only comments; the position alone decides. Inserting, removing or
// swapping an entry would make stored numbers select other effects, so a new name belongs at the
// end, together with a larger kTransitionCount. The compiler rejects more names than the count,
// but accepts fewer and fills the rest with null pointers, which TransitionNumberOf must not
// compare with a string. The spelling of each entry is also the key of the search, so changing
// even one letter means that the earlier spelling is no longer found. Being made of literals, the
// table is filled before any start-up code runs.
const std::array<const char*, kTransitionCount> TransitionNames = {
    "Fade",  // 1
    "Pixelate",  // 2
    "Dissolve",  // 3
    "Expand from right",  // 4
    "Expand from left",  // 5
    "Slide in from right",  // 6
    "Slide in from left",  // 7
    "Reveal from left",  // 8
    "Reveal from right",  // 9
    "Expand in from right",  // 10
    "Expand in from left",  // 11
    "Expand in to middle",  // 12
    "Expand out from middle",  // 13
    "Reveal out from middle",  // 14
    "Reveal in from sides",  // 15
    "Expand in from sides",  // 16
    "Unroll from left",  // 17
    "Unroll from right",  // 18
    "Build up from right",  // 19
    "Build up from left",  // 20
    "Expand from bottom",  // 21
    "Expand from top",  // 22
    "Slide in from bottom",  // 23
    "Slide in from top",  // 24
    "Reveal from top",  // 25
    "Reveal from bottom",  // 26
    "Expand in from bottom",  // 27
    "Expand in from top",  // 28
    "Expand in to middle (horiz)",  // 29
    "Expand out from middle (horiz)",  // 30
    "Reveal from middle (horiz)",  // 31
    "Slide in from top / bottom",  // 32
    "Expand in from top / bottom",  // 33
    "Unroll from top",  // 34
    "Unroll from bottom",  // 35
    "Expand gradually from bottom",  // 36
    "Expand in gradually from top",  // 37
    "Expand from bottom right",  // 38
    "Expand from top right",  // 39
    "Expand from top left",  // 40
    "Expand from bottom left",  // 41
    "Slide in from bottom right",  // 42
    "Slide in from top right",  // 43
    "Slide in from top left",  // 44
    "Slide in from bottom left",  // 45
    "Reveal from top left",  // 46
    "Reveal from bottom left",  // 47
    "Reveal from bottom right",  // 48
    "Reveal from top right",  // 49
    "Appear and Contract to top left",  // 50
    "Appear and Contract to bottom left",  // 51
    "Appear and Contract to bottom right",  // 52
    "Appear and Contract to top right",  // 53
    "Appear and Contract to middle",  // 54
    "Expand out from centre",  // 55
    "Reveal out from centre",  // 56
    "Reveal in to centre",  // 57
    "Quarters Reveal in to middle",  // 58
    "Quarters Expand to middle",  // 59
    "Quarters Slide in to middle",  // 60
    "Curved Reveal from left",  // 61
    "Curved Reveal from right",  // 62
    "Bars in from right",  // 63
    "Bars in from left",  // 64
    "Bars left then right",  // 65
    "Bars right then left",  // 66
    "Bars from both sides",  // 67
    "Uneven shred from right",  // 68
    "Uneven shred from left",  // 69
    "Uneven shred out from middle (horiz)",  // 70
    "Uneven shred in to middle (horiz)",  // 71
    "Curved Reveal from top",  // 72
    "Curved Reveal from bottom",  // 73
    "Bars from bottom",  // 74
    "Bars from top",  // 75
    "Bars top then bottom",  // 76
    "Bars bottom then top",  // 77
    "Bars from top and bottom",  // 78
    "Uneven shred from bottom",  // 79
    "Uneven shred from top",  // 80
    "Uneven shred from horizon",  // 81
    "Uneven shred in to horizon",  // 82
    "Curved reveal from top left",  // 83
    "Curved reveal from top right",  // 84
    "Curved reveal from bottom left",  // 85
    "Curved reveal from bottom right",  // 86
    "Elliptic reveal out from centre",  // 87
    "Elliptic reveal in to centre",  // 88
    "Criss Cross from bottom right",  // 89
    "Criss Cross from top right",  // 90
    "Criss Cross from bottom left",  // 91
    "Criss Cross from top left",  // 92
    "Criss Cross bounce from top left",  // 93
    "Criss Cross bounce from bottom left",  // 94
    "Criss Cross bounce from top right",  // 95
    "Criss Cross bounce from bottom right",  // 96
    "Criss Cross from right top and bottom",  // 97
    "Criss Cross from left top and bottom",  // 98
    "Criss Cross from left right and bottom",  // 99
    "Criss Cross from left right and top",  // 100
    "Criss Cross from top left and bottom",  // 101
    "Criss Cross from bottom left top right",  // 102
    "Uneven shred from bottom and right",  // 103
    "Uneven shred from top and right",  // 104
    "Uneven shred from bottom and left",  // 105
    "Uneven shred from top and left",  // 106
    "Uneven shred from horiz and right",  // 107
    "Uneven shred from horiz and left",  // 108
    "Uneven shred from bottom and vert middle",  // 109
    "Uneven shred from top and vert middle",  // 110
    "Uneven shred from centre",  // 111
    "Uneven shred to centre",  // 112
    "Reveal diagonal from top left",  // 113
    "Reveal diagonal from top right",  // 114
    "Reveal diagonal from bottom left",  // 115
    "Reveal diagonal from bottom right",  // 116
    "Diagonal sweep anticlockwise",  // 117
    "Diagonal sweep clockwise",  // 118
    "Starburst clockwise from center",  // 119
    "Triangular shred",  // 120
    "Pivot from top left",  // 121
    "Pivot from bottom left",  // 122
    "Pivot from top right",  // 123
    "Pivot from bottom right",  // 124
    "Speckle appear from right",  // 125
    "Speckle appear from left",  // 126
    "Speckle appear from bottom",  // 127
    "Speckle appear from top",  // 128
    "Random squares appear",  // 129
    "Push right",  // 130
    "Push left",  // 131
    "Push and squeeze right",  // 132
    "Push and squeeze left",  // 133
    "Push down",  // 134
    "Push up",  // 135
    "Push and sqeeze down",  // 136
    "Push and sqeeze up",  // 137
    "Blind vertically",  // 138
    "Blind horizontally",  // 139
    "Uneven blind from left",  // 140
    "Uneven blind from right",  // 141
    "Uneven blind from top",  // 142
    "Uneven blind from bottom",  // 143
    "Rectangular shred",  // 144
    "Rectangles from left to right",  // 145
    "Rectangles from right to left",  // 146
    "Rectangles from up to bottom",  // 147
    "Rectangles from bottom to up",  // 148
    "Rotational rectangle in center",  // 149
    "Rotational star in center",  // 150
    "Spiral rectangle",  // 151
    "Circular shred",  // 152
    "Reveal V from left",  // 153
    "Reveal V from right",  // 154
    "Reveal V from top",  // 155
    "Reveal V from bottom",  // 156
    "Bow Tie Horizontal",  // 157
    "Bow Tie Vertical",  // 158
    "Diagonal Cross In",  // 159
    "Diagonal Cross Out",  // 160
    "Starburst anticlockwise from center",  // 161
    "Zigzag Horizontal",  // 162
    "Zigzag Vertical",  // 163
    "Diamond shred",  // 164
    "Reveal diamond out from centre",  // 165
    "Reveal diamond in to centre",  // 166
    "Diagonal Box Out",  // 167
    "Random Bars Horizontal",  // 168
    "Random Bars Vertical",  // 169
};

// Builds the list afresh at each call, and the caller owns the string. It begins "1,2,3" and ends
// "168,169". With 9 numbers of one digit, 90 of two and 70 of three there are 399 digits, and the
// 168 commas bring the length to 567 characters.
std::string AllTransitionNumbers() {
    std::string all;
    // The comma goes before every number but the first, which leaves none at the end. The brackets
    // around the choice are needed because + binds tighter than ?:; without them, each number
    // after the first would add just a comma. The loop runs over numbers, not table positions, so
    // it starts at 1 and includes kTransitionCount itself.
    for (int n = 1; n <= kTransitionCount; ++n) all += (n > 1 ? "," : "") + std::to_string(n);
    return all;
}

// Compares whole strings byte by byte, with no trimming or folding of case: "Fade" gives 1 and
// "Random Bars Vertical" 169, but "fade" gives 0. A caller must test for 0 before using the result
// to index the table, since the matching index is the number minus one.
int TransitionNumberOf(const std::string& name) {
    // Goes through the table in order and stops at the first match, so if two entries were ever
    // given the same name, the later one could not be reached by it.
    for (int i = 0; i < kTransitionCount; ++i)
        if (name == TransitionNames[size_t(i)]) return i + 1;
    // No entry has the number 0, because the first one counts as 1, so this result cannot be
    // confused with a match.
    return 0;
}
