#pragma once
// A small molfile for the menu tests: butane's carbons in a zigzag, with its
// three bonds.

constexpr const char* butane = "butane\n  test\n\n"
                               "  4  3  0  0  0  0  0  0  0  0999 V2000\n"
                               "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                               "    1.2500    0.8000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                               "    2.5000    0.0000    0.3000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                               "    3.7500    0.8000    1.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                               "  1  2  1  0\n  2  3  1  0\n  3  4  1  0\nM  END\n";
