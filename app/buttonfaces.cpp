/*
 * Keeps a compile-time table that pairs tag numbers with the caption, font and colour of their
 * buttons, and hands it out whole or one row at a time. The rows last as long as the program, so
 * callers own and free nothing. They stand in ascending tag order with gaps, so a tag number is
 * not an index into the table.
 */
#include "app/buttonfaces.h"

#include <algorithm>

namespace orvex {

namespace {

// clang-format off
constexpr ButtonFace Faces[] = {
    {21,  "EM",  "Times New Roman", 13, false, true,  "black"},
    {23,  "x,y", "",                0,  false, false, "black"},
    {25,  "C++", "Times New Roman", 11, false, false, "black"},
    {29,  "Rd.", "Times New Roman", 11, false, false, "black"},
    {30,  "PC",  "Times New Roman", 11, false, false, "black"},
    {36,  "A",   "Times New Roman", 21, true,  false, "black"},
    {37,  "A",   "Courier New",     11, false, false, "black"},
    {42,  "H1",  "Times New Roman", 19, true,  false, "red"},
    {43,  "H2",  "Times New Roman", 16, true,  false, "red"},
    {44,  "H3",  "Times New Roman", 16, true,  false, "red"},
    {45,  "H4",  "Times New Roman", 13, true,  false, "red"},
    {46,  "H5",  "Times New Roman", 12, true,  false, "red"},
    {47,  "H6",  "Times New Roman", 11, true,  false, "red"},
    {49,  "\u00B6", "Arial",        15, true,  false, "maroon"},
    {52,  "a-b", "",                0,  false, false, "black"},
    {55,  "PRE", "Courier New",     11, false, false, "fuchsia"},
    {58,  "!",   "Wide Latin",      16, true,  false, "green"},
    {81,  "CAP", "Arial",           11, true,  false, "black"},
    {99,  "<",   "Arial",           16, true,  false, "green"},
    {100, ">",   "Arial",           16, true,  false, "green"},
    {101, "&",   "Arial",           16, true,  false, "green"},
    {102, "\"",  "Arial",           16, true,  false, "green"},
    {104, "\u00A9", "Arial",        16, true,  false, "green"},
    {105, "\u00AE", "Arial",        16, true,  false, "green"},
    {106, "\u2122", "Arial",        16, true,  false, "green"},
};
// clang-format on

} // namespace

std::span<const ButtonFace> buttonFaces()
{
    return Faces;
}

// Compares tag numbers from the first row on: 36 finds the bold "A", while 22 has no row and gives
// a null pointer, which callers must test for. Should two rows share a tag, the earlier one wins.
const ButtonFace *buttonFace(int tag)
{
    const auto it = std::find_if(std::begin(Faces), std::end(Faces),
                                 [tag](const ButtonFace &face) { return face.tag == tag; });
    return it == std::end(Faces) ? nullptr : &*it;
}

} // namespace orvex
