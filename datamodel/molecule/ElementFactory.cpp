/*
 * Builds the process-wide periodic table from a constant row table, keeps it in static state and
 * answers element lookups against it. The constructor turns each row into an Element, records it
 * in an owned list, enters it in a symbol-keyed pool, and then fills a first-of-type index that
 * IndexTypes must rebuild after every change to the pool. Lookups search the pool: by symbol
 * directly, by type through the index, otherwise by walking it. A miss falls back to the unknown
 * element. User elements enter and leave the pool, but once in the owned list they stay there, and
 * DeleteElementFactory frees them all at unload.
 */
#include "datamodel/molecule/ElementFactory.h"

#include "datamodel/molecule/Element.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace Orlun_MolecularDataModel {

namespace {

// One row per built-in element, read by InitElementData. A row's position in kElementRows is its
// row number, and the rows run from atomic number 0 to 103 in order, so row number and atomic
// number coincide.
struct ElementRow {
    int32_t atomicNumber; // also the type
    const char* symbol;
    const char* name;
    float vdwRadius;
    float covalentRadius;
    int32_t commonOxidationState;
    // How many leading entries of oxidationStates are handed to the element by SetOxidationStates.
    int32_t numOxidationStates;
    int32_t oxidationStates[Element::maxOxidationStates];
    float atomicWeight;
    double exactMass; // of the principal isotope
    // Colour channels, each 0 to 255, combined into a Color by InitElementData.
    uint8_t red, green, blue;
};

// Oxidation states are magnitudes. Weights of elements without a stable
// isotope are the mass number of a long-lived one.
constexpr ElementRow kElementRows[] = {
    {0, "?", "Unknown", 0.65f, 0.7f, 0, 0, {0, 0, 0, 0, 0}, 0.0f, 0.0, 0xFF, 0x10, 0x93},
    {1, "H", "Hydrogen", 1.1f, 0.32f, 1, 1, {1, 0, 0, 0, 0}, 1.008f, 1.007825037, 0xFF, 0xFF, 0xFF},
    {2, "He", "Helium", 2.2f, 1.6f, 0, 0, {0, 0, 0, 0, 0}, 4.003f, 4.00260325, 0xD9, 0xFF, 0xFF},
    {3, "Li", "Lithium", 1.22f, 1.31f, 1, 1, {1, 0, 0, 0, 0}, 6.94f, 7.0160045, 0xCD, 0x7E, 0xFF},
    {4, "Be", "Beryllium", 0.63f, 0.91f, 2, 1, {2, 0, 0, 0, 0}, 9.012f, 9.0121825, 0xC5, 0xFF, 0x00},
    {5, "B", "Boron", 1.75f, 0.82f, 3, 1, {3, 0, 0, 0, 0}, 10.81f, 11.0093053, 0xFF, 0xB7, 0xB7},
    {6, "C", "Carbon", 1.55f, 0.77f, 4, 3, {4, 2, 0, 0, 0}, 12.011f, 12.0, 0x92, 0x92, 0x92},
    {7, "N", "Nitrogen", 1.4f, 0.75f, 3, 4, {3, 5, 4, 2, 0}, 14.007f, 14.003074008, 0x8F, 0x8F, 0xFF},
    {8, "O", "Oxygen", 1.35f, 0.73f, 2, 1, {2, 0, 0, 0, 0}, 16.0f, 15.99491464, 0xF0, 0x00, 0x00},
    {9, "F", "Fluorine", 1.3f, 0.72f, 1, 1, {1, 0, 0, 0, 0}, 18.998f, 18.99840325, 0xB3, 0xFF, 0xFF},
    {10, "Ne", "Neon", 2.02f, 1.12f, 0, 0, {0, 0, 0, 0, 0}, 20.17f, 19.9924391, 0xAF, 0xE3, 0xF4},
    {11, "Na", "Sodium", 2.2f, 1.66f, 1, 1, {1, 0, 0, 0, 0}, 22.989f, 22.9897697, 0xAA, 0x5E, 0xF2},
    {12, "Mg", "Magnesium", 1.5f, 1.36f, 2, 1, {2, 0, 0, 0, 0}, 24.305f, 23.985045, 0x89, 0xFF, 0x00},
    {13, "Al", "Aluminum", 1.5f, 1.18f, 3, 1, {3, 0, 0, 0, 0}, 26.982f, 26.9815413, 0xD2, 0xA5, 0xA5},
    {14, "Si", "Silicon", 2.0f, 1.1f, 4, 1, {4, 0, 0, 0, 0}, 28.086f, 27.9769284, 0x81, 0x9A, 0x9A},
    {15, "P", "Phosphorus", 1.88f, 1.06f, 3, 3, {3, 4, 5, 0, 0}, 30.974f, 30.9737634, 0xFF, 0x80, 0x00},
    {16, "S", "Sulfur", 1.81f, 1.02f, 2, 3, {2, 4, 6, 0, 0}, 32.066f, 31.9720718, 0xFF, 0xC8, 0x32},
    {17, "Cl", "Chlorine", 1.75f, 0.99f, 1, 4, {1, 3, 5, 7, 0}, 35.453f, 34.968852729, 0x20, 0xF0, 0x20},
    {18, "Ar", "Argon", 2.77f, 1.54f, 0, 0, {0, 0, 0, 0, 0}, 39.948f, 39.9623831, 0x81, 0xD1, 0xE4}, // exact mass of argon-40
    {19, "K", "Potassium", 2.39f, 2.06f, 1, 1, {1, 0, 0, 0, 0}, 39.102f, 38.9637079, 0x8F, 0x41, 0xD3},
    {20, "Ca", "Calcium", 1.95f, 1.74f, 2, 1, {2, 0, 0, 0, 0}, 40.08f, 39.9625907, 0x3D, 0xFF, 0x00},
    {21, "Sc", "Scandium", 1.32f, 1.44f, 3, 1, {3, 0, 0, 0, 0}, 44.956f, 44.9559136, 0xE6, 0xE6, 0xE4},
    {22, "Ti", "Titanium", 1.95f, 1.32f, 4, 2, {3, 4, 0, 0, 0}, 47.88f, 47.9479467, 0xC0, 0xC3, 0xC6},
    {23, "V", "Vanadium", 1.06f, 1.21f, 5, 4, {5, 4, 3, 2, 0}, 50.9415f, 50.9439625, 0xA7, 0xA5, 0xAC}, // standard atomic weight
    {24, "Cr", "Chromium", 1.13f, 1.26f, 3, 3, {6, 3, 2, 0, 0}, 51.996f, 51.9405097, 0x8B, 0x99, 0xC6},
    {25, "Mn", "Manganese", 1.19f, 1.26f, 2, 5, {7, 6, 4, 2, 3}, 54.938f, 54.9380463, 0x9C, 0x7B, 0xC6},
    {26, "Fe", "Iron", 1.26f, 1.26f, 3, 2, {2, 3, 0, 0, 0}, 55.847f, 55.9349393, 0x81, 0x7B, 0xC6},
    {27, "Co", "Cobalt", 1.13f, 1.21f, 2, 2, {2, 3, 0, 0, 0}, 58.933f, 58.9331978, 0x70, 0x7B, 0xC3},
    {28, "Ni", "Nickel", 1.24f, 1.15f, 2, 2, {2, 3, 0, 0, 0}, 58.71f, 57.9353429, 0x5D, 0x7B, 0xC3}, // exact mass of nickel-58, the principal isotope
    {29, "Cu", "Copper", 1.15f, 1.17f, 2, 2, {2, 1, 0, 0, 0}, 63.546f, 62.9295992, 0xFF, 0x7B, 0x62},
    {30, "Zn", "Zinc", 1.15f, 1.25f, 2, 1, {2, 0, 0, 0, 0}, 65.38f, 63.9291454, 0x7C, 0x81, 0xAF},
    {31, "Ga", "Gallium", 1.55f, 1.26f, 3, 1, {3, 0, 0, 0, 0}, 69.72f, 68.9255809, 0xC3, 0x92, 0x91}, // common state: its only state
    {32, "Ge", "Germanium", 1.48f, 1.27f, 4, 1, {4, 0, 0, 0, 0}, 72.59f, 73.9211788, 0x66, 0x92, 0x92},
    {33, "As", "Arsenic", 0.83f, 1.2f, 3, 2, {3, 5, 0, 0, 0}, 74.922f, 74.9215955, 0xBE, 0x81, 0xE3},
    {34, "Se", "Selenium", 0.9f, 1.17f, 2, 3, {2, 4, 6, 0, 0}, 78.96f, 79.9165205, 0xFF, 0xA2, 0x00},
    {35, "Br", "Bromine", 1.95f, 1.14f, 1, 2, {1, 5, 0, 0, 0}, 79.904f, 78.9183361, 0xA5, 0x2A, 0x2A},
    {36, "Kr", "Krypton", 1.9f, 1.6f, 0, 0, {0, 0, 0, 0, 0}, 83.8f, 83.9115064, 0x5D, 0xBA, 0xD1},
    {37, "Rb", "Rubidium", 2.65f, 2.21f, 1, 1, {1, 0, 0, 0, 0}, 85.467f, 84.9117996, 0x71, 0x2E, 0xB2},
    {38, "Sr", "Strontium", 2.02f, 1.86f, 2, 1, {2, 0, 0, 0, 0}, 87.62f, 87.9056249, 0x00, 0xFF, 0x00},
    {39, "Y", "Yttrium", 1.61f, 1.66f, 3, 1, {3, 0, 0, 0, 0}, 88.90584f, 88.905856, 0x96, 0xFD, 0xFF}, // standard atomic weight
    {40, "Zr", "Zirconium", 1.42f, 1.41f, 4, 1, {4, 0, 0, 0, 0}, 91.22f, 89.904708, 0x96, 0xE1, 0xE1},
    {41, "Nb", "Niobium", 1.33f, 1.31f, 5, 2, {3, 5, 0, 0, 0}, 92.906f, 92.906378, 0x74, 0xC3, 0xCB},
    {42, "Mo", "Molybdenum", 1.75f, 1.3f, 6, 5, {2, 3, 4, 5, 6}, 95.94f, 97.905405, 0x55, 0xB5, 0xB7},
    {43, "Tc", "Technetium", 1.8f, 1.27f, 7, 1, {7, 0, 0, 0, 0}, 98.91f, 97.907215, 0x3C, 0x9F, 0xA8},
    {44, "Ru", "Ruthenium", 1.2f, 1.16f, 4, 5, {2, 3, 4, 6, 8}, 101.07f, 101.9043475, 0x23, 0x8E, 0x97},
    {45, "Rh", "Rhodium", 1.22f, 1.25f, 3, 3, {2, 3, 4, 0, 0}, 102.906f, 102.905503, 0x0B, 0x7C, 0x8C},
    {46, "Pd", "Palladium", 1.44f, 1.26f, 2, 2, {2, 4, 0, 0, 0}, 106.4f, 105.903475, 0x00, 0x69, 0x86},
    {47, "Ag", "Silver", 1.55f, 1.34f, 1, 1, {1, 0, 0, 0, 0}, 107.868f, 106.905095, 0x99, 0xC6, 0xFF},
    {48, "Cd", "Cadmium", 1.75f, 1.48f, 2, 1, {2, 0, 0, 0, 0}, 112.4f, 113.9033607, 0xFF, 0xD8, 0x91},
    {49, "In", "Indium", 1.46f, 1.44f, 3, 1, {3, 0, 0, 0, 0}, 114.82f, 114.903875, 0xA7, 0x76, 0x73},
    {50, "Sn", "Tin", 1.67f, 1.4f, 4, 2, {2, 4, 0, 0, 0}, 118.69f, 119.902199, 0x66, 0x81, 0x81},
    {51, "Sb", "Antimony", 1.12f, 1.41f, 3, 2, {3, 5, 0, 0, 0}, 121.75f, 120.9038237, 0x9F, 0x65, 0xB5},
    {52, "Te", "Tellurium", 1.26f, 1.37f, 4, 3, {2, 4, 6, 0, 0}, 127.6f, 129.906229, 0xD5, 0x7B, 0x00},
    {53, "I", "Iodine", 2.15f, 1.33f, 1, 3, {1, 5, 7, 0, 0}, 126.905f, 126.904477, 0x93, 0x00, 0x93},
    {54, "Xe", "Xenon", 2.1f, 1.31f, 0, 0, {0, 0, 0, 0, 0}, 131.3f, 131.904148, 0x42, 0x9F, 0xB0},
    {55, "Cs", "Cesium", 3.01f, 2.46f, 1, 1, {1, 0, 0, 0, 0}, 132.905f, 132.905433, 0x57, 0x19, 0x8F},
    {56, "Ba", "Barium", 2.41f, 2.01f, 2, 1, {2, 0, 0, 0, 0}, 137.34f, 137.905236, 0x00, 0xCB, 0x00},
    {57, "La", "Lanthanum", 1.83f, 1.81f, 3, 1, {3, 0, 0, 0, 0}, 138.905f, 138.906355, 0x70, 0xDE, 0xFF},
    {58, "Ce", "Cerium", 1.86f, 1.65f, 3, 2, {3, 4, 0, 0, 0}, 140.12f, 139.905442, 0xFF, 0xFF, 0xC8},
    {59, "Pr", "Praseodymium", 1.62f, 1.71f, 3, 2, {3, 4, 0, 0, 0}, 140.908f, 140.907657, 0xD9, 0xFF, 0xC8},
    {60, "Nd", "Neodymium", 1.79f, 1.64f, 3, 1, {3, 0, 0, 0, 0}, 144.24f, 141.907731, 0xC6, 0xFF, 0xC8},
    {61, "Pm", "Promethium", 1.76f, 1.63f, 3, 1, {3, 0, 0, 0, 0}, 145.0f, 144.912756, 0xA4, 0xFF, 0xC8}, // exact mass of promethium-145
    {62, "Sm", "Samarium", 1.74f, 1.62f, 3, 2, {2, 3, 0, 0, 0}, 150.4f, 151.919741, 0x92, 0xFF, 0xC8},
    {63, "Eu", "Europium", 1.96f, 1.85f, 3, 2, {3, 3, 0, 0, 0}, 151.96f, 152.921243, 0x63, 0xFF, 0xC8},
    {64, "Gd", "Gadolinium", 1.69f, 1.61f, 3, 1, {3, 0, 0, 0, 0}, 157.25f, 157.924111, 0x47, 0xFF, 0xC8},
    {65, "Tb", "Terbium", 1.66f, 1.59f, 3, 2, {3, 4, 0, 0, 0}, 158.925f, 158.92535, 0x32, 0xFF, 0xC8},
    {66, "Dy", "Dysprosium", 1.63f, 1.59f, 3, 1, {3, 0, 0, 0, 0}, 162.5f, 163.929183, 0x1F, 0xFF, 0xB7},
    {67, "Ho", "Holmium", 1.61f, 1.58f, 3, 1, {3, 0, 0, 0, 0}, 164.93f, 164.930332, 0x00, 0xFF, 0x9D},
    {68, "Er", "Erbium", 1.59f, 1.57f, 3, 1, {3, 0, 0, 0, 0}, 167.26f, 165.930293, 0x00, 0xE7, 0x76},
    {69, "Tm", "Thulium", 1.57f, 1.56f, 3, 2, {2, 3, 0, 0, 0}, 168.934f, 168.934225, 0x00, 0xD3, 0x53},
    {70, "Yb", "Ytterbium", 1.54f, 1.56f, 3, 2, {2, 3, 0, 0, 0}, 173.04f, 173.938859, 0x00, 0xC0, 0x39},
    {71, "Lu", "Lutetium", 1.53f, 1.56f, 3, 1, {3, 0, 0, 0, 0}, 174.97f, 174.94077, 0x00, 0xAD, 0x23},
    {72, "Hf", "Hafnium", 1.4f, 1.41f, 4, 1, {4, 0, 0, 0, 0}, 178.49f, 179.946545, 0x4D, 0xC2, 0xFF},
    {73, "Ta", "Tantalum", 1.22f, 1.31f, 5, 1, {5, 0, 0, 0, 0}, 180.9479f, 180.947992, 0x4D, 0xA7, 0xFF},
    {74, "W", "Tungsten", 1.26f, 1.3f, 6, 5, {2, 3, 4, 5, 6}, 183.85f, 183.950928, 0x27, 0x94, 0xD6},
    {75, "Re", "Rhenium", 1.3f, 1.28f, 7, 5, {1, 2, 4, 6, 7}, 186.2f, 186.955744, 0x27, 0x7E, 0xAC},
    {76, "Os", "Osmium", 1.58f, 1.26f, 4, 5, {2, 3, 4, 6, 8}, 190.2f, 191.961467, 0x27, 0x68, 0x97},
    {77, "Ir", "Iridium", 1.22f, 1.27f, 4, 4, {2, 3, 4, 6, 0}, 192.22f, 192.962917, 0x18, 0x55, 0x87},
    {78, "Pt", "Platinum", 1.55f, 1.3f, 4, 2, {2, 4, 0, 0, 0}, 195.09f, 194.964766, 0x18, 0x5B, 0x91},
    {79, "Au", "Gold", 1.45f, 1.34f, 3, 2, {1, 3, 0, 0, 0}, 196.967f, 196.966543, 0xFF, 0xD1, 0x24},
    {80, "Hg", "Mercury", 1.98f, 1.49f, 2, 2, {1, 2, 0, 0, 0}, 200.59f, 201.970617, 0xB5, 0xB5, 0xC3},
    {81, "Tl", "Thallium", 1.71f, 1.48f, 1, 2, {1, 3, 0, 0, 0}, 204.37f, 204.974401, 0xA7, 0x55, 0x4D},
    {82, "Pb", "Lead", 2.16f, 1.47f, 2, 2, {2, 4, 0, 0, 0}, 207.2f, 207.976627, 0x57, 0x5A, 0x60},
    {83, "Bi", "Bismuth", 1.73f, 1.46f, 3, 2, {3, 5, 0, 0, 0}, 208.981f, 208.980374, 0x9F, 0x4F, 0xB5},
    {84, "Po", "Polonium", 1.21f, 1.46f, 4, 2, {2, 4, 0, 0, 0}, 209.0f, 208.982404, 0xAC, 0x5D, 0x00},
    {85, "At", "Astatine", 1.12f, 1.45f, 1, 4, {1, 3, 5, 7, 0}, 210.0f, 209.987126, 0x76, 0x4F, 0x45},
    {86, "Rn", "Radon", 2.3f, 1.9f, 0, 0, {0, 0, 0, 0, 0}, 222.0f, 222.0175777, 0x42, 0x84, 0x97}, // exact mass of radon-222
    {87, "Fr", "Francium", 3.24f, 1.8f, 1, 1, {1, 0, 0, 0, 0}, 223.0f, 223.019733, 0x42, 0x00, 0x66},
    {88, "Ra", "Radium", 2.57f, 2.0f, 2, 1, {2, 0, 0, 0, 0}, 226.0f, 226.025402, 0x00, 0x7C, 0x00},
    {89, "Ac", "Actinium", 2.12f, 1.81f, 3, 1, {3, 0, 0, 0, 0}, 227.0f, 227.02775, 0x71, 0xAA, 0xFC},
    {90, "Th", "Thorium", 1.84f, 1.65f, 4, 1, {4, 0, 0, 0, 0}, 232.038f, 232.038054, 0x00, 0xBB, 0xFF},
    {91, "Pa", "Protactinium", 1.6f, 1.66f, 5, 2, {4, 5, 0, 0, 0}, 231.036f, 231.03588, 0x00, 0xA1, 0xFF},
    {92, "U", "Uranium", 1.75f, 1.42f, 6, 4, {3, 4, 5, 6, 0}, 238.029f, 238.050784, 0x00, 0x92, 0xFF},
    {93, "Np", "Neptunium", 1.71f, 1.61f, 5, 4, {3, 4, 5, 6, 0}, 237.048f, 237.048167, 0x00, 0x81, 0xF2},
    {94, "Pu", "Plutonium", 1.67f, 1.61f, 4, 4, {3, 4, 5, 6, 0}, 244.0f, 244.064199, 0x00, 0x6B, 0xF2},
    {95, "Am", "Americium", 1.66f, 0.92f, 3, 4, {3, 4, 5, 6, 0}, 243.0f, 243.061375, 0x55, 0x5B, 0xF2},
    {96, "Cm", "Curium", 1.65f, 0.91f, 3, 1, {3, 0, 0, 0, 0}, 248.0f, 247.070347, 0x78, 0x5B, 0xE3},
    {97, "Bk", "Berkelium", 1.64f, 0.9f, 3, 2, {3, 4, 0, 0, 0}, 247.0f, 247.0703, 0x89, 0x4F, 0xE3},
    {98, "Cf", "Californium", 1.63f, 0.89f, 3, 1, {3, 0, 0, 0, 0}, 251.0f, 251.07958, 0xA1, 0x37, 0xD5},
    {99, "Es", "Einsteinium", 1.62f, 0.88f, 3, 1, {3, 0, 0, 0, 0}, 254.0f, 252.082944, 0xB3, 0x1F, 0xD5},
    {100, "Fm", "Fermium", 1.61f, 0.87f, 3, 1, {3, 0, 0, 0, 0}, 257.0f, 253.085173, 0xB3, 0x1F, 0xBA},
    {101, "Md", "Mendelevium", 1.6f, 0.86f, 3, 2, {2, 3, 0, 0, 0}, 256.0f, 257.09558, 0xB3, 0x0D, 0xA7},
    {102, "No", "Nobelium", 1.59f, 0.85f, 3, 2, {2, 3, 0, 0, 0}, 254.0f, 259.100931, 0xBD, 0x0D, 0x87},
    {103, "Lr", "Lawrencium", 1.58f, 0.84f, 3, 1, {3, 0, 0, 0, 0}, 257.0f, 260.10532, 0xC9, 0x00, 0x66},
};

// The static_assert ties the table length to the enum, so a row added or dropped without moving
// LastBuiltInElement fails to compile.
constexpr int kNumRows = static_cast<int>(std::size(kElementRows));
static_assert(kNumRows == LastBuiltInElement + 1);

constexpr unsigned kPoolHashSize = 127;

// ASCII-only case changes that ignore the locale: 'c' becomes 'C', while digits, '?' and non-ASCII
// bytes pass through unchanged.
char ToUpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char ToLowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Sizes are compared first, which also keeps std::equal from reading past the end of b; after
// that, "CARBON" matches "carbon".
bool EqualNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return ToLowerAscii(x) == ToLowerAscii(y); });
}

