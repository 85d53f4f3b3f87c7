#pragma once
// The orbital elements of the hypothetical bodies ("seorbel.txt") are read
// once per process and folder instead of once per body per request.
//
// The library opens and parses that text file every time it computes one of
// the hypothetical bodies (twice per body with speeds): nine bodies a chart
// made it about a fifth of a cast. Its own file opener is an exported symbol
// that it calls through its procedure table, so a definition in the program
// takes its place: the file is read whole on first use and later requests
// parse the same bytes from memory. The library's parser and arithmetic are
// unchanged, so positions are identical to the last digit. Every other file
// (the planet and Moon files, the star catalogue) goes to the library's opener.
//
// A file changed on disk while the program runs is seen at the next start.

#include <cstddef>

namespace quorvel::sweph_files {

// Links the file cache into every program that uses the ephemeris (a
// definition in a static library joins the program only when referenced).
void KeepElementsInMemory();

// How many opens of the elements file were served from memory (tests).
std::size_t ElementsOpensServed();

}  // namespace quorvel::sweph_files