// The first element in the pool's order that satisfies the predicate, or null.
template <typename Predicate>
Element* FindFirst(const CMapStringTo<Element*>& pool, Predicate predicate)
{
    // Once found is set the test is skipped, so the first match in the walk wins over any later
    // one.
    Element* found = nullptr;
    pool.ForEach([&](const std::string&, Element* element) {
        if (found == nullptr && element != nullptr && predicate(*element))
            found = element;
    });
    return found;
}

} // namespace

// All state is static and stays null until the constructor fills it; DeleteElementFactory puts it
// back to these values.
CMapStringTo<Element*>* ElementFactory::m_pElementPool = nullptr;
int32_t ElementFactory::m_elementCount = 0;
ElementFactory* ElementFactory::m_pElementFactory = nullptr;
std::vector<Element*>* ElementFactory::m_pOwnedElements = nullptr;
std::vector<Element*>* ElementFactory::m_pFirstOfType = nullptr;

// The table exists from the library's load to its unload: the exit function
// is built first, so that it runs after everything built later is gone.
ExitFunction ElementFactory::m_exitFunction(&ElementFactory::DeleteElementFactory);

namespace {
// Calling GetElementFactory from a namespace-scope initialiser builds the table during static
// initialisation. Its definition after m_exitFunction gives the order the comment above relies on.
const ElementFactory* const elementTableAtLoad = ElementFactory::GetElementFactory();
} // namespace

// Lazy creation: the first call, normally the initialiser above, builds the table and later calls
// return the same pointer. After DeleteElementFactory a call builds a fresh table.
ElementFactory* ElementFactory::GetElementFactory()
{
    if (m_pElementFactory == nullptr)
        m_pElementFactory = new ElementFactory;
    return m_pElementFactory;
}

ElementFactory::ElementFactory()
{
    m_pElementPool = new CMapStringTo<Element*>(kPoolHashSize);
    m_pOwnedElements = new std::vector<Element*>;
    // Every row becomes exactly one owned element, so one reservation avoids regrowth.
    m_pOwnedElements->reserve(kNumRows);
    for (int row = 0; row < kNumRows; ++row) {
        Element* element = new Element;
        InitElementData(element, row);
        element->SetUser(false);
        // The owned list is filled in row order, so its front() is the unknown element from row 0,
        // which ReturnNullElement falls back on.
        m_pOwnedElements->push_back(element);
        // Built-in symbols are all distinct, so no entry is replaced here and the count below
        // matches the rows.
        m_pElementPool->SetAt(element->GetSymbol(), element);
    }
    m_elementCount = kNumRows;
    // The index must exist before IndexTypes runs, because it writes into it through this static
    // pointer.
    m_pFirstOfType = new std::vector<Element*>;
    IndexTypes();
}

// Nothing to free here: DeleteElementFactory releases the static state and ends by deleting this
// object.
ElementFactory::~ElementFactory() = default;

void ElementFactory::DeleteElementFactory()
{
    // Elements are freed through the owned list rather than the pool, so displaced and removed
    // elements are freed too, each once.
    if (m_pOwnedElements != nullptr) {
        for (Element* element : *m_pOwnedElements)
            delete element;
    }
    delete m_pOwnedElements;
    m_pOwnedElements = nullptr;
    if (m_pElementPool != nullptr)
        m_pElementPool->RemoveAll();
    delete m_pElementPool;
    m_pElementPool = nullptr;
    delete m_pFirstOfType;
    m_pFirstOfType = nullptr;
    m_elementCount = 0;
    // Every pointer is reset to null, so a later GetElementFactory call builds a new table instead
    // of touching freed memory.
    delete m_pElementFactory;
    m_pElementFactory = nullptr;
}

// Copies every field of the row onto the element. The type is set from the atomic number, so the
// two agree for built-in data.
void ElementFactory::InitElementData(Element* element, int row) const
{
    // A null element or a row outside 0 to 103 is ignored and nothing changes.
    if (element == nullptr || row < 0 || row >= kNumRows)
        return;
    const ElementRow& data = kElementRows[row];
    element->SetAtomicNumber(data.atomicNumber);
    element->SetType(static_cast<ElementType>(data.atomicNumber));
    element->SetSymbol(data.symbol);
    element->SetName(data.name);
    element->SetVDWRadius(data.vdwRadius);
    element->SetCovalentRadius(data.covalentRadius);
    element->SetCommonOxidationState(data.commonOxidationState);
    element->SetOxidationStates(data.oxidationStates, data.numOxidationStates);
    element->SetAtomicWeight(data.atomicWeight);
    element->SetExactMass(data.exactMass);
    element->SetColor(Color(data.red, data.green, data.blue));
}

// Whatever is entered under "?" comes first, so a user element added with that symbol becomes the
// result of every failed lookup.
const Element* ElementFactory::ReturnNullElement() const
{
    Element* unknown = nullptr;
    if (m_pElementPool->Lookup("?", unknown) && unknown != nullptr)
        return unknown;
    // The "?" entry was displaced or removed: the built-in unknown element is
    // still owned, as the first element built.
    return m_pOwnedElements->front();
}

// Examples: "cL" gives the key "Cl" and "c" gives "C". The empty text returns early, before
// symbol[0] would be read.
const Element* ElementFactory::FindElement(const std::string& symbol) const
{
    if (symbol.empty())
        return ReturnNullElement();
    std::string key(1, ToUpperAscii(symbol[0]));
    if (symbol.size() == 2)
        key += ToLowerAscii(symbol[1]);
    Element* element = nullptr;
    // A missing key, or a key whose value is null, yields the unknown element.
    if (m_pElementPool->Lookup(key, element) && element != nullptr)
        return element;
    return ReturnNullElement();
}

// Walks the pool on every call; a name that no element has, the empty text included for the
// built-ins, gives the unknown element.
const Element* ElementFactory::FindElementByName(const std::string& name) const
{
    const Element* element =
        FindFirst(*m_pElementPool, [&](const Element& e) { return EqualNoCase(e.GetName(), name); });
    return element != nullptr ? element : ReturnNullElement();
}

// Unlike the public lookups, this returns null on a miss and a non-const pointer, which the Change
// and Reset methods rely on.
Element* ElementFactory::FindFirstOfType(ElementType type) const
{
    // Types 0 to 255 come straight from the index; any other value, negative ones included, falls
    // back to walking the pool.
    if (type >= 0 && type < indexedTypes)
        return (*m_pFirstOfType)[static_cast<size_t>(type)];
    return FindFirst(*m_pElementPool, [type](const Element& e) { return e.GetType() == type; });
}

// Static and capture-free because it touches only static members.
void ElementFactory::IndexTypes()
{
    // Clearing every slot first means an element that has left the pool leaves the index too.
    m_pFirstOfType->assign(indexedTypes, nullptr);
    m_pElementPool->ForEach([](const std::string&, Element* element) {
        if (element == nullptr)
            return;
        const ElementType type = element->GetType();
        // When two elements share a type, the one the pool walks first keeps the slot.
        if (type >= 0 && type < indexedTypes && (*m_pFirstOfType)[static_cast<size_t>(type)] == nullptr)
            (*m_pFirstOfType)[static_cast<size_t>(type)] = element;
    });
}

// Never null: a type that no element has, say 200, finds an empty slot and then the unknown
// element.
const Element* ElementFactory::FindElementByType(ElementType type) const
{
    const Element* element = FindFirstOfType(type);
    return element != nullptr ? element : ReturnNullElement();
}

// Matches on GetAtomicNumber, not GetType, so it walks the pool instead of using the type index.
const Element* ElementFactory::FindElementByAtomicNumber(int number) const
{
    const Element* element =
        FindFirst(*m_pElementPool, [number](const Element& e) { return e.GetAtomicNumber() == number; });
    return element != nullptr ? element : ReturnNullElement();
}

int ElementFactory::GetNumElements() const
{
    // With the built-in table, 104 entries give 103. Adding a user element under a new symbol
    // raises this to 104, while replacing an existing symbol leaves it unchanged.
    return m_elementCount - 1;
}

const std::string& ElementFactory::GetElementName(ElementType type) const
{
    // The lookup never returns null, so the result is dereferenced without a check. The reference
    // stays valid while the element lives, which is until the table is freed.
    return FindElementByType(type)->GetName();
}

const std::string& ElementFactory::GetElementSymbol(ElementType type) const
{
    return FindElementByType(type)->GetSymbol();
}

namespace {

// The entry at position index + 1 of the pool in atomic-number order (ties by
// symbol), or null past either end.
const Element* ElementAtPosition(const CMapStringTo<Element*>& pool, int index)
{
    // Copies and sorts the pool on every call, so a loop over positions pays for one sort per
    // step.
    if (index < 0)
        return nullptr;
    std::vector<const Element*> elements;
    elements.reserve(pool.GetCount());
    pool.ForEach([&](const std::string&, Element* element) {
        if (element != nullptr)
            elements.push_back(element);
    });
    // Adding 1 skips the first sorted entry, the unknown element at atomic number 0. With the 104
    // built-ins, index 0 gives position 1 (hydrogen), index 102 gives lawrencium, and index 103
    // reaches position 104 and returns null.
    const size_t position = static_cast<size_t>(index) + 1;
    // Checked before sorting, so an out-of-range index costs no sort.
    if (position >= elements.size())
        return nullptr;
    // Ties occur only when elements share an atomic number, such as a user element beside a
    // built-in one. Ordering them by symbol keeps positions the same from call to call.
    std::sort(elements.begin(), elements.end(), [](const Element* a, const Element* b) {
        if (a->GetAtomicNumber() != b->GetAtomicNumber())
            return a->GetAtomicNumber() < b->GetAtomicNumber();
        return a->GetSymbol() < b->GetSymbol();
    });
    return elements[position];
}

} // namespace

// A plain int selects this overload and an ElementType selects the one above: GetElementName(1) is
// helium by position, while GetElementName(ElementType(1)) is hydrogen by type.
const std::string& ElementFactory::GetElementName(int index) const
{
    const Element* element = ElementAtPosition(*m_pElementPool, index);
    return (element != nullptr ? element : ReturnNullElement())->GetName();
}

const std::string& ElementFactory::GetElementSymbol(int index) const
{
    const Element* element = ElementAtPosition(*m_pElementPool, index);
    return (element != nullptr ? element : ReturnNullElement())->GetSymbol();
}

bool ElementFactory::AddUserElement(Element* element)
{
    if (element == nullptr)
        return false;
    element->SetUser(true);
    // Tested before SetAt replaces the entry, since afterwards the symbol is always present. The
    // owned-list check further on keeps an element added twice from being listed, and so deleted,
    // twice.
    const bool symbolTaken = m_pElementPool->Find(element->GetSymbol()) != nullptr;
    m_pElementPool->SetAt(element->GetSymbol(), element);
    // A displaced element stays in the owned list: atoms may still hold it.
    if (std::find(m_pOwnedElements->begin(), m_pOwnedElements->end(), element) == m_pOwnedElements->end())
        m_pOwnedElements->push_back(element);
    // A replaced entry keeps the count as it was; only a new symbol adds one.
    if (!symbolTaken)
        ++m_elementCount;
    // The new entry may now be first of its type, or may have pushed the previous holder of that
    // slot out of the pool.
    IndexTypes();
    return true;
}

bool ElementFactory::RemoveUserElement(Element* element)
{
    if (element == nullptr || !element->GetUser())
        return false;
    Element* entry = nullptr;
    // Comparing the entry with the pointer keeps a displaced element, or another element with the
    // same symbol, from removing the current entry.
    if (!m_pElementPool->Lookup(element->GetSymbol(), entry) || entry != element)
        return false;
    // The element stays in the owned list until unload. Any element it displaced earlier is not
    // put back, so this symbol now finds the unknown element.
    m_pElementPool->RemoveKey(element->GetSymbol());
    --m_elementCount;
    IndexTypes();
    return true;
}

// The change lands on the shared element, so every atom holding that pointer sees it. For a type
// with no element, FindFirstOfType returns null and nothing happens.
void ElementFactory::ChangeColor(ElementType type, Color color)
{
    // Type 0 is refused because its element is the fallback that every failed lookup returns.
    if (type == UnknownElement)
        return;
    if (Element* element = FindFirstOfType(type))
        element->SetColor(color);
}

void ElementFactory::ChangeVDWRadius(ElementType type, float radius)
{
    if (type == UnknownElement)
        return;
    if (Element* element = FindFirstOfType(type))
        element->SetVDWRadius(radius);
}

void ElementFactory::ChangeCovalentRadius(ElementType type, float radius)
{
    if (type == UnknownElement)
        return;
    if (Element* element = FindFirstOfType(type))
        element->SetCovalentRadius(radius);
}

void ElementFactory::ResetRow(int row)
{
    // A type that no element has any more is skipped: the lookup's fallback,
    // the unknown element, must not be overwritten with another row.
    Element* element = FindFirstOfType(static_cast<ElementType>(kElementRows[row].atomicNumber));
    if (element == nullptr)
        return;
    // Resets whatever element holds the type's index slot, a user element included, and overwrites
    // every field, so changes made through the Change methods are lost too.
    InitElementData(element, row);
    element->SetUser(false);
}

// Walks every row, 0 included; row 0 resets the element in the type-0 slot.
void ElementFactory::ResetElementData()
{
    for (int row = 0; row < kNumRows; ++row)
        ResetRow(row);
}

void ElementFactory::ResetElementData(ElementType type)
{
    if (type == UnknownElement)
        return;
    // Walks all rows to find the one with that atomic number; a type above 103 matches none and
    // changes nothing.
    for (int row = 0; row < kNumRows; ++row)
        if (kElementRows[row].atomicNumber == type)
            ResetRow(row);
}

Element* ElementFactory::CopyElement(int atomicNumber) const
{
    // Copies through Element's copy constructor; a number no element has gives a copy of the
    // unknown element. The copy is in neither the pool nor the owned list.
    return new Element(*FindElementByAtomicNumber(atomicNumber));
}

} // namespace Orlun_MolecularDataModel
